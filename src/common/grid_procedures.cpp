#include "grid_procedures.h"

#include <QHeaderView>
#include <QStyle>
#include <QVector>
#include <algorithm>
#include <numeric>

#include "colors.h"
#include "flex_grid.h"
#include "formats.h"
#include "grid_look.h"
#include "paged_grid.h"
#include "row_pages.h"
#include "twips.h"

void GridProcedures::pvSetColors(FlexGrid* g, qint32 lColor1, qint32 lColor2) {
    g->setRedraw(false);
    g->setBackColor(lColor1);
    g->setBandColor(lColor2);
    for (int r = 1; r < g->Rows(); ++r) {
        for (int c = 0; c < g->Cols(); ++c) {
            // Cells drop any colour of their own so that the bands show.
            g->clearCellBackColor(r, c);
            g->setRow(r);
            g->setCol(c);
        }
    }
    g->setRedraw(true);
}

void GridProcedures::pvSetColorsColumns(FlexGrid* g, int column, qint32 lColor) {
    if (column < 0 || column >= g->Cols()) return;
    g->setRedraw(false);
    g->setCol(column);
    for (int r = 1; r < g->Rows(); ++r) {
        g->setRow(r);
        g->setCellBackColor(r, column, lColor);
    }
    g->setRedraw(true);
}

void GridProcedures::ColorsColumns(FlexGrid* g, qint32 lColor1, qint32 lColor2) {
    g->setRedraw(false);
    for (int c = 0; c < g->Cols(); ++c) {
        const qint32 color = (c % 2 == 0) ? lColor2 : lColor1;
        g->setCol(c);
        for (int r = 1; r < g->Rows(); ++r) {
            g->setRow(r);
            g->setCellBackColor(r, c, color);
        }
    }
    g->setRedraw(true);
}

void GridProcedures::NumbersNegative(FlexGrid* g, int column, qint32 color) {
    if (column >= 0 && column < g->Cols()) {
        for (int r = 1; r < g->Rows(); ++r) {
            double v = 0;
            if (Formats::parseNumber(g->TextMatrix(r, column), &v) && v < 0) g->setCellForeColor(r, column, color);
        }
    }
    g->setRow(1);
    g->setCol(1);
}

void GridProcedures::PaintText(FlexGrid* g, int column, qint32 color, const QString& texto) {
    if (column >= 0 && column < g->Cols()) {
        for (int r = 1; r < g->Rows(); ++r) {
            if (g->TextMatrix(r, column) == texto) {
                g->setCellForeColor(r, column, color);
                g->setCellAlignment(r, column, Qt::AlignCenter);
            }
        }
    }
    g->setRow(1);
    g->setCol(1);
}

qint64 GridProcedures::Sum_Columns(FlexGrid* g, int column) {
    g->setRedraw(false);
    // Summed exactly and rounded once: rounding after every addition loses
    // whole units (1.4 + 1.4 would give 2).
    long double total = 0;
    if (column >= 0 && column < g->Cols()) {
        g->setCol(column);
        for (int r = 1; r < g->Rows(); ++r) {
            g->setRow(r);
            double v = 0;
            const QString text = g->TextMatrix(r, column);
            if (!text.isEmpty() && Formats::parseNumber(text, &v)) total += v;
        }
    }
    g->setRedraw(true);
    return Formats::roundHalfEven(double(total));
}

namespace {

// Narrows the columns until they add up to room, none below its floor, each
// giving in proportion to what it has above its floor. The floors add up to
// no more than room.
void shrinkTowards(QVector<int>& width, const QVector<int>& floor, int room) {
    qint64 total = 0, above = 0;
    for (int c = 0; c < width.size(); ++c) {
        total += width[c];
        above += width[c] - floor[c];
    }
    qint64 excess = total - room;
    if (excess <= 0 || above <= 0) return;
    const qint64 wanted = excess;
    for (int c = 0; c < width.size() && excess > 0; ++c) {
        const qint64 own = width[c] - floor[c];
        const qint64 give = qMin(qMin(own, (own * wanted + above - 1) / above), excess);
        width[c] -= int(give);
        excess -= give;
    }
}

// The width the columns can use, in pixels; moreRows when rows are still to
// be read below those the grid has.
template <class Grid>
int roomFor(const Grid* grid, bool moreRows) {
    int room = grid->contentsRect().width();
    int rowsHeight = 0;
    for (int r = 1; r < grid->Rows(); ++r) rowsHeight += grid->rowHeight(r);
    const int header = grid->horizontalHeader()->isVisible() ? grid->horizontalHeader()->height()
                                                             : grid->horizontalHeader()->sizeHint().height();
    if (moreRows || rowsHeight > grid->contentsRect().height() - header)
        room -= grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    return room;
}

template <class Grid>
void fitInFrame(Grid* grid, int room, int extraTwips, int firstRow) {
    grid->fitColumns(extraTwips, firstRow);
    const int cols = grid->Cols();
    QVector<int> width(cols);
    int total = 0;
    for (int c = 0; c < cols; ++c) total += width[c] = grid->columnWidth(c);
    if (total <= room || room <= 0) return;

    // What each column's cells need, with a small margin for their padding,
    // and what its heading needs as the column header draws it (bold, with
    // its margins). The cells come first: a heading may be cut, a material not.
    // No column is narrower than the header lets a section be, or the
    // columns would add up to more than was counted.
    const int margin = Twips::toPixelsX(120, grid);
    const int least = grid->horizontalHeader()->minimumSectionSize();
    const QVector<int> widest = GridLook::widestTexts(grid, 1);
    QVector<int> cells(cols, 0), whole(cols, 0);
    for (int c = 0; c < cols; ++c) {
        cells[c] = qMin(width[c], qMax(least, qMax(0, widest.value(c)) + margin));
        whole[c] = qMin(width[c], qMax(cells[c], grid->horizontalHeader()->sectionSizeHint(c)));
    }
    const auto sum = [](const QVector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); };

    if (sum(whole) <= room) {
        shrinkTowards(width, whole, room);
    } else if (sum(cells) <= room) {
        width = whole;
        shrinkTowards(width, cells, room);
    } else {
        // The widest columns narrow to one common width (their texts elided),
        // the narrow ones keep what their cells need.
        QVector<int> sorted = cells;
        std::sort(sorted.begin(), sorted.end());
        int cap = 0;
        int left = room;
        for (int i = 0; i < cols; ++i) {
            const int share = left / (cols - i);
            if (sorted[i] > share) {
                cap = share;
                break;
            }
            left -= sorted[i];
            cap = sorted[i];
        }
        for (int c = 0; c < cols; ++c) width[c] = qMin(cells[c], cap);
    }
    for (int c = 0; c < cols; ++c)
        if (width[c] != grid->columnWidth(c)) grid->setColumnWidth(c, width[c]);
}

}  // namespace

void GridProcedures::spreadColumns(FlexGrid* grid, int extraTwips) {
    const int last = grid->Cols() - 1;
    if (last < 0) return;
    grid->fitColumns(extraTwips);
    // The last column's own need; any width beyond it was given by an
    // earlier spread and goes back when other columns grow.
    int lastNeed = 0;
    for (int r = 0; r < grid->Rows(); ++r)
        lastNeed = qMax(lastNeed, grid->textWidth(grid->TextMatrix(r, last)) + extraTwips);
    int others = 0;
    for (int c = 0; c < last; ++c) others += grid->columnWidth(c);
    grid->setColumnWidth(last, qMax(Twips::toPixelsX(lastNeed, grid), columnRoom(grid) - others));
}

int GridProcedures::columnRoom(const FlexGrid* grid) { return roomFor(grid, false); }

void GridProcedures::fitColumnsInFrame(FlexGrid* grid, int extraTwips, int firstRow) {
    fitInFrame(grid, columnRoom(grid), extraTwips, firstRow);
}

void GridProcedures::pvSetColors(PagedGrid* grid, qint32 lColor1, qint32 lColor2) {
    grid->setBackColor(lColor1);
    grid->setBandColor(lColor2);
    // No column keeps a colour of its own, so that the bands show.
    grid->pages()->clearColumnBackColors();
}

void GridProcedures::pvSetColorsColumns(PagedGrid* grid, int column, qint32 lColor) {
    if (column >= 0 && column < grid->Cols()) grid->pages()->setColumnBackColor(column, lColor);
}

void GridProcedures::PaintText(PagedGrid* grid, int column, qint32 color, const QString& texto) {
    if (column >= 0 && column < grid->Cols()) grid->pages()->setTextStyle(column, color, texto);
}

int GridProcedures::columnRoom(const PagedGrid* grid) { return roomFor(grid, !grid->pages()->complete()); }

void GridProcedures::fitColumnsInFrame(PagedGrid* grid, int extraTwips, int firstRow) {
    fitInFrame(grid, columnRoom(grid), extraTwips, firstRow);
}

void GridProcedures::reloadWithAction(PagedGrid* grid, int actionColumn, const QString& action) {
    grid->setRedraw(false);
    grid->pages()->reload();
    fitColumnsInFrame(grid);
    pvSetColors(grid, Palette::BandBase, Palette::BandStripe);
    pvSetColorsColumns(grid, actionColumn, Palette::ButtonBack);
    PaintText(grid, actionColumn, Palette::ButtonText, action);
    grid->setRedraw(true);
}
