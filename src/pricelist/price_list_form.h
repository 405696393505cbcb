#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include "row_table.h"

class FlexGrid;
class QComboBox;
class QLabel;
class QWidget;

// What the supply entry screen and the price editing screen do alike.
class PriceListForm {
public:
    // Provider names and supply descriptions, each list then on "Seleccione...".
    static void fillProvidersAndSupplies(QComboBox* provider, QComboBox* imputs);

    // Five columns with their headings.
    static void prepareGrid(FlexGrid* grid);
    // After a fill: columns widened to their texts and spread over the grid
    // (the screen widened for them when the main window has room), rows banded.
    static void finishGrid(QWidget* screen, FlexGrid* grid);

    // Help labels in bright green; the general line on light grey.
    static void styleLabels(const QList<QLabel*>& help, QLabel* general);

    // A stored price as the value box accepts it back.
    static QString priceText(const QVariant& price);
    // A price as people read it: grouped, decimals only where it has them.
    static QString shownPrice(double price);
    // The change from before to after in percent, signed, one decimal
    // ("+12,5 %"); empty when before is no price to compare with.
    static QString changePercent(double before, double after);
    // An entry's price history (C_List_Price::Price_History) as lines, newest
    // first: "15/03/2026 ADMIN: 150.000 → 165.000 (+10,0 %)".
    static QString historyText(const RowTable& history);
};
