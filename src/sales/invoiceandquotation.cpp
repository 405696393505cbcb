/*
 * Runs the screen on which a quotation or an invoice is put together: a client is found, a supply
 * and measure bring up priced offers, and a click on an offer turns the typed quantity into a line
 * of the document. The lines live in GridList_Operative, with m_linePrices and m_lineHistory
 * running parallel to it by row number and m_nextRow naming the next free row. A deleted line
 * keeps its row with an empty total cell, and the walks over the lines skip such rows. The
 * materials sum drives showTotals, which derives the other amounts. Saving stores the document
 * first and writes the workbooks afterwards.
 */
#include "invoiceandquotation.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDate>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include "c_connections.h"
#include "client_search.h"
#include "c_general_procedures.h"
#include "c_list_price.h"
#include "current_user.h"
#include "despiece.h"
#include "document_workbooks.h"
#include "export_line.h"
#include "colors.h"
#include "flex_grid.h"
#include "field_limits.h"
#include "formats.h"
#include "message_service.h"
#include "list_cascade.h"
#include "open_folder_button.h"
#include "price_list_form.h"
#include "sale_printing.h"
#include "screen_opening.h"
#include "screen_support.h"
#include "supply_measure_lists.h"
#include "twips.h"
#include "ui_invoiceandquotation.h"

namespace {

const QString kInformation = QStringLiteral("Información!");
const QString kAdd = QStringLiteral("INGRESAR");
const QString kDelete = QStringLiteral("ELIMINAR");
const QString kTooLarge = QStringLiteral(
    "La cantidad o el valor es demasiado grande para calcular los totales. No se agregó la línea.");

const QString kNotStored = QStringLiteral("No guardo revisar insercion a la BD!");
const QString kNoLines =
    QStringLiteral("El documento no tiene insumos: agregue al menos uno antes de guardarlo. No se guardó nada.");

void warn(const QString& text) { MessageService::show(text, kInformation, MessageService::Exclamation); }

// What the lines of a supply and measure were invoiced at and really cost.
CostFigures costHistory(int supply, qint64 measure) {
    // RowTable cells are addressed field first and row second, so these are three fields of the
    // first row. Both sums are in cents; the unit cancels out when expectedRealCost divides one by
    // the other.
    const RowTable history = C_Project::Cost_History(supply, measure);
    CostFigures figures;
    figures.lines = history.value(0, 0).toLongLong();
    figures.invoicedCents = history.value(1, 0).toLongLong();
    figures.boughtCents = history.value(2, 0).toLongLong();
    return figures;
}

}  // namespace

// setupUi comes first because the helpers built next are handed its widgets. load() comes last: it
// resets m_clients, so that object has to exist by then.
InvoiceAndQuotation::InvoiceAndQuotation(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::InvoiceAndQuotation>()) {
    ui->setupUi(this);
    setFixedSize(size());
    ScreenSupport::styleGeneralLine(ui->LblhelpGeneral);
    m_openFolder = new OpenFolderButton(ui->LblhelpGeneral, this);
    const QRect line = ui->LblhelpGeneral->geometry();
    // Fills the gap between the help line and BtnCreate, with 8 pixels free on either side. With
    // the line ending at 500 and the button starting at 620, it starts at 508 and is 104 wide, so
    // it ends at 612.
    m_openFolder->setGeometry(line.right() + 8, line.y(), ui->BtnCreate->x() - line.right() - 16, line.height());

    // Option buttons drawn as buttons: one of each pair stays chosen.
    auto group = [this](QAbstractButton* a, QAbstractButton* b) {
        auto* options = new QButtonGroup(this);
        options->setExclusive(true);
        options->addButton(a);
        options->addButton(b);
    };
    group(ui->Opdoc, ui->OpName);
    group(ui->OpYes, ui->OpNot);

    m_clients = new ClientSearch(ui->CbnSearch, ui->Opdoc, ui->OpName, ui->BtnCreateClient, this);
    m_printing = new SalePrinting(ui->BtnPrint, ui->BtnPdf, ui->LblhelpGeneral, this);
    connect(m_printing, &SalePrinting::pdfWritten, m_openFolder, &OpenFolderButton::setFile);
    connect(ui->BtnSearch, &QAbstractButton::clicked, this, &InvoiceAndQuotation::BtnSearch_Click);
    connect(ui->BtnCreate, &QAbstractButton::clicked, this, &InvoiceAndQuotation::BtnCreate_Click);
    connect(ui->BtnCutList, &QAbstractButton::clicked, this, &InvoiceAndQuotation::openCutList);
    connect(ui->BtnExit, &QAbstractButton::clicked, this, [this] { ScreenSupport::closeScreen(this); });
    connect(ui->OpYes, &QAbstractButton::toggled, this, &InvoiceAndQuotation::vatAnswerChanged);
    // The column is dropped on purpose: a click anywhere in an offer's row adds it, not just one
    // on the action cell. The lines grid below treats deletion the same way.
    connect(ui->GridList_Input, &FlexGrid::cellClickedAt, this,
            [this](int row, int) { GridList_Input_Click(row); });
    connect(ui->GridList_Operative, &FlexGrid::cellClickedAt, this,
            [this](int row, int) { GridList_Operative_Click(row); });

    ListCascade::link(ui->CbnImputs, ui->CbnMeasure, [this] { CbnImputs_LostFocus(); });
    ListCascade::link(ui->CbnMeasure, nullptr, [this] { CbnMeasure_LostFocus(); });
    followListChoices();

    for (QLineEdit* box : {ui->TxtQuanty, ui->TxtDaysEnd, ui->TxtCast}) C_General_Procedures::guardNumeric(box);
    connect(ui->TxtCast, &QLineEdit::textChanged, this, &InvoiceAndQuotation::TxtCast_Change);
    connect(ui->TxtDaysEnd, &QLineEdit::textChanged, this, &InvoiceAndQuotation::TxtDaysEnd_Change);
    watchChanges();
    prepareKeyboard();

    load();
}

InvoiceAndQuotation::~InvoiceAndQuotation() = default;

// --- keyboard and closing ----------------------------------------------------------

void InvoiceAndQuotation::prepareKeyboard() {
    ScreenSupport::prepareButtons(this);
    ScreenSupport::searchOnEnter(ui->CbnSearch, ui->BtnSearch);
    // Column 5 holds the action cell in both grids, "INGRESAR" for offers and "ELIMINAR" for
    // lines.
    ui->GridList_Input->setKeyboardColumn(5);
    ui->GridList_Operative->setKeyboardColumn(5);
    for (QPlainTextEdit* text : {ui->TxtObservations, ui->TxtDescripProject}) text->setTabChangesFocus(true);
    // The folder button stands left of the action button.
    setTabOrder(ui->TxtCast, m_openFolder);
    setTabOrder(m_openFolder, ui->BtnCreate);
    // The cut list (Alt+E) comes last: Tab from the VAT answer goes on to
    // the offers, as a line is entered.
    setTabOrder(ui->BtnCreate, ui->BtnCutList);
}

// A snapshot of the live lines as text, five cells to a line. Deleted rows leave no trace in it,
// so adding a line and then deleting it gives the same text as before.
QString InvoiceAndQuotation::linesText() const {
    QStringList out;
    const FlexGrid* lines = ui->GridList_Operative;
    for (int r = 1; r < lines->Rows(); ++r) {
        if (lines->TextMatrix(r, 4).isEmpty()) continue;  // deleted
        for (int c = 0; c <= 4; ++c) out << lines->TextMatrix(r, c);
    }
    return out.join(u'\n');
}

// An empty document has nothing to lose, and lines equal to those last stored are already kept.
// Only the lines are compared; the description, the days and the deposit do not count here.
bool InvoiceAndQuotation::hasUnsavedWork() const {
    const QString lines = linesText();
    return !lines.isEmpty() && lines != m_storedLines;
}

void InvoiceAndQuotation::closeEvent(QCloseEvent* event) {
    if (ScreenSupport::mayClose(hasUnsavedWork())) QWidget::closeEvent(event);
    else event->ignore();
}

void InvoiceAndQuotation::load() {
    m_clients->reset();
    for (QWidget* w : {ui->FrmBody, ui->FrmCapture, ui->FrmDescription, ui->FrmOperative}) w->hide();
    // The date is fixed when the screen is loaded and is the one document() stores as CreateDate,
    // so a screen left open past midnight still stores the date it shows.
    m_openDate = QDate::currentDate();
    ui->LblValue_Date->setText(Formats::shortDate(m_openDate));
    ui->LblValue_Date->setAlignment(Qt::AlignCenter);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->LblhelpGeneral, ui->LblTittleCapture,
                                                      ui->Lbltittledescrip, ui->BtnCreate})
        w->hide();
    QPalette white = ui->CbnSearch->palette();
    white.setColor(QPalette::Base, Qt::white);
    ui->CbnSearch->setPalette(white);
    ScreenSupport::resetList(ui->CbnSearch);
    ui->CbnMeasure->setEnabled(false);
    // Row 0 holds the headings, so the first line goes to row 1. A value above 1 therefore means
    // that lines have been entered, which vatAnswerChanged relies on.
    m_nextRow = 1;

    SupplyMeasureLists::fillSupplies(ui->CbnImputs);
    ScreenSupport::resetList(ui->CbnMeasure);

    // The order of these headings is a contract with the rest of the class, which reads the cells
    // by number: column 4 is the price in the offers grid but the line's total in the lines grid.
    const QStringList offers = {QStringLiteral("Proveedor"), QStringLiteral("Material"),
                                QStringLiteral("Medida"),    QStringLiteral("Descripción"),
                                QStringLiteral("Valor"),     QStringLiteral("Seleccionar")};
    const QStringList lines = {QStringLiteral("Descripción"),  QStringLiteral("Medida"),
                               QStringLiteral("Valor Unidad"), QStringLiteral("Cantidad"),
                               QStringLiteral("Valor Total"),  QStringLiteral("Eliminar")};
    for (auto [grid, headings] : {std::pair{ui->GridList_Input, offers}, std::pair{ui->GridList_Operative, lines}}) {
        grid->setHeadings(headings);
        grid->fitColumns(400);
    }
    ui->GridList_Input->hide();
    ui->DPSale->setSelectedDate(QDate::currentDate());
}

// --- client -----------------------------------------------------------------

void InvoiceAndQuotation::BtnSearch_Click() {
    ui->FrmBody->show();
    qint64 id = 0;
    const RowTable client = m_clients->find(ui->LblhelpGeneral, m_typeOperation, &id);
    // Leaves m_clientId as it was when no client is found. takeQuotation sets it to 0 before
    // searching so that it can tell this case from a success.
    if (client.isEmpty()) return;

    ui->TxtDocument->setText(client.text(2, 0));
    ui->TxtTypeDocument->setText(client.text(1, 0));
    ui->TxtAddress->setText(client.text(3, 0));
    ui->TxtPhone->setText(client.text(4, 0));
    ui->TxtEmail->setText(client.text(5, 0));
    ui->TxtObservations->setPlainText(client.text(6, 0));
    m_name = client.text(0, 0);
    // The document's client stays this one, whatever the list shows later.
    m_clientId = id;
    ui->LbltittleInfo->setText(QStringLiteral("INFORMACIÓN PRINCIPAL DE ") + m_name);

    for (QWidget* w : {ui->FrmBody, ui->FrmCapture, ui->FrmDescription}) w->show();
    ui->LblTittleCapture->show();
    ui->Lbltittledescrip->show();
    block();

    // A provisional number: 0 or less gives 1, and 7 gives 8. storeDocument replaces it with the
    // number the document was really stored under.
    const qint64 stored = C_Project::Q_Project(m_typeOperation);
    ui->LblNumber->setText(QString::number(stored <= 0 ? 1 : stored + 1));
    documentChanged();
}

// These fields show the client's record and cannot be edited here. sheet() still reads the
// document number, address and phone from them, so they have to stay filled.
void InvoiceAndQuotation::block() {
    for (QWidget* w : std::initializer_list<QWidget*>{ui->TxtDocument, ui->TxtTypeDocument, ui->TxtAddress,
                                                      ui->TxtPhone, ui->TxtEmail, ui->TxtObservations})
        w->setEnabled(false);
}

// Returns 1 when something is missing and 0 otherwise. With 1 as argument it only asks whether a
// client is chosen and paints nothing; with another value it checks the fields needed for saving
// and marks the missing ones. The deposit is required for an invoice only.
int InvoiceAndQuotation::ValidateCampos(int verificar) {
    const bool noClient = ScreenSupport::isNothingChosen(ui->CbnSearch);
    if (verificar == 1) return noClient ? 1 : 0;

    const bool invoice = m_typeOperation == C_Project::invoice();
    const QList<QPair<QWidget*, bool>> fields = {
        {ui->CbnSearch, noClient},
        {ui->TxtDescripProject, ui->TxtDescripProject->toPlainText().isEmpty()},
        {ui->TxtDaysEnd, ui->TxtDaysEnd->text().isEmpty()},
        {ui->TxtCast, invoice && ui->TxtCast->text().isEmpty()},
    };
    return ScreenSupport::paintMissing(fields, palette().color(QPalette::Base)) ? 1 : 0;
}

// --- materials ----------------------------------------------------------------

void InvoiceAndQuotation::CbnImputs_LostFocus() {
    const int supply = ScreenSupport::listPosition(ui->CbnImputs);
    // Passing through with the same supply keeps its measures and the measure chosen.
    if (supply >= 0 && supply == m_measuresOf && ui->CbnMeasure->count() > 0) return;
    clearOffers();
    // Records which supply the measures list belongs to, even when none is chosen. chosenMaterial
    // compares against it, so a measure left over from another supply is not taken for one of the
    // current supply.
    m_measuresOf = supply;
    // An empty list says nothing: there is nothing to look up.
    if (ScreenSupport::isNothingChosen(ui->CbnImputs)) {
        ScreenSupport::emptyList(ui->CbnMeasure);
        ScreenSupport::resetList(ui->CbnMeasure);
        return;
    }
    SupplyMeasureLists::fillMeasures(ui->CbnImputs, ui->CbnMeasure);
    if (ui->CbnMeasure->count() > 0) ui->GridList_Input->show();
}

void InvoiceAndQuotation::CbnMeasure_LostFocus() {
    if (ScreenSupport::isNothingChosen(ui->CbnImputs) || ScreenSupport::isNothingChosen(ui->CbnMeasure)) {
        clearOffers();
        return;
    }
    const int supply = ScreenSupport::listPosition(ui->CbnImputs);
    const qint64 measure = SupplyMeasureLists::measureId(ui->CbnImputs, ui->CbnMeasure);
    // The supply's position in the list serves as its key, both for the price list and for the
    // cost history. Reordering or filtering CbnImputs would make these lookups ask for another
    // supply.
    const QString supplyText = QString::number(supply);
    const RowTable offers = C_List_Price::Charge_List_View_sale(supplyText, measure);
    // m_offersFor keeps its old value here. That lets offersFollowLists see that any rows still
    // shown belong to another material and clear them.
    if (offers.isEmpty()) return;
    // The count and the rows come from two separate queries; taking the smaller keeps the loop
    // from reading past the rows that were returned.
    const qint64 n = qMin<qint64>(C_List_Price::Q_Charge_List_View_sale(supplyText, measure), offers.rowCount());

    FlexGrid* grid = ui->GridList_Input;
    grid->setRedraw(false);
    grid->setRows(int(n) + 1);
    // Indexed by grid row, so entry 0 stands for the heading and stays unused. Three offers give
    // four entries, and the offer at table row 0 lands in grid row 1 with its price key in entry
    // 1.
    m_offerPrices = QVector<qint64>(int(n) + 1, 0);
    for (int i = 0; i < n; ++i) {
        m_offerPrices[i + 1] = offers.value(8, i).toLongLong();
        for (int c = 0; c < 4; ++c) grid->setTextMatrix(i + 1, c, offers.text(c, i));
        grid->setTextMatrix(i + 1, 4, PriceListForm::priceText(offers.value(4, i)));
        grid->setTextMatrix(i + 1, 5, kAdd);
    }
    C_General_Procedures::fitColumnsInFrame(grid);
    styleGrid(grid, kAdd);

    // Every offer is of this supply and measure: one history for all of them,
    // read when first needed.
    m_offerHistory = CostFigures();
    // Only arms the lookup. The query runs in offerHistory(), at the first tooltip or the first
    // offer added, so browsing through measures does not pay for it.
    m_offerHistoryRead = false;
    m_offerSupply = supply;
    m_offerMeasure = measure;
    grid->setDataToolTip([this] { return offerHistory().historyText(); });
    grid->setRedraw(true);
    // Set only after the grid is filled, so that m_offersFor names the material whose rows are
    // really on screen.
    m_offersFor = chosenMaterial();
}

// Reads the cost history at most once per set of offers. The flag is raised before the query, so a
// history that comes back empty is not asked for again at the next tooltip.
const CostFigures& InvoiceAndQuotation::offerHistory() {
    if (!m_offerHistoryRead) {
        m_offerHistoryRead = true;
        m_offerHistory = costHistory(m_offerSupply, m_offerMeasure);
    }
    return m_offerHistory;
}

// QComboBox emits activated only for a choice made by the user, not when code fills or resets the
// list, so loading the lists does not trigger lookups. It also fires when the same entry is picked
// again, which CbnImputs_LostFocus turns into no work for an unchanged supply.
void InvoiceAndQuotation::followListChoices() {
    connect(ui->CbnImputs, &QComboBox::activated, this, [this] { CbnImputs_LostFocus(); });
    connect(ui->CbnMeasure, &QComboBox::activated, this, [this] { CbnMeasure_LostFocus(); });
}

// The key that ties the offers to the lists: supply and measure texts, or an empty string when
// either is not chosen or the measures belong to another supply. The line break keeps the two
// parts apart, so "AB" with "C" differs from "A" with "BC".
QString InvoiceAndQuotation::chosenMaterial() const {
    const int supply = ScreenSupport::listPosition(ui->CbnImputs);
    const int measure = ScreenSupport::listPosition(ui->CbnMeasure);
    if (supply < 0 || measure < 0 || supply != m_measuresOf) return QString();
    return ui->CbnImputs->itemText(supply) + u'\n' + ui->CbnMeasure->itemText(measure);
}

void InvoiceAndQuotation::clearOffers() {
    ui->GridList_Input->clearData();
    ui->GridList_Input->setDataToolTip(nullptr);
    m_offerPrices.clear();
    m_offerHistory = CostFigures();
    // Marked as read although nothing was: with no offers on screen, offerHistory() then returns
    // empty figures instead of querying for the supply and measure shown before.
    m_offerHistoryRead = true;
    m_offersFor.clear();
}

// Answers true only when the rows on screen already belonged to the chosen supply and measure.
// Otherwise it reloads them and still answers false, because the row the user clicked was one of
// the old offers; the user has to pick again from the new ones.
bool InvoiceAndQuotation::offersFollowLists() {
    const QString chosen = chosenMaterial();
    if (!chosen.isEmpty() && chosen == m_offersFor) return true;
    if (!chosen.isEmpty()) CbnMeasure_LostFocus();
    // After the reload m_offersFor differs from the choice if no offers were found, and the old
    // rows then have to go.
    if (chosen.isEmpty() || m_offersFor != chosen) clearOffers();
    return false;
}

void InvoiceAndQuotation::styleGrid(FlexGrid* grid, const QString& action) {
    C_General_Procedures::pvSetColors(grid, Palette::BandBase, Palette::BandStripe);
    C_General_Procedures::pvSetColorsColumns(grid, 5, Palette::ButtonBack);
    C_General_Procedures::PaintText(grid, 5, Palette::ButtonText, action);
}

// --- lines --------------------------------------------------------------------

void InvoiceAndQuotation::GridList_Input_Click(int row) {
    FlexGrid* offers = ui->GridList_Input;
    // The heading row is no offer.
    if (row < 1 || row >= offers->Rows()) return;
    // An offer of another supply or measure than the lists show adds nothing.
    if (!offersFollowLists()) return;
    if (ui->TxtQuanty->text().isEmpty()) {
        warn(QStringLiteral("El campo cantidad debe estar diligenciado!"));
        ui->TxtQuanty->setFocus();
        return;
    }

    // The quantity as typed, a fraction included (a gallon and a half); the
    // line's total is rounded once, to whole pesos.
    const QString badQuantity = FieldLimits::numberProblem(ui->TxtQuanty->objectName(), ui->TxtQuanty->text());
    if (!badQuantity.isEmpty()) {
        warn(badQuantity + QStringLiteral(" No se agregó la línea."));
        ui->TxtQuanty->setFocus();
        return;
    }
    double quantity = 0;
    double price = 0;
    qint64 total = 0;
    // The price is parsed back from the cell, so the line is charged at the price the user saw.
    // The conditions run in order and the total is computed only once both numbers are known, for
    // example 1.5 × 12500 = 18750.
    if (!Formats::parseNumber(ui->TxtQuanty->text(), &quantity) ||
        !Formats::parseNumber(offers->TextMatrix(row, 4), &price) ||
        !ProjectTotals::lineTotal(quantity, price, &total)) {
        warn(kTooLarge);
        return;
    }
    C_Project::Line line;
    line.Description = offers->TextMatrix(row, 3);
    line.Measure = offers->TextMatrix(row, 2);
    line.VR_Unit = price;
    line.Quantity = quantity;
    line.VR_Total = total;
    line.Id_Price = m_offerPrices.value(row);
    addLine(line, offerHistory());
}

// The way in for lines that do not come from this screen's offers grid. It needs a client already
// searched for, and it recomputes VR_Total from quantity and unit price, so a total set by the
// caller is ignored. False means that nothing was added.
bool InvoiceAndQuotation::addOfferLine(const C_Project::Line& offer, int supply, qint64 measure) {
    if (ValidateCampos(1) == 1 || m_clientId <= 0) return false;
    C_Project::Line line = offer;
    if (!ProjectTotals::lineTotal(line.Quantity, line.VR_Unit, &line.VR_Total)) {
        warn(kTooLarge);
        return false;
    }
    return addLine(line, costHistory(supply, measure));
}

// Common end of both ways of adding a line. Sum_Values changes the totals and empties the quantity
// box before the row exists, so nothing after it may fail, or the totals would count a line that
// is not in the grid.
bool InvoiceAndQuotation::addLine(const C_Project::Line& line, const CostFigures& history) {
    // The totals first: a line they cannot count is not added.
    if (!Sum_Values(line.VR_Total)) return false;

    FlexGrid* lines = ui->GridList_Operative;
    // Taken before appendLine, which advances m_nextRow; afterwards it would name the row below
    // the new one.
    const int r = int(m_nextRow);
    lines->setRedraw(false);
    appendLine(line, history);
    // Only the new row can widen a column: the others were measured before.
    C_General_Procedures::fitColumnsInFrame(lines, 400, r);
    styleGrid(lines, kDelete);
    lines->setRedraw(true);
    lines->scrollToBottom();

    // Has to follow appendLine, since the expected cost is summed from the grid's rows and their
    // histories.
    ui->LblValue_RealCost->setText(Formats::money(expectedRealCost()));
    ui->FrmOperative->show();
    ui->BtnCreate->show();
    return true;
}

// The list is only held here; it is stored together with the lines, when document() copies it.
void InvoiceAndQuotation::setCutList(const CutListRecord& list) {
    m_cutList = list;
    documentChanged();
}

// Without a document type yet, the title speaks of a quotation. The three values go in with a
// single arg call, so a percent sign in the client's name is not taken for a placeholder;
// trimmed() drops the blank left by a missing name.
QString InvoiceAndQuotation::jobTitle() const {
    const QString kind = m_typeOperation.isEmpty() ? C_Project::quotation() : m_typeOperation;
    return QStringLiteral("%1 N° %2 %3").arg(kind, ui->LblNumber->text(), m_name).trimmed();
}

void InvoiceAndQuotation::openCutList() {
    if (ValidateCampos(1) == 1 || m_clientId <= 0) {
        ScreenSupport::showFailure(ui->LblhelpGeneral,
                                   QStringLiteral("Busque primero el cliente: el despiece se agrega a su documento."));
        return;
    }
    auto* cutList = qobject_cast<Despiece*>(ScreenOpening::open(QStringLiteral("Despiece")));
    // The cast gives null when no such screen was opened. Despiece keeps this screen in a
    // QPointer, so its reference turns null if this screen is destroyed first.
    if (cutList) cutList->setDocumentScreen(this);
}

// Writes the row and its parallel entries without touching the totals; callers count the line
// themselves. addLine does so beforehand, takeQuotation after all the lines are in.
void InvoiceAndQuotation::appendLine(const C_Project::Line& line, const CostFigures& history) {
    FlexGrid* lines = ui->GridList_Operative;
    const int r = int(m_nextRow);
    // Never shrinks the grid, because takeQuotation gives it its full size before appending.
    lines->setRows(qMax(lines->Rows(), r + 1));
    // The total is written as plain digits, not as formatted money, because expectedRealCost and
    // document() read it back with toLongLong, which does not accept thousands separators.
    const QStringList cells = {line.Description, line.Measure, Formats::number(line.VR_Unit),
                               Formats::number(line.Quantity), QString::number(line.VR_Total), kDelete};
    for (int c = 0; c < cells.size(); ++c) lines->setTextMatrix(r, c, cells[c]);
    if (m_linePrices.size() <= r) m_linePrices.resize(r + 1);
    m_linePrices[r] = line.Id_Price;
    if (m_lineHistory.size() <= r) m_lineHistory.resize(r + 1);
    m_lineHistory[r] = history;
    ++m_nextRow;
}

qint32 InvoiceAndQuotation::goneOfferColor() { return RGB(176, 72, 0); }

// Turns the screen into an invoice with the quotation's client, cut list, texts and lines. It
// returns false if the user keeps the present lines or the client is not found; in the second case
// the screen has already become an invoice, but its lines are untouched. The type is set before
// the search because the search takes the document number for that type.
bool InvoiceAndQuotation::takeQuotation(const CopiedQuotation& q) {
    if (hasUnsavedWork() &&
        MessageService::show(QStringLiteral("La pantalla tiene insumos sin guardar. ¿Desea reemplazarlos por los "
                                            "de la cotización N° %1?")
                                 .arg(q.number),
                             QStringLiteral("Confirmacion"), MessageService::Question,
                             MessageService::YesNoDefaultNo) != MessageService::Yes)
        return false;
    setGType_operation(C_Project::invoice());
    // The client as "BUSCAR" finds it by document number; the document keeps
    // the quotation's own client.
    if (!ui->Opdoc->isChecked()) ui->Opdoc->click();
    ScreenSupport::showEntry(ui->CbnSearch, q.clientDocument);
    // Cleared so that a search that finds nobody can be told from one that succeeds:
    // BtnSearch_Click returns nothing and leaves the field alone on failure.
    m_clientId = 0;
    BtnSearch_Click();
    if (m_clientId <= 0) return false;
    m_clientId = q.Id_Client;

    // The screen's lines give way to the quotation's.
    FlexGrid* lines = ui->GridList_Operative;
    lines->setRedraw(false);
    lines->clearData();
    // Besides restarting the rows, this keeps the VAT answer set further down from recalculating:
    // vatAnswerChanged does nothing while m_nextRow is 1, and m_totals still holds the replaced
    // lines' sum.
    m_nextRow = 1;
    m_linePrices.clear();
    m_lineHistory.clear();
    // With no stored text to match, the copied lines count as unsaved work until the invoice is
    // stored.
    m_storedLines.clear();
    // The quotation's cut list comes with its lines, so that the invoice is
    // compared with it once reconciled.
    m_cutList = q.cutList;
    ui->TxtDescripProject->setPlainText(q.Description);
    ui->TxtDaysEnd->setText(QString::number(q.TimeOfManufacture));
    ui->TxtCast->clear();
    (q.withIva ? ui->OpYes : ui->OpNot)->setChecked(true);

    qint64 materials = 0;
    bool fits = true;
    lines->setRows(int(q.lines.size()) + 1);
    QVector<QPair<int, qint64>> materialOf;  // each copied line's supply and measure; -1 for none
    materialOf.reserve(q.lines.size());
    for (const CopiedLine& copied : q.lines) {
        const int r = int(m_nextRow);
        // With an empty history expectedRealCost counts the line at its own total, so the expected
        // cost first shows the sum of the line totals and changes when the timer below has read
        // the histories.
        appendLine(copied.line, CostFigures());
        materialOf.append(copied.offerGone ? qMakePair(-1, qint64(-1)) : qMakePair(copied.supply, copied.measure));
        if (copied.offerGone) {
            for (int c = 0; c <= 4; ++c) {
                lines->setCellForeColor(r, c, goneOfferColor());
                if (QTableWidgetItem* item = lines->item(r, c))
                    item->setToolTip(QStringLiteral("La oferta de esta línea ya no está en la lista de precios: "
                                                    "conserva el precio cotizado."));
            }
        }
        // The condition short-circuits: after the first overflow no further total is added and
        // fits stays false, which leads to the warning instead of the totals.
        fits = fits && !__builtin_add_overflow(materials, copied.line.VR_Total, &materials);
    }
    // The lines' cost histories (one per supply and measure) take a while
    // over years of reconciled lines: they are read once the screen shows the
    // lines and totals, and "Costo esperado" follows.
    const int copy = ++m_copies;
    QTimer::singleShot(0, this, [this, copy, materialOf] {
        // Drops the run if another quotation has been taken since, as these rows would no longer
        // be the ones materialOf describes. Because this is the timer's context object, Qt also
        // cancels the call if the screen is destroyed.
        if (copy != m_copies) return;
        QHash<QPair<int, qint64>, CostFigures> histories;
        for (int i = 0; i < materialOf.size(); ++i) {
            const QPair<int, qint64> key = materialOf.at(i);
            if (key.first < 0) continue;
            auto found = histories.constFind(key);
            // Lines sharing a supply and measure share one query: ten lines over three materials
            // read the database three times.
            if (found == histories.constEnd()) found = histories.insert(key, costHistory(key.first, key.second));
            // Rows 1 on are the copied lines; a later line has its own history.
            if (m_lineHistory.size() > i + 1) m_lineHistory[i + 1] = *found;
        }
        ui->LblValue_RealCost->setText(Formats::money(expectedRealCost()));
    });
    C_General_Procedures::fitColumnsInFrame(lines);
    styleGrid(lines, kDelete);
    lines->setRedraw(true);
    if (!fits) warn(kTooLarge);
    else showTotals(materials);
    ui->LblValue_RealCost->setText(Formats::money(expectedRealCost()));
    ui->FrmOperative->show();
    ui->BtnCreate->show();
    // Set only now, so the early returns leave no link to a quotation that was not copied.
    // document() writes it into the invoice, and storeDocument clears it once that invoice is
    // stored.
    m_quotationKey = q.Id_Quotation;
    documentChanged();
    ScreenSupport::showSuccess(ui->LblhelpGeneral,
                               QStringLiteral("Factura de la cotización N° %1: revise los insumos, escriba el abono y "
                                              "pulse FACTURAR.")
                                   .arg(q.number));
    return true;
}

void InvoiceAndQuotation::GridList_Operative_Click(int row) {
    FlexGrid* lines = ui->GridList_Operative;
    if (row < 1 || row >= lines->Rows()) return;
    if (MessageService::show(QStringLiteral("Esta seguro de eliminar el insumo??"), QStringLiteral("Confirmacion"),
                             MessageService::NoIcon, MessageService::YesNo) != MessageService::Yes)
        return;

    // A deleted line has no total left; the materials value is the one shown
    // (an empty caption is a value of 0, not a deleted line).
    const QString lineText = lines->TextMatrix(row, 4);
    qint64 lineTotal = 0;
    qint64 materials = 0;
    if (lineText.isEmpty() || !ProjectTotals::wholeFromText(lineText, &lineTotal) ||
        !ProjectTotals::fromCaption(ui->LblValue_Neto->text(), &materials)) {
        warn(QStringLiteral("El insumo fue eliminado!"));
        return;
    }
    qint64 rest = 0;
    if (!ProjectTotals::Rest_Sald(materials, lineTotal, &rest)) return;
    // Tells Sum_Values that it is given the new materials sum and not an amount to add. With 50000
    // in materials and a line of 12000 deleted, rest is 38000; added to the caption as usual it
    // would give 88000.
    m_switchDelete = 1;
    // When the totals cannot be computed the line stays in the grid, so rows and totals keep
    // agreeing.
    if (!Sum_Values(rest)) return;
    // The row is blanked, not removed: its number is the index into m_linePrices and
    // m_lineHistory, and removing it would shift the later lines away from their entries. The
    // empty column 4 is what marks it as deleted.
    for (int c = 0; c <= 4; ++c) lines->setTextMatrix(row, c, QString());
    ui->LblValue_RealCost->setText(Formats::money(expectedRealCost()));
}

// Scales each line by the ratio of bought to invoiced cost in its material's history. A line of
// 100000 whose history shows 800000 cents invoiced and 600000 bought counts as 75000; without a
// history, or with nothing invoiced, it counts in full.
qint64 InvoiceAndQuotation::expectedRealCost() const {
    // Summed unrounded, rounded once.
    double expected = 0;
    const FlexGrid* lines = ui->GridList_Operative;
    for (int r = 1; r < lines->Rows(); ++r) {
        if (lines->TextMatrix(r, 4).isEmpty()) continue;  // deleted
        const double total = double(lines->TextMatrix(r, 4).toLongLong());
        const CostFigures history = m_lineHistory.value(r);
        expected += history.lines > 0 && history.invoicedCents != 0
                        ? total * double(history.boughtCents) / double(history.invoicedCents)
                        : total;
    }
    return Formats::roundHalfEven(expected);
}

// --- totals -------------------------------------------------------------------

bool InvoiceAndQuotation::Sum_Values(qint64 Value) {
    qint64 materials = 0;
    // The caption itself is the running sum, so whatever is shown there is what the next line is
    // added to. After a deletion the sum starts from 0, because Value is already the whole new
    // amount.
    if (m_switchDelete != 1) ProjectTotals::fromCaption(ui->LblValue_Neto->text(), &materials);
    // Reset before anything can fail, so a refused deletion does not make the next line replace
    // the sum.
    m_switchDelete = 0;
    if (__builtin_add_overflow(materials, Value, &materials)) {
        warn(kTooLarge);
        return false;
    }
    if (!showTotals(materials)) return false;
    // Only on success: after a refusal the typed quantity is still there to be corrected.
    ui->TxtQuanty->clear();
    return true;
}

bool InvoiceAndQuotation::showTotals(qint64 N) {
    // The rates are read afresh every time; without them nothing is computed.
    ProjectTotals::Rates rates;
    if (!ProjectTotals::readRates(&rates)) return false;
    const bool withIva = ui->OpYes->isChecked();
    ProjectTotals t;
    // m_totals and the captions change only after this succeeds, and then together, so document()
    // and sheet() describe the same amounts.
    if (!ProjectTotals::compute(N, rates, withIva, &t)) {
        warn(kTooLarge);
        return false;
    }
    m_totals = t;
    showRates(rates);
    ui->LblValue_Neto->setText(Formats::money(t.materials));
    ui->LdValue_Double->setText(Formats::money(t.labour));
    ui->LblValue_Winner->setText(Formats::money(t.profit));
    ui->LblValue_Subtotal->setText(Formats::money(t.subtotal));
    ui->LblValue_Iva->setText(withIva ? Formats::money(t.iva) : QStringLiteral("0"));
    ui->LblValue_Total->setText(Formats::money(t.total));
    ui->LblValue_CastSugery->setText(Formats::money(t.suggested));
    // A balance left from the old total would be stored wrong.
    showBalance();
    return true;
}

void InvoiceAndQuotation::showRates(const ProjectTotals::Rates& rates) {
    ui->LblRates->setText(QStringLiteral("Tarifas: ") + ProjectTotals::ratesCaption(rates));
}

qint64 InvoiceAndQuotation::Rest_Sald(qint64 minuendo, qint64 Operator) {
    qint64 balance = 0;
    ProjectTotals::Rest_Sald(minuendo, Operator, &balance);
    return balance;
}

void InvoiceAndQuotation::showBalance() {
    qint64 deposit = 0;
    qint64 total = 0;
    qint64 balance = 0;
    ProjectTotals::fromCaption(ui->LblValue_Total->text(), &total);
    // A deposit still being typed ("400.") or carrying cents has no balance
    // yet; saving names the field.
    const QString typed = ui->TxtCast->text();
    bool fraction = false;
    // A number not yet finished or one with a fraction clears the balance without a message, as
    // the user may still be typing. A failure without the fraction flag goes on to the next check.
    if (Formats::numberText(typed) == Formats::NumberText::Partial ||
        (!Formats::parseWhole(typed, &deposit, &fraction) && fraction)) {
        ui->LblValue_Sald->clear();
        return;
    }
    if (!ProjectTotals::wholeFromText(ui->TxtCast->text(), &deposit) ||
        !ProjectTotals::Rest_Sald(total, deposit, &balance)) {
        warn(QStringLiteral("El abono es demasiado grande para calcular el saldo."));
        QString text = ui->TxtCast->text();
        text.chop(1);
        // setText emits textChanged, which runs this method again on the shortened text. That
        // inner call shows the balance, or cuts another character if the amount is still too
        // large, so there is nothing left to do here but return.
        ui->TxtCast->setText(text);
        return;
    }
    ui->LblValue_Sald->setText(Formats::money(balance));
}

void InvoiceAndQuotation::TxtCast_Change() { showBalance(); }

// One signal is enough for both answers, since the pair is exclusive and OpYes toggles either way.
// With no line entered yet there is no sum to apply the answer to.
void InvoiceAndQuotation::vatAnswerChanged() {
    // The answer counts as soon as it is given, not at the next line.
    if (m_nextRow > 1) showTotals(m_totals.materials);
}

void InvoiceAndQuotation::TxtDaysEnd_Change() {
    qint64 days = 0;
    if (!ProjectTotals::wholeFromText(ui->TxtDaysEnd->text(), &days)) return;
    // Counted from today and not from m_openDate, and again at each keystroke: typing 15 on 20
    // March shows 21 March after the first digit and 4 April after the second. A number of days
    // beyond QDate's range gives an invalid date, and the calendar then stays where it was.
    const QDate delivery = QDate::currentDate().addDays(days);
    if (delivery.isValid()) ui->DPSale->setSelectedDate(delivery);
}

// --- the document ---------------------------------------------------------------

C_Project::Document InvoiceAndQuotation::document() const {
    C_Project::Document d;
    d.CampoType_Operator = m_typeOperation;
    d.Id_Operator = ui->LblNumber->text().toLongLong();
    d.cutList = m_cutList;
    d.Description = ui->TxtDescripProject->toPlainText();
    d.Id_Client = m_clientId;
    d.CreateDate = Formats::isoDate(m_openDate);
    ProjectTotals::wholeFromText(ui->TxtDaysEnd->text(), &d.TimeOfManufacture);
    // The amounts come from m_totals, as showTotals computed them, and not from the formatted
    // captions.
    d.VR_Inputs = m_totals.materials;
    d.VR_Labor = m_totals.labour;
    d.VR_Winner = m_totals.profit;
    d.VR_Subtotal = m_totals.subtotal;
    d.VR_Iva = m_totals.iva;
    d.VR_Total = m_totals.total;
    // A quotation has no deposit, balance or source quotation, so these fields keep their defaults
    // for it.
    if (m_typeOperation == C_Project::invoice()) {
        d.Id_Quotation = m_quotationKey;
        ProjectTotals::wholeFromText(ui->TxtCast->text(), &d.VR_Abono);
        ProjectTotals::fromCaption(ui->LblValue_Sald->text(), &d.VR_Saldo);
    }
    const FlexGrid* lines = ui->GridList_Operative;
    for (int r = 1; r < lines->Rows(); ++r) {
        if (lines->TextMatrix(r, 4).isEmpty()) continue;  // deleted
        C_Project::Line line;
        line.Description = lines->TextMatrix(r, 0);
        line.Measure = lines->TextMatrix(r, 1);
        Formats::parseNumber(lines->TextMatrix(r, 2), &line.VR_Unit);
        Formats::parseNumber(lines->TextMatrix(r, 3), &line.Quantity);
        line.VR_Total = lines->TextMatrix(r, 4).toLongLong();
        // Looked up by grid row, not by position in d.lines: with row 2 deleted, row 3 becomes the
        // second line but still finds its own price key.
        line.Id_Price = m_linePrices.value(r);
        d.lines << line;
    }
    return d;
}

// Collects what the workbooks print, taking the amounts as the captions show them. It is called
// after storeDocument, so LblNumber already carries the final number.
DocumentSheet InvoiceAndQuotation::sheet() const {
    DocumentSheet s;
    s.number = ui->LblNumber->text();
    s.date = ui->LblValue_Date->text();
    s.deliveryDate = ui->DPSale->selectedDate();
    s.clientName = m_name;
    s.clientDocument = ui->TxtDocument->text();
    s.clientAddress = ui->TxtAddress->text();
    s.clientPhone = ui->TxtPhone->text();
    s.description = ui->TxtDescripProject->toPlainText();
    s.manufactureDays = ui->TxtDaysEnd->text();
    // The deposit the balance was computed from and stored, not the text typed.
    if (m_saved) s.deposit = m_stored.VR_Abono;
    else ProjectTotals::wholeFromText(ui->TxtCast->text(), &s.deposit);
    s.subtotal = ui->LblValue_Subtotal->text();
    s.vat = ui->LblValue_Iva->text();
    s.total = ui->LblValue_Total->text();
    s.balance = ui->LblValue_Sald->text();
    s.vatChosen = ui->OpYes->isChecked();
    return s;
}

// --- saving ---------------------------------------------------------------------

void InvoiceAndQuotation::BtnCreate_Click() {
    // Together with the disabled button this keeps one document from being stored twice; a change
    // to the document is needed before it can be saved again.
    if (m_saved) return;
    if (ValidateCampos(2) == 1) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, QStringLiteral("Para poder generar la ") + m_typeOperation +
                                                           QStringLiteral(" Debe llenar los campos en Rojo!!!"));
        return;
    }
    // ValidateCampos only finds empty fields; this looks at the contents of the filled ones,
    // before anything is stored.
    if (ScreenSupport::refuseUnfitFields({ui->TxtDescripProject, ui->TxtDaysEnd, ui->TxtCast}, ui->LblhelpGeneral)) return;
    if (m_typeOperation == C_Project::invoice()) G_Factura();
    else if (m_typeOperation == C_Project::quotation()) G_Cotizacion();
}

// Returns true only once the document is stored, and the callers write workbooks only then. Each
// refusal comes before setSaved(true), so after it the user can correct the cause and press the
// button again.
bool InvoiceAndQuotation::storeDocument() {
    m_openFolder->setFile(QString());
    C_Project::Document d = document();
    if (d.lines.isEmpty()) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, kNoLines);
        return false;
    }
    const qint64 user = CurrentUser::id();
    if (user <= 0) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, CurrentUser::notFoundText());
        return false;
    }
    d.Id_User = user;
    qint64 number = 0;
    if (C_Project::Store_Project(d, &number) <= 0) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, kNotStored);
        return false;
    }
    // The workbooks carry the number the document was stored under.
    ui->LblNumber->setText(QString::number(number));
    m_stored = d;
    // d still carries the provisional number from the caption, so the copy kept for printing gets
    // the one returned by the store.
    m_stored.Id_Operator = number;
    setSaved(true);
    m_printing->setSaved(m_stored, m_name, ui->TxtDocument->text(), ui->TxtAddress->text(), ui->TxtPhone->text(),
                         Formats::shortDate(ui->DPSale->selectedDate()));
    // From here hasUnsavedWork() answers false until a line is added or deleted.
    m_storedLines = linesText();
    // Only this invoice comes from the quotation; another saved from the
    // same screen is a document of its own.
    m_quotationKey = 0;
    return true;
}

// --- saved state ----------------------------------------------------------------

void InvoiceAndQuotation::setGType_operation(const QString& type) {
    // The same lines as another document type are another document.
    if (type != m_typeOperation) documentChanged();
    // Only an invoice is made from a quotation.
    if (type != C_Project::invoice()) m_quotationKey = 0;
    m_typeOperation = type;
}

// Each signal wired here stands for a change that makes the screen differ from the stored
// document. The client's own fields are not among them, as they are disabled once a client is
// found.
void InvoiceAndQuotation::watchChanges() {
    for (QLineEdit* box : {ui->TxtDaysEnd, ui->TxtCast})
        connect(box, &QLineEdit::textChanged, this, &InvoiceAndQuotation::documentChanged);
    connect(ui->TxtDescripProject, &QPlainTextEdit::textChanged, this, &InvoiceAndQuotation::documentChanged);
    connect(ui->OpYes, &QAbstractButton::toggled, this, &InvoiceAndQuotation::documentChanged);
    // Lines are added and deleted only through the lines grid's cells.
    QAbstractItemModel* lines = ui->GridList_Operative->model();
    // Deleting a line blanks its cells and removes no row, so it arrives as changed data; no
    // signal for removed rows is needed.
    connect(lines, &QAbstractItemModel::dataChanged, this, &InvoiceAndQuotation::documentChanged);
    connect(lines, &QAbstractItemModel::rowsInserted, this, &InvoiceAndQuotation::documentChanged);
}

void InvoiceAndQuotation::setSaved(bool saved) {
    m_saved = saved;
    ui->BtnCreate->setEnabled(!saved);
    // The printing helper holds a copy of the stored document, which no longer matches the screen
    // once something changes. The pointer is tested so that a call arriving before the helper
    // exists does no harm.
    if (!saved && m_printing) m_printing->clear();
}

void InvoiceAndQuotation::G_Cotizacion() {
    if (!storeDocument()) return;
    export_cotizacion();
}

// The invoice is stored before its two workbooks are written, and a failed export does not undo
// it. m_results is cleared first because both export methods append to it.
void InvoiceAndQuotation::G_Factura() {
    if (!storeDocument()) return;
    m_results.clear();
    export_factura();
    export_CCobro();
    ExportLine::showOutcome(ui->LblhelpGeneral, m_typeOperation, m_results);
    // The first entry is the invoice, because export_factura runs before export_CCobro; its
    // success decides whether the folder button gets the paths.
    if (!m_results.isEmpty() && m_results.first().ok) {
        QStringList written;
        for (const ExportResult& r : m_results) written << r.path;
        m_openFolder->setFiles(written);
    }
}

void InvoiceAndQuotation::export_cotizacion() {
    // Assigned, not appended, so the list holds exactly this one result and first() below is
    // valid.
    m_results = {DocumentWorkbooks::write(DocumentWorkbooks::Quotation, sheet(), C_Connections::dataFolder(), C_Connections::templateFolder())};
    ExportLine::showOutcome(ui->LblhelpGeneral, m_typeOperation, m_results);
    if (m_results.first().ok) m_openFolder->setFile(m_results.first().path);
}

void InvoiceAndQuotation::export_factura() {
    ExportLine::showProgress(ui->LblhelpGeneral, ExportLine::invoiceProgress());
    m_results << DocumentWorkbooks::write(DocumentWorkbooks::Invoice, sheet(), C_Connections::dataFolder(), C_Connections::templateFolder());
}

void InvoiceAndQuotation::export_CCobro() {
    ExportLine::showProgress(ui->LblhelpGeneral, ExportLine::collectionBillProgress());
    m_results << DocumentWorkbooks::write(DocumentWorkbooks::CollectionBill, sheet(), C_Connections::dataFolder(), C_Connections::templateFolder());
}
