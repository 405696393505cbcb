#pragma once

#include <QTableView>

class BandDelegate;
class RowPages;

// A grid of a long list read from the database a page at a time (RowPages):
// it looks and answers the keyboard as FlexGrid does, with the same row
// numbers (row 0 the heading, data rows from 1) and the same reading of its
// cells, but it holds only the rows read so far; scrolling down reads on.
// Colours are numbers (red + 256 * green + 65536 * blue); widths are twips.
class PagedGrid : public QTableView {
    Q_OBJECT
public:
    explicit PagedGrid(QWidget* parent = nullptr);

    RowPages* pages() const { return m_pages; }

    // The rows read so far, the heading row included.
    int Rows() const;
    int Cols() const;
    QString TextMatrix(int row, int col) const;
    qint32 cellBackColor(int row, int col) const;
    qint32 cellForeColor(int row, int col) const;
    Qt::Alignment cellAlignment(int row, int col) const;
    int currentRow() const { return currentIndex().row(); }
    int currentColumn() const { return currentIndex().column(); }
    // The row and column of the last cell clicked or acted on by keyboard.
    int Row() const { return m_row; }
    int Col() const { return m_col; }

    qint32 BackColor() const { return m_backColor; }
    void setBackColor(qint32 color);
    qint32 BandColor() const { return m_bandColor; }
    void setBandColor(qint32 color);
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);

    int ColWidth(int col) const;  // twips
    void setColWidth(int col, int twips);
    int textWidth(const QString& text) const;
    // As FlexGrid::fitColumns, over the rows read so far.
    void fitColumns(int extraTwips = 400, int firstRow = 0);

    // As FlexGrid::setKeyboardColumn.
    void setKeyboardColumn(int col);
    int keyboardColumn() const { return m_keyColumn; }

    // The rectangle of a cell in the viewport, for a click.
    QRect cellRect(int row, int col) const;

signals:
    // A click on a cell (or Enter on its row), after the current cell has moved to it.
    void cellClickedAt(int row, int col);
    // Rows read after the first page, from firstRow on: their texts may need wider columns.
    void rowsRead(int firstRow);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void act(int row, int col);

    RowPages* m_pages;
    BandDelegate* m_bands;
    int m_row = 0;
    int m_col = 0;
    qint32 m_backColor = 0xFFFFFF;
    qint32 m_bandColor = -1;
    bool m_redraw = true;
    int m_keyColumn = -1;
};
