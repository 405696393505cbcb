#include <QtTest>

#include "cut_check.h"
#include "cut_pieces.h"
#include "guillotine_packer.h"
#include "shelf_packer.h"

Q_DECLARE_METATYPE(CutBoard)
Q_DECLARE_METATYPE(QList<CutPart>)

namespace {

CutPart part(const char* name, int length, int width, int quantity = 1, bool mayRotate = true) {
    CutPart p;
    p.description = QString::fromUtf8(name);
    p.length = length;
    p.width = width;
    p.quantity = quantity;
    p.mayRotate = mayRotate;
    return p;
}

const CutBoard kBoard{2440, 1830, 18, false, 4};

CutBoard board(bool grain, int kerf) {
    CutBoard b = kBoard;
    b.grain = grain;
    b.kerf = kerf;
    return b;
}

// The parts of three 2440 x 1830 boards, each cut apart at random by
// edge-to-edge cuts with a 4 mm kerf, in no particular order.
QList<CutPart> threeBoardsCutApart() {
    return QList<CutPart>{part("P1", 690, 1455),  part("P2", 196, 371),   part("P3", 287, 371),
                          part("P4", 199, 186),   part("P5", 199, 181),   part("P6", 204, 972),
                          part("P7", 204, 854),   part("P8", 250, 1309),  part("P9", 250, 517),
                          part("P10", 610, 196),  part("P11", 670, 196),  part("P12", 1284, 908),
                          part("P13", 1284, 718), part("P14", 192, 205),  part("P15", 192, 1621),
                          part("P16", 220, 218),  part("P17", 220, 1608), part("P18", 1736, 1830),
                          part("P19", 280, 575),  part("P20", 280, 367),  part("P21", 280, 333),
                          part("P22", 280, 255),  part("P23", 280, 284),  part("P24", 197, 298),
                          part("P25", 197, 234),  part("P26", 1724, 536), part("P27", 319, 536),
                          part("P28", 842, 1088), part("P29", 842, 198),  part("P30", 1402, 579),
                          part("P31", 1402, 707), part("P32", 188, 657),  part("P33", 188, 258),
                          part("P34", 188, 220),  part("P35", 188, 333),  part("P36", 188, 346)};
}

}  // namespace

// Layouts of both packers: sound (inside the board, a kerf apart, cuttable
// edge to edge) and of the sheet count a hand layout gives.
class TestGuillotinePacker : public QObject {
    Q_OBJECT

private slots:
    void layout_data() {
        QTest::addColumn<CutBoard>("board");
        QTest::addColumn<QList<CutPart>>("parts");
        QTest::addColumn<int>("sheets");

        QTest::newRow("one part") << kBoard << QList<CutPart>{part("PUERTA", 700, 400)} << 1;
        // Exact tilings: the parts and the kerfs between them fill whole boards.
        QTest::newRow("four quarters")
            << kBoard << QList<CutPart>{part("CUARTO", 1218, 913, 4)} << 1;
        QTest::newRow("strips across")
            << kBoard
            << QList<CutPart>{part("A", 2440, 600), part("B", 2440, 400), part("C", 2440, 822)}
            << 1;
        // Cut at 1000 along the length; the left side cut at 700 and then at
        // 500, the right side at 900 and then at 800.
        QTest::newRow("nested cuts")
            << kBoard
            << QList<CutPart>{part("L1", 1000, 700), part("L2", 500, 1126), part("L3", 496, 1126),
                              part("R1", 1436, 900), part("R2", 800, 926),  part("R3", 632, 926)}
            << 1;
        // Three boards cut apart edge to edge at random and shuffled
        // together: the parts fill three boards exactly, though parts of
        // different boards share sides too.
        QTest::newRow("three boards cut apart") << kBoard << threeBoardsCutApart() << 3;
        // The same with grain: the parts lie as they were cut, none turned.
        QTest::newRow("three boards cut apart, grain")
            << board(true, 4) << threeBoardsCutApart() << 3;
        QTest::newRow("two boards of quarters")
            << kBoard << QList<CutPart>{part("CUARTO", 1218, 913, 8)} << 2;
        // Two halves fit side by side only without a kerf between them.
        QTest::newRow("kerf counted")
            << kBoard << QList<CutPart>{part("MITAD", 1220, 1830, 2)} << 2;
        QTest::newRow("no kerf") << board(false, 0) << QList<CutPart>{part("MITAD", 1220, 1830, 2)}
                                 << 1;
        QTest::newRow("kerf fits exactly")
            << kBoard << QList<CutPart>{part("MITAD", 1218, 1830, 2)} << 1;
        // Two 1830 x 1200 parts share a board only turned (1200 + 4 + 1200 along the length).
        QTest::newRow("turned to share a board")
            << kBoard << QList<CutPart>{part("COSTADO", 1830, 1200, 2)} << 1;
        QTest::newRow("grain forbids turning")
            << board(true, 4) << QList<CutPart>{part("COSTADO", 1830, 1200, 2)} << 2;
        QTest::newRow("part may not turn")
            << kBoard << QList<CutPart>{part("COSTADO", 1830, 1200, 2, false)} << 2;
        // A small kitchen: 4.1 boards of parts.
        QTest::newRow("cabinets") << kBoard
                                  << QList<CutPart>{part("LATERAL", 720, 560, 12, false),
                                                    part("PISO", 764, 560, 6),
                                                    part("ENTREPAÑO", 762, 540, 6),
                                                    part("TRAVESAÑO", 764, 100, 12),
                                                    part("LATERAL TORRE", 2100, 560, 4, false),
                                                    part("ENTREPAÑO TORRE", 562, 540, 8),
                                                    part("CAJÓN", 500, 150, 18)}
                                  << 5;
    }
    void layout() {
        QFETCH(CutBoard, board);
        QFETCH(QList<CutPart>, parts);
        QFETCH(int, sheets);
        const CutLayout g = GuillotinePacker::pack(board, parts, QStringLiteral("MELAMINA"));
        QCOMPARE(CutCheck::fault(g), QString());
        QCOMPARE(g.sheetCount(), sheets);
        QCOMPARE(g.material, QStringLiteral("MELAMINA"));
        QVERIFY(g.sheetCount() >= CutPieces::lowerBound(board, parts));

        const CutLayout s = ShelfPacker::pack(board, parts);
        QCOMPARE(CutCheck::fault(s), QString());
        QVERIFY(g.sheetCount() <= s.sheetCount());

        // The same list gives the same layout, so a quotation and its
        // reopened drawings agree.
        const CutLayout again = GuillotinePacker::pack(board, parts, QStringLiteral("MELAMINA"));
        QCOMPARE(again.sheetCount(), g.sheetCount());
        for (int i = 0; i < g.sheetCount(); ++i) {
            QCOMPARE(again.sheets.at(i).placements.size(), g.sheets.at(i).placements.size());
            for (int j = 0; j < g.sheets.at(i).placements.size(); ++j)
                QVERIFY(again.sheets.at(i).placements.at(j).rect ==
                        g.sheets.at(i).placements.at(j).rect);
        }
    }

    // What a sheet holds adds up: parts plus offcuts plus kerfs is the board.
    void areas() {
        const QList<CutPart> parts{part("PUERTA", 700, 400, 3)};
        const CutLayout g = GuillotinePacker::pack(kBoard, parts);
        QCOMPARE(g.sheetCount(), 1);
        QCOMPARE(g.usedArea(), 3LL * 700 * 400);
        QCOMPARE(g.wastePercent(), 100.0 * (kBoard.area() - 3.0 * 700 * 400) / kBoard.area());
        long long offcuts = 0;
        for (const CutRect& r : g.sheets.at(0).offcuts) offcuts += r.area();
        QVERIFY(offcuts > kBoard.area() - g.usedArea() - 10LL * 4 * 2440);
        QVERIFY(offcuts < kBoard.area() - g.usedArea());
    }

    // The bound counts each part with one kerf on two sides, the board with one more.
    void lowerBound_data() {
        QTest::addColumn<QList<CutPart>>("parts");
        QTest::addColumn<long long>("bound");
        QTest::newRow("nothing") << QList<CutPart>{} << 0LL;
        QTest::newRow("a small part") << QList<CutPart>{part("A", 10, 10)} << 1LL;
        QTest::newRow("a board exactly") << QList<CutPart>{part("A", 1218, 913, 4)} << 1LL;
        QTest::newRow("one more") << QList<CutPart>{part("A", 1218, 913, 5)} << 2LL;
    }
    void lowerBound() {
        QFETCH(QList<CutPart>, parts);
        QFETCH(long long, bound);
        QCOMPARE(CutPieces::lowerBound(kBoard, parts), bound);
    }

    void nothingToCut() {
        const CutLayout g = GuillotinePacker::pack(kBoard, {});
        QCOMPARE(g.sheetCount(), 0);
        QCOMPARE(g.wastePercent(), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestGuillotinePacker)
#include "tst_guillotine_packer.moc"
