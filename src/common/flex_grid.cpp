/*
 * Makes a table widget work as a grid whose row 0 holds the headings as ordinary cells. That row
 * stays hidden and its changes are copied to the visible header, so data rows run from 1. Setters
 * create a cell when it is first written, through cell(), while getters read without creating. A
 * mouse click and an acting key both store the chosen row and column and then emit the same
 * signal.
 */
#include "flex_grid.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "band_delegate.h"
#include "colors.h"
#include "grid_look.h"
#include "twips.h"

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(1, 2, parent) {
    m_bands = GridLook::prepare(this);
    setRowHidden(0, true);
    setBackColor(0xFFFFFF);
    styleHeadingRow();
    // Writing a heading cell is enough to update the header. The header's own items announce their
    // changes by another signal, so the copying does not set itself off again.
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                if (topLeft.row() == 0) mirrorHeading(topLeft.column(), bottomRight.column());
            });
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (row <= 0) return;  // the heading is no row choice
        m_row = row;
        m_col = col;
        emit cellClickedAt(row, col);
    });
    // The heading cells made above came before the connection, so they are copied once by hand.
    mirrorHeading(0, columnCount() - 1);
}

void FlexGrid::setRows(int rows) {
    // The heading row is always kept, so setRows(1) leaves a grid without data.
    setRowCount(qMax(1, rows));
    setRowHidden(0, true);
    styleHeadingRow();
}

void FlexGrid::setCols(int cols) {
    setColumnCount(qMax(1, cols));
    styleHeadingRow();
    mirrorHeading(0, columnCount() - 1);
}

void FlexGrid::setHeadings(const QStringList& headings) {
    // An empty list still leaves one column, with the heading it had.
    setCols(int(headings.size()));
    for (int c = 0; c < headings.size(); ++c) setTextMatrix(0, c, headings[c]);
}

void FlexGrid::mirrorHeading(int firstCol, int lastCol) {
    for (int c = qMax(0, firstCol); c <= lastCol && c < columnCount(); ++c) {
        const QTableWidgetItem* source = item(0, c);
        QTableWidgetItem* header = horizontalHeaderItem(c);
        if (!header) {
            header = new QTableWidgetItem;
            setHorizontalHeaderItem(c, header);
        }
        // An absent value is copied too, so that a cleared colour clears.
        for (int role : {int(Qt::DisplayRole), int(Qt::FontRole), int(Qt::BackgroundRole),
                         int(Qt::ForegroundRole), int(Qt::TextAlignmentRole)}) {
            // A heading cell created by cell() answers left alignment when none is set, so the
            // header text is left aligned as well.
            const QVariant value = source ? source->data(role) : QVariant();
            if (header->data(role) != value) header->setData(role, value);
        }
    }
}

namespace {

// A cell that answers the grid's defaults itself (left aligned, the data
// rows' tip) instead of having them set on it: setting a value on a cell
// announces a change, which costs more than the value over hundreds of rows.
class FlexItem : public QTableWidgetItem {
public:
    explicit FlexItem(bool heading) : m_heading(heading) {}
    QVariant data(int role) const override {
        const QVariant own = QTableWidgetItem::data(role);
        if (own.isValid()) return own;
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
        if (role == Qt::ToolTipRole && !m_heading)
            if (const auto* grid = qobject_cast<const FlexGrid*>(tableWidget())) {
                // Asked of the grid at each query, so a new tip reaches existing cells without
                // touching them.
                const QString tip = grid->dataToolTip();
                if (!tip.isEmpty()) return tip;
            }
        return own;
    }

private:
    bool m_heading;
};

}  // namespace

// Finds the cell or creates it; outside the grid the result is null, which the setters take as
// nothing to do. The table owns the item once setItem() has it.
QTableWidgetItem* FlexGrid::cell(int row, int col) {
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return nullptr;
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new FlexItem(row == 0);
        if (row == 0) {
            // The font is set before the item joins the table, so the cell is announced once,
            // already bold.
            QFont f = font();
            f.setBold(true);
            it->setFont(f);
        }
        setItem(row, col, it);
    }
    return it;
}

void FlexGrid::styleHeadingRow() {
    // The heading row looks like a fixed row: bold on the button face colour.
    for (int c = 0; c < columnCount(); ++c) {
        QTableWidgetItem* it = cell(0, c);
        // A heading colour already set is kept, since this runs again after each setRows() and
        // setCols().
        if (it && !it->data(Qt::BackgroundRole).isValid())
            it->setBackground(palette().color(QPalette::Button));
    }
}

QString FlexGrid::TextMatrix(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    if (QTableWidgetItem* it = cell(row, col)) it->setText(text);
}

// The band colour is passed along because bands are painted by position and not stored in the
// cells.
qint32 FlexGrid::cellBackColor(int row, int col) const {
    return GridLook::cellBackColor(this, row, col, m_bandColor);
}

void FlexGrid::setCellBackColor(int row, int col, qint32 color) {
    if (QTableWidgetItem* it = cell(row, col)) it->setBackground(colorFromValue(color));
}

void FlexGrid::clearCellBackColor(int row, int col) {
    // Only a cell that has a colour: clearing one that has none still
    // announces a change of the cell, and a grid of hundreds of rows is
    // cleared whole after every fill.
    QTableWidgetItem* it = item(row, col);
    if (it && it->data(Qt::BackgroundRole).isValid()) it->setData(Qt::BackgroundRole, QVariant());
}

qint32 FlexGrid::cellForeColor(int row, int col) const { return GridLook::cellForeColor(this, row, col); }

void FlexGrid::setCellForeColor(int row, int col, qint32 color) {
    if (QTableWidgetItem* it = cell(row, col)) it->setForeground(colorFromValue(color));
}

Qt::Alignment FlexGrid::cellAlignment(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    // The same default a FlexItem answers, so a missing cell and an untouched one read alike.
    return it ? Qt::Alignment(it->textAlignment()) : (Qt::AlignLeft | Qt::AlignVCenter);
}

void FlexGrid::setCellAlignment(int row, int col, Qt::Alignment alignment) {
    if (QTableWidgetItem* it = cell(row, col)) it->setTextAlignment(alignment);
}

void FlexGrid::setColAlignment(int col, Qt::Alignment alignment) {
    // Includes the heading row and creates missing cells; rows added later do not inherit the
    // alignment.
    for (int r = 0; r < rowCount(); ++r) setCellAlignment(r, col, alignment);
}

void FlexGrid::setBackColor(qint32 color) {
    m_backColor = color;
    GridLook::setBackColor(this, color);
}

void FlexGrid::setBandColor(qint32 color) {
    m_bandColor = color;
    // A negative colour turns the bands off by way of an invalid QColor. No cell changes, so the
    // view must be told to repaint.
    m_bands->setBandColor(color >= 0 ? colorFromValue(color) : QColor());
    viewport()->update();
}

void FlexGrid::setRedraw(bool on) {
    m_redraw = on;
    GridLook::setRedraw(this, on);
}

int FlexGrid::ColWidth(int col) const { return Twips::fromPixelsX(columnWidth(col), this); }

void FlexGrid::setColWidth(int col, int twips) { setColumnWidth(col, Twips::toPixelsX(twips, this)); }

int FlexGrid::textWidth(const QString& text) const {
    return Twips::fromPixelsX(fontMetrics().horizontalAdvance(text), this);
}

void FlexGrid::fitColumns(int extraTwips, int firstRow) { GridLook::fitColumns(this, extraTwips, firstRow); }

void FlexGrid::setKeyboardColumn(int col) {
    m_keyColumn = col;
    GridLook::setKeyboardColumn(this, col);
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    // The view would start on the hidden heading row.
    if (m_keyColumn >= 0) GridLook::keyboardRow(this, m_keyColumn, currentRow());
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    int acted = 0;
    if (!GridLook::keyPress(this, m_keyColumn, event, &acted)) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    // A key can be taken without acting on a data row, and then nothing is chosen. The position is
    // stored before the signal, so a slot that reads it finds the new one.
    if (acted > 0) {
        m_row = acted;
        m_col = m_keyColumn;
        emit cellClickedAt(m_row, m_col);
    }
}
