#include "price_list_form.h"

#include <QComboBox>
#include <QLabel>

#include "c_general_procedures.h"
#include "c_list_price.h"
#include "colors.h"
#include "flex_grid.h"
#include "formats.h"
#include "screen_support.h"

void PriceListForm::fillProvidersAndSupplies(QComboBox* provider, QComboBox* imputs) {
    C_General_Procedures::FillList(provider, QStringLiteral("Provider"),
                                   QStringLiteral("Add_Name"));
    C_General_Procedures::FillList(imputs, QStringLiteral("TC_Inputs"), QStringLiteral("Charge"));
    ScreenSupport::resetList(provider);
    ScreenSupport::resetList(imputs);
}

void PriceListForm::fillMeasures(QComboBox* imputs, QComboBox* measure) {
    ScreenSupport::emptyList(measure);
    const qint64 supply = ScreenSupport::listPosition(imputs);
    const RowTable rows = C_List_Price::Measure(supply);
    if (!rows.isEmpty()) {
        const qint64 count = C_List_Price::Q_Measure(supply);
        for (qint64 r = 0; r < count && r < rows.rowCount(); ++r)
            measure->addItem(rows.text(1, int(r)));
    }
    ScreenSupport::resetList(measure);
}

qint64 PriceListForm::measureId(const QComboBox* imputs, const QComboBox* measure) {
    const int supply = ScreenSupport::listPosition(imputs);
    const qint64 id = C_General_Procedures::Recover_Id_Detail(
        QStringLiteral("TC_Measure"), measure->currentText(), QString::number(supply));
    if (supply < 0 || ScreenSupport::listPosition(measure) < 0) return -1;
    return id;
}

void PriceListForm::prepareGrid(FlexGrid* grid) {
    grid->setCols(5);
    const QStringList headings = {QStringLiteral("Proveedor"), QStringLiteral("Insumo"),
                                  QStringLiteral("Medida"), QStringLiteral("Descripción"),
                                  QStringLiteral("Valor")};
    for (int c = 0; c < headings.size(); ++c) grid->setTextMatrix(0, c, headings[c]);
    C_General_Procedures::spreadColumns(grid);
}

void PriceListForm::finishGrid(QWidget* screen, FlexGrid* grid) {
    C_General_Procedures::spreadColumns(grid, 400);
    // Every column in view when the main window has the room.
    ScreenSupport::widenForColumns(screen, grid);
    C_General_Procedures::spreadColumns(grid, 400);
    C_General_Procedures::pvSetColors(grid, Palette::BandBase, Palette::BandStripe);
}

void PriceListForm::styleLabels(const QList<QLabel*>& help, QLabel* general) {
    for (QLabel* label : help) ScreenSupport::styleHelpLabel(label);
    ScreenSupport::styleGeneralLine(general);
}

QString PriceListForm::priceText(const QVariant& price) {
    bool ok = false;
    const double value = price.toDouble(&ok);
    return ok ? Formats::number(value) : price.toString();
}
