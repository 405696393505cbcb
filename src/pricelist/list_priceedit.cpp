/*
 * Finds one stored price entry through provider, supply, measure and description, and changes its
 * description and price. The link on the measure list is given leaveMeasure, which fills the grid
 * and the description list from the same rows. search then loads the chosen entry into the edit
 * boxes and keeps its id in G_Id_Provider, and update writes the boxes back under that id. The
 * order matters: update takes the entry from the id a search left, not from the lists as they
 * stand. After a successful update the entries are read again and the form is cleared.
 */
#include "list_priceedit.h"

#include "c_general_procedures.h"
#include "c_list_price.h"
#include "current_user.h"
#include "data_access.h"
#include "list_cascade.h"
#include "price_list_form.h"
#include "screen_support.h"
#include "supply_measure_lists.h"
#include "ui_list_priceedit.h"

namespace {
// Shared by search and update for any failed ValidateCampos; the separate help labels tell which
// field is meant.
const QString kMissingFields = QStringLiteral(
    "Para poder generar el cliente debe registrar los campos obligatorios señalados en la parte "
    "superior!");
}

List_PriceEdit::List_PriceEdit(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::List_PriceEdit>()) {
    ui->setupUi(this);
    setFixedWidth(width());
    PriceListForm::styleLabels(
        {ui->LblhelpProvider, ui->LblhelpInput, ui->LblhelpMeasure, ui->LblHelpNewdescription,
         ui->LblhelpDescription, ui->LblhelpValue},
        ui->LblhelpGeneral);

    // The lists form a chain from supply to measure to description, with leaveMeasure as the step
    // that fills the last one.
    SupplyMeasureLists::link(ui->CbnImputs, ui->CbnMeasure);
    ListCascade::link(ui->CbnMeasure, ui->CbnDescription, [this] { leaveMeasure(); });
    C_General_Procedures::guardNumeric(ui->TxtValues);
    connect(ui->BtnSearch, &QPushButton::clicked, this, &List_PriceEdit::search);
    connect(ui->BtnCreate, &QPushButton::clicked, this, &List_PriceEdit::update);
    connect(ui->BtnExit, &QPushButton::clicked, this, [this] { ScreenSupport::closeScreen(this); });
    ScreenSupport::prepareButtons(this);
    ScreenSupport::searchOnEnter(ui->CbnDescription, ui->BtnSearch);

    load();
}

List_PriceEdit::~List_PriceEdit() = default;

void List_PriceEdit::load() {
    // Taken before anything can grow the grid. leaveMeasure goes back to this height on each run,
    // so repeated lookups do not add growth to growth.
    m_gridHeight = ui->GridList->height();
    ScreenSupport::setScreenHeight(this, 4755);
    const QList<QWidget*> hidden = {
        ui->LblhelpProvider,    ui->LblhelpInput, ui->LblhelpMeasure, ui->LblHelpNewdescription,
        ui->LblhelpDescription, ui->LblhelpValue, ui->LblhelpGeneral, ui->GridList};
    for (QWidget* w : hidden) w->hide();
    // The edit boxes open only in search, once the four lists pass ValidateCampos, and clear
    // closes them again.
    ui->TxtDescription->setEnabled(false);
    ui->TxtValues->setEnabled(false);
    PriceListForm::fillProvidersAndSupplies(ui->CbnProvider, ui->CbnImputs);
    ScreenSupport::resetList(ui->CbnMeasure);
    ScreenSupport::resetList(ui->CbnDescription);
    ui->CbnMeasure->setEnabled(false);
    ui->CbnDescription->setEnabled(false);
    PriceListForm::prepareGrid(ui->GridList);
}

// Reads the entries of the chosen provider, supply and measure into the grid and the description
// list. update calls it too, so that the screen shows what was just stored.
void List_PriceEdit::leaveMeasure() {
    ScreenSupport::setScreenHeight(this, 6500);
    ui->GridList->resize(ui->GridList->width(), m_gridHeight);
    ui->GridList->show();
    // Long price lists: the grid takes the height the main window offers.
    ScreenSupport::growIntoRoom(this, ui->GridList);
    // Emptied before the lookup, so that an early return cannot leave descriptions belonging to an
    // earlier measure.
    ScreenSupport::emptyList(ui->CbnDescription);

    const qint64 provider = C_General_Procedures::Recover_Id(
        QStringLiteral("Name"), QStringLiteral("Provider"), ui->CbnProvider->currentText());
    const qint64 measure = SupplyMeasureLists::measureId(ui->CbnImputs, ui->CbnMeasure);
    const QString supply = QString::number(ScreenSupport::listPosition(ui->CbnImputs));
    // An empty description with "General" asks for the entries of the whole combination; search
    // makes the same call with a description and "Detallado" and uses the first row.
    const RowTable rows = C_List_Price::Charge_List_View(provider, supply, measure, QString(),
                                                         QStringLiteral("General"));
    if (rows.isEmpty()) {
        // "El insumo NO existe!!!" has been shown; the grid keeps what it had.
        ScreenSupport::resetList(ui->CbnDescription);
        return;
    }
    // The count comes from a separate call, so the smaller number wins and the loop cannot read
    // past the rows held: a count of 12 with 10 rows gives 10.
    const qint64 count =
        qMin<qint64>(C_List_Price::Q_Charge_List_View(provider, supply, measure), rows.rowCount());

    FlexGrid* grid = ui->GridList;
    grid->setRedraw(false);
    // One row more than the entries, because grid row 0 holds the headings; entry r goes to grid
    // row r + 1.
    grid->setRows(int(count) + 1);
    for (int r = 0; r < int(count); ++r) {
        // Field 3 is the description, the text that search later sends back to find the entry.
        // Field 4 is the price and goes through priceText, as it does in search.
        ui->CbnDescription->addItem(rows.text(3, r));
        for (int f = 0; f < 4; ++f) grid->setTextMatrix(r + 1, f, rows.text(f, r));
        grid->setTextMatrix(r + 1, 4, PriceListForm::priceText(rows.value(4, r)));
    }
    PriceListForm::finishGrid(this, grid);
    // Adding the first item to an empty QComboBox can make it current, so the reset has to follow
    // the loop.
    ScreenSupport::resetList(ui->CbnDescription);
}

// The flags are worked out before any return, so one call updates every label it covers instead of
// stopping at the first gap. With verificar 0 the labels of the two edit boxes are left alone,
// since search runs before those boxes are filled. With verificar 1, four chosen lists and an
// empty price still return 1.
int List_PriceEdit::ValidateCampos(int verificar) {
    const bool provider = ScreenSupport::isNothingChosen(ui->CbnProvider);
    const bool supply = ScreenSupport::isNothingChosen(ui->CbnImputs);
    const bool measure = ScreenSupport::isNothingChosen(ui->CbnMeasure);
    const bool entry = ScreenSupport::isNothingChosen(ui->CbnDescription);
    ui->LblhelpProvider->setVisible(provider);
    ui->LblhelpInput->setVisible(supply);
    ui->LblhelpMeasure->setVisible(measure);
    ui->LblHelpNewdescription->setVisible(entry);
    if (verificar == 1) {
        const bool description = ui->TxtDescription->text().isEmpty();
        const bool value = ui->TxtValues->text().isEmpty();
        ui->LblhelpDescription->setVisible(description);
        ui->LblhelpValue->setVisible(value);
        if (description || value) return 1;
    }
    return (provider || supply || measure || entry) ? 1 : 0;
}

void List_PriceEdit::search() {
    if (ValidateCampos(0) == 1) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, kMissingFields);
        return;
    }
    ui->LblhelpGeneral->setText(QString());
    ui->TxtDescription->setEnabled(true);
    ui->TxtValues->setEnabled(true);

    const qint64 provider = C_General_Procedures::Recover_Id(
        QStringLiteral("Name"), QStringLiteral("Provider"), ui->CbnProvider->currentText());
    const qint64 measure = SupplyMeasureLists::measureId(ui->CbnImputs, ui->CbnMeasure);
    const RowTable rows = C_List_Price::Charge_List_View(
        provider, QString::number(ScreenSupport::listPosition(ui->CbnImputs)), measure,
        ui->CbnDescription->currentText(), QStringLiteral("Detallado"));
    if (rows.isEmpty()) return;  // "El insumo NO existe!!!" has been shown
    ui->TxtDescription->setText(rows.text(3, 0));
    ui->TxtValues->setText(PriceListForm::priceText(rows.value(4, 0)));
    // Field 8 is the id of the price entry, not of the provider. It comes from the same row as the
    // two boxes, and must be set before showHistory, which reads the changes by it.
    G_Id_Provider = rows.text(8, 0);
    showHistory();
}

void List_PriceEdit::showHistory() {
    // The count on the screen, the changes themselves in the tip of the count
    // and of the value box, where the eye is when a price is changed.
    const RowTable history =
        G_Id_Provider.isEmpty() ? RowTable() : C_List_Price::Price_History(G_Id_Provider.toLongLong());
    const QString text = PriceListForm::historyText(history);
    // One change gives "Historial: 1 cambio", three give "Historial: 3 cambios"; without an entry
    // id the table is empty and the first text is used.
    ui->LblHistory->setText(history.isEmpty() ? QStringLiteral("Sin cambios de precio")
                                              : QStringLiteral("Historial: %1 cambio%2")
                                                    .arg(history.rowCount())
                                                    .arg(history.rowCount() == 1 ? QString() : QStringLiteral("s")));
    ui->LblHistory->setToolTip(text);
    ui->TxtValues->setToolTip(text);
}

// Nothing is written until the fields are filled, their contents fit and the user is known; each
// failed check returns with the boxes untouched, so the input can be corrected.
void List_PriceEdit::update() {
    if (ValidateCampos(1) == 1) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, kMissingFields);
        return;
    }
    if (ScreenSupport::refuseUnfitFields({ui->TxtDescription, ui->TxtValues}, ui->LblhelpGeneral)) return;
    ui->LblhelpGeneral->setText(QString());
    const qint64 user = CurrentUser::id();
    // The change is stored with the user's id, so a negative id has to stop it here.
    if (user < 0) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, CurrentUser::notFoundText());
        return;
    }
    // The description is stored in capitals, whatever was typed. The price is passed as the text
    // in its box.
    const QString result = C_List_Price::Update_List(
        G_Id_Provider, ui->TxtDescription->text().toUpper(), ui->TxtValues->text().toUpper(), user);
    if (result == DataAccess::ok()) {
        ScreenSupport::showSuccess(ui->LblhelpGeneral,
                                   QStringLiteral("Cliente ha sido modificado con exito!"));
        // The grid and the description list show the stored entries.
        leaveMeasure();
        // Must follow leaveMeasure, which reads the provider, supply and measure from the very
        // lists that are reset here.
        clear();
    } else {
        ScreenSupport::showFailure(ui->LblhelpGeneral,
                                   QStringLiteral("No actualizo revisar insercion a la BD!"));
    }
}

// The grid is left alone, so the entries reloaded after an update stay in view. The emptied,
// disabled boxes make update stop at ValidateCampos until search opens them again.
void List_PriceEdit::clear() {
    ScreenSupport::resetList(ui->CbnProvider);
    ScreenSupport::resetList(ui->CbnImputs);
    ScreenSupport::resetList(ui->CbnMeasure);
    ScreenSupport::resetList(ui->CbnDescription);
    ui->TxtDescription->clear();
    ui->TxtValues->clear();
    ui->TxtValues->setToolTip(QString());
    ui->LblHistory->clear();
    ui->LblHistory->setToolTip(QString());
    ui->TxtDescription->setEnabled(false);
    ui->TxtValues->setEnabled(false);
}
