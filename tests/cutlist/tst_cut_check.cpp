/*
 * Tests CutCheck on small layouts and lists of rectangles placed by hand, so that the right answer
 * can be worked out on paper. The fault rows start from one sound arrangement and change a detail
 * of it, then look for a word of the expected message. The guillotine rows ask whether straight
 * cuts as wide as the kerf can free all the rectangles.
 */
#include <QtTest>

#include "cut_check.h"

// Lets a CutLayout travel through the columns of test data.
Q_DECLARE_METATYPE(CutLayout)

namespace {

// A 1000 x 500 board, kerf 4, and parts A (300 x 200, may turn) and B
// (200 x 100, grain-bound), placed by hand.
CutLayout layout(const QList<CutPlacement>& placements, bool grain = false) {
    // A has quantity 2 and B one piece, so a complete layout holds 3 pieces. The order of l.parts
    // matters: at and the placements refer to A as part 0 and B as part 1.
    CutLayout l;
    l.board = {1000, 500, 18, grain, 4};
    CutPart a;
    a.description = QStringLiteral("A");
    a.length = 300;
    a.width = 200;
    a.quantity = 2;
    CutPart b;
    b.description = QStringLiteral("B");
    b.length = 200;
    b.width = 100;
    b.mayRotate = false;
    l.parts = {a, b};
    CutSheet sheet;
    sheet.placements = placements;
    l.sheets = {sheet};
    return l;
}

// Swaps the sides of the rectangle when turned, but checks no rule, so it can also build the
// placements that must be refused.
CutPlacement at(int part, int copy, int x, int y, bool turned = false) {
    const int w = part == 0 ? 300 : 200, h = part == 0 ? 200 : 100;
    return {part, copy, {x, y, turned ? h : w, turned ? w : h}, turned};
}

}  // namespace

// The checker the layout tests lean on must itself catch every kind of
// unsound layout.
class TestCutCheck : public QObject {
    Q_OBJECT

private slots:
    void fault_data() {
        QTest::addColumn<CutLayout>("layout");
        QTest::addColumn<QString>("fault");  // a piece of the message, empty when sound

        // The sound arrangement: a0 covers 300 x 200 from the corner, a1 starts at 304 = 300 + 4
        // and b at 204 = 200 + 4, each one kerf away.
        const CutPlacement a0 = at(0, 0, 0, 0), a1 = at(0, 1, 304, 0), b = at(1, 0, 0, 204);
        QTest::newRow("sound") << layout({a0, a1, b}) << QString();
        QTest::newRow("a kerf apart exactly")
            << layout({a0, at(0, 1, 0, 204), at(1, 0, 304, 0)}) << QString();
        QTest::newRow("turned where it may")
            << layout({a0, at(0, 1, 304, 0, true), b}) << QString();
        QTest::newRow("overlap") << layout({a0, at(0, 1, 200, 0), b}) << QStringLiteral("kerf");
        // A gap of 303 - 300 = 3 is one short of the kerf.
        QTest::newRow("closer than a kerf")
            << layout({a0, at(0, 1, 303, 0), b}) << QStringLiteral("kerf");
        // The piece would end at 800 + 300 = 1100 on a board of 1000.
        QTest::newRow("outside") << layout({a0, at(0, 1, 800, 0), b}) << QStringLiteral("outside");
        QTest::newRow("negative position")
            << layout({a0, at(0, 1, 304, -1), b}) << QStringLiteral("outside");
        QTest::newRow("turned against its own rule")
            << layout({a0, a1, at(1, 0, 0, 204, true)}) << QStringLiteral("turned");
        // The same placements as "turned where it may"; the grain of the board alone makes them
        // wrong.
        QTest::newRow("turned against the grain")
            << layout({a0, at(0, 1, 304, 0, true), b}, true) << QStringLiteral("turned");
        CutPlacement wrong = a1;
        wrong.rect.w = 299;
        QTest::newRow("wrong size") << layout({a0, wrong, b}) << QStringLiteral("wrong size");
        QTest::newRow("piece missing") << layout({a0, b}) << QStringLiteral("2 of 3");
        // Three pieces are placed, so the count is right and the repeated copy number has to give
        // it away.
        QTest::newRow("piece twice")
            << layout({a0, at(0, 0, 304, 0), b}) << QStringLiteral("twice");
        // Copy 1 of B does not exist. The piece also overlaps a1, which reaches 604, so the
        // message must name the quantity even though the kerf rule is broken too.
        QTest::newRow("beyond its quantity")
            << layout({a0, a1, b, at(1, 1, 504, 0)}) << QStringLiteral("beyond");
        // The offcut covers 250 to 350 by 150 to 250 and so bites into the corner of a0.
        CutLayout offcut = layout({a0, a1, b});
        offcut.sheets[0].offcuts = {{250, 150, 100, 100}};
        QTest::newRow("offcut over a part") << offcut << QStringLiteral("offcut");
        CutLayout empty = layout({a0, a1, b});
        empty.sheets.push_back(CutSheet());
        QTest::newRow("empty sheet") << empty << QStringLiteral("no parts");
    }
    void fault() {
        QFETCH(CutLayout, layout);
        QFETCH(QString, fault);
        const QString found = CutCheck::fault(layout);
        if (fault.isEmpty())
            QCOMPARE(found, QString());
        else
            QVERIFY2(found.contains(fault), qPrintable(found));
    }

    // Rectangles a panel saw can or cannot free with edge-to-edge cuts.
    void guillotine_data() {
        QTest::addColumn<QList<CutRect>>("rects");
        QTest::addColumn<int>("kerf");
        QTest::addColumn<bool>("cuttable");
        QTest::newRow("one") << QList<CutRect>{{0, 0, 10, 10}} << 4 << true;
        QTest::newRow("a row") << QList<CutRect>{{0, 0, 10, 10}, {14, 0, 10, 10}, {28, 0, 5, 3}}
                               << 4 << true;
        // Needs cuts in the right order: down the gap at 10 to 14 first, then across the left part
        // at 10 to 14, then between the two small ones at 4 to 8.
        QTest::newRow("nested") << QList<CutRect>{{0, 0, 10, 10},
                                                  {0, 14, 4, 6},
                                                  {8, 14, 2, 6},
                                                  {14, 0, 6, 20}}
                                << 4 << true;
        // Four around a centre, each blocking the cut along the next: no
        // cut runs edge to edge.
        QTest::newRow("pinwheel") << QList<CutRect>{{0, 0, 20, 10},
                                                    {24, 0, 10, 24},
                                                    {14, 28, 20, 6},
                                                    {0, 14, 10, 20},
                                                    {14, 14, 6, 10}}
                                  << 4 << false;
        QTest::newRow("kerf too thin to cut")
            << QList<CutRect>{{0, 0, 10, 10}, {13, 0, 10, 10}} << 4 << false;
        QTest::newRow("no kerf") << QList<CutRect>{{0, 0, 10, 10}, {10, 0, 10, 10}} << 0 << true;
    }
    void guillotine() {
        QFETCH(QList<CutRect>, rects);
        QFETCH(int, kerf);
        QFETCH(bool, cuttable);
        QCOMPARE(CutCheck::guillotine(rects, kerf), cuttable);
    }
};

QTEST_GUILESS_MAIN(TestCutCheck)
#include "tst_cut_check.moc"
