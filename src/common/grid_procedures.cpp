#include "grid_procedures.h"

#include <QHeaderView>
#include <QStyle>
#include <QVector>
#include <algorithm>

#include "flex_grid.h"
#include "formats.h"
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

int GridProcedures::columnRoom(const FlexGrid* grid) {
    int room = grid->contentsRect().width();
    int rowsHeight = 0;
    for (int r = 1; r < grid->Rows(); ++r) rowsHeight += grid->rowHeight(r);
    const int header = grid->horizontalHeader()->isVisible() ? grid->horizontalHeader()->height()
                                                             : grid->horizontalHeader()->sizeHint().height();
    if (rowsHeight > grid->contentsRect().height() - header)
        room -= grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    return room;
}

void GridProcedures::fitColumnsInFrame(FlexGrid* grid, int extraTwips, int firstRow) {
    grid->fitColumns(extraTwips, firstRow);
    const int cols = grid->Cols();
    const int room = columnRoom(grid);
    QVector<int> width(cols);
    int total = 0;
    for (int c = 0; c < cols; ++c) total += width[c] = grid->columnWidth(c);
    if (total <= room || room <= 0) return;

    // What each column's texts need, with a small margin for the cell's padding.
    const int margin = Twips::toPixelsX(120, grid);
    QVector<int> need(cols, 0);
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < grid->Rows(); ++r)
            need[c] = qMax(need[c], grid->fontMetrics().horizontalAdvance(grid->TextMatrix(r, c)));
        need[c] = qMin(width[c], need[c] + margin);
    }
    int needed = 0;
    for (int c = 0; c < cols; ++c) needed += need[c];

    if (needed <= room) {
        // The room beyond the texts is given back, each column in proportion
        // to what it has beyond its text.
        const qint64 slack = total - needed;
        qint64 excess = total - room;
        for (int c = 0; c < cols && excess > 0; ++c) {
            const qint64 own = width[c] - need[c];
            const int give = int(qMin<qint64>(own, (own * (total - room) + slack - 1) / slack));
            const int taken = int(qMin<qint64>(give, excess));
            width[c] -= taken;
            excess -= taken;
        }
    } else {
        // The widest columns narrow to one common width (their texts elided),
        // the narrow ones keep what their texts need.
        QVector<int> sorted = need;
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
        for (int c = 0; c < cols; ++c) width[c] = qMin(need[c], cap);
    }
    for (int c = 0; c < cols; ++c)
        if (width[c] != grid->columnWidth(c)) grid->setColumnWidth(c, width[c]);
}
