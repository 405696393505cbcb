#include "grid_procedures.h"

#include <QStyle>

#include "flex_grid.h"
#include "formats.h"
#include "twips.h"

void GridProcedures::pvSetColors(FlexGrid* g, qint32 lColor1, qint32 lColor2) {
    g->setRedraw(false);
    g->setBackColor(lColor1);
    for (int r = 1; r < g->Rows(); ++r) {
        for (int c = 0; c < g->Cols(); ++c) {
            // Even rows drop any colour of their own so that the background shows.
            if (r % 2 == 1) g->setCellBackColor(r, c, lColor2);
            else g->clearCellBackColor(r, c);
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
    int room = grid->contentsRect().width();
    int rowsHeight = 0;
    for (int r = 0; r < grid->Rows(); ++r) rowsHeight += grid->rowHeight(r);
    if (rowsHeight > grid->contentsRect().height())
        room -= grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    grid->setColumnWidth(last, qMax(Twips::toPixelsX(lastNeed, grid), room - others));
}
