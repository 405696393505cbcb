#pragma once

#include <QTableWidget>
#include <functional>

class BandDelegate;

// A grid of text cells whose row 0 is the heading row, kept as an ordinary row
// so that row numbers in the code are the screens' own (data rows from 1).
// On screen the heading row is shown in the column header, which stays at the
// top while the rows scroll; a click on it is no cell click.
// Colours are numbers (red + 256 * green + 65536 * blue); widths are twips.
// A new grid has the heading row only and two columns.
class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    int Rows() const { return rowCount(); }
    void setRows(int rows);
    int Cols() const { return columnCount(); }
    void setCols(int cols);
    // As many columns as headings, each heading written into row 0.
    void setHeadings(const QStringList& headings);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    // The current cell, through which single cells are read and painted.
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    void setRow(int row) { m_row = row; }
    void setCol(int col) { m_col = col; }

    // The background a cell shows over the grid's: its own colour, else the
    // band colour on an odd data row of a banded grid; -1 when it shows the
    // grid's background. Text colour: the cell's own, -1 when it has none.
    qint32 cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, qint32 color);
    void clearCellBackColor(int row, int col);
    qint32 cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, qint32 color);
    Qt::Alignment cellAlignment(int row, int col) const;
    void setCellAlignment(int row, int col, Qt::Alignment alignment);
    void setColAlignment(int col, Qt::Alignment alignment);

    // The colour a cell without one of its own shows.
    qint32 BackColor() const { return m_backColor; }
    void setBackColor(qint32 color);

    // Banded rows: odd data rows without a colour of their own show color.
    // The view draws the bands from the row's position, so rows added or
    // removed keep them without any cell being recoloured. -1 stops banding.
    qint32 BandColor() const { return m_bandColor; }
    void setBandColor(qint32 color);

    // While redraw is off the grid is not painted.
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);

    int ColWidth(int col) const;  // twips
    void setColWidth(int col, int twips);
    // The width of a text in the grid's font, in twips.
    int textWidth(const QString& text) const;

    // Column widening after a fill: each column takes the widest text of its
    // cells plus extraTwips when that is wider than it is. Columns never shrink,
    // so after adding rows only the new ones, from firstRow on, need measuring.
    void fitColumns(int extraTwips = 400, int firstRow = 0);

    // Back to the heading row only, keeping the headings and columns.
    void clearData() { setRows(1); }

    // The tip every data cell without one of its own shows (empty for none):
    // one source held by the grid, asked when a tip is shown, rather than a
    // copy set on each of hundreds of cells.
    QString dataToolTip() const { return m_dataToolTip ? m_dataToolTip() : QString(); }
    void setDataToolTip(std::function<QString()> source) { m_dataToolTip = std::move(source); }

    // Makes the grid a stop of the screen's Tab order for the column of its
    // action words ("INGRESAR", "ELIMINAR"): the current cell stays in that
    // column, Up/Down/PgUp/PgDn/Home/End choose the row, and Enter or Space
    // acts on it as a click does. Tab leaves the grid. A click still takes
    // no focus, so leaving a list for a click on the grid is no leaving.
    void setKeyboardColumn(int col);
    int keyboardColumn() const { return m_keyColumn; }

signals:
    // A click on a cell, after the current cell has moved to it.
    void cellClickedAt(int row, int col);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTableWidgetItem* cell(int row, int col);
    void styleHeadingRow();
    // Copies row 0 (texts, colours, font, alignment) into the column header.
    void mirrorHeading(int firstCol, int lastCol);

    int m_row = 0;
    int m_col = 0;
    qint32 m_backColor = 0xFFFFFF;
    qint32 m_bandColor = -1;
    BandDelegate* m_bands = nullptr;
    bool m_redraw = true;
    int m_keyColumn = -1;
    std::function<QString()> m_dataToolTip;
};
