#pragma once

#include <QTableView>

#include "cost_sheet.h"

class CostTableModel;

// A table of the cost report: the sheet's rows under a fixed heading, its
// totals row always last. A click on a heading sorts the rows by that column
// (again: the other way round); amounts and percentages below zero (an
// overrun) are drawn in dark red.
class CostTable : public QTableView {
    Q_OBJECT
public:
    explicit CostTable(QWidget* parent = nullptr);

    void setSheet(const CostSheet& sheet);
    // The rows in the order shown, the totals row not among them.
    const CostSheet& sheet() const;
    // Sorts the rows (the totals row stays last) and shows them again.
    void sortBy(int column, Qt::SortOrder order);

    // What the user reads in a cell, and in which colour.
    int rows() const;
    QString text(int row, int column) const;
    QColor textColor(int row, int column) const;

    // A cell as the table shows it.
    static QString cellText(CostSheet::Kind kind, const QVariant& value);

private:
    void headingClicked(int column);
    void fitColumns();
    // Widens the columns, never narrowing them, for rows first to last.
    void widenFor(int first, int last);

    CostTableModel* m_model = nullptr;
    int m_sortColumn = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};
