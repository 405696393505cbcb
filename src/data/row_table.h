#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// The result of a query: cells indexed first by field (in the order of the
// SELECT list), then by row, both from 0. A cell holds a text, a number or
// nothing (null). A failed or empty query gives an empty table (no cells).
class RowTable {
public:
    RowTable() = default;
    explicit RowTable(int fields) : m_cells(fields) {}

    int fieldCount() const { return m_cells.size(); }
    int rowCount() const { return m_cells.isEmpty() ? 0 : m_cells.first().size(); }
    bool isEmpty() const { return rowCount() == 0; }

    // Null for a cell outside the table.
    QVariant value(int field, int row) const;
    // The cell as text; empty for null or a cell outside the table.
    QString text(int field, int row) const;

    void appendRow(const QVector<QVariant>& row);

private:
    QVector<QVector<QVariant>> m_cells;  // [field][row]
};
