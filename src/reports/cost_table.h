#pragma once

#include <QTableWidget>

#include "cost_sheet.h"

// A table of the cost report: the sheet's rows under a fixed heading, its
// totals row always last. A click on a heading sorts the rows by that column
// (again: the other way round); amounts and percentages below zero (an
// overrun) are drawn in dark red.
class CostTable : public QTableWidget {
    Q_OBJECT
public:
    explicit CostTable(QWidget* parent = nullptr);

    void setSheet(const CostSheet& sheet);
    const CostSheet& sheet() const { return m_sheet; }
    // Sorts the rows (the totals row stays last) and shows them again.
    void sortBy(int column, Qt::SortOrder order);

    // A cell as the table shows it.
    static QString cellText(CostSheet::Kind kind, const QVariant& value);

private:
    void fill();
    void headingClicked(int column);

    CostSheet m_sheet;
    int m_sortColumn = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};
