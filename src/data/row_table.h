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
    explicit RowTable(int fields) : m_fields(fields) {}

    int fieldCount() const { return m_fields; }
    int rowCount() const { return m_rows; }
    bool isEmpty() const { return m_rows == 0; }

    // Null for a cell outside the table.
    QVariant value(int field, int row) const;
    // The cell as text; empty for null or a cell outside the table.
    QString text(int field, int row) const;

    // A row narrower than the table is completed with nulls; a wider one
    // widens the table, the earlier rows' new cells null.
    void appendRow(const QVector<QVariant>& row);
    // The same, taking the row's cells over.
    void appendRow(QVector<QVariant>&& row);

private:
    void widen(int fields);

    // Row after row in one block: a read of thousands of rows grows one
    // vector, not one per field.
    QVector<QVariant> m_cells;
    int m_fields = 0;
    int m_rows = 0;
};
