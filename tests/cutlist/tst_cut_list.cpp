/*
 * Tests CutList from the outside: parts and boards go in, and calculate must either refuse with
 * the exact message for the user or give one layout per material. Refusals are compared word for
 * word, so a change of wording in the program has to be made here too. Finished layouts are also
 * handed to CutCheck, which judges them without relying on the code that made them. Banding is
 * worked out from the parts alone, with no board or layout needed.
 */
#include <QtTest>

#include "cut_check.h"
#include "cut_list.h"

// Both types are used as columns of test data, which requires them to be known to QVariant.
Q_DECLARE_METATYPE(CutPart)
Q_DECLARE_METATYPE(CutBoard)

namespace {

// This name is also written out inside the expected messages of refusedBoards_data; change them
// together.
const QString kWhite = QStringLiteral("MELAMINA BLANCA 18");
const QString kOak = QStringLiteral("MELAMINA ROBLE 18");
const CutBoard kBoard{2440, 1830, 18, false, 4};

// The name is read as UTF-8 so that accented letters survive. Turning and banding stay at the
// defaults of CutPart unless the caller sets them.
CutPart part(const char* name, int length, int width, int quantity = 1,
             const QString& material = kWhite) {
    CutPart p;
    p.description = QString::fromUtf8(name);
    p.material = material;
    p.length = length;
    p.width = width;
    p.quantity = quantity;
    return p;
}

}  // namespace

// The cut list as CALCULAR uses it: what it refuses and why, one layout per
// material, and the banding it needs.
class TestCutList : public QObject {
    Q_OBJECT

private slots:
    void refusal_data() {
        QTest::addColumn<CutPart>("part");
        QTest::addColumn<CutBoard>("board");
        QTest::addColumn<QString>("message");  // empty when the part is accepted

        CutBoard grain = kBoard;
        grain.grain = true;
        // Fits only when turned: its width of 2000 is above 1830, but turned it needs 2000 of 2440
        // and 1800 of 1830. The rows that forbid turning build on this.
        const CutPart tall = part("COSTADO", 1800, 2000);
        CutPart fixed = tall;
        fixed.mayRotate = false;
        CutPart bands = part("REPISA", 800, 300);
        // A piece has just two long edges, so 3 is the first count to be refused.
        bands.bandedLengths = 3;

        QTest::newRow("fits") << part("REPISA", 800, 300) << kBoard << QString();
        // A part as large as the board is accepted: no kerf is asked for along the board's own
        // edges.
        QTest::newRow("the whole board") << part("TAPA", 2440, 1830) << kBoard << QString();
        QTest::newRow("fits turned") << tall << kBoard << QString();
        QTest::newRow("zero length") << part("REPISA", 0, 300) << kBoard
                                     << QStringLiteral(
                                            "La pieza \"REPISA\" debe tener un largo y un "
                                            "ancho mayores que cero.");
        QTest::newRow("negative width") << part("REPISA", 800, -5) << kBoard
                                        << QStringLiteral(
                                               "La pieza \"REPISA\" debe tener un largo y un "
                                               "ancho mayores que cero.");
        // Without a description the message falls back to the row number, the 3 that refusal
        // passes on.
        QTest::newRow("no description") << part("", 0, 300) << kBoard
                                        << QStringLiteral(
                                               "La pieza de la fila 3 debe tener un largo y "
                                               "un ancho mayores que cero.");
        QTest::newRow("zero quantity") << part("REPISA", 800, 300, 0) << kBoard
                                       << QStringLiteral(
                                              "La pieza \"REPISA\" debe tener una cantidad "
                                              "mayor que cero.");
        QTest::newRow("three banded edges a side")
            << bands << kBoard
            << QStringLiteral("La pieza \"REPISA\" tiene solo dos cantos largos y dos cortos.");
        // 2500 exceeds both sides of the board, so turning cannot help and the message does not
        // mention it.
        QTest::newRow("too large")
            << part("TAPA", 2500, 600) << kBoard
            << QStringLiteral(
                   "La pieza \"TAPA\" (2500 × 600 mm) no cabe en el tablero de 2440 × 1830 mm.");
        // Laid as given, 1900 is above 1830; turned, 2000 is. The part may turn, so again no
        // reason about turning is added.
        QTest::newRow("too large either way")
            << part("TAPA", 2000, 1900) << kBoard
            << QStringLiteral(
                   "La pieza \"TAPA\" (2000 × 1900 mm) no cabe en el tablero de 2440 × 1830 mm.");
        // The part would fit turned, so the message adds what prevents it: here the grain of the
        // board, in the next row the part's own setting.
        QTest::newRow("grain forbids turning")
            << tall << grain
            << QStringLiteral(
                   "La pieza \"COSTADO\" (1800 × 2000 mm) no cabe en el tablero de 2440 × 1830 "
                   "mm: la veta del tablero no permite girarla.");
        QTest::newRow("may not turn")
            << fixed << kBoard
            << QStringLiteral(
                   "La pieza \"COSTADO\" (1800 × 2000 mm) no cabe en el tablero de 2440 × 1830 "
                   "mm sin girarla, y no se permite girarla.");
    }
    void refusal() {
        QFETCH(CutPart, part);
        QFETCH(CutBoard, board);
        QFETCH(QString, message);
        // The 3 is the row to name in the message. The list below puts two good parts in front so
        // that the tested part is third there as well and both texts agree.
        QCOMPARE(CutList::refusal(part, board, 3), message);

        // calculate refuses the same way and lays nothing out.
        CutList list;
        list.setBoard(kWhite, board);
        // The local variable part, made by QFETCH, hides the helper function of the same name; the
        // leading :: reaches the function.
        list.addPart(::part("OTRA", 100, 100));
        list.addPart(::part("OTRA MÁS", 100, 100));
        list.addPart(part);
        QString error;
        QCOMPARE(list.calculate(&error), message.isEmpty());
        QCOMPARE(error, message);
        // All three parts are of one material, hence a single layout. One refused part leaves
        // none, not even for the two good ones.
        QCOMPARE(list.layouts().size(), message.isEmpty() ? 1 : 0);
    }

    void refusedBoards_data() {
        QTest::addColumn<bool>("known");
        QTest::addColumn<CutBoard>("board");
        QTest::addColumn<QString>("message");
        // With known false the board is never handed to the list, so its values do not matter in
        // this row.
        QTest::newRow("no format") << false << kBoard
                                   << QStringLiteral(
                                          "La pieza \"REPISA\" es de \"MELAMINA BLANCA 18\", "
                                          "que no tiene formato de tablero.");
        QTest::newRow("zero size") << true << CutBoard{0, 1830, 18, false, 4}
                                   << QStringLiteral(
                                          "El tablero \"MELAMINA BLANCA 18\" no tiene un largo "
                                          "y un ancho mayores que cero.");
        // The message names no material, unlike the one for a board without size.
        QTest::newRow("negative kerf") << true << CutBoard{2440, 1830, 18, false, -1}
                                       << QStringLiteral(
                                              "El grueso del corte de la sierra no puede ser "
                                              "negativo.");
    }
    void refusedBoards() {
        QFETCH(bool, known);
        QFETCH(CutBoard, board);
        QFETCH(QString, message);
        CutList list;
        if (known) list.setBoard(kWhite, board);
        list.addPart(part("REPISA", 800, 300));
        QString error;
        QVERIFY(!list.calculate(&error));
        QCOMPARE(error, message);
    }

    // Each material on its own boards, in the order the list names them.
    void materials() {
        CutList list;
        CutBoard oak = kBoard;
        oak.grain = true;
        list.setBoard(kWhite, kBoard);
        list.setBoard(kOak, oak);
        // Oak is named first by a part although the white board was set first, so the layouts must
        // follow the order of the parts. The third part is oak again and must join the first
        // layout instead of opening another.
        list.addPart(part("PUERTA", 700, 400, 4, kOak));
        list.addPart(part("LATERAL", 720, 560, 20));
        list.addPart(part("FRENTE", 596, 236, 3, kOak));
        QString error;
        QVERIFY(list.calculate(&error));
        QCOMPARE(list.layouts().size(), 2);
        const CutLayout& first = list.layouts().at(0);
        const CutLayout& second = list.layouts().at(1);
        QCOMPARE(first.material, kOak);
        QVERIFY(first.board.grain);
        QCOMPARE(first.parts.size(), 2);
        QCOMPARE(first.sheetCount(), 1);
        // The area of the pieces without kerf: 1,120,000 + 421,968 = 1,541,968 square millimetres,
        // which leaves ample room on one board of 4,465,200.
        QCOMPARE(first.usedArea(), 4LL * 700 * 400 + 3LL * 596 * 236);
        QCOMPARE(second.material, kWhite);
        // 20 sides of 724 x 564 with their kerf: 9 a board at most (3 x 3).
        QCOMPARE(second.sheetCount(), 3);
        // The right number of sheets does not show that pieces keep their distance and size; this
        // does.
        QCOMPARE(CutCheck::fault(first), QString());
        QCOMPARE(CutCheck::fault(second), QString());
    }

    // Metres of each banding: banded edges times their length plus the
    // extra each edge needs, for every piece.
    void banding() {
        CutList list;
        // One long edge and two short ones, to catch lengths and widths being swapped or counted
        // alike.
        CutPart side = part("LATERAL", 720, 560, 2);
        side.bandedLengths = 1;
        side.bandedWidths = 2;
        side.banding = QStringLiteral("CANTO BLANCO 22");
        CutPart shelf = part("REPISA", 800, 300, 3);
        shelf.bandedLengths = 2;
        shelf.banding = QStringLiteral("CANTO BLANCO 22");
        CutPart door = part("PUERTA", 700, 400, 1, kOak);
        door.bandedLengths = 2;
        door.bandedWidths = 2;
        door.banding = QStringLiteral("CANTO ROBLE 22");
        CutPart noName = part("TAPA", 600, 600);
        noName.bandedLengths = 2;  // no banding chosen: nothing to count
        // The opposite case: a banding is chosen but no edge is banded, so it must add nothing to
        // the oak total.
        CutPart noEdges = part("FONDO", 600, 600);
        noEdges.banding = QStringLiteral("CANTO ROBLE 22");
        for (const CutPart& p : {side, shelf, door, noName, noEdges}) list.addPart(p);

        // The 30 is added once per banded edge, not once per piece.
        const QList<CutBanding> bands = list.banding(30);
        QCOMPARE(bands.size(), 2);
        QCOMPARE(bands.at(0).banding, QStringLiteral("CANTO BLANCO 22"));
        // A side needs 720 + 1120 + 90 = 1930, twice 3860; a shelf 1600 + 60 = 1660, three times
        // 4980. Together that is 8840 mm, the 8.84 metres below.
        QCOMPARE(bands.at(0).millimetres,
                 2LL * (720 + 2 * 560 + 3 * 30) + 3LL * (2 * 800 + 2 * 30));
        QCOMPARE(bands.at(0).metres(), 8.84);
        QCOMPARE(bands.at(1).banding, QStringLiteral("CANTO ROBLE 22"));
        // One door: 1400 + 800 + 120 = 2320. With no extra, as in the last check, 2200 remain.
        QCOMPARE(bands.at(1).millimetres, 2LL * 700 + 2 * 400 + 4 * 30);
        QCOMPARE(list.banding(0).at(1).millimetres, 2LL * 700 + 2 * 400);
    }
};

QTEST_GUILESS_MAIN(TestCutList)
#include "tst_cut_list.moc"
