/*
 * Shows the stored operating rates and lets the user replace them. load() reads the rates row into
 * m_stored and the three boxes; Update() checks the boxes, compares them with m_stored, stores
 * them through C_OperativeVal and calls load() again, so boxes, stamp and history show what the
 * database now holds. A refused field goes through refuse(), which also opens a message box; the
 * other outcomes appear only on the general line. Update() does nothing unless the last load()
 * found a row, which m_haveRates records.
 */
#include "operatingrates.h"

#include <QLineEdit>

#include "c_general_procedures.h"
#include "c_operativeval.h"
#include "colors.h"
#include "current_user.h"
#include "data_access.h"
#include "flex_grid.h"
#include "formats.h"
#include "message_service.h"
#include "screen_support.h"
#include "ui_operatingrates.h"

namespace {

// Passed to the history query; the grid is sized from the rows that come back, not from this
// figure.
const int kHistoryRows = 50;
// Starts with a space because it is appended to a finished sentence.
const QString kNothingStored = QStringLiteral(" No se guardó nada.");

// A rate as it was and as it became: "19 → 16", or the one figure when it
// did not change.
QString change(const QVariant& before, const QVariant& after) {
    // The two figures are compared as formatted texts, so values that read the same on screen show
    // no arrow.
    const QString now = Formats::number(after.toDouble());
    if (before.isNull()) return now;
    const QString was = Formats::number(before.toDouble());
    return was == now ? now : was + QStringLiteral(" → ") + now;
}

}  // namespace

OperatingRates::OperatingRates(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::OperatingRates>()) {
    ui->setupUi(this);
    setFixedSize(size());
    ScreenSupport::styleGeneralLine(ui->LblhelpGeneral);
    for (QLineEdit* box : {ui->TxtIva, ui->TxtLaborFactor, ui->TxtProfitFactor}) C_General_Procedures::guardNumeric(box);
    connect(ui->BtnCreate, &QAbstractButton::clicked, this, &OperatingRates::Update);
    connect(ui->BtnExit, &QAbstractButton::clicked, this, [this] { ScreenSupport::closeScreen(this); });
    ScreenSupport::prepareButtons(this);

    const QStringList headings = {QStringLiteral("Fecha"), QStringLiteral("Usuario"), QStringLiteral("IVA %"),
                                  QStringLiteral("Mano de obra"), QStringLiteral("Utilidad")};
    // The order matches the column indexes showHistory() writes: 0 date, 1 user, 2 to 4 the rates.
    ui->GridList->setHeadings(headings);
    load();
}

OperatingRates::~OperatingRates() = default;

// Hides the general line, so a caller that wants to report an outcome must do it after this call.
void OperatingRates::load() {
    ui->LblhelpGeneral->hide();
    const RowTable row = C_OperativeVal::SearchValuesOperatives();
    m_haveRates = !row.isEmpty();
    // Without the row there is nothing to change: every document refuses its
    // totals until the database holds its rates again.
    ui->BtnCreate->setEnabled(m_haveRates);
    if (!m_haveRates) {
        ui->LblStamp->setText(QStringLiteral("La base de datos no tiene tarifas de operación."));
        showHistory();
        return;
    }
    // RowTable takes the column first, then the row: 1 to 3 are the rates, 4 the date and 5 the
    // user of the last change. m_stored is the baseline Update() compares with.
    m_stored.iva = row.value(1, 0).toDouble();
    m_stored.labourFactor = row.value(2, 0).toDouble();
    m_stored.profitFactor = row.value(3, 0).toDouble();
    ui->TxtIva->setText(Formats::number(m_stored.iva));
    ui->TxtLaborFactor->setText(Formats::number(m_stored.labourFactor));
    ui->TxtProfitFactor->setText(Formats::number(m_stored.profitFactor));
    const QString date = row.text(4, 0);
    ui->LblStamp->setText(date.isEmpty()
                              ? QStringLiteral("Último cambio: ninguno desde que se creó la base de datos.")
                              : QStringLiteral("Último cambio: %1, por %2.")
                                    .arg(Formats::shortDateFromIso(date), row.text(5, 0)));
    showHistory();
}

void OperatingRates::showHistory() {
    FlexGrid* grid = ui->GridList;
    // Redrawing stays off while the cells are filled; a return added before the last line would
    // leave it off.
    grid->setRedraw(false);
    grid->clearData();
    const qint64 count = C_OperativeVal::Q_History_ValuesOperatives();
    // The rows are queried only when the count is positive; otherwise the empty table leaves the
    // grid with its heading row alone.
    const RowTable rows = count > 0 ? C_OperativeVal::History_ValuesOperatives(kHistoryRows) : RowTable();
    grid->setRows(rows.rowCount() + 1);
    for (int r = 0; r < rows.rowCount(); ++r) {
        grid->setTextMatrix(r + 1, 0, Formats::shortDateFromIso(rows.text(0, r)));
        grid->setTextMatrix(r + 1, 1, rows.text(1, r));
        // Each rate takes two neighbouring columns, before and after: for c = 1 the pair is 4 and
        // 5 and the text goes to grid column 3.
        for (int c = 0; c < 3; ++c)
            grid->setTextMatrix(r + 1, c + 2, change(rows.value(2 + 2 * c, r), rows.value(3 + 2 * c, r)));
    }
    C_General_Procedures::spreadColumns(grid);
    C_General_Procedures::pvSetColors(grid, Palette::BandBase, Palette::BandStripe);
    grid->setRedraw(true);
}

void OperatingRates::refuse(QLineEdit* box, const QString& text) {
    const QString full = text + kNothingStored;
    MessageService::show(full, QStringLiteral("Atención!"), MessageService::Exclamation);
    ScreenSupport::showFailure(ui->LblhelpGeneral, full);
    // Focus moves after the message box is dismissed, with the text selected so that typing
    // replaces the refused value.
    box->setFocus();
    box->selectAll();
}

// Checks in the order empty, not a number, negative, too high, and writes *value only when all of
// them pass. Both ends of the range are accepted: 0 and 100 are valid for IVA.
bool OperatingRates::readRate(QLineEdit* box, const QString& field, double max, double* value) {
    const QString text = box->text().trimmed();
    double v = 0;
    if (text.isEmpty()) {
        refuse(box, QStringLiteral("El campo %1 está vacío.").arg(field));
        return false;
    }
    if (!Formats::parseNumber(text, &v)) {
        refuse(box, QStringLiteral("El campo %1 no es un número: %2.").arg(field, text));
        return false;
    }
    if (v < 0) {
        refuse(box, QStringLiteral("El campo %1 no puede ser negativo: %2.").arg(field, text));
        return false;
    }
    // The limit also selects the wording: maxIva() gives the percentage text, another limit the
    // factor text. The two limits must therefore stay different. A 35 typed as labour factor
    // exceeds 10 and gets the factor text with its example.
    if (v > max) {
        // A factor typed as a percentage (35 for 0,35) is the usual slip.
        refuse(box, max == maxIva()
                        ? QStringLiteral("El campo %1 admite de 0 a %2 %: %3 es demasiado alto.")
                              .arg(field, Formats::number(max), text)
                        : QStringLiteral("El campo %1 admite factores de 0 a %2: %3 es demasiado alto (%4 es el 35 %).")
                              .arg(field, Formats::number(max), text, Formats::number(0.35)));
        return false;
    }
    *value = v;
    return true;
}

bool OperatingRates::ValidateCampos(ProjectTotals::Rates* rates) {
    // The && chain stops at the first refused box, so the user gets one message at a time. Boxes
    // before it have already been written to *rates, which is complete only when the result is
    // true.
    return readRate(ui->TxtIva, QStringLiteral("IVA"), maxIva(), &rates->iva) &&
           readRate(ui->TxtLaborFactor, QStringLiteral("Mano de obra"), maxFactor(), &rates->labourFactor) &&
           readRate(ui->TxtProfitFactor, QStringLiteral("Utilidad"), maxFactor(), &rates->profitFactor);
}

void OperatingRates::Update() {
    // The button is disabled without a rates row, but this method is public and can be called
    // without it.
    if (!m_haveRates) return;
    ProjectTotals::Rates rates;
    if (!ValidateCampos(&rates)) return;
    if (rates.iva == m_stored.iva && rates.labourFactor == m_stored.labourFactor &&
        rates.profitFactor == m_stored.profitFactor) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, QStringLiteral("Las tarifas no cambiaron.") + kNothingStored);
        return;
    }
    // The id is stored as the author of the change, so nothing is written without a positive one.
    const qint64 user = CurrentUser::id();
    if (user <= 0) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, CurrentUser::notFoundText());
        return;
    }
    if (C_OperativeVal::Update_ValuesOperatives(rates.iva, rates.labourFactor, rates.profitFactor, user) !=
        DataAccess::ok()) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, QStringLiteral("No guardo revisar insercion a la BD!"));
        return;
    }
    // Must come before the success text: load() hides the general line and would take the message
    // away.
    load();
    ScreenSupport::showSuccess(ui->LblhelpGeneral,
                               QStringLiteral("Tarifas guardadas con exito! Las cotizaciones y facturas que se "
                                              "calculen desde ahora las usan."));
}
