/*
 * Keeps all cells in one vector, row r and field f at r * m_fields + f, so m_cells holds exactly
 * m_rows * m_fields cells between calls.
 */
#include "row_table.h"

QVariant RowTable::value(int field, int row) const {
    if (field < 0 || field >= m_fields || row < 0 || row >= m_rows) return QVariant();
    return m_cells.at(qsizetype(row) * m_fields + field);
}

QString RowTable::text(int field, int row) const {
    const QVariant v = value(field, row);
    return v.isNull() ? QString() : v.toString();
}

// The row stride changes, so the cells move to a new vector; each old row gets its missing cells
// as nulls.
void RowTable::widen(int fields) {
    QVector<QVariant> cells;
    cells.reserve(qsizetype(m_rows) * fields);
    for (int r = 0; r < m_rows; ++r) {
        for (int f = 0; f < m_fields; ++f) cells.append(std::move(m_cells[qsizetype(r) * m_fields + f]));
        cells.resize(cells.size() + fields - m_fields);
    }
    m_cells = std::move(cells);
    m_fields = fields;
}

void RowTable::appendRow(const QVector<QVariant>& row) {
    QVector<QVariant> copy = row;
    appendRow(std::move(copy));
}

void RowTable::appendRow(QVector<QVariant>&& row) {
    // Widening comes first: cells appended under the old width would be misplaced.
    if (row.size() > m_fields) widen(int(row.size()));
    for (QVariant& cell : row) m_cells.append(std::move(cell));
    m_cells.resize(qsizetype(m_rows + 1) * m_fields);
    ++m_rows;
}
