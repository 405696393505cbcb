/*
 * Serves a sheet to the view in pages, with the totals as one extra row after the rows shown so
 * far. The whole sheet is held here, and m_shown marks how many of its rows the view knows about;
 * the row count, the cell lookup and the bold font all depend on it. Setting or sorting the sheet
 * resets the view to the first page, and fetchMore then moves m_shown forward until no rows are
 * left. Cells keep their raw values, which are turned into text only when displayed.
 */
#include "cost_table_model.h"

#include <QDate>
#include <QFont>
#include <QLocale>
#include <algorithm>

#include "colors.h"
#include "cost_figures.h"
#include "formats.h"

namespace {

// Nulls sort before every value; texts by the locale, ignoring letter case.
bool less(CostSheet::Kind kind, const QVariant& a, const QVariant& b) {
    // Two nulls count as equal: answering true for both orders would break the strict ordering
    // std::stable_sort requires.
    if (a.isNull() || b.isNull()) return a.isNull() && !b.isNull();
    switch (kind) {
        case CostSheet::Count:
        case CostSheet::Amount:
            return a.toLongLong() < b.toLongLong();
        case CostSheet::Percent:
        case CostSheet::Quantity:
            return a.toDouble() < b.toDouble();
        case CostSheet::Date:
            return a.toDate() < b.toDate();
        case CostSheet::Text:
            break;
    }
    return QString::localeAwareCompare(a.toString().toUpper(), b.toString().toUpper()) < 0;
}

}  // namespace

CostTableModel::CostTableModel(QObject* parent) : QAbstractTableModel(parent) {}

bool CostTableModel::isNumeric(CostSheet::Kind kind) {
    return kind == CostSheet::Count || kind == CostSheet::Amount || kind == CostSheet::Percent ||
           kind == CostSheet::Quantity;
}

QString CostTableModel::cellText(CostSheet::Kind kind, const QVariant& value) {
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
        case CostSheet::Quantity:
            return QLocale().toString(value.toDouble(), 'f', 2);
        case CostSheet::Date:
            return value.typeId() == QMetaType::QDate ? Formats::shortDate(value.toDate()) : value.toString();
        case CostSheet::Text:
            break;
    }
    return value.toString();
}

// With 120 rows this gives 50, with 30 rows all 30, so m_shown never exceeds the rows held.
void CostTableModel::showFirstPage() { m_shown = qMin(int(m_sheet.rows.size()), pageSize()); }

void CostTableModel::setSheet(const CostSheet& sheet) {
    // The sheet and m_shown change together inside the reset, so the view never sees a row count
    // that belongs to the previous sheet.
    beginResetModel();
    m_sheet = sheet;
    showFirstPage();
    endResetModel();
}

void CostTableModel::sortRows(int column, Qt::SortOrder order) {
    if (column < 0 || column >= m_sheet.kinds.size()) return;
    const CostSheet::Kind kind = m_sheet.kinds[column];
    beginResetModel();
    // All the rows are sorted, not just those shown. Being stable, the sort keeps the earlier
    // order among equal cells, so sorting by one column and then another leaves the first as the
    // tie-breaker. Descending swaps the operands instead of negating the result, since a negated
    // comparison would call equal cells less than each other; it also puts nulls last.
    std::stable_sort(m_sheet.rows.begin(), m_sheet.rows.end(), [&](const QVariantList& a, const QVariantList& b) {
        return order == Qt::AscendingOrder ? less(kind, a.value(column), b.value(column))
                                           : less(kind, b.value(column), a.value(column));
    });
    showFirstPage();
    endResetModel();
}

// The extra one is the totals row, so an empty sheet still has one row. A valid parent has no
// children, as the model is a flat table.
int CostTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_shown + 1; }

bool CostTableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_shown < m_sheet.rows.size();
}

void CostTableModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    // The last page may be short: 120 rows are shown as 50, then 100, then 120. Inserting rows 50
    // to 99 pushes the totals row from 50 to 100.
    const int more = qMin(int(m_sheet.rows.size()) - m_shown, pageSize());
    // Before the totals row, which stays last.
    beginInsertRows(QModelIndex(), m_shown, m_shown + more - 1);
    m_shown += more;
    endInsertRows();
}

int CostTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_sheet.headings.size());
}

const QVariantList& CostTableModel::cells(int row) const {
    // The row must lie between 0 and m_shown; m_shown itself means the totals, even while the
    // sheet has more rows waiting at that position.
    return row < m_shown ? m_sheet.rows[row] : m_sheet.totals;
}

QVariant CostTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() > m_shown) return QVariant();
    const CostSheet::Kind kind = m_sheet.kinds.value(index.column(), CostSheet::Text);
    // A row with fewer cells than headings yields a null value here, which is displayed as empty.
    const QVariant value = cells(index.row()).value(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return cellText(kind, value);
        case Qt::TextAlignmentRole:
            return isNumeric(kind) ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            if ((kind == CostSheet::Amount || kind == CostSheet::Percent) && !value.isNull() &&
                value.typeId() != QMetaType::QString && value.toDouble() < 0)
                return colorFromValue(Palette::NegativeText);
            return QVariant();
        case Qt::FontRole:
            if (index.row() == m_shown) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return QVariant();
        default:
            return QVariant();
    }
}

QVariant CostTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return m_sheet.headings.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
