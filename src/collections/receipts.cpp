/*
 * Records payments against an invoice and prints, saves or annuls the receipts they leave. Picking
 * a row in the invoice grid calls chooseInvoice, which reads the balance into m_invoice;
 * showInvoice then draws the receipts, and updateActions decides which fields and buttons are
 * enabled. Both grids keep a list of keys beside their rows, and rows and keys must be rebuilt
 * together, since a click or a selection is turned into a key by its position. After a payment is
 * stored or an annulment tried, the invoice list and the chosen invoice are read again.
 */
#include "receipts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "annul_dialog.h"
#include "c_connections.h"
#include "c_general_procedures.h"
#include "colors.h"
#include "current_user.h"
#include "data_access.h"
#include "document_print.h"
#include "field_limits.h"
#include "flex_grid.h"
#include "formats.h"
#include "message_service.h"
#include "screen_support.h"
#include "ui_receipts.h"

namespace {

const QString kInformation = QStringLiteral("Información!");
// Enough invoices for any search a person reads through; a narrower search
// finds the rest.
const int kInvoiceRows = 200;

// Zero is written out here and does not go through Formats::money.
QString pesos(qint64 amount) {
    return amount == 0 ? QStringLiteral("0") : Formats::money(amount);
}

}  // namespace

Receipts::Receipts(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::Receipts>()) {
    ui->setupUi(this);
    setFixedSize(size());
    ScreenSupport::styleGeneralLine(ui->LblhelpGeneral);
    ui->LblhelpGeneral->hide();
    // Read once when the screen opens and used to enable the fields; recordPayment and
    // annulReceipt ask for the role again before they act.
    m_role = CurrentUser::roleAlias();

    ui->GridInvoices->setHeadings({QStringLiteral("N°"), QStringLiteral("Fecha"),
                                   QStringLiteral("Cliente"), QStringLiteral("Total"),
                                   QStringLiteral("Abono"), QStringLiteral("Recibido"),
                                   QStringLiteral("Saldo")});
    ui->GridReceipts->setHeadings({QStringLiteral("Recibo N°"), QStringLiteral("Fecha"),
                                   QStringLiteral("Valor"), QStringLiteral("Forma de pago"),
                                   QStringLiteral("Referencia"), QStringLiteral("Autor"),
                                   QStringLiteral("Estado")});
    for (int c = ColTotal; c <= ColBalance; ++c)
        ui->GridInvoices->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    ui->GridReceipts->setColAlignment(RcAmount, Qt::AlignRight | Qt::AlignVCenter);

    ui->DtDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ui->DtDate->setDate(QDate::currentDate());
    // The method is kept as item data as well as text, since recordPayment reads it back with
    // currentData.
    for (const QString& method : C_Receipts::methods()) ui->CbnMethod->addItem(method, method);
    C_General_Procedures::guardNumeric(ui->TxtAmount);
    // The limits are looked up by object name, so renaming one of these boxes in the form changes
    // which limit it asks for.
    for (QLineEdit* box : {ui->TxtAmount, ui->TxtReference})
        box->setMaxLength(FieldLimits::of(box->objectName()).maxLength);

    connect(ui->TxtSearch, &QLineEdit::textChanged, this, &Receipts::reloadInvoices);
    connect(ui->GridInvoices, &FlexGrid::cellClickedAt, this, [this](int row, int) {
        if (row >= 1 && row <= m_invoiceKeys.size()) chooseInvoice(m_invoiceKeys.at(row - 1));
    });
    connect(ui->GridReceipts, &FlexGrid::cellClickedAt, this,
            [this](int, int) { updateActions(); });
    // The selection can also move by keyboard or from code, without a click, and the receipt
    // buttons depend on it.
    connect(ui->GridReceipts, &QTableWidget::currentCellChanged, this, [this] { updateActions(); });
    // click() does nothing on a disabled button, so Enter cannot record a payment while
    // updateActions has recording turned off.
    connect(ui->TxtAmount, &QLineEdit::returnPressed, ui->BtnRecord, &QPushButton::click);
    connect(ui->BtnRecord, &QPushButton::clicked, this, &Receipts::recordPayment);
    connect(ui->BtnPrint, &QPushButton::clicked, this, &Receipts::printReceipt);
    connect(ui->BtnPdf, &QPushButton::clicked, this, &Receipts::writeReceiptPdf);
    connect(ui->BtnAnnul, &QPushButton::clicked, this, &Receipts::annulReceipt);
    connect(ui->BtnExit, &QPushButton::clicked, this, [this] { ScreenSupport::closeScreen(this); });
    ScreenSupport::prepareButtons(this);

    reloadInvoices();
    showInvoice();
}

// Kept in this source, where Ui::Receipts is a complete type, as unique_ptr needs in order to
// destroy it.
Receipts::~Receipts() = default;

void Receipts::reloadInvoices() {
    const RowTable t = C_Receipts::Invoices(ui->TxtSearch->text(), kInvoiceRows);
    FlexGrid* grid = ui->GridInvoices;
    grid->setRedraw(false);
    grid->setRows(t.rowCount() + 1);
    // Filled again in the same loop as the rows, so that grid row r + 1 matches
    // m_invoiceKeys.at(r); leaving a row out of just one of them would make a click choose the
    // wrong invoice.
    m_invoiceKeys.clear();
    for (int r = 0; r < t.rowCount(); ++r) {
        const int row = r + 1;
        const auto money = [&](int field) { return pesos(t.value(field, r).toLongLong()); };
        grid->setTextMatrix(row, ColNumber, t.text(C_Receipts::INumber, r));
        // The first ten characters are the yyyy-MM-dd part when the stored text carries a time as
        // well.
        grid->setTextMatrix(row, ColDate,
                            Formats::shortDateFromIso(t.text(C_Receipts::IDate, r).left(10)));
        grid->setTextMatrix(row, ColClient, t.text(C_Receipts::IClient, r));
        grid->setTextMatrix(row, ColTotal, money(C_Receipts::ITotal));
        grid->setTextMatrix(row, ColDeposit, money(C_Receipts::IDeposit));
        grid->setTextMatrix(row, ColReceived, money(C_Receipts::IReceived));
        grid->setTextMatrix(row, ColBalance, money(C_Receipts::IBalance));
        m_invoiceKeys << t.value(C_Receipts::IKey, r).toLongLong();
    }
    C_General_Procedures::fitColumnsInFrame(grid);
    C_General_Procedures::pvSetColors(grid, Palette::BandBase, Palette::BandStripe);
    grid->setRedraw(true);
}

// Reads the balance afresh instead of taking it from the list, and clears the amount and reference
// so that what was typed for one invoice is not recorded on another. The key need not be in the
// list on show.
void Receipts::chooseInvoice(qint64 Id_Project) {
    m_invoice = C_Receipts::Balance(Id_Project);
    ui->TxtAmount->clear();
    ui->TxtReference->clear();
    showInvoice();
}

void Receipts::showInvoice() {
    const C_Receipts::InvoiceBalance& b = m_invoice;
    FlexGrid* grid = ui->GridReceipts;
    // Back to the heading row and no keys, so that without an invoice there is no receipt left to
    // select.
    grid->setRows(1);
    m_receiptKeys.clear();
    if (!b.found()) {
        ui->LblInvoice->setText(QStringLiteral("Elija una factura de la lista."));
        ui->LblBalance->clear();
        updateActions();
        return;
    }
    ui->LblInvoice->setText(
        QStringLiteral("FACTURA N° %1 · %2 · Total $ %3 · Abono $ %4 · Recibido $ %5")
            .arg(b.Id_Operator)
            .arg(b.clientName, pesos(b.VR_Total), pesos(b.VR_Abono), pesos(b.received)));
    ui->LblBalance->setText(b.State_Project == C_Project::annulled()
                                ? QStringLiteral("Factura anulada")
                                : QStringLiteral("Saldo: $ %1").arg(pesos(b.balance())));
    const RowTable t = C_Receipts::Receipts_Of(b.Id_Project);
    grid->setRows(t.rowCount() + 1);
    for (int r = 0; r < t.rowCount(); ++r) {
        const int row = r + 1;
        grid->setTextMatrix(row, RcNumber, t.text(C_Receipts::RNumber, r));
        grid->setTextMatrix(row, RcDate,
                            Formats::shortDateFromIso(t.text(C_Receipts::RDate, r).left(10)));
        grid->setTextMatrix(row, RcAmount, pesos(t.value(C_Receipts::RAmount, r).toLongLong()));
        grid->setTextMatrix(row, RcMethod, t.text(C_Receipts::RMethod, r));
        grid->setTextMatrix(row, RcReference, t.text(C_Receipts::RReference, r));
        grid->setTextMatrix(row, RcAuthor, t.text(C_Receipts::RAuthor, r));
        // An annulled receipt stays in the list with its reason; a null annulment date means it
        // still stands.
        const bool annulled = !t.value(C_Receipts::RAnnulDate, r).isNull();
        grid->setTextMatrix(row, RcState,
                            annulled
                                ? QStringLiteral("Anulado: ") + t.text(C_Receipts::RAnnulReason, r)
                                : QStringLiteral("Vigente"));
        m_receiptKeys << t.value(C_Receipts::RKey, r).toLongLong();
    }
    C_General_Procedures::fitColumnsInFrame(grid);
    updateActions();
}

// The payment fields need a role that may record and an invoice that was found, is not annulled
// and has a balance above zero, so a balance of 0 turns them off. Printing and the PDF need just a
// selected receipt, annulled or not; annulling also needs a role that may do it.
void Receipts::updateActions() {
    const bool mayRecord = C_Receipts::mayRecord(m_role);
    const bool owes = m_invoice.found() && m_invoice.State_Project != C_Project::annulled() &&
                      m_invoice.balance() > 0;
    for (QWidget* w :
         QList<QWidget*>{ui->DtDate, ui->TxtAmount, ui->CbnMethod, ui->TxtReference, ui->BtnRecord})
        w->setEnabled(mayRecord && owes);
    const bool chosen = selectedReceipt() > 0;
    ui->BtnPrint->setEnabled(chosen);
    ui->BtnPdf->setEnabled(chosen);
    ui->BtnAnnul->setEnabled(chosen && C_Receipts::mayAnnul(m_role));
}

// currentRow is -1 with no current cell and 0 on the headings, and both give 0; row 3 gives
// m_receiptKeys.at(2).
qint64 Receipts::selectedReceipt() const {
    const int row = ui->GridReceipts->currentRow();
    return row >= 1 && row <= m_receiptKeys.size() ? m_receiptKeys.at(row - 1) : 0;
}

// Tells the user twice, in a message and on the screen's own line; nothing is undone here, so
// callers refuse before they store or after a store that failed.
void Receipts::refuse(const QString& text) {
    MessageService::show(text, kInformation, MessageService::Exclamation);
    ScreenSupport::showFailure(ui->LblhelpGeneral, text);
}

// The checks go from the role to the invoice, the amount and the user, and the first to fail
// returns before Store_Receipt is reached.
void Receipts::recordPayment() {
    if (!C_Receipts::mayRecord(CurrentUser::roleAlias())) {
        refuse(QStringLiteral("Su perfil solo consulta: no registra pagos. No se guardó nada."));
        return;
    }
    if (!m_invoice.found()) {
        refuse(QStringLiteral("Elija primero la factura que se paga. No se guardó nada."));
        return;
    }
    if (ui->TxtAmount->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("Escriba el valor del pago. No se guardó nada."));
        ui->TxtAmount->setFocus();
        return;
    }
    if (ScreenSupport::refuseUnfitFields({ui->TxtAmount, ui->TxtReference}, ui->LblhelpGeneral))
        return;
    qint64 amount = 0;
    if (!Formats::parseWhole(ui->TxtAmount->text(), &amount)) {
        refuse(FieldLimits::problem(ui->TxtAmount->objectName(), ui->TxtAmount->text()));
        return;
    }
    const qint64 user = CurrentUser::id();
    if (user <= 0) {
        refuse(CurrentUser::notFoundText());
        return;
    }
    C_Receipts::Receipt r;
    r.Id_Project = m_invoice.Id_Project;
    r.CreateDate = Formats::isoDate(ui->DtDate->date());
    r.Amount = amount;
    r.Method = ui->CbnMethod->currentData().toString();
    r.Reference = ui->TxtReference->text();
    r.Id_User = user;
    qint64 number = 0;
    QString refusal;
    // A key of zero or less is treated as nothing stored. The refusal text then says why; if it is
    // empty, the user is told to check the database.
    const qint64 key = C_Receipts::Store_Receipt(r, &number, &refusal);
    // Kept aside because m_invoice is read anew on both paths below.
    const qint64 project = m_invoice.Id_Project;
    if (key <= 0) {
        if (!refusal.isEmpty())
            refuse(refusal);
        else
            ScreenSupport::showFailure(
                ui->LblhelpGeneral,
                QStringLiteral("No se guardó el pago: revise la base de datos."));
        // What the invoice owes now, if another terminal changed it.
        m_invoice = C_Receipts::Balance(project);
        const QString typed = ui->TxtAmount->text();
        showInvoice();
        ui->TxtAmount->setText(typed);
        return;
    }
    // chooseInvoice empties the boxes and reads the balance again, so the message below gives what
    // is owed after this payment.
    reloadInvoices();
    chooseInvoice(project);
    // indexOf gives -1 for a key that is not listed, which becomes row 0 and selects nothing; a
    // key at index 2 is row 3.
    const int row = int(m_receiptKeys.indexOf(key)) + 1;
    // The receipt just stored is the one chosen: printing it comes next.
    if (row >= 1) ui->GridReceipts->setCurrentCell(row, RcNumber);
    // Covers the case where that cell was already the current one, since currentCellChanged is not
    // emitted then.
    updateActions();
    ScreenSupport::showSuccess(
        ui->LblhelpGeneral,
        QStringLiteral("Recibo N° %1 por $ %2 guardado. Saldo de la factura: $ %3")
            .arg(number)
            .arg(pesos(amount), pesos(m_invoice.balance())));
}

void Receipts::printReceipt() {
    const qint64 key = selectedReceipt();
    if (key <= 0) return;
    const PrintedDocument p = C_Receipts::Printed_Receipt(key);
    if (p.document.Id_Operator > 0) DocumentPrint::preview(p, this);
}

void Receipts::writeReceiptPdf() {
    const qint64 key = selectedReceipt();
    if (key <= 0) return;
    const PrintedDocument p = C_Receipts::Printed_Receipt(key);
    if (p.document.Id_Operator <= 0) return;
    const ExportResult result = DocumentPrint::writePdf(p, C_Connections::dataFolder());
    if (result.ok)
        ScreenSupport::showSuccess(ui->LblhelpGeneral, result.message);
    else
        ScreenSupport::showFailure(ui->LblhelpGeneral, result.message);
}

void Receipts::annulReceipt() {
    const qint64 key = selectedReceipt();
    if (key <= 0) return;
    if (!C_Receipts::mayAnnul(CurrentUser::roleAlias())) {
        refuse(QStringLiteral("Su perfil no puede anular recibos. No se anuló nada."));
        return;
    }
    const int row = ui->GridReceipts->currentRow();
    auto* dialog = new AnnulDialog(
        QStringLiteral("RECIBO N° %1").arg(ui->GridReceipts->TextMatrix(row, RcNumber)), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The key is captured before the dialog opens, so a later change of selection does not change
    // which receipt is annulled. The reason is read inside accepted(), while the dialog still
    // exists, and passing this as context ends the connection if the screen is destroyed first.
    connect(dialog, &QDialog::accepted, this,
            [this, dialog, key] { annulWith(key, dialog->reason()); });
    // Window-modal and not waited on: the answer comes through accepted().
    dialog->open();
}

void Receipts::annulWith(qint64 Id_Receipt, const QString& reason) {
    const qint64 user = CurrentUser::id();
    if (user <= 0) {
        refuse(CurrentUser::notFoundText());
        return;
    }
    QString refusal;
    const bool done =
        C_Receipts::Annul_Receipt(Id_Receipt, user, reason, &refusal) == DataAccess::ok();
    // Done after success and failure alike, so the screen shows what is stored now; it comes
    // before the messages because the success text quotes the new balance.
    reloadInvoices();
    chooseInvoice(m_invoice.Id_Project);
    if (!done) {
        if (!refusal.isEmpty())
            refuse(refusal);
        else
            ScreenSupport::showFailure(
                ui->LblhelpGeneral, QStringLiteral("No se anuló nada: revise la base de datos."));
        return;
    }
    ScreenSupport::showSuccess(
        ui->LblhelpGeneral,
        QStringLiteral("Recibo anulado: conserva su número. Saldo de la factura: $ %1")
            .arg(pesos(m_invoice.balance())));
}
