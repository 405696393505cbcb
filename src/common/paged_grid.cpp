/*
 * Presents the rows of a RowPages model as a numbered grid, leaving the look and the keyboard
 * rules to GridLook and keeping only its own settings and last acted cell. Clicks and handled keys
 * meet in act(), which emits cellClickedAt. Row 0 of the model is the heading and stays hidden in
 * the view, so view rows and the row numbers given to callers are the same.
 */
#include "paged_grid.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "band_delegate.h"
#include "colors.h"
#include "grid_look.h"
#include "row_pages.h"
#include "twips.h"

PagedGrid::PagedGrid(QWidget* parent) : QTableView(parent), m_pages(new RowPages(this)) {
    setModel(m_pages);
    m_bands = GridLook::prepare(this);
    // Every row is as high as the others: the view need not measure rows read later.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setBackColor(0xFFFFFF);
    // Hiding belongs to the view and not to the model, so it is done again after each reset.
    // Connected after setModel, it runs once the view has handled the reset itself.
    const auto hideHeading = [this] { setRowHidden(0, true); };
    connect(m_pages, &QAbstractItemModel::modelReset, this, hideHeading);
    connect(m_pages, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int) { emit rowsRead(first); });
    hideHeading();
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.row() <= 0) return;  // the heading is no row choice
        act(index.row(), index.column());
    });
}

void PagedGrid::act(int row, int col) {
    // Stored before the signal, so that a slot calling Row() or Col() already gets the new cell.
    m_row = row;
    m_col = col;
    emit cellClickedAt(row, col);
}

int PagedGrid::Rows() const { return m_pages->rowCount(); }

int PagedGrid::Cols() const { return m_pages->columnCount(); }

QString PagedGrid::TextMatrix(int row, int col) const { return m_pages->text(row, col); }

qint32 PagedGrid::cellBackColor(int row, int col) const {
    return GridLook::cellBackColor(this, row, col, m_bandColor);
}

qint32 PagedGrid::cellForeColor(int row, int col) const { return GridLook::cellForeColor(this, row, col); }

Qt::Alignment PagedGrid::cellAlignment(int row, int col) const {
    // A cell without an alignment gives an empty variant, which reads as 0: no flags set.
    return Qt::Alignment(m_pages->index(row, col).data(Qt::TextAlignmentRole).toInt());
}

void PagedGrid::setBackColor(qint32 color) {
    m_backColor = color;
    GridLook::setBackColor(this, color);
}

void PagedGrid::setBandColor(qint32 color) {
    m_bandColor = color;
    // A negative colour, such as the initial -1, means no banding and reaches the delegate as an
    // invalid QColor. The delegate paints the bands, so the viewport has to be repainted here.
    m_bands->setBandColor(color >= 0 ? colorFromValue(color) : QColor());
    viewport()->update();
}

void PagedGrid::setRedraw(bool on) {
    m_redraw = on;
    GridLook::setRedraw(this, on);
}

int PagedGrid::ColWidth(int col) const { return Twips::fromPixelsX(columnWidth(col), this); }

void PagedGrid::setColWidth(int col, int twips) { setColumnWidth(col, Twips::toPixelsX(twips, this)); }

int PagedGrid::textWidth(const QString& text) const {
    return Twips::fromPixelsX(fontMetrics().horizontalAdvance(text), this);
}

void PagedGrid::fitColumns(int extraTwips, int firstRow) { GridLook::fitColumns(this, extraTwips, firstRow); }

void PagedGrid::setKeyboardColumn(int col) {
    m_keyColumn = col;
    GridLook::setKeyboardColumn(this, col);
}

QRect PagedGrid::cellRect(int row, int col) const { return visualRect(m_pages->index(row, col)); }

void PagedGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // The view would start on the hidden heading row.
    if (m_keyColumn >= 0) GridLook::keyboardRow(this, m_keyColumn, currentRow());
}

void PagedGrid::keyPressEvent(QKeyEvent* event) {
    // Stays 0 when the key was handled without acting on a row, for which no signal goes out. Keys
    // that GridLook does not handle go to QTableView.
    int acted = 0;
    if (!GridLook::keyPress(this, m_keyColumn, event, &acted)) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (acted > 0) act(acted, m_keyColumn);
}
