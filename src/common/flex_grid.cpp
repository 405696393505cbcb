#include "flex_grid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSet>

#include "band_delegate.h"
#include "colors.h"
#include "twips.h"

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(1, 2, parent) {
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    setRowHidden(0, true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    m_bands = new BandDelegate(this);
    setItemDelegate(m_bands);
    horizontalHeader()->setDefaultSectionSize(Twips::toPixelsX(1000, this));
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    setBackColor(0xFFFFFF);
    styleHeadingRow();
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
    mirrorHeading(0, columnCount() - 1);
}

void FlexGrid::setRows(int rows) {
    setRowCount(qMax(1, rows));
    setRowHidden(0, true);
    styleHeadingRow();
}

void FlexGrid::setCols(int cols) {
    setColumnCount(qMax(1, cols));
    styleHeadingRow();
    mirrorHeading(0, columnCount() - 1);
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
            const QVariant value = source ? source->data(role) : QVariant();
            if (header->data(role) != value) header->setData(role, value);
        }
    }
}

QTableWidgetItem* FlexGrid::cell(int row, int col) {
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return nullptr;
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (row == 0) {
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

qint32 FlexGrid::cellBackColor(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    const QVariant v = it ? it->data(Qt::BackgroundRole) : QVariant();
    if (v.isValid()) return valueFromColor(v.value<QBrush>().color());
    // The bands the view draws (the hidden heading keeps row 1 odd).
    if (m_bandColor >= 0 && row >= 1 && row < rowCount() && col >= 0 && col < columnCount() && row % 2 == 1)
        return m_bandColor;
    return -1;
}

void FlexGrid::setCellBackColor(int row, int col, qint32 color) {
    if (QTableWidgetItem* it = cell(row, col)) it->setBackground(colorFromValue(color));
}

void FlexGrid::clearCellBackColor(int row, int col) {
    if (QTableWidgetItem* it = item(row, col)) it->setData(Qt::BackgroundRole, QVariant());
}

qint32 FlexGrid::cellForeColor(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    if (!it) return -1;
    const QVariant v = it->data(Qt::ForegroundRole);
    return v.isValid() ? valueFromColor(v.value<QBrush>().color()) : -1;
}

void FlexGrid::setCellForeColor(int row, int col, qint32 color) {
    if (QTableWidgetItem* it = cell(row, col)) it->setForeground(colorFromValue(color));
}

Qt::Alignment FlexGrid::cellAlignment(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    return it ? Qt::Alignment(it->textAlignment()) : (Qt::AlignLeft | Qt::AlignVCenter);
}

void FlexGrid::setCellAlignment(int row, int col, Qt::Alignment alignment) {
    if (QTableWidgetItem* it = cell(row, col)) it->setTextAlignment(alignment);
}

void FlexGrid::setColAlignment(int col, Qt::Alignment alignment) {
    for (int r = 0; r < rowCount(); ++r) setCellAlignment(r, col, alignment);
}

void FlexGrid::setBackColor(qint32 color) {
    m_backColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Base, colorFromValue(color));
    setPalette(p);
}

void FlexGrid::setBandColor(qint32 color) {
    m_bandColor = color;
    m_bands->setBandColor(color >= 0 ? colorFromValue(color) : QColor());
    viewport()->update();
}

void FlexGrid::setRedraw(bool on) {
    m_redraw = on;
    viewport()->setUpdatesEnabled(on);
    if (on) viewport()->update();
}

int FlexGrid::ColWidth(int col) const { return Twips::fromPixelsX(columnWidth(col), this); }

void FlexGrid::setColWidth(int col, int twips) { setColumnWidth(col, Twips::toPixelsX(twips, this)); }

int FlexGrid::textWidth(const QString& text) const {
    return Twips::fromPixelsX(fontMetrics().horizontalAdvance(text), this);
}

void FlexGrid::fitColumns(int extraTwips, int firstRow) {
    // Columns repeat their texts (a supply, a measure, the action word over
    // hundreds of rows): each text of a column is measured once.
    const QFontMetrics metrics = fontMetrics();
    QSet<QString> measured;
    for (int c = 0; c < columnCount(); ++c) {
        measured.clear();
        int widestPixels = -1;
        for (int r = qMax(0, firstRow); r < rowCount(); ++r) {
            const QString text = TextMatrix(r, c);
            if (measured.contains(text)) continue;
            measured.insert(text);
            widestPixels = qMax(widestPixels, metrics.horizontalAdvance(text));
        }
        if (widestPixels < 0) continue;
        const int widest = Twips::fromPixelsX(widestPixels, this) + extraTwips;
        if (widest > ColWidth(c)) setColWidth(c, widest);
    }
}

void FlexGrid::setKeyboardColumn(int col) {
    m_keyColumn = col;
    setFocusPolicy(col >= 0 ? Qt::TabFocus : Qt::NoFocus);
    setTabKeyNavigation(false);
}

void FlexGrid::keyboardRow(int row) {
    if (rowCount() < 2) return;
    setCurrentCell(qBound(1, row, rowCount() - 1), m_keyColumn);
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    // The view would start on the hidden heading row.
    if (m_keyColumn >= 0) keyboardRow(currentRow());
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    if (m_keyColumn < 0 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    const int page = qMax(1, viewport()->height() / qMax(1, rowHeight(qMax(0, currentRow()))) - 1);
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (currentRow() >= 1 && currentRow() < rowCount()) {
                m_row = currentRow();
                m_col = m_keyColumn;
                emit cellClickedAt(m_row, m_col);
            }
            break;
        case Qt::Key_Up: keyboardRow(currentRow() - 1); break;
        case Qt::Key_Down: keyboardRow(currentRow() < 1 ? 1 : currentRow() + 1); break;
        case Qt::Key_PageUp: keyboardRow(currentRow() - page); break;
        case Qt::Key_PageDown: keyboardRow(currentRow() + page); break;
        case Qt::Key_Home: keyboardRow(1); break;
        case Qt::Key_End: keyboardRow(rowCount() - 1); break;
        case Qt::Key_Left:
        case Qt::Key_Right:
            break;  // the row's action is the only cell to stand on
        default:
            QTableWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}
