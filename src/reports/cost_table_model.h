#pragma once

#include <QAbstractTableModel>

#include "cost_sheet.h"

// A cost sheet as a view reads it: its rows, then the totals row in bold.
// Amounts and percentages below zero (an overrun) are dark red. A year's
// jobs or materials run to thousands of rows: the view is given a page of
// them at a time as it scrolls down (fetchMore), the totals row always last.
class CostTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CostTableModel(QObject* parent = nullptr);

    void setSheet(const CostSheet& sheet);
    const CostSheet& sheet() const { return m_sheet; }
    // Sorts the rows; the totals row stays last.
    void sortRows(int column, Qt::SortOrder order);

    // Rows given to the view at a time.
    static int pageSize() { return 50; }

    // The rows given to the view so far, and the totals row.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A cell as the table shows it.
    static QString cellText(CostSheet::Kind kind, const QVariant& value);
    static bool isNumeric(CostSheet::Kind kind);

private:
    const QVariantList& cells(int row) const;
    // The first page again, after the rows changed.
    void showFirstPage();

    CostSheet m_sheet;
    int m_shown = 0;  // sheet rows the view has been given
};
