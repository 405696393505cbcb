#pragma once

#include <QString>
#include <QtGlobal>

class FlexGrid;
class PagedGrid;

// The common look of the lists and the one computation on them. Each works on
// the grid it is given; rows from 1 are data rows.
class GridProcedures {
public:
    // Banded rows: grid background lColor1, odd data rows lColor2.
    static void pvSetColors(FlexGrid* objFlexgrid, qint32 lColor1, qint32 lColor2);
    // One column's background over the data rows.
    static void pvSetColorsColumns(FlexGrid* objFlexgrid, int column, qint32 lColor);
    // Columns alternately lColor2 (column 0), lColor1, lColor2, ...
    static void ColorsColumns(FlexGrid* objFlexgrid, qint32 lColor1, qint32 lColor2);
    // Text colour of the negative numbers of one column.
    static void NumbersNegative(FlexGrid* objFlexgrid, int column, qint32 color);
    // Text colour and centring of the cells of one column that hold texto exactly.
    static void PaintText(FlexGrid* objFlexgrid, int column, qint32 color, const QString& texto);
    // The sum of one column's numbers, rounded once at the end (halves to even).
    static qint64 Sum_Columns(FlexGrid* objFlexgrid, int column);
    // The grid uses the width it has: every column is at least as wide as
    // its texts (heading included) plus extraTwips, and the last column
    // takes the room the others leave. Run after every fill.
    static void spreadColumns(FlexGrid* grid, int extraTwips = 400);
    // Widens the columns to their texts plus extraTwips (rows from firstRow
    // on, as FlexGrid::fitColumns), then keeps them within the grid's frame:
    // when they would run past it (or behind the vertical scroll bar), the
    // room beyond each column's text goes first, then the widest columns
    // narrow to a common width, so that button and number columns stay whole.
    static void fitColumnsInFrame(FlexGrid* grid, int extraTwips = 400, int firstRow = 0);
    // The width the columns can use without a horizontal scroll bar, in
    // pixels: the frame's, less the vertical scroll bar when the rows need it.
    static int columnRoom(const FlexGrid* grid);

    // The same on a grid read a page at a time: colours belong to its
    // columns and action words, so the rows read later show them too.
    static void pvSetColors(PagedGrid* grid, qint32 lColor1, qint32 lColor2);
    static void pvSetColorsColumns(PagedGrid* grid, int column, qint32 lColor);
    static void PaintText(PagedGrid* grid, int column, qint32 color, const QString& texto);
    // Over the rows read so far; while more are to be read, the vertical
    // scroll bar is counted in.
    static void fitColumnsInFrame(PagedGrid* grid, int extraTwips = 400, int firstRow = 0);
    static int columnRoom(const PagedGrid* grid);
    // Reads the first page of a paged list again and gives it the lists'
    // look: columns fitted in the frame, banded rows, and the dark action
    // column with its white word.
    static void reloadWithAction(PagedGrid* grid, int actionColumn, const QString& action);
};
