#include "cost_table.h"

#include <QDate>
#include <QHeaderView>
#include <QLocale>
#include <algorithm>

#include "colors.h"
#include "cost_figures.h"
#include "formats.h"

namespace {

bool isNumeric(CostSheet::Kind kind) {
    return kind == CostSheet::Count || kind == CostSheet::Amount || kind == CostSheet::Percent;
}

// Nulls sort before every value; texts by the locale, ignoring letter case.
bool less(CostSheet::Kind kind, const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && !b.isNull();
    switch (kind) {
        case CostSheet::Count:
        case CostSheet::Amount:
            return a.toLongLong() < b.toLongLong();
        case CostSheet::Percent:
            return a.toDouble() < b.toDouble();
        case CostSheet::Date:
            return a.toDate() < b.toDate();
        case CostSheet::Text:
            break;
    }
    return QString::localeAwareCompare(a.toString().toUpper(), b.toString().toUpper()) < 0;
}

}  // namespace

CostTable::CostTable(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setHighlightSections(false);
    // Column widths from the first rows: a long year stays quick to show.
    horizontalHeader()->setResizeContentsPrecision(300);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CostTable::headingClicked);
}

QString CostTable::cellText(CostSheet::Kind kind, const QVariant& value) {
    if (value.isNull()) return QString();
    // A word in a column of numbers (the totals row's "TOTAL") shows as it is.
    if (value.typeId() == QMetaType::QString) return value.toString();
    switch (kind) {
        case CostSheet::Count:
            return QLocale().toString(value.toLongLong());
        case CostSheet::Amount: {
            const qint64 amount = value.toLongLong();
            return amount == 0 ? QStringLiteral("0") : Formats::money(amount);
        }
        case CostSheet::Percent:
            return CostFigures::percentText(true, value.toDouble());
        case CostSheet::Date:
            return value.typeId() == QMetaType::QDate ? Formats::shortDate(value.toDate()) : value.toString();
        case CostSheet::Text:
            break;
    }
    return value.toString();
}

void CostTable::setSheet(const CostSheet& sheet) {
    m_sheet = sheet;
    m_sortColumn = -1;
    fill();
}

void CostTable::sortBy(int column, Qt::SortOrder order) {
    if (column < 0 || column >= m_sheet.kinds.size()) return;
    const CostSheet::Kind kind = m_sheet.kinds[column];
    std::stable_sort(m_sheet.rows.begin(), m_sheet.rows.end(), [&](const QVariantList& a, const QVariantList& b) {
        return order == Qt::AscendingOrder ? less(kind, a.value(column), b.value(column))
                                           : less(kind, b.value(column), a.value(column));
    });
    m_sortColumn = column;
    m_order = order;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, order);
    fill();
}

void CostTable::headingClicked(int column) {
    // Numbers first from the largest, texts from A.
    const bool numeric = column < m_sheet.kinds.size() && isNumeric(m_sheet.kinds[column]);
    Qt::SortOrder order = numeric ? Qt::DescendingOrder : Qt::AscendingOrder;
    if (column == m_sortColumn) order = m_order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortBy(column, order);
}

void CostTable::fill() {
    setUpdatesEnabled(false);
    clearContents();
    const int columns = m_sheet.headings.size();
    setColumnCount(columns);
    setHorizontalHeaderLabels(m_sheet.headings);
    const int rows = m_sheet.rows.size();
    setRowCount(rows + 1);
    QFont bold = font();
    bold.setBold(true);
    const QColor overrun = colorFromValue(Palette::NegativeText);
    for (int r = 0; r <= rows; ++r) {
        const QVariantList& cells = r < rows ? m_sheet.rows[r] : m_sheet.totals;
        for (int c = 0; c < columns; ++c) {
            const CostSheet::Kind kind = m_sheet.kinds.value(c, CostSheet::Text);
            const QVariant value = cells.value(c);
            auto* item = new QTableWidgetItem(cellText(kind, value));
            item->setTextAlignment(isNumeric(kind) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                   : int(Qt::AlignLeft | Qt::AlignVCenter));
            if ((kind == CostSheet::Amount || kind == CostSheet::Percent) && !value.isNull() &&
                value.toDouble() < 0)
                item->setForeground(overrun);
            if (r == rows) item->setFont(bold);
            setItem(r, c, item);
        }
    }
    resizeColumnsToContents();
    setUpdatesEnabled(true);
}
