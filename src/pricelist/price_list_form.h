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
    // Empties the measure list and fills it with the measures of the supply the
    // supply list shows; it then reads "Seleccione..." so that a measure has
    // to be chosen again.
    static void fillMeasures(QComboBox* imputs, QComboBox* measure);
    // The measure's identifier; -1 when the measure list's text is none of
    // the measures of the chosen supply (measure ids start at 0, so the 0 of a
    // failed search would name a real measure).
    static qint64 measureId(const QComboBox* imputs, const QComboBox* measure);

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
