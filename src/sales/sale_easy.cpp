/*
 * Takes a quick sale from the client search to a stored project. BtnSearch_Click() loads the
 * client and proposes a number, BtnCreate_Click() checks the fields, and G_Venta() stores the
 * document and hands it to m_printing. Editing the description or amount, or finding a client,
 * runs saleChanged(), which reopens the sale for storing and withdraws its printout.
 * m_typeOperation comes in through the property and is used for the number, the messages and the
 * stored type, so it has to be set before the first search.
 */
#include "sale_easy.h"

#include <QButtonGroup>
#include <QCloseEvent>

#include "c_general_procedures.h"
#include "c_project.h"
#include "client_search.h"
#include "colors.h"
#include "current_user.h"
#include "formats.h"
#include "project_totals.h"
#include "sale_printing.h"
#include "screen_support.h"
#include "ui_sale_easy.h"

namespace {

const QString kNoNumber = QStringLiteral(
    "La venta aún no tiene número: busque primero el cliente con \"BUSCAR\". No se guardó nada.");

}  // namespace

Sale_Easy::Sale_Easy(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::Sale_Easy>()) {
    ui->setupUi(this);
    setFixedSize(size());
    ScreenSupport::styleGeneralLine(ui->LblhelpGeneral);

    auto* options = new QButtonGroup(this);
    options->setExclusive(true);
    options->addButton(ui->Opdoc);
    options->addButton(ui->OpName);
    m_clients = new ClientSearch(ui->CbnSearch, ui->Opdoc, ui->OpName, ui->BtnCreateClient, this);
    m_printing = new SalePrinting(ui->BtnPrint, ui->BtnPdf, ui->LblhelpGeneral, this);

    connect(ui->BtnSearch, &QAbstractButton::clicked, this, &Sale_Easy::BtnSearch_Click);
    connect(ui->BtnCreate, &QAbstractButton::clicked, this, &Sale_Easy::BtnCreate_Click);
    connect(ui->BtnExit, &QAbstractButton::clicked, this, [this] { ScreenSupport::closeScreen(this); });
    C_General_Procedures::guardNumeric(ui->TxtValue);
    // Two slots hang on this signal and Qt runs them in the order connected: m_amount is brought
    // up to date first, then the saved state is withdrawn.
    connect(ui->TxtValue, &QLineEdit::textChanged, this, &Sale_Easy::TxtValue_Change);
    connect(ui->TxtValue, &QLineEdit::textChanged, this, &Sale_Easy::saleChanged);
    connect(ui->TxtDescripProject, &QPlainTextEdit::textChanged, this, &Sale_Easy::saleChanged);

    // Load step.
    ui->FrmDescription->hide();
    ui->FrmValue->hide();
    ui->LblhelpGeneral->hide();
    // Taken once here and used again by G_Venta(), so the date shown and the date stored agree.
    m_openDate = QDate::currentDate();
    ui->LblValue_Date->setText(Formats::shortDate(m_openDate));
    ScreenSupport::resetList(ui->CbnSearch);
    prepareKeyboard();
}

Sale_Easy::~Sale_Easy() = default;

void Sale_Easy::prepareKeyboard() {
    ScreenSupport::prepareButtons(this);
    ScreenSupport::searchOnEnter(ui->CbnSearch, ui->BtnSearch);
    // Without this, Tab would insert a tab character in the description instead of moving on to
    // the next control.
    ui->TxtDescripProject->setTabChangesFocus(true);
}

QString Sale_Easy::saleText() const {
    // The line break keeps the two parts apart: "a1" with "2" must differ from "a" with "12". The
    // amount is a single line, so the last break always separates it.
    return ui->TxtDescripProject->toPlainText() + u'\n' + ui->TxtValue->text();
}

bool Sale_Easy::hasUnsavedWork() const {
    const QString sale = saleText();
    // With both fields empty the text is just the line break, which trimming removes, so an
    // untouched screen closes without a question. After a save the text equals m_storedSale until
    // it is edited.
    return sale.trimmed().size() > 0 && sale != m_storedSale;
}

void Sale_Easy::closeEvent(QCloseEvent* event) {
    // Ignoring the event is what keeps the window open.
    if (ScreenSupport::mayClose(hasUnsavedWork())) QWidget::closeEvent(event);
    else event->ignore();
}

void Sale_Easy::BtnSearch_Click() {
    // The panels open before the result is known, so they are visible even when no client is
    // found; G_Venta() checks for the number and client itself.
    ui->FrmDescription->show();
    ui->FrmValue->show();
    qint64 id = 0;
    const RowTable client = m_clients->find(ui->LblhelpGeneral, QStringLiteral("Venta"), &id);
    if (client.isEmpty()) return;
    m_clientId = id;
    m_client = {client.text(0, 0), client.text(2, 0), client.text(3, 0), client.text(4, 0)};
    ui->LbltittleInfo->setText(QStringLiteral("CLIENTE: ") + client.text(0, 0));
    const qint64 stored = C_Project::Q_Project(m_typeOperation);
    // A provisional number for display: a count of 7 proposes 8, and 0 or a negative result
    // proposes 1. G_Venta() replaces it with the number Store_Project() reports.
    ui->LblNumber->setText(QString::number(stored <= 0 ? 1 : stored + 1));
    saleChanged();
}

void Sale_Easy::TxtValue_Change() {
    // Cleared first, so a text that is no whole number does not keep the amount of the previous
    // text.
    m_amount = 0;
    ProjectTotals::wholeFromText(ui->TxtValue->text(), &m_amount);
    ui->LblValueView->setText(Formats::money(m_amount));
}

int Sale_Easy::ValidateCampos(int verificar) {
    const bool noClient = ScreenSupport::isNothingChosen(ui->CbnSearch);
    // Check 1 looks at the client alone and paints nothing; other values test all three fields and
    // mark the missing ones.
    if (verificar == 1) return noClient ? 1 : 0;
    const QList<QPair<QWidget*, bool>> fields = {
        {ui->CbnSearch, noClient},
        {ui->TxtDescripProject, ui->TxtDescripProject->toPlainText().isEmpty()},
        {ui->TxtValue, ui->TxtValue->text().isEmpty()},
    };
    return ScreenSupport::paintMissing(fields, palette().color(QPalette::Base)) ? 1 : 0;
}

void Sale_Easy::BtnCreate_Click() {
    // Backs up the disabled button: a sale already stored is not stored a second time.
    if (m_saved) return;
    if (ValidateCampos(2) == 1) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, QStringLiteral("Para poder generar la ") + m_typeOperation +
                                                           QStringLiteral(" Debe llenar los campos en Rojo!!!"));
        return;
    }
    if (ScreenSupport::refuseUnfitFields({ui->TxtDescripProject, ui->TxtValue}, ui->LblhelpGeneral)) return;
    G_Venta();
}

void Sale_Easy::G_Venta() {
    // Panels opened by a failed search carry no number and no client.
    if (ui->LblNumber->text().isEmpty() || m_clientId <= 0) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, kNoNumber);
        return;
    }
    const qint64 user = CurrentUser::id();
    if (user <= 0) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, CurrentUser::notFoundText());
        return;
    }
    // The amount comes from m_amount, the parsed value, and not from the text of the box.
    C_Project::Document d =
        C_Project::Sale_Document(ui->LblNumber->text().toLongLong(), m_clientId, ui->TxtDescripProject->toPlainText(),
                                 Formats::isoDate(m_openDate), m_amount, user);
    d.CampoType_Operator = m_typeOperation;
    qint64 number = 0;
    if (C_Project::Store_Project(d, &number) <= 0) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, QStringLiteral("No guardo revisar insercion a la BD!"));
        return;
    }
    // From here on the order matters little to the database but all of it is needed: the label
    // takes the final number, m_storedSale lets the screen close without asking, and the document
    // gets its number before it goes to the printer.
    ui->LblNumber->setText(QString::number(number));
    setSaved(true);
    m_storedSale = saleText();
    d.Id_Operator = number;
    m_printing->setSaved(d, m_client.value(0), m_client.value(1), m_client.value(2), m_client.value(3));
    ScreenSupport::showSuccess(ui->LblhelpGeneral, m_typeOperation + QStringLiteral(" realizada con exito!"));
}

void Sale_Easy::setSaved(bool saved) {
    m_saved = saved;
    ui->BtnCreate->setEnabled(!saved);
    // Only the withdrawal is passed on from here. Enabling the print buttons needs the stored
    // document, so G_Venta() does that through m_printing->setSaved().
    if (!saved && m_printing) m_printing->clear();
}
