/*
 * Shows one sheet of figures as a read-only table that the user sorts by clicking a heading. The
 * widget itself remembers only the sorted column and its direction; cell texts, colours, row order
 * and paging come from the model. A new sheet clears the remembered sort and fits the columns to
 * the first page, and later pages can widen them as the model inserts their rows.
 */
#include "cost_table.h"

#include <QHeaderView>

#include "cost_table_model.h"

CostTable::CostTable(QWidget* parent) : QTableView(parent), m_model(new CostTableModel(this)) {
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CostTable::headingClicked);
    // Rows given as the view scrolls down may need wider columns.
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { widenFor(first, last); });
}

QString CostTable::cellText(CostSheet::Kind kind, const QVariant& value) {
    return CostTableModel::cellText(kind, value);
}

void CostTable::setSheet(const CostSheet& sheet) {
    m_model->setSheet(sheet);
    m_sortColumn = -1;
    horizontalHeader()->setSortIndicatorShown(false);
    fitColumns();
}

const CostSheet& CostTable::sheet() const { return m_model->sheet(); }

void CostTable::sortBy(int column, Qt::SortOrder order) {
    // A column out of range leaves the remembered sort untouched, so the indicator keeps matching
    // the order of the rows.
    if (column < 0 || column >= m_model->columnCount()) return;
    m_model->sortRows(column, order);
    m_sortColumn = column;
    m_order = order;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, order);
}

void CostTable::headingClicked(int column) {
    // Numbers first from the largest, texts from A.
    const bool numeric = CostTableModel::isNumeric(sheet().kinds.value(column, CostSheet::Text));
    // The first click on an amount column sorts descending; sortBy then remembers the column, so a
    // second click flips it to ascending. Another column starts again from its own default.
    Qt::SortOrder order = numeric ? Qt::DescendingOrder : Qt::AscendingOrder;
    if (column == m_sortColumn) order = m_order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortBy(column, order);
}

void CostTable::fitColumns() {
    // The last column stretches; the others take their contents' width, as
    // far as the rows given to the view so far show them.
    for (int c = 0; c + 1 < m_model->columnCount(); ++c) resizeColumnToContents(c);
}

void CostTable::widenFor(int first, int last) {
    for (int c = 0; c + 1 < m_model->columnCount(); ++c) {
        int widest = columnWidth(c);
        // Only the new rows are measured, starting from the current width, so the cost of a page
        // does not grow with the rows already shown.
        for (int r = first; r <= last; ++r)
            widest = qMax(widest, sizeHintForIndex(m_model->index(r, c)).width());
        if (widest > columnWidth(c)) setColumnWidth(c, widest);
    }
}

int CostTable::rows() const { return m_model->rowCount(); }

// Reads only what the view has been given: with 120 sheet rows and one page of 50, row 50 is the
// totals row and row 51 gives an empty text.
QString CostTable::text(int row, int column) const {
    return m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
}

QColor CostTable::textColor(int row, int column) const {
    const QVariant color = m_model->data(m_model->index(row, column), Qt::ForegroundRole);
    return color.isValid() ? color.value<QColor>() : palette().color(QPalette::Text);
}
