/*
 * Reconciles the material lines of an open invoice against the real cost typed for them. Choosing
 * an invoice loads its lines into the detail grid, choosing a line fills the entry boxes, and
 * entering it writes the provider's invoice number, the cost and the difference into the grid
 * alone. The database is written once, when finishProject() sends all the lines together.
 * G_IdProject and G_PosDetail, both 0 for none, and CountItems, the number of distinct lines
 * entered, carry the state between these steps and are reset when the invoice changes or closes.
 */
#include "paymentscredits.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QList>
#include <QSignalBlocker>
#include <QVector>

#include "c_general_procedures.h"
#include "c_project.h"
#include "colors.h"
#include "data_access.h"
#include "field_limits.h"
#include "formats.h"
#include "paged_grid.h"
#include "row_pages.h"
#include "screen_support.h"
#include "ui_paymentscredits.h"

namespace {

// Keeps the key of the line a detail row shows, so the reconciliation of that
// row is written to that line whatever order the rows were read in.
const int kLineKeyRole = Qt::UserRole + 1;
// Marks a detail row whose reconciliation was entered.
const int kEnteredRole = Qt::UserRole + 2;

const qint32 kSilver = 0xC0C0C0;
const qint32 kDarkBlue = RGB(0, 0, 64);
const qint32 kVeryDarkRed = 64;  // RGB(64, 0, 0): boxes still to fill

const QString kInvoiceAction = QStringLiteral("BUSCAR");
const QString kLineAction = QStringLiteral("CONCILIAR");

void styleValueLabel(QLabel* label) {
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    // A label does not fill its background by default; without this the silver Window colour would
    // not show.
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignCenter);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colorFromValue(kSilver));
    p.setColor(QPalette::WindowText, colorFromValue(kDarkBlue));
    label->setPalette(p);
}

void setBoxColor(QLineEdit* box, qint32 color) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colorFromValue(color));
    box->setPalette(p);
}

// A value from the database as the grids show it: as given, ungrouped.
QString cellText(const QVariant& value) {
    if (value.isNull()) return QString();
    switch (value.typeId()) {
        case QMetaType::Double:
            return Formats::number(value.toDouble());
        default:
            return value.toString();
    }
}

// A page of open invoices as the invoice grid shows them; each row keeps the
// number and key the next page is read after.
QVector<RowPages::Row> invoicePage(const RowPages::Row* after, int limit) {
    // Without a previous row the list is empty and its values read as 0, so the first page starts
    // after number 0 and key 0.
    const QVariantList from = after ? after->key.toList() : QVariantList();
    const RowTable invoices =
        C_Project::Charge_GProject(from.value(0).toLongLong(), from.value(1).toLongLong(), limit);
    QVector<RowPages::Row> rows;
    rows.reserve(invoices.rowCount());
    for (int r = 0; r < invoices.rowCount(); ++r)
        rows.append({{cellText(invoices.value(0, r)), cellText(invoices.value(1, r)), cellText(invoices.value(2, r))},
                     QVariantList{invoices.value(0, r), invoices.value(3, r)}});
    return rows;
}

// The amount is read back from its cell text, so a number that arrives as text counts too; text
// that does not parse gives 0.
qint64 wholeAmount(const QVariant& value) {
    double v = 0;
    if (Formats::parseNumber(cellText(value), &v)) return Formats::roundHalfEven(v);
    return 0;
}

}  // namespace

PaymentsCredits::PaymentsCredits(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::PaymentsCredits>()) {
    ui->setupUi(this);
    setFixedSize(size());
    for (QLabel* label : {ui->LblNumberFact, ui->LblVallueTotal, ui->LblValueSale, ui->LblValTVM, ui->LblTVC,
                          ui->LblVDif, ui->LblMaterialsVal, ui->LblFactVal})
        styleValueLabel(label);
    ScreenSupport::styleGeneralLine(ui->LblhelpGeneral);

    // The column is ignored: a click reported from another cell of the row chooses the invoice
    // just as one on BUSCAR does.
    connect(ui->GridList_Project, &PagedGrid::cellClickedAt, this,
            [this](int row, int) { chooseInvoice(row); });
    // Invoices read as the grid is scrolled may need wider columns.
    connect(ui->GridList_Project, &PagedGrid::rowsRead, this,
            [this](int first) { C_General_Procedures::fitColumnsInFrame(ui->GridList_Project, 400, first); });
    connect(ui->GridList_Detail, &FlexGrid::cellClickedAt, this, [this](int row, int) { chooseLine(row); });
    // Provider invoice numbers carry letters too ("FE-1234" for electronic
    // invoices): the column is text.
    C_General_Procedures::guardNumeric(ui->TxtReal);
    C_General_Procedures::guardInvoiceNumber(ui->TxtFactPro);
    // Typing in a box takes away the dark red that enterLine() gave it.
    for (QLineEdit* box : {ui->TxtReal, ui->TxtFactPro})
        connect(box, &QLineEdit::textChanged, this, [this, box] { setBoxColor(box, 0xFFFFFF); });
    connect(ui->BtnIn, &QPushButton::clicked, this, &PaymentsCredits::enterLine);
    connect(ui->BtnCreate, &QPushButton::clicked, this, &PaymentsCredits::finishProject);
    connect(ui->BtnExit, &QPushButton::clicked, this, [this] { ScreenSupport::closeScreen(this); });
    prepareKeyboard();

    // Comes last, so the first page is read with the grid's signals already connected.
    load();
}

// Defined here, where the Ui class is complete, because the unique_ptr needs its full type to
// delete it.
PaymentsCredits::~PaymentsCredits() = default;

void PaymentsCredits::prepareKeyboard() {
    ScreenSupport::prepareButtons(this);
    ui->GridList_Project->setKeyboardColumn(3);
    ui->GridList_Detail->setKeyboardColumn(ColAction);
}

// Entered lines live only in the grid until finishProject(), so a single one counts as unsaved
// work. Text typed in the boxes but not yet entered does not.
bool PaymentsCredits::hasUnsavedWork() const { return G_IdProject > 0 && CountItems > 0; }

void PaymentsCredits::closeEvent(QCloseEvent* event) {
    if (ScreenSupport::mayClose(hasUnsavedWork())) QWidget::closeEvent(event);
    else event->ignore();
}

void PaymentsCredits::load() {
    CountItems = 0;
    G_PosDetail = 0;
    G_IdProject = 0;
    ui->FrmDescription->hide();
    ui->LblhelpGeneral->hide();
    RowPages* invoices = ui->GridList_Project->pages();
    invoices->setHeadings({QStringLiteral("N° de Factura"), QStringLiteral("Cliente"), QStringLiteral("Valor Total"),
                           QStringLiteral("Acción")});
    // invoicePage() returns three cells a row; the fourth column has no data and shows this text
    // in each row.
    invoices->setFixedText(3, kInvoiceAction);
    invoices->setReader(invoicePage);
    // chooseInvoice() copies the first five fields of its query by position, so the first five
    // headings must keep that order.
    ui->GridList_Detail->setHeadings(
        {QStringLiteral("Material"), QStringLiteral("Medida"), QStringLiteral("Cantidad"),
         QStringLiteral("Valor Unitario"), QStringLiteral("Valor Total"), QStringLiteral("Acción"),
         QStringLiteral("N° Fac. Proveedor"), QStringLiteral("Valor Factura"),
         QStringLiteral("valor Conciliado")});
    loadInvoices();
}

void PaymentsCredits::loadInvoices() {
    // The first page of open invoices; the grid reads on as it is scrolled,
    // so opening the screen costs the same however many invoices are open.
    PagedGrid* grid = ui->GridList_Project;
    // Redraw stays off while the page is read, sized and coloured, so the intermediate states are
    // not painted.
    grid->setRedraw(false);
    grid->pages()->reload();
    C_General_Procedures::fitColumnsInFrame(grid);
    C_General_Procedures::pvSetColors(grid, Palette::BandBase, Palette::BandStripe);
    C_General_Procedures::pvSetColorsColumns(grid, 3, Palette::ButtonBack);
    C_General_Procedures::PaintText(grid, 3, Palette::ButtonText, kInvoiceAction);
    grid->setRedraw(true);
}

// Replaces whatever invoice was open with the one in this row. The number in column 0 finds both
// the totals and the project id; when no id is found, the detail stays empty and the entry boxes
// and buttons are disabled. Row 0 holds the headings and is refused.
void PaymentsCredits::chooseInvoice(int row) {
    const PagedGrid* grid = ui->GridList_Project;
    if (row < 1 || row >= grid->Rows()) return;
    const QString number = grid->TextMatrix(row, 0);
    ui->FrmDescription->show();
    ui->LblhelpGeneral->hide();
    ui->LblhelpGeneral->clear();
    ui->LblClient->setText(QStringLiteral("CLIENTE: ") + grid->TextMatrix(row, 1));
    ui->LblNumberFact->setText(number);

    const RowTable project = C_Project::DateProjectDetail(number);
    ui->TxtDescripProject->setPlainText(project.text(0, 0));
    ui->TxtDescripProject->setEnabled(false);
    ui->LblVallueTotal->setText(Formats::money(wholeAmount(project.value(1, 0))));
    ui->LblValueSale->setText(Formats::money(wholeAmount(project.value(2, 0))));

    // Entries made for another invoice never reach this one.
    CountItems = 0;
    G_PosDetail = 0;
    clearEntryBoxes();
    G_IdProject = C_General_Procedures::Recover_Id(QStringLiteral("project"), QStringLiteral("project"), number);

    FlexGrid* detail = ui->GridList_Detail;
    detail->setRedraw(false);
    detail->clearData();
    const RowTable lines = G_IdProject > 0 ? C_Project::SearchDetailsProject(G_IdProject) : RowTable();
    const RowTable keys = lines.isEmpty() ? RowTable() : C_Project::SearchDetailsProject_ID(G_IdProject);
    // Both reads list the lines in key order; a line whose key is missing is
    // left out rather than paired with another line's key.
    const int count = qMin(lines.rowCount(), keys.rowCount());
    // The extra row is for the headings. With 5 lines but 4 keys, 4 rows are shown, and
    // finishProject() then refuses the invoice because its own count of 5 differs from the grid.
    detail->setRows(count + 1);
    for (int r = 0; r < count; ++r) {
        const int gridRow = r + 1;
        for (int f = 0; f < 5; ++f) detail->setTextMatrix(gridRow, f, cellText(lines.value(f, r)));
        detail->setTextMatrix(gridRow, ColAction, kLineAction);
        for (int c = ColProviderFact; c <= ColDifference; ++c) detail->setTextMatrix(gridRow, c, QString());
        QTableWidgetItem* first = detail->item(gridRow, 0);
        // The item in column 0 carries the line's key and its entered mark. enterLine() and
        // finishProject() read them from there, so replacing that item would lose both.
        first->setData(kLineKeyRole, keys.value(0, r).toLongLong());
        first->setData(kEnteredRole, false);
    }
    C_General_Procedures::fitColumnsInFrame(detail);
    C_General_Procedures::ColorsColumns(detail, Palette::BandBase, Palette::BandStripe);
    C_General_Procedures::pvSetColorsColumns(detail, ColTotal, Palette::Reconciliation);
    C_General_Procedures::pvSetColorsColumns(detail, ColRealCost, Palette::Reconciliation);
    C_General_Procedures::pvSetColorsColumns(detail, ColDifference, Palette::Difference);
    C_General_Procedures::pvSetColorsColumns(detail, ColAction, Palette::ButtonBack);
    C_General_Procedures::PaintText(detail, ColAction, Palette::ButtonText, kLineAction);
    detail->setRedraw(true);

    ui->LblValTVM->setText(Formats::money(C_General_Procedures::Sum_Columns(detail, ColTotal)));
    // Nothing is reconciled yet, so these two totals stay blank instead of showing a zero that
    // looks like a result.
    ui->LblTVC->clear();
    ui->LblVDif->clear();
    setEntryEnabled(count > 0);
    // Must follow setEntryEnabled(), which also switches this button: an invoice with an id but no
    // lines can still be finished.
    ui->BtnCreate->setEnabled(G_IdProject > 0);
}

// Brings the row's values back into the boxes, so a line already entered can be corrected. The
// grid keeps its former values until enterLine() runs.
void PaymentsCredits::chooseLine(int row) {
    FlexGrid* detail = ui->GridList_Detail;
    if (G_IdProject <= 0 || row < 1 || row >= detail->Rows()) return;
    G_PosDetail = row;
    ui->LblMaterialsVal->setText(detail->TextMatrix(row, ColMaterial));
    double invoiced = 0;
    Formats::parseNumber(detail->TextMatrix(row, ColTotal), &invoiced);
    ui->LblFactVal->setText(Formats::money(Formats::roundHalfEven(invoiced)));
    ui->TxtFactPro->setText(detail->TextMatrix(row, ColProviderFact));
    ui->TxtReal->setText(detail->TextMatrix(row, ColRealCost));
}

// Checks that both boxes are filled, that a line is chosen and that the cost reads as a number,
// all before touching the grid. A refused entry therefore leaves the grid, the count and the typed
// text as they were.
void PaymentsCredits::enterLine() {
    FlexGrid* detail = ui->GridList_Detail;
    const bool noReal = ui->TxtReal->text().isEmpty();
    const bool noFact = ui->TxtFactPro->text().isEmpty();
    if (noReal || noFact) {
        // Both boxes are coloured on each refusal, so one filled since the last attempt does not
        // stay red.
        setBoxColor(ui->TxtReal, noReal ? kVeryDarkRed : 0xFFFFFF);
        setBoxColor(ui->TxtFactPro, noFact ? kVeryDarkRed : 0xFFFFFF);
        ScreenSupport::showFailure(ui->LblhelpGeneral,
                                   QStringLiteral("Para ingresar la conciliación debe llenar los campos en Rojo!!!"));
        return;
    }
    // Without a chosen line the entry would land on whatever row was chosen
    // before, possibly one already entered or of another invoice.
    if (G_IdProject <= 0 || G_PosDetail < 1 || G_PosDetail >= detail->Rows()) {
        ScreenSupport::showFailure(
            ui->LblhelpGeneral,
            QStringLiteral("Escoja primero un material con CONCILIAR en el detalle del proyecto!!!"));
        return;
    }
    // The real cost in whole pesos, as typed the workshop's way ("61.500").
    const QString badReal = FieldLimits::numberProblem(ui->TxtReal->objectName(), ui->TxtReal->text());
    double real = 0;
    // numberProblem() brings its own message; text it accepts but parseNumber() cannot read gets
    // the general one.
    if (!badReal.isEmpty() || !Formats::parseNumber(ui->TxtReal->text(), &real)) {
        setBoxColor(ui->TxtReal, kVeryDarkRed);
        ScreenSupport::showFailure(ui->LblhelpGeneral, badReal.isEmpty() ? QStringLiteral(
            "Para ingresar la conciliación debe llenar los campos en Rojo!!!") : badReal);
        return;
    }
    // The invoiced value as a whole number, as the "Vr Facturado" label shows
    // it; a line invoiced at 0 is reconciled against 0.
    double invoiced = 0;
    Formats::parseNumber(detail->TextMatrix(G_PosDetail, ColTotal), &invoiced);
    // Negative when the real cost exceeds the invoiced value: 60000 invoiced against 61500 gives
    // -1500.
    const double difference = double(Formats::roundHalfEven(invoiced)) - real;

    detail->setTextMatrix(G_PosDetail, ColProviderFact, ui->TxtFactPro->text());
    // The cost is kept as typed, separators included, and finishProject() passes on this same
    // text.
    detail->setTextMatrix(G_PosDetail, ColRealCost, ui->TxtReal->text());
    detail->setTextMatrix(G_PosDetail, ColDifference, Formats::number(difference));
    QTableWidgetItem* first = detail->item(G_PosDetail, 0);
    // A line entered again must not count twice, since finishProject() compares CountItems with
    // the number of lines. Of 3 lines, entering the first twice and the second once gives 2, so
    // the invoice is still incomplete.
    if (!first->data(kEnteredRole).toBool()) {
        first->setData(kEnteredRole, true);
        ++CountItems;
    }
    // A line entered again may no longer be negative.
    detail->item(G_PosDetail, ColDifference)->setData(Qt::ForegroundRole, QVariant());
    C_General_Procedures::fitColumnsInFrame(detail, 400, G_PosDetail);
    // Runs after the colour reset above, because it is what colours the negative differences
    // again.
    updateTotals();
    clearEntryBoxes();
    // With no line chosen, pressing the button again cannot overwrite the row just entered.
    G_PosDetail = 0;
    ui->LblhelpGeneral->hide();
}

// Sums the grid afresh instead of adding to a running total, so a corrected line replaces its
// earlier amount.
void PaymentsCredits::updateTotals() {
    FlexGrid* detail = ui->GridList_Detail;
    ui->LblTVC->setText(Formats::money(C_General_Procedures::Sum_Columns(detail, ColRealCost)));
    ui->LblVDif->setText(Formats::money(C_General_Procedures::Sum_Columns(detail, ColDifference)));
    C_General_Procedures::NumbersNegative(detail, ColDifference, Palette::NegativeText);
}

void PaymentsCredits::finishProject() {
    if (G_IdProject <= 0) return;
    const QString number = ui->LblNumberFact->text();
    FlexGrid* detail = ui->GridList_Detail;
    const qint64 lines = C_Project::Q_SearchDetailsProject(G_IdProject);
    // The lines are counted anew in the database, as they may have changed since the invoice was
    // loaded. With 3 entered, a fourth stored line fails the first test; if one was deleted, 2
    // stored against 3 shown passes the first and fails the second.
    if (lines > CountItems || lines != detail->Rows() - 1) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, QStringLiteral("debe diligenciar todos materiales!!!"));
        return;
    }
    ui->LblhelpGeneral->clear();
    QList<C_Project::Reconciliation> entries;
    entries.reserve(detail->Rows() - 1);
    for (int r = 1; r < detail->Rows(); ++r)
        entries.append({detail->item(r, 0)->data(kLineKeyRole).toLongLong(),
                        detail->TextMatrix(r, ColProviderFact), detail->TextMatrix(r, ColRealCost),
                        detail->TextMatrix(r, ColDifference)});
    // On failure the method returns before closeDetail(), so the entries stay in the grid and can
    // be sent again.
    if (C_Project::Reconcile_Project(G_IdProject, entries) != DataAccess::ok()) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, QStringLiteral("No guardo revisar insercion a la BD!"));
        return;
    }
    closeDetail();
    removeInvoice(number);
    ScreenSupport::showSuccess(ui->LblhelpGeneral,
                               QStringLiteral(" conciliación del proyecto realizada con exito!"));
}

void PaymentsCredits::removeInvoice(const QString& number) {
    // Only the closed invoice leaves the list: its row goes and the rows below
    // move up in the model, nothing of them rewritten; the bands, drawn from
    // each row's position, and the "BUSCAR" column follow them.
    PagedGrid* grid = ui->GridList_Project;
    // Row 0 holds the headings. The rows read so far are enough to search, because the invoice was
    // chosen from one of them.
    int row = 1;
    while (row < grid->Rows() && grid->TextMatrix(row, 0) != number) ++row;
    grid->pages()->removeDataRow(row);
}

// Returns to the state with no invoice chosen, in which chooseLine(), enterLine() and
// finishProject() refuse to act. The description and the totals stay as they are until
// chooseInvoice() writes the next ones.
void PaymentsCredits::closeDetail() {
    G_IdProject = 0;
    G_PosDetail = 0;
    CountItems = 0;
    ui->GridList_Detail->clearData();
    clearEntryBoxes();
    setEntryEnabled(false);
}

void PaymentsCredits::clearEntryBoxes() {
    ui->LblMaterialsVal->clear();
    ui->LblFactVal->clear();
    {
        // The blockers keep clear() from running the textChanged handler. The colours are set
        // below instead, which also covers a box that was already empty and would send no signal.
        const QSignalBlocker real(ui->TxtReal);
        const QSignalBlocker fact(ui->TxtFactPro);
        ui->TxtReal->clear();
        ui->TxtFactPro->clear();
    }
    setBoxColor(ui->TxtReal, 0xFFFFFF);
    setBoxColor(ui->TxtFactPro, 0xFFFFFF);
}

void PaymentsCredits::setEntryEnabled(bool on) {
    // The list type is written out because the pointers are of different classes, from which the
    // compiler could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->TxtReal, ui->TxtFactPro, ui->BtnIn, ui->BtnCreate})
        w->setEnabled(on);
}
