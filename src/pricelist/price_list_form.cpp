#include "price_list_form.h"

#include <QComboBox>
#include <QLabel>

#include "c_general_procedures.h"
#include "colors.h"
#include "flex_grid.h"
#include "formats.h"
#include "screen_support.h"
#include "supply_measure_lists.h"

void PriceListForm::fillProvidersAndSupplies(QComboBox* provider, QComboBox* imputs) {
    C_General_Procedures::FillList(provider, QStringLiteral("Provider"),
                                   QStringLiteral("Add_Name"));
    ScreenSupport::resetList(provider);
    SupplyMeasureLists::fillSupplies(imputs);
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
