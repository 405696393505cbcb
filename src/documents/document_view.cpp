/*
 * Fills a read-only form from one stored document. showDocument first empties the form, then keeps
 * a copy in m_document, writes the labels if the document was found, and ends in fillLines, which
 * builds the lines grid from that copy. Because the clearing comes first, a label whose condition
 * fails (delivery, link, annulment) stays blank instead of keeping the previous document's text.
 */
#include "document_view.h"

#include <QDateTime>
#include <QHeaderView>

#include "c_general_procedures.h"
#include "colors.h"
#include "flex_grid.h"
#include "formats.h"
#include "ui_document_view.h"

namespace {

// Equal bytes make this grey the same whichever end red is read from.
const qint32 kSilver = 0xC0C0C0;
const qint32 kDarkBlue = RGB(0, 0, 64);

void styleValueLabel(QLabel* label) {
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Without this the Window colour set below would not be painted: a label normally lets its
    // parent's background show through.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colorFromValue(kSilver));
    p.setColor(QPalette::WindowText, colorFromValue(kDarkBlue));
    label->setPalette(p);
}

// An amount as the view shows it: grouped, and 0 written out (the stored
// figure, not a field left empty).
QString money(qint64 amount) { return amount == 0 ? QStringLiteral("0") : Formats::money(amount); }

// A real column's value as the grids show it: whole pesos, grouped.
QString amountText(const QVariant& value) {
    // A null stays blank, so a cost never entered can be told from a stored 0, which reads "0". A
    // value that is not a number is shown as its own text.
    if (value.isNull()) return QString();
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok ? money(Formats::roundHalfEven(v)) : value.toString();
}

QString dateText(const QString& iso) {
    const QDateTime at = QDateTime::fromString(iso, Qt::ISODate);
    // Qt also parses a bare date, as midnight; the length test keeps a ten-character date from
    // being shown with a time of 00:00. Text that does not parse falls through to its first ten
    // characters.
    if (at.isValid() && iso.size() > 10)
        return Formats::shortDate(at.date()) + QLatin1Char(' ') + at.time().toString(QStringLiteral("HH:mm"));
    return Formats::shortDateFromIso(iso.left(10));
}

}  // namespace

DocumentView::DocumentView(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::DocumentView>()) {
    ui->setupUi(this);
    for (QLabel* value : {ui->LblValMaterials, ui->LblValLabour, ui->LblValProfit, ui->LblValSubtotal,
                          ui->LblValVat, ui->LblValTotal, ui->LblValDeposit, ui->LblValBalance})
        styleValueLabel(value);
    QPalette red = ui->LblAnnul->palette();
    red.setColor(QPalette::WindowText, colorFromValue(Palette::DarkRed));
    ui->LblAnnul->setPalette(red);
    ui->TxtDescripProject->setReadOnly(true);
    ui->TxtDescripProject->setTabChangesFocus(true);
    // Read-only: the lines are looked at, not chosen.
    ui->GridLines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Puts a new view in the same state as an emptied one, so no text left in the form's
    // non-caption labels is seen before the first document.
    clear();
}

// Defined here, where Ui::DocumentView is a complete type; the header only declares it, and
// unique_ptr cannot delete an incomplete type.
DocumentView::~DocumentView() = default;

FlexGrid* DocumentView::lines() const { return ui->GridLines; }

QString DocumentView::title(const QString& type, qint64 number) {
    return type.toUpper() + QStringLiteral(" N° ") + QString::number(number);
}

void DocumentView::clear() {
    m_document = C_Documents::StoredDocument();
    // The object name decides what survives: a label is blanked unless its name starts with
    // "LblCap". A new fixed caption needs that prefix, or its text is lost at the first clear.
    for (QLabel* l : findChildren<QLabel*>())
        if (!l->objectName().startsWith(QLatin1String("LblCap"))) l->clear();
    ui->TxtDescripProject->clear();
    ui->GridLines->clearData();
    ui->GridLines->setCols(0);
}

// The argument must not be this view's own document(): clear resets m_document before s is copied,
// so s would be emptied too.
void DocumentView::showDocument(const C_Documents::StoredDocument& s) {
    clear();
    // Kept even when nothing was found, so that a caller can ask document().found() after the call
    // and hide the view.
    m_document = s;
    if (!s.found()) return;
    const C_Project::Document& d = s.document;
    ui->LblDocTitle->setText(title(d.CampoType_Operator, d.Id_Operator));
    ui->LblDocDate->setText(QStringLiteral("Fecha: ") + dateText(d.CreateDate));
    ui->LblDocState->setText(QStringLiteral("Estado: ") + s.State_Project);
    ui->LblDocAuthor->setText(QStringLiteral("Elaboró: ") + s.authorName +
                              (s.authorNick.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(s.authorNick)));
    ui->LblClientName->setText(QStringLiteral("CLIENTE: ") + s.clientName);
    // With the type or the number missing, trimming drops the joining space left at that end.
    ui->LblClientDocument->setText(QStringLiteral("%1 %2").arg(s.clientDocumentType, s.clientDocument).trimmed());
    ui->LblClientPhone->setText(QStringLiteral("Teléfono: ") + s.clientPhone);
    ui->LblClientAddress->setText(QStringLiteral("Dirección: ") + s.clientAddress);
    const QDate delivery = s.deliveryDate();
    if (delivery.isValid())
        ui->LblDelivery->setText(QStringLiteral("Entrega: %1 (%2 días)")
                                     .arg(Formats::shortDate(delivery))
                                     .arg(d.TimeOfManufacture));
    // A quotation invoiced as 7 and 9 reads "Facturada en: Factura N° 7, 9". In the other cases a
    // positive Id_Quotation makes the label name the source quotation.
    if (s.isQuotation() && !s.invoices.isEmpty()) {
        QStringList numbers;
        for (const C_Documents::MadeInvoice& made : s.invoices) numbers << QString::number(made.Id_Operator);
        ui->LblLink->setText(QStringLiteral("Facturada en: Factura N° ") + numbers.join(QStringLiteral(", ")));
    } else if (d.Id_Quotation > 0) {
        ui->LblLink->setText(QStringLiteral("De la cotización N° %1").arg(s.quotationNumber));
    }
    // The three texts go in by one arg call, which replaces them in a single pass; a "%2" typed
    // inside the reason is therefore left as it is.
    if (s.isAnnulled())
        ui->LblAnnul->setText(QStringLiteral("ANULADA por %1 el %2. Motivo: %3")
                                  .arg(s.annulledBy, dateText(s.annulDate), s.annulReason));
    ui->TxtDescripProject->setPlainText(d.Description);

    ui->LblValMaterials->setText(money(d.VR_Inputs));
    ui->LblValLabour->setText(money(d.VR_Labor));
    ui->LblValProfit->setText(money(d.VR_Winner));
    ui->LblValSubtotal->setText(money(d.VR_Subtotal));
    ui->LblValVat->setText(money(d.VR_Iva));
    ui->LblValTotal->setText(money(d.VR_Total));
    ui->LblValDeposit->setText(money(d.VR_Abono));
    ui->LblValBalance->setText(money(d.VR_Saldo));
    fillLines();
}

void DocumentView::fillLines() {
    const C_Documents::StoredDocument& s = m_document;
    bool costs = false;
    // One line with a provider cost is enough to give the whole grid its three extra columns;
    // lines without one leave those cells blank.
    for (const C_Documents::LineCost& c : s.costs) costs = costs || !c.Vr_FactProvider.isNull();
    // Short headings: with the real costs, eight columns share the grid.
    QStringList headings = {QStringLiteral("Descripción"), QStringLiteral("Medida"), QStringLiteral("Cant."),
                            QStringLiteral("V. Unidad"), QStringLiteral("V. Total")};
    if (costs) headings << QStringLiteral("Fac. Prov.") << QStringLiteral("Costo Real") << QStringLiteral("Diferencia");
    FlexGrid* grid = ui->GridLines;
    // Paired with setRedraw(true) on the last line; a return added between the two would leave the
    // grid's redraw off.
    grid->setRedraw(false);
    grid->setHeadings(headings);
    const QList<C_Project::Line>& lines = s.document.lines;
    // Row 0 holds the headings, so line r goes to row r + 1, and a document without lines leaves
    // the heading row alone.
    grid->setRows(int(lines.size()) + 1);
    for (int r = 0; r < lines.size(); ++r) {
        const C_Project::Line& line = lines.at(r);
        const int row = r + 1;
        grid->setTextMatrix(row, ColDescription, line.Description);
        grid->setTextMatrix(row, ColMeasure, line.Measure);
        grid->setTextMatrix(row, ColQuantity, Formats::number(line.Quantity));
        // Prices are kept as typed, a fraction included.
        const bool whole = line.VR_Unit == double(Formats::roundHalfEven(line.VR_Unit));
        // 1500 equals its rounding and goes through money; 1500.5 does not, and goes to
        // Formats::number with its fraction.
        grid->setTextMatrix(row, ColUnit,
                            whole ? money(Formats::roundHalfEven(line.VR_Unit)) : Formats::number(line.VR_Unit));
        grid->setTextMatrix(row, ColTotal, money(line.VR_Total));
        if (!costs) continue;
        // Costs match lines by position. If there are fewer costs than lines, value(r) gives a
        // default one, whose null amounts show as blank cells.
        const C_Documents::LineCost cost = s.costs.value(r);
        grid->setTextMatrix(row, ColProviderFact, cost.NumberProviderFact);
        grid->setTextMatrix(row, ColRealCost, amountText(cost.Vr_FactProvider));
        grid->setTextMatrix(row, ColDifference, amountText(cost.Winner_Loser));
        if (cost.Winner_Loser.toDouble() < 0) grid->setCellForeColor(row, ColDifference, Palette::NegativeText);
    }
    // The provider's invoice number is a reference, not an amount, so it is left out of the right
    // alignment.
    for (int c = ColQuantity; c < grid->Cols(); ++c)
        if (c != ColProviderFact) grid->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    C_General_Procedures::pvSetColors(grid, Palette::BandBase, Palette::BandStripe);
    if (costs) {
        C_General_Procedures::pvSetColorsColumns(grid, ColTotal, Palette::Reconciliation);
        C_General_Procedures::pvSetColorsColumns(grid, ColRealCost, Palette::Reconciliation);
        C_General_Procedures::pvSetColorsColumns(grid, ColDifference, Palette::Difference);
    }
    C_General_Procedures::fitColumnsInFrame(grid);
    // The figures keep their whole heading and text; the description and
    // the measure share what is left, so that no column runs out of view.
    const QFontMetrics bold(grid->horizontalHeader()->font());
    int figures = 0;
    for (int c = ColQuantity; c < grid->Cols(); ++c) {
        // Widths are in pixels: a heading 60 wide asks for at least 76. Columns already wider are
        // left alone.
        const int heading = bold.horizontalAdvance(grid->TextMatrix(0, c)) + 16;
        if (grid->columnWidth(c) < heading) grid->setColumnWidth(c, heading);
        figures += grid->columnWidth(c);
    }
    const int room = C_General_Procedures::columnRoom(grid) - figures;
    const int texts = grid->columnWidth(ColDescription) + grid->columnWidth(ColMeasure);
    if (room > 0 && texts > room) {
        // The description gets three fifths of the room, or more if the measure needs less than
        // the rest. With 500 of room and a measure of 150, max(300, 350) gives 350 and the measure
        // keeps its 150; with a measure of 260, max(300, 240) gives 300 and the measure shrinks to
        // 200.
        const int description = qMax(room * 3 / 5, room - grid->columnWidth(ColMeasure));
        grid->setColumnWidth(ColDescription, description);
        grid->setColumnWidth(ColMeasure, room - description);
    }
    grid->setRedraw(true);
}
