#pragma once

#include <QVector>

#include <QtGlobal>

class BandDelegate;
class QKeyEvent;
class QModelIndex;
class QString;
class QTableView;

// What the two grids share, FlexGrid (cells it holds) and PagedGrid (rows
// read from the database as they are shown): row 0 is the heading row, hidden
// and shown in the column header; bands drawn by the view; widths in twips;
// and a keyboard column of action words. Each works on the view it is given.
class GridLook {
public:
    // The common set-up; returns the delegate that draws the bands.
    static BandDelegate* prepare(QTableView* view);
    // The grid's own background (red + 256 * green + 65536 * blue).
    static void setBackColor(QTableView* view, qint32 color);
    // While redraw is off the grid is not painted.
    static void setRedraw(QTableView* view, bool on);
    // The background a cell shows over the grid's: its own, else the band
    // colour on an odd data row; -1 when it shows the grid's background.
    static qint32 cellBackColor(const QTableView* view, int row, int col, qint32 bandColor);
    // Text colour of a cell of its own; -1 when it has none.
    static qint32 cellForeColor(const QTableView* view, int row, int col);

    // Widens each column to the widest text of its rows from firstRow on
    // plus extraTwips, when that is wider than it is. Columns never shrink.
    static void fitColumns(QTableView* view, int extraTwips, int firstRow);
    // The widest text of each column in pixels, over its rows from firstRow
    // on (-1 for a column with no such row); never short of the drawn width.
    static QVector<int> widestTexts(const QTableView* view, int firstRow);

    // The keyboard column (see FlexGrid::setKeyboardColumn); -1 for none.
    static void setKeyboardColumn(QTableView* view, int col);
    // Puts the current cell on row (within the data rows) in column col.
    static void keyboardRow(QTableView* view, int col, int row);
    // A key pressed in a grid with a keyboard column: true when the grid
    // handled it; *acted is then the row Enter or Space acts on (0 for none).
    static bool keyPress(QTableView* view, int col, QKeyEvent* event, int* acted);
};
