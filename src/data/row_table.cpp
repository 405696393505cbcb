#include "row_table.h"

QVariant RowTable::value(int field, int row) const {
    if (field < 0 || field >= m_cells.size()) return QVariant();
    const QVector<QVariant>& column = m_cells.at(field);
    if (row < 0 || row >= column.size()) return QVariant();
    return column.at(row);
}

QString RowTable::text(int field, int row) const {
    const QVariant v = value(field, row);
    return v.isNull() ? QString() : v.toString();
}

void RowTable::appendRow(const QVector<QVariant>& row) {
    if (m_cells.size() < row.size()) m_cells.resize(row.size());
    for (int f = 0; f < m_cells.size(); ++f) m_cells[f].append(f < row.size() ? row.at(f) : QVariant());
}
