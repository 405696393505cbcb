/*
 * Screen for adding single entries to the price list. A click on the create button runs a chain of
 * checks, from empty fields through unfit texts to an existing duplicate, and the first that fails
 * shows its message and ends the attempt. Only then are the chosen texts turned into ids and the
 * entry written. Each stored entry is added to a grid that starts hidden, and the fields are
 * emptied for the next one.
 */
#include "list_price.h"

#include "c_general_procedures.h"
#include "c_list_price.h"
#include "current_user.h"
#include "data_access.h"
#include "message_service.h"
#include "price_list_form.h"
#include "screen_support.h"
#include "supply_measure_lists.h"
#include "ui_list_price.h"

namespace {
// Compared with the create button's caption, so the two must change together; with another caption
// a click stops after the field check, without a message.
const QString kCreateMode = QStringLiteral("CREAR INSUMO");
}

List_Price::List_Price(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::List_Price>()) {
    ui->setupUi(this);
    setFixedWidth(width());
    PriceListForm::styleLabels({ui->LblhelpProvider, ui->LblhelpInput, ui->LblhelpMeasure,
                                ui->LblhelpDescription, ui->LblhelpValue},
                               ui->LblhelpGeneral);
    ui->BtnSearch->hide();  // this screen has nothing to search

    SupplyMeasureLists::link(ui->CbnImputs, ui->CbnMeasure);
    C_General_Procedures::guardNumeric(ui->TxtValues);
    connect(ui->BtnCreate, &QPushButton::clicked, this, &List_Price::create);
    connect(ui->BtnExit, &QPushButton::clicked, this, [this] { ScreenSupport::closeScreen(this); });
    ScreenSupport::prepareButtons(this);

    load();
}

// Defined here because unique_ptr needs the complete Ui::List_Price to delete it, and
// ui_list_price.h is included in this file.
List_Price::~List_Price() = default;

void List_Price::load() {
    // The lower height goes with the hidden grid; InsertGrid raises it to 6250 when there is a row
    // to show.
    ScreenSupport::setScreenHeight(this, 4665);
    const QList<QWidget*> hidden = {
        ui->LblhelpProvider, ui->LblhelpInput,   ui->LblhelpMeasure, ui->LblhelpDescription,
        ui->LblhelpValue,    ui->LblhelpGeneral, ui->GridList};
    for (QWidget* w : hidden) w->hide();
    PriceListForm::fillProvidersAndSupplies(ui->CbnProvider, ui->CbnImputs);
    ScreenSupport::resetList(ui->CbnMeasure);
    ui->CbnMeasure->setEnabled(false);
    PriceListForm::prepareGrid(ui->GridList);
}

// All five fields are tested before any answer, so every missing one is marked at once and a mark
// disappears when its field has been filled. Returns 1 if something is missing, 0 if not.
int List_Price::ValidateCampos() {
    const bool provider = ScreenSupport::isNothingChosen(ui->CbnProvider);
    const bool supply = ScreenSupport::isNothingChosen(ui->CbnImputs);
    const bool measure = ScreenSupport::isNothingChosen(ui->CbnMeasure);
    const bool description = ui->TxtDescription->text().isEmpty();
    const bool value = ui->TxtValues->text().isEmpty();
    ui->LblhelpProvider->setVisible(provider);
    ui->LblhelpInput->setVisible(supply);
    ui->LblhelpMeasure->setVisible(measure);
    ui->LblhelpDescription->setVisible(description);
    ui->LblhelpValue->setVisible(value);
    return (provider || supply || measure || description || value) ? 1 : 0;
}

void List_Price::create() {
    if (ValidateCampos() == 1) {
        ScreenSupport::showFailure(
            ui->LblhelpGeneral,
            QStringLiteral(
                "Debe registrar los campos obligatorios señalados en la parte superior!"));
        return;
    }
    if (ui->BtnCreate->text() != kCreateMode) return;
    if (ScreenSupport::refuseUnfitFields({ui->TxtDescription, ui->TxtValues}, ui->LblhelpGeneral)) return;
    if (isDuplicate()) return;
    Insert();
}

// Insert stores the description in upper case and the count respects letter case, so the typed
// text is raised first: "cemento gris" entered again is looked for as "CEMENTO GRIS".
bool List_Price::isDuplicate() {
    // The lists' texts upper-cased against the stored texts as they are.
    const qint64 found = C_List_Price::Q_Datos_Charge_S(
        ui->CbnImputs->currentText().toUpper(), ui->CbnMeasure->currentText().toUpper(),
        ui->CbnProvider->currentText().toUpper(), ui->TxtDescription->text().toUpper());
    if (found <= 0) return false;
    const QString text = QStringLiteral("el Insumo ") + ui->TxtDescription->text() +
                         QStringLiteral(" del proveedor ") + ui->CbnProvider->currentText() +
                         QStringLiteral(" ya existe en la base de datos!!!");
    MessageService::show(text, QStringLiteral("Información!"), MessageService::Information);
    ScreenSupport::showFailure(ui->LblhelpGeneral, text);
    return true;
}

void List_Price::Insert() {
    // A text that names no row would be stored as identifier 0 (or as another
    // supply's measure): refuse it before writing anything.
    const qint64 measure = SupplyMeasureLists::measureId(ui->CbnImputs, ui->CbnMeasure);
    // The "not found" values differ: a measure or user is refused below 0, a provider at 0.
    // Measure id 0 is valid, as the price import numbers an empty table from 0.
    if (measure < 0) {
        ScreenSupport::showFailure(
            ui->LblhelpGeneral,
            QStringLiteral(
                "La medida escogida no es una de las medidas del insumo. No se guardó nada."));
        return;
    }
    const qint64 provider = C_General_Procedures::Recover_Id(
        QStringLiteral("Name"), QStringLiteral("Provider"), ui->CbnProvider->currentText());
    if (provider == 0) {
        ScreenSupport::showFailure(
            ui->LblhelpGeneral,
            QStringLiteral("El proveedor escogido no existe. No se guardó nada."));
        return;
    }
    const qint64 user = CurrentUser::id();
    if (user < 0) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, CurrentUser::notFoundText());
        return;
    }
    // The supply's id is its position in the list, so this works only while supply ids run in step
    // with the list's order. The measure's id was looked up instead.
    const QString result = C_List_Price::Add_ListInt(
        provider, ScreenSupport::listPosition(ui->CbnImputs), measure,
        ui->TxtDescription->text().toUpper(), ui->TxtValues->text().toUpper(), user);
    if (result != DataAccess::ok()) {
        ScreenSupport::showFailure(ui->LblhelpGeneral,
                                   QStringLiteral("No guardo revisar insercion a la BD!"));
        return;
    }
    ScreenSupport::showSuccess(ui->LblhelpGeneral, QStringLiteral("Insumo creado con exito!"));
    InsertGrid();
}

void List_Price::InsertGrid() {
    ScreenSupport::setScreenHeight(this, 6250);
    FlexGrid* grid = ui->GridList;
    grid->show();
    // Rows() before growing is the index of the new row: with 3 rows, the entry goes into row 3
    // and the grid then has 4.
    const int row = grid->Rows();
    grid->setRows(row + 1);
    grid->setTextMatrix(row, 0, ui->CbnProvider->currentText().toUpper());
    grid->setTextMatrix(row, 1, ui->CbnImputs->currentText().toUpper());
    grid->setTextMatrix(row, 2, ui->CbnMeasure->currentText().toUpper());
    grid->setTextMatrix(row, 3, ui->TxtDescription->text().toUpper());
    grid->setTextMatrix(row, 4, ui->TxtValues->text());
    grid->setColAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);
    grid->setColAlignment(4, Qt::AlignCenter);
    PriceListForm::finishGrid(this, grid);
    grid->scrollToBottom();
    // Must stay last, because the grid row is filled from these same fields. The success message
    // is left showing.
    clear();
}

void List_Price::clear() {
    ScreenSupport::resetList(ui->CbnProvider);
    ScreenSupport::resetList(ui->CbnImputs);
    ScreenSupport::resetList(ui->CbnMeasure);
    ui->TxtDescription->clear();
    ui->TxtValues->clear();
}
