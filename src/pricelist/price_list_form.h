#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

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
};
