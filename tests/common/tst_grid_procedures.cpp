/*
 * Builds small FlexGrid widgets, runs the GridProcedures helpers on them and compares colours,
 * sums, widths and the current cell with expected values. Row 0 is the heading throughout, so data
 * start at row 1 and a grid of n data rows has n + 1 rows. A cell colour of -1 means the cell has
 * none of its own, and the grid-wide BackColor shows there. The tests build their own grids and
 * share just the default locale, which init() resets before each of them. Two tests look past the
 * stored values: one reads painted pixels, the other clicks in a shown window.
 */
#include <QHeaderView>
#include <QLocale>
#include <QSignalSpy>
#include <QStyle>
#include <QtTest>

#include "colors.h"
#include "flex_grid.h"
#include "grid_procedures.h"

namespace {
const qint32 kBase = RGB(233, 233, 233);
const qint32 kStripe = RGB(209, 222, 253);

// A grid with the given data rows in one column (plus a second column).
void fill(FlexGrid& g, const QStringList& cells, int column = 0) {
    // At least two columns exist, so a test can also look at a neighbour of the filled one. Three
    // cells with column 1 give 2 columns and 4 rows, the texts landing in rows 1 to 3.
    g.setCols(qMax(2, column + 1));
    g.setRows(cells.size() + 1);
    for (int r = 0; r < cells.size(); ++r) g.setTextMatrix(r + 1, column, cells[r]);
}
}  // namespace

class TstGridProcedures : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and each data row. Without it the es_CO set by a row of
    // sums() would stay in force for the tests after it.
    void init() { QLocale::setDefault(QLocale::c()); }

    void headingOnlyGridIsLeftAlone() {
        // A new grid has the heading row and no data rows, so the helpers' loops over data have
        // nothing to visit. They must neither add a row nor colour the heading, and the sum of
        // nothing is 0.
        FlexGrid g;
        GridProcedures::pvSetColors(&g, kBase, kStripe);
        GridProcedures::pvSetColorsColumns(&g, 1, Palette::ButtonBack);
        GridProcedures::ColorsColumns(&g, kBase, kStripe);
        GridProcedures::NumbersNegative(&g, 0, Palette::NegativeText);
        GridProcedures::PaintText(&g, 0, Palette::ButtonText, QStringLiteral("BUSCAR"));
        QCOMPARE(g.Rows(), 1);
        QCOMPARE(GridProcedures::Sum_Columns(&g, 0), qint64(0));
        for (int c = 0; c < g.Cols(); ++c) QCOMPARE(g.cellForeColor(0, c), -1);
    }

    void bandsOddRowsOnly() {
        FlexGrid g;
        fill(g, {"a", "b", "c", "d", "e"});
        g.setCellBackColor(2, 0, Palette::ButtonBack);  // an old colour on an even row goes
        GridProcedures::pvSetColors(&g, kBase, kStripe);
        QCOMPARE(g.BackColor(), kBase);
        // Rows 1, 3 and 5 carry the stripe. Rows 2 and 4 must read -1 rather than kBase: their
        // colour comes from BackColor, and the ButtonBack put on row 2 has to be cleared for that.
        for (int r = 1; r <= 5; ++r)
            for (int c = 0; c < 2; ++c) QCOMPARE(g.cellBackColor(r, c), r % 2 ? kStripe : -1);
        QVERIFY(g.cellBackColor(0, 0) != kStripe);  // heading keeps its own colours
        // The helper leaves the current cell on the last cell of the grid, here row 5, column 1,
        // and redrawing switched on.
        QCOMPARE(g.Row(), 5);
        QCOMPARE(g.Col(), 1);
        QVERIFY(g.Redraw());
    }

    // Bands are drawn from the rows' positions: a row removed or added leaves
    // none out of step, and a button column keeps its own colour. Checked on
    // the painted grid as well as through cellBackColor.
    void bandsFollowTheRows() {
        FlexGrid g;
        fill(g, {"a", "b", "c", "d"});
        GridProcedures::pvSetColors(&g, kBase, kStripe);
        GridProcedures::pvSetColorsColumns(&g, 1, Palette::ButtonBack);
        // Row "b" moves from 2 to 1 and must gain the stripe. The grid goes from 5 rows to 4 and
        // then to 6, so the loop below meets three old data rows and two new ones.
        g.removeRow(1);
        g.setRows(g.Rows() + 2);
        g.resize(400, 300);
        const QImage picture = g.viewport()->grab().toImage();
        for (int r = 1; r < g.Rows(); ++r) {
            const qint32 band = r % 2 ? kStripe : -1;
            QCOMPARE(g.cellBackColor(r, 0), band);
            const QRect cell = g.visualRect(g.model()->index(r, 0));
            // The pixel lies near the right edge at mid-height, clear of the one-letter text on
            // the left; a pixel of a letter would not have the band's colour.
            const QColor painted = picture.pixelColor(cell.right() - 4, cell.center().y());
            // A cell without a colour of its own must still be painted, in the grid's base colour.
            QCOMPARE(valueFromColor(painted), band < 0 ? kBase : band);
            // Rows 1 to 3 had the button colour before the rows were added; rows 4 and 5 came
            // later and are not checked for it.
            if (r <= 3) QCOMPARE(g.cellBackColor(r, 1), Palette::ButtonBack);
        }
    }

    // Columns wider than the frame give back what lies beyond their texts
    // first; when that is not enough the widest narrow to a common width and
    // the narrow ones (a button column) stay whole. Never behind the
    // vertical scroll bar.
    void columnsKeptInTheFrame_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("wide");
        QTest::addColumn<QString>("number");
        const QString price = QStringLiteral("98000");
        QTest::newRow("padding given back") << 2 << QStringLiteral("MATERIAL LARGO") << price;
        QTest::newRow("widest narrowed") << 2 << QStringLiteral("TABLERO MDF CRUDO DE QUINCE MILIMETROS DE ESPESOR")
                                         << price;
        QTest::newRow("beside the scroll bar") << 40 << QStringLiteral("TABLERO MDF CRUDO DE QUINCE MILIMETROS")
                                               << price;
        // A column narrower than the header's least section.
        QTest::newRow("one-letter column") << 2 << QStringLiteral("TABLERO MDF CRUDO DE QUINCE MILIMETROS DE ESPESOR")
                                           << QStringLiteral("S");
    }
    void columnsKeptInTheFrame() {
        QFETCH(int, rows);
        QFETCH(QString, wide);
        QFETCH(QString, number);
        FlexGrid g;
        // The size is set before the fitting, since the room for columns depends on the frame.
        g.resize(420, 200);
        g.setCols(4);
        g.setRows(rows + 1);
        for (int r = 1; r <= rows; ++r) {
            g.setTextMatrix(r, 0, wide);
            g.setTextMatrix(r, 1, QStringLiteral("15 MM 1.83 X 2.44 M"));
            g.setTextMatrix(r, 2, number);
            g.setTextMatrix(r, 3, QStringLiteral("ELIMINAR"));
        }
        GridProcedures::fitColumnsInFrame(&g);
        int total = 0;
        for (int c = 0; c < 4; ++c) total += g.columnWidth(c);
        const int room = GridProcedures::columnRoom(&g);
        QVERIFY2(total <= room, qPrintable(QStringLiteral("%1 > %2").arg(total).arg(room)));
        const QFontMetrics fm = g.fontMetrics();
        // Forty rows cannot fit in a height of 200, so the room must already leave out the width
        // of the vertical scroll bar.
        if (rows > 10)
            QVERIFY(room <= g.contentsRect().width() - g.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        // Columns 2 and 3 hold the short texts and must show them whole, even when column 0 has to
        // give way.
        for (int c = 2; c < 4; ++c)
            QVERIFY(g.columnWidth(c) >= fm.horizontalAdvance(g.TextMatrix(1, c)));
        // Only a first text under 150 pixels is expected to stay whole; a longer one may be cut to
        // make the four columns fit.
        if (fm.horizontalAdvance(wide) < 150) QVERIFY(g.columnWidth(0) >= fm.horizontalAdvance(wide));
        // A grid that fits is left as fitColumns made it.
        FlexGrid narrow, reference;
        // Two grids of equal size and content: one goes through fitColumnsInFrame, the other
        // straight through fitColumns(400). Equal widths show that nothing was narrowed when there
        // was room.
        for (FlexGrid* grid : {&narrow, &reference}) {
            grid->resize(800, 200);
            fill(*grid, {QStringLiteral("abc"), QStringLiteral("MATERIAL LARGO")});
        }
        GridProcedures::fitColumnsInFrame(&narrow);
        reference.fitColumns(400);
        for (int c = 0; c < 2; ++c) QCOMPARE(narrow.columnWidth(c), reference.columnWidth(c));
    }

    void colorsColumnsStartsWithSecondColour() {
        FlexGrid g;
        g.setCols(3);
        g.setRows(3);
        GridProcedures::ColorsColumns(&g, kBase, kStripe);
        // Columns alternate from the second colour: 0 and 2 get kStripe, 1 gets kBase. Unlike the
        // row bands, the base colour is written into the cells here, so column 1 does not read -1.
        for (int r = 1; r <= 2; ++r) {
            QCOMPARE(g.cellBackColor(r, 0), kStripe);
            QCOMPARE(g.cellBackColor(r, 1), kBase);
            QCOMPARE(g.cellBackColor(r, 2), kStripe);
        }
        QCOMPARE(g.Row(), 2);
        QCOMPARE(g.Col(), 2);
    }

    void buttonColumn() {
        FlexGrid g;
        // Only the first text equals "BUSCAR"; the others differ by letter case and by a trailing
        // blank.
        fill(g, {"BUSCAR", "buscar", "BUSCAR "}, 1);
        GridProcedures::pvSetColorsColumns(&g, 1, Palette::ButtonBack);
        GridProcedures::PaintText(&g, 1, Palette::ButtonText, QStringLiteral("BUSCAR"));
        QCOMPARE(g.cellBackColor(2, 1), Palette::ButtonBack);
        QCOMPARE(g.cellForeColor(1, 1), Palette::ButtonText);
        QCOMPARE(g.cellAlignment(1, 1), Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(g.cellForeColor(2, 1), -1);  // exact text only
        QCOMPARE(g.cellForeColor(3, 1), -1);
        // PaintText leaves the current cell on the row it painted, which is row 1 here.
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.Col(), 1);
        // A column outside the grid changes nothing.
        GridProcedures::pvSetColorsColumns(&g, 7, kStripe);
        QCOMPARE(g.cellBackColor(1, 0), -1);
    }

    void negativeNumbers() {
        FlexGrid g;
        fill(g, {"-1", "0", "", "abc", "-0.5", "12"});
        GridProcedures::NumbersNegative(&g, 0, Palette::NegativeText);
        // Entry i belongs to row i + 1. Zero, an empty cell and plain text do not count as
        // negative.
        const QList<bool> painted = {true, false, false, false, true, false};
        for (int i = 0; i < painted.size(); ++i)
            QCOMPARE(g.cellForeColor(i + 1, 0) == Palette::NegativeText, painted[i]);
    }

    void sums_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<qint64>("sum");
        // Summed exactly, rounded once, halves to the even neighbour.
        QTest::newRow("1.4+1.4") << "C" << QStringList{"1.4", "1.4", ""} << qint64(3);
        // Rounding cell by cell would turn each 0.5 into 0 and give 0 instead of 5. In the row
        // above, 1.4 + 1.4 = 2.8 gives 3, where rounded cells would give 2.
        QTest::newRow("ten halves") << "C" << QStringList(10, "0.5") << qint64(5);
        QTest::newRow("one half") << "C" << QStringList{"0.5"} << qint64(0);
        QTest::newRow("two and a half") << "C" << QStringList{"2", "0.5"} << qint64(2);
        QTest::newRow("three and a half") << "C" << QStringList{"3.5"} << qint64(4);
        QTest::newRow("negatives") << "C" << QStringList{"-150000", "20000.4"} << qint64(-130000);
        QTest::newRow("spanish decimals") << "es_CO" << QStringList{"1,4", "1,4"} << qint64(3);
        QTest::newRow("spanish grouping") << "es_CO" << QStringList{"1.250.000", "250.000"} << qint64(1500000);
        QTest::newRow("beyond 32 bits") << "C" << QStringList{"3000000000", "3000000000"} << qint64(6000000000);
    }
    void sums() {
        QFETCH(QString, locale);
        QFETCH(QStringList, cells);
        QFETCH(qint64, sum);
        // The cells are read by the default locale, so it must be set before the sum: "1,4" is a
        // decimal and "1.250.000" a grouped number under es_CO.
        QLocale::setDefault(QLocale(locale));
        FlexGrid g;
        fill(g, cells, 1);
        QCOMPARE(GridProcedures::Sum_Columns(&g, 1), sum);
        QVERIFY(g.Redraw());
    }

    void fitColumnsOnlyWidens() {
        FlexGrid g;
        fill(g, {QStringLiteral("MADERAS Y TABLEROS DEL CENTRO LIMITADA"), "x"});
        g.setColWidth(1, 5000);
        g.fitColumns(400);
        // The column must hold its longest text plus nearly the whole padding of 400; the 10 units
        // less, like the 15 below, leave room for rounding of widths.
        QVERIFY(g.ColWidth(0) >= g.textWidth(g.TextMatrix(1, 0)) + 390);
        QVERIFY(qAbs(g.ColWidth(1) - 5000) <= 15);  // not shrunk to "x"
    }

    // In a long grid scrolled to its end the heading is still on screen, as
    // row 0 keeps it for the code; clicking it chooses no row.
    void headingStaysOnTopAndIsNoRowChoice() {
        FlexGrid g;
        g.resize(400, 200);
        g.setCols(3);
        for (int c = 0; c < 3; ++c) g.setTextMatrix(0, c, QStringLiteral("Col %1").arg(c));
        g.setColAlignment(2, Qt::AlignCenter);
        // Data rows run from 1 to 3000, and each holds its own number as text.
        g.setRows(3001);
        for (int r = 1; r < g.Rows(); ++r) g.setTextMatrix(r, 0, QString::number(r));
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.scrollToBottom();
        // Scrolling and layout may need a few turns of the event loop, so the check is repeated
        // until the last row is at the bottom.
        QTRY_VERIFY(g.rowAt(g.viewport()->height() - 2) == 3000);

        QHeaderView* heading = g.horizontalHeader();
        QVERIFY(heading->isVisible());
        QVERIFY(heading->geometry().bottom() <= g.viewport()->geometry().top());
        for (int c = 0; c < 3; ++c) {
            // The header's text comes from row 0 of the grid, and column 2 also takes its
            // alignment from setColAlignment.
            QCOMPARE(g.model()->headerData(c, Qt::Horizontal).toString(), g.TextMatrix(0, c));
            QCOMPARE(g.model()->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>().bold(), true);
        }
        QCOMPARE(g.model()->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        // The heading's text follows row 0.
        g.setTextMatrix(0, 1, QStringLiteral("Valor"));
        QCOMPARE(g.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Valor"));

        // The spy is attached before the first click, so a click on the heading that wrongly chose
        // a row would be counted.
        QSignalSpy clicks(&g, &FlexGrid::cellClickedAt);
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, QPoint(20, heading->height() / 2));
        QCOMPARE(clicks.count(), 0);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(20, g.viewport()->height() - 4));
        QCOMPARE(clicks.count(), 1);
        // The first argument of the signal is the grid's row number with the heading counted as 0,
        // so the last row reports 3000, not 2999.
        QCOMPARE(clicks.first().at(0).toInt(), 3000);

        // At the top the first row on screen is data row 1.
        g.scrollToTop();
        // Three pixels below the top of the viewport is already data row 1, since row 0 is shown
        // by the header instead. The click also makes that row the current one.
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(20, 3));
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(clicks.last().at(0).toInt(), 1);
        QCOMPARE(g.Row(), 1);
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included because
// the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TstGridProcedures)
#include "tst_grid_procedures.moc"
