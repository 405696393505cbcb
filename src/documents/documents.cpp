/*
 * Lists stored documents under a filter, shows the chosen one in a DocumentView and runs the
 * actions on it: print, PDF, invoicing a quotation, cut list and annulment. A change in a filter
 * widget calls reloadList, which copies the widgets into m_filter before the grid reads its pages
 * from that copy. Choosing a row loads the document by its key and sets the buttons to suit. The
 * actions take their document from the view through shownDocument, so this class holds no second
 * copy to keep in step.
 */
#include "documents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>

#include "annul_dialog.h"
#include "c_connections.h"
#include "c_general_procedures.h"
#include "c_workshop.h"
#include "document_print.h"
#include "colors.h"
#include "current_user.h"
#include "data_access.h"
#include "document_view.h"
#include "formats.h"
#include "despiece.h"
#include "invoiceandquotation.h"
#include "message_service.h"
#include "paged_grid.h"
#include "project_totals.h"
#include "row_pages.h"
#include "screen_opening.h"
#include "screen_support.h"
#include "ui_documents.h"

namespace {

const QString kAction = QStringLiteral("VER");
const QString kInformation = QStringLiteral("Información!");

// A page of documents as the list shows them; each row keeps the date and
// key the next page is read after.
QVector<RowPages::Row> documentPage(const C_Documents::Filter& filter, const RowPages::Row* after, int limit) {
    // A null row asks for the first page: the list is then empty and value() yields an empty date
    // and key 0. Otherwise both parts of the last row's key say where to go on.
    const QVariantList from = after ? after->key.toList() : QVariantList();
    const RowTable t = C_Documents::Documents(filter, from.value(0).toString(), from.value(1).toLongLong(), limit);
    QVector<RowPages::Row> rows;
    rows.reserve(t.rowCount());
    for (int r = 0; r < t.rowCount(); ++r) {
        const auto money = [&](int field) { return Formats::money(t.value(field, r).toLongLong()); };
        // The cells follow the order of the headings set in the constructor. The last one is blank
        // because the action column gets its text from setFixedText. A paid document shows the
        // paid state in place of its stored one. The key list holds the date unformatted, for
        // reading the next page, and the document's key second, where chooseRow looks for it.
        rows.append({{t.text(C_Documents::FType, r), t.text(C_Documents::FNumber, r),
                      Formats::shortDateFromIso(t.text(C_Documents::FDate, r).left(10)),
                      t.text(C_Documents::FClient, r), money(C_Documents::FTotal), money(C_Documents::FDeposit),
                      money(C_Documents::FBalance),
                      t.value(C_Documents::FPaid, r).toInt() == 1 ? C_Project::paid() : t.text(C_Documents::FState, r),
                      t.text(C_Documents::FAuthor, r),
                      QString()},
                     QVariantList{t.value(C_Documents::FDate, r), t.value(C_Documents::FKey, r)}});
    }
    return rows;
}

}  // namespace

Documents::Documents(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::Documents>()) {
    ui->setupUi(this);
    // Must follow setupUi, which gives the widget the size that is frozen here.
    setFixedSize(size());
    ScreenSupport::styleGeneralLine(ui->LblhelpGeneral);
    ui->LblhelpGeneral->hide();
    ui->FrmDocument->hide();
    // Used only to enable buttons; the actions that write ask CurrentUser for the role again when
    // they run.
    m_role = CurrentUser::roleAlias();

    RowPages* pages = ui->GridDocuments->pages();
    pages->setHeadings({QStringLiteral("Tipo"), QStringLiteral("N°"), QStringLiteral("Fecha"),
                        QStringLiteral("Cliente"), QStringLiteral("Total"), QStringLiteral("Abono"),
                        QStringLiteral("Saldo"), QStringLiteral("Estado"), QStringLiteral("Autor"),
                        QStringLiteral("Acción")});
    pages->setFixedText(ColAction, kAction);
    // Reads m_filter and not the widgets, at the moment of each call, so pages read while
    // scrolling belong to the same filter as the first one.
    pages->setReader([this](const RowPages::Row* after, int limit) { return documentPage(m_filter, after, limit); });
    ui->GridDocuments->setKeyboardColumn(ColAction);
    connect(ui->GridDocuments, &PagedGrid::cellClickedAt, this, [this](int row, int) { chooseRow(row); });
    // Documents read as the grid is scrolled may need wider columns.
    connect(ui->GridDocuments, &PagedGrid::rowsRead, this,
            [this](int first) { C_General_Procedures::fitColumnsInFrame(ui->GridDocuments, 400, first); });

    connect(ui->BtnInvoiceQuote, &QPushButton::clicked, this, &Documents::invoiceQuotation);
    connect(ui->BtnAnnul, &QPushButton::clicked, this, &Documents::annulDocument);
    connect(ui->BtnCutList, &QPushButton::clicked, this, &Documents::showCutList);
    // These two buttons only pass the click on as a signal, answered by the connections below.
    // updateActions enables them only while their signals have a receiver, so without one they
    // stay disabled.
    connect(ui->BtnPrint, &QPushButton::clicked, this, &Documents::printRequested);
    connect(ui->BtnPdf, &QPushButton::clicked, this, &Documents::pdfRequested);
    connect(this, &Documents::printRequested, this, &Documents::printShown);
    connect(this, &Documents::pdfRequested, this, &Documents::writeShownPdf);
    connect(ui->BtnExit, &QPushButton::clicked, this, [this] { ScreenSupport::closeScreen(this); });
    ScreenSupport::prepareButtons(this);

    // Must come before the first reload, which reads the filter from the lists and boxes filled
    // here.
    prepareFilters();
    reloadList();
}

Documents::~Documents() = default;

// The widgets get their items and dates before their signals are connected; the first item added
// to an empty list already changes its index, and would otherwise start a reload of its own.
void Documents::prepareFilters() {
    ui->CbnType->addItem(QStringLiteral("Todos"), QString());
    for (const QString& type : {C_Project::quotation(), C_Project::invoice(), C_Project::sale()})
        ui->CbnType->addItem(type, type);
    ui->CbnState->addItem(QStringLiteral("Todos"), QString());
    for (const QString& state : {C_Project::stateFor(C_Project::invoice()), C_Project::closed(),
                                 C_Project::paid(), C_Project::stateFor(C_Project::quotation()),
                                 C_Project::annulled()})
        ui->CbnState->addItem(state, state);
    for (QDateEdit* box : {ui->DtFrom, ui->DtTo}) box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    const QDate today = QDate::currentDate();
    // addMonths keeps to valid days: from 31 March it gives the last day of February. The range is
    // only a suggestion until ChkDates is ticked, as filter() ignores both dates before that.
    ui->DtFrom->setDate(today.addMonths(-1));
    ui->DtTo->setDate(today);
    ui->DtFrom->setEnabled(false);
    ui->DtTo->setEnabled(false);
    C_General_Procedures::guardNumeric(ui->TxtNumber);

    // Every change narrows the list at once.
    for (QLineEdit* box : {ui->TxtNumber, ui->TxtClient})
        connect(box, &QLineEdit::textChanged, this, &Documents::reloadList);
    for (QComboBox* list : {ui->CbnType, ui->CbnState})
        connect(list, &QComboBox::currentIndexChanged, this, &Documents::reloadList);
    for (QDateEdit* box : {ui->DtFrom, ui->DtTo}) connect(box, &QDateEdit::dateChanged, this, &Documents::reloadList);
    // Reloads in both directions, because ticking adds the range to the filter and unticking takes
    // it out.
    connect(ui->ChkDates, &QCheckBox::toggled, this, [this](bool on) {
        ui->DtFrom->setEnabled(on);
        ui->DtTo->setEnabled(on);
        reloadList();
    });
}

C_Documents::Filter Documents::filter() const {
    C_Documents::Filter f;
    f.number = ui->TxtNumber->text().trimmed();
    f.client = ui->TxtClient->text().trimmed();
    f.type = ui->CbnType->currentData().toString();
    f.state = ui->CbnState->currentData().toString();
    // With the box unticked, from and to keep their default values, whatever the two disabled
    // boxes show.
    if (ui->ChkDates->isChecked()) {
        f.from = Formats::isoDate(ui->DtFrom->date());
        f.to = Formats::isoDate(ui->DtTo->date());
    }
    return f;
}

void Documents::reloadList() {
    // Must precede the reload below, as the page reader takes its filter from this member.
    m_filter = filter();
    // A reversed range is explained, not refused: the reload still runs with it. A correct range
    // hides whatever the line was saying.
    if (ui->ChkDates->isChecked() && ui->DtFrom->date() > ui->DtTo->date())
        ScreenSupport::showFailure(ui->LblhelpGeneral,
                                   QStringLiteral("La fecha inicial es posterior a la final: ningún documento "
                                                  "cabe entre ellas."));
    else
        ui->LblhelpGeneral->hide();
    // The first page of what the filter leaves; the grid reads on as it is
    // scrolled, so each key typed costs the same however many documents there are.
    C_General_Procedures::reloadWithAction(ui->GridDocuments, ColAction, kAction);
}

void Documents::chooseRow(int row) {
    const PagedGrid* grid = ui->GridDocuments;
    // Row 0 is the heading; documents start at row 1.
    if (row < 1 || row >= grid->Rows()) return;
    // Element 1 of the row's key is the document's key; element 0 is the date used for paging.
    showDocument(grid->pages()->key(row).toList().value(1).toLongLong());
}

const C_Documents::StoredDocument& Documents::shownDocument() const { return ui->ViewDocument->document(); }

void Documents::showDocument(qint64 Id_Project) {
    ui->LblhelpGeneral->hide();
    // The view comes first, since the frame's visibility and updateActions both read the document
    // back from it. A key that is not found hides the frame.
    ui->ViewDocument->showDocument(C_Documents::Load_Document(Id_Project));
    ui->FrmDocument->setVisible(shownDocument().found());
    updateActions();
}

void Documents::updateActions() {
    const C_Documents::StoredDocument& d = shownDocument();
    const bool quotation = d.found() && d.isQuotation();
    // Here "sale" covers every found document that is not a quotation, invoices included. The kind
    // decides which button is seen and the role whether it works, so a user without the right
    // still sees the button, disabled and with the reason in its tooltip. The document's own state
    // is not weighed here; annulDocument asks for that.
    const bool sale = d.found() && !d.isQuotation();
    ui->BtnInvoiceQuote->setVisible(quotation);
    ui->BtnInvoiceQuote->setEnabled(quotation && C_Documents::mayInvoice(m_role));
    ui->BtnAnnul->setVisible(sale);
    ui->BtnAnnul->setEnabled(sale && C_Documents::mayAnnul(m_role));
    const QString notAllowed = QStringLiteral("Su perfil (%1) solo consulta esta acción.").arg(m_role);
    // Read from the button itself, so the tooltips have to be set after the setEnabled calls
    // above.
    ui->BtnInvoiceQuote->setToolTip(ui->BtnInvoiceQuote->isEnabled() ? QString() : notAllowed);
    ui->BtnAnnul->setToolTip(ui->BtnAnnul->isEnabled() ? QString() : notAllowed);
    ui->BtnCutList->setVisible(d.found() && !d.document.cutList.isEmpty());
    // Printing answers through the signals; the buttons wait for whoever does.
    ui->BtnPrint->setEnabled(d.found() && isSignalConnected(QMetaMethod::fromSignal(&Documents::printRequested)));
    ui->BtnPdf->setEnabled(d.found() && isSignalConnected(QMetaMethod::fromSignal(&Documents::pdfRequested)));
}

PrintedDocument Documents::printedDocument() const {
    const C_Documents::StoredDocument& d = shownDocument();
    PrintedDocument p;
    p.document = d.document;
    p.clientName = d.clientName;
    p.clientDocument = d.clientDocument;
    p.clientAddress = d.clientAddress;
    p.clientPhone = d.clientPhone;
    // The nick goes first on paper, with the full name as the fallback; the view on screen shows
    // both.
    p.authorName = d.authorNick.isEmpty() ? d.authorName : d.authorNick;
    const QDate delivery = d.deliveryDate();
    // An annulled document is printed without a delivery date, even if one can be worked out.
    if (delivery.isValid() && !d.isAnnulled()) p.deliveryDate = Formats::shortDate(delivery);
    p.annulled = d.isAnnulled();
    // Read when printing and not taken from the stored document, so an old document comes out with
    // the heading C_Workshop gives at that moment.
    p.workshop = C_Workshop::Heading();
    return p;
}

void Documents::printShown() {
    // Tested again because the signal can be emitted without going through the button.
    if (shownDocument().found()) DocumentPrint::preview(printedDocument(), this);
}

void Documents::writeShownPdf() {
    if (!shownDocument().found()) return;
    const ExportResult result = DocumentPrint::writePdf(printedDocument(), C_Connections::dataFolder());
    if (result.ok) ScreenSupport::showSuccess(ui->LblhelpGeneral, result.message);
    else ScreenSupport::showFailure(ui->LblhelpGeneral, result.message);
}

void Documents::refuse(const QString& text) {
    MessageService::show(text, kInformation, MessageService::Exclamation);
    ScreenSupport::showFailure(ui->LblhelpGeneral, text);
}

// --- a quotation invoiced ---------------------------------------------------------

void Documents::invoiceQuotation() {
    // A copy, because shownDocument() refers to the view's member, which the next showDocument
    // overwrites, and this method stops for questions before it has finished with the data.
    const C_Documents::StoredDocument d = shownDocument();
    if (!d.found() || !d.isQuotation()) return;
    if (!C_Documents::mayInvoice(CurrentUser::roleAlias())) {
        refuse(QStringLiteral("Su perfil no puede facturar: solo consulta. No se facturó nada."));
        return;
    }
    // Invoicing twice is allowed, but only on an explicit Yes; any other answer ends here, and No
    // is the default.
    if (!d.invoices.isEmpty()) {
        QStringList numbers;
        for (const C_Documents::MadeInvoice& made : d.invoices) numbers << QString::number(made.Id_Operator);
        if (MessageService::show(QStringLiteral("La %1 ya fue facturada (Factura N° %2). ¿Desea facturarla otra vez?")
                                     .arg(DocumentView::title(d.document.CampoType_Operator, d.document.Id_Operator),
                                          numbers.join(QStringLiteral(", "))),
                                 QStringLiteral("Confirmacion"), MessageService::Question,
                                 MessageService::YesNoDefaultNo) != MessageService::Yes)
            return;
    }

    // The offers of all the lines are asked for in one call and then looked up by Id_Price,
    // instead of one query for each line.
    QList<qint64> keys;
    for (const C_Project::Line& line : d.document.lines) keys << line.Id_Price;
    const QHash<qint64, C_Documents::Offer> offers = C_Documents::Offers(keys);
    // This question does not cancel: any answer other than Yes goes on with the quoted prices.
    const bool today =
        MessageService::show(QStringLiteral("¿Desea facturar con los precios de hoy de las ofertas?\n\nSí: cada línea "
                                            "toma el precio que su oferta tiene hoy.\nNo: se conservan los precios "
                                            "cotizados."),
                             QStringLiteral("Precios"), MessageService::Question,
                             MessageService::YesNo) == MessageService::Yes;

    InvoiceAndQuotation::CopiedQuotation q;
    q.Id_Quotation = d.Id_Project;
    q.number = d.document.Id_Operator;
    q.Id_Client = d.document.Id_Client;
    q.clientDocument = d.clientDocument;
    q.Description = d.document.Description;
    q.TimeOfManufacture = d.document.TimeOfManufacture;
    // Derived from the stored tax amount: 19000 gives true, while a quotation whose tax came to 0
    // is copied as one without it.
    q.withIva = d.document.VR_Iva != 0;
    q.cutList = d.document.cutList;
    QStringList gone;
    for (const C_Project::Line& line : d.document.lines) {
        InvoiceAndQuotation::CopiedLine copied;
        copied.line = line;
        const auto offer = offers.constFind(line.Id_Price);
        // No offer under the line's Id_Price means it has left the price list. Such a line keeps
        // its quoted price whatever was answered, has no supply or measure filled in, and is named
        // in the closing message.
        copied.offerGone = offer == offers.constEnd();
        if (copied.offerGone) {
            gone << QStringLiteral("- %1 (%2)").arg(line.Description, line.Measure);
        } else {
            copied.supply = offer->supply;
            copied.measure = offer->measure;
            qint64 total = 0;
            // Unit price and total change together or not at all. For a line quoted at 1000 whose
            // offer is now 1200, Yes sets the unit to 1200 and the total to the one lineTotal
            // worked out; with No, or if lineTotal fails, both quoted figures remain.
            if (today && ProjectTotals::lineTotal(line.Quantity, offer->Price, &total)) {
                copied.line.VR_Unit = offer->Price;
                copied.line.VR_Total = total;
            }
        }
        q.lines << copied;
    }

    auto* invoice = qobject_cast<InvoiceAndQuotation*>(ScreenOpening::open(QStringLiteral("invoice")));
    // The cast gives null both when nothing was opened and when the screen is of another class, so
    // one test covers the two.
    if (!invoice) {
        refuse(QStringLiteral("No se pudo abrir la facturación. No se facturó nada."));
        return;
    }
    // When the quotation is not taken, the notice below is skipped too, as it speaks of lines
    // marked on the invoice screen.
    if (!invoice->takeQuotation(q)) return;
    if (!gone.isEmpty())
        MessageService::show(QStringLiteral("Las líneas marcadas en naranja conservan el precio cotizado: su oferta "
                                            "ya no está en la lista de precios.\n") +
                                 gone.join(QLatin1Char('\n')),
                             kInformation, MessageService::Exclamation);
}

// --- the cut list ---------------------------------------------------------------------

void Documents::showCutList() {
    const C_Documents::StoredDocument& d = shownDocument();
    if (!d.found() || d.document.cutList.isEmpty()) return;
    auto* cutList = qobject_cast<Despiece*>(ScreenOpening::open(QStringLiteral("Despiece")));
    if (!cutList) {
        refuse(QStringLiteral("No se pudo abrir el despiece."));
        return;
    }
    // The client's name goes in last: these arg calls run one after another, and a "%2" inside a
    // name put in earlier would be replaced by the next call.
    cutList->showStored(d.document.cutList, QStringLiteral("%1 N° %2 %3")
                                                .arg(d.document.CampoType_Operator)
                                                .arg(d.document.Id_Operator)
                                                .arg(d.clientName));
}

// --- annulling --------------------------------------------------------------------

void Documents::annulDocument() {
    const C_Documents::StoredDocument& d = shownDocument();
    if (!d.found()) return;
    if (!C_Documents::mayAnnul(CurrentUser::roleAlias())) {
        refuse(QStringLiteral("Su perfil no puede anular documentos. No se anuló nada."));
        return;
    }
    // Asked before the dialog opens, so nobody types a reason for a document that cannot be
    // annulled. An empty text means there is no objection.
    const QString refusal = C_Documents::annulRefusal(d);
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    auto* dialog = new AnnulDialog(DocumentView::title(d.document.CampoType_Operator, d.document.Id_Operator), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The reason is read while the dialog still exists: deletion on close waits for the event
    // loop. Passing this as context drops the connection if the screen goes first.
    connect(dialog, &QDialog::accepted, this, [this, dialog] { annulWith(dialog->reason()); });
    // Window-modal and not waited on: the answer comes through accepted().
    dialog->open();
}

void Documents::annulWith(const QString& reason) {
    // A copy is needed here: the reload at the end replaces the view's document, and the closing
    // message still takes its title from d.
    const C_Documents::StoredDocument d = shownDocument();
    const qint64 user = CurrentUser::id();
    // The annulment is recorded under a user, so without a valid id it stops before anything is
    // written.
    if (user <= 0) {
        refuse(CurrentUser::notFoundText());
        return;
    }
    QString refusal;
    if (C_Documents::Annul_Document(d.Id_Project, user, reason, &refusal) != DataAccess::ok()) {
        if (!refusal.isEmpty()) refuse(refusal);
        else ScreenSupport::showFailure(ui->LblhelpGeneral, QStringLiteral("No se anuló nada: revise la base de datos."));
        showDocument(d.Id_Project);
        return;
    }
    reloadList();
    showDocument(d.Id_Project);
    // Comes last because reloadList and showDocument both hide this line when they run.
    ScreenSupport::showSuccess(ui->LblhelpGeneral,
                               QStringLiteral("%1 anulada: conserva su número y sigue en la lista de documentos.")
                                   .arg(DocumentView::title(d.document.CampoType_Operator, d.document.Id_Operator)));
}
