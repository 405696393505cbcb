#pragma once

#include <QtGlobal>

#include "row_table.h"

class QComboBox;

// The supply list and the list of the chosen supply's measures below it, as
// every screen that picks a material uses them (price entry, price editing,
// quotations and invoices).
class SupplyMeasureLists {
public:
    // Measures of a supply: 0 Id, 1 Description. Empty after "El insumo NO existe!!!".
    static RowTable Measure(qint64 IndexInputs);
    static qint64 Q_Measure(qint64 IndexInputs);

    // Supply descriptions, in the order of TC_Inputs; the list then reads
    // "Seleccione...".
    static void fillSupplies(QComboBox* imputs);
    // Empties the measure list and fills it with the measures of the supply the
    // supply list shows; it then reads "Seleccione..." so that a measure has
    // to be chosen again.
    static void fillMeasures(QComboBox* imputs, QComboBox* measure);
    // Entering the supply list enables the measure list; leaving it refills it.
    static void link(QComboBox* imputs, QComboBox* measure);

    // The measure's identifier; -1 when the measure list's text is none of
    // the measures of the chosen supply (measure ids start at 0, so the 0 of a
    // failed search would name a real measure).
    static qint64 measureId(const QComboBox* imputs, const QComboBox* measure);
};
