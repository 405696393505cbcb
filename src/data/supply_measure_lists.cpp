/*
 * Fills a supply list and the measure list that depends on it, and turns the chosen measure back
 * into its identifier. The link is positional: a supply's position in its list serves as its
 * Id_TC_Inputs value in the queries, so the entries must keep the table's order.
 */
#include "supply_measure_lists.h"

#include <QComboBox>

#include "c_connections.h"
#include "c_general_procedures.h"
#include "data_access.h"
#include "list_cascade.h"
#include "screen_support.h"

namespace {
const QString kNotFoundSupply = QStringLiteral("El insumo NO existe!!!");
}

RowTable SupplyMeasureLists::Measure(qint64 IndexInputs) {
    return DataAccess::readTable(
        C_Connections::StringConnect_Access(),
        QStringLiteral("SELECT TC_Measure.Id, TC_Measure.Description FROM TC_Measure "
                       "WHERE TC_Measure.Id_TC_Inputs = ? ORDER BY TC_Measure.Id"),
        {IndexInputs}, kNotFoundSupply);
}

qint64 SupplyMeasureLists::Q_Measure(qint64 IndexInputs) {
    return DataAccess::readNumber(
        C_Connections::StringConnect_Access_consult(),
        QStringLiteral(
            "SELECT count(TC_Measure.Id) FROM TC_Measure WHERE TC_Measure.Id_TC_Inputs = ?"),
        {IndexInputs}, kNotFoundSupply);
}

void SupplyMeasureLists::fillSupplies(QComboBox* imputs) {
    C_General_Procedures::FillList(imputs, QStringLiteral("TC_Inputs"), QStringLiteral("Charge"));
    ScreenSupport::resetList(imputs);
}

void SupplyMeasureLists::fillMeasures(QComboBox* imputs, QComboBox* measure) {
    ScreenSupport::emptyList(measure);
    // The third supply, at position 2, fetches the rows with Id_TC_Inputs = 2; sorting or
    // filtering the supply list would show another supply's measures.
    const qint64 supply = ScreenSupport::listPosition(imputs);
    const RowTable rows = Measure(supply);
    if (!rows.isEmpty()) {
        const qint64 count = Q_Measure(supply);
        // Rows and count come from separate queries and may differ if the table changes in
        // between, so both bound the loop.
        for (qint64 r = 0; r < count && r < rows.rowCount(); ++r)
            measure->addItem(rows.text(1, int(r)));
    }
    ScreenSupport::resetList(measure);
}

void SupplyMeasureLists::link(QComboBox* imputs, QComboBox* measure) {
    // The lambda keeps the bare pointers, so both lists must still exist whenever it runs.
    ListCascade::link(imputs, measure, [imputs, measure] { fillMeasures(imputs, measure); });
}

qint64 SupplyMeasureLists::measureId(const QComboBox* imputs, const QComboBox* measure) {
    const int supply = ScreenSupport::listPosition(imputs);
    const int chosen = ScreenSupport::listPosition(measure);
    // The entry's own text: a typed one may differ from it in case or accents.
    const QString text = chosen >= 0 ? measure->itemText(chosen) : measure->currentText();
    const qint64 id = C_General_Procedures::Recover_Id_Detail(QStringLiteral("TC_Measure"), text,
                                                              QString::number(supply));
    // A search made with a negative position is discarded here, whatever it returned.
    if (supply < 0 || chosen < 0) return -1;
    return id;
}
