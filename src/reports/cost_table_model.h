#pragma once

#include <QAbstractTableModel>

#include "cost_sheet.h"

// A cost sheet as a view reads it: its rows, then the totals row in bold.
// Amounts and percentages below zero (an overrun) are dark red.
class CostTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CostTableModel(QObject* parent = nullptr);

    void setSheet(const CostSheet& sheet);
    const CostSheet& sheet() const { return m_sheet; }
    // Sorts the rows; the totals row stays last.
    void sortRows(int column, Qt::SortOrder order);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A cell as the table shows it.
    static QString cellText(CostSheet::Kind kind, const QVariant& value);
    static bool isNumeric(CostSheet::Kind kind);

private:
    const QVariantList& cells(int row) const;

    CostSheet m_sheet;
};
