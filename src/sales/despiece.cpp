/*
 * Turns a list of parts to be cut from boards into sheet layouts, material quantities and priced
 * lines for a quotation or invoice. The parts in m_parts are the source: partsChanged discards
 * what was calculated, and Calcular rebuilds m_layouts, m_results and m_sheets from them. Boards
 * and bandings are found by name, supply plus measure, in maps that loadLists fills; showStored
 * refills the boards from a saved record. While m_stored is set, parts cannot be edited and saved
 * figures replace computed ones. Otherwise the user picks offers and Agregar_Cotizacion hands the
 * lines and the cut list to the document screen.
 */
#include "despiece.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cmath>

#include "c_board_format.h"
#include "c_connections.h"
#include "c_list_price.h"
#include "c_project.h"
#include "colors.h"
#include "cut_list.h"
#include "cut_plan_print.h"
#include "flex_grid.h"
#include "formats.h"
#include "c_general_procedures.h"
#include "invoiceandquotation.h"
#include "message_service.h"
#include "project_totals.h"
#include "screen_support.h"
#include "ui_despiece.h"

namespace {

const QString kAttention = QStringLiteral("Atención!");
const QString kDelete = QStringLiteral("ELIMINAR");
const QString kNoBanding = QStringLiteral("SIN CANTO");
const int kMaxQuantity = 999;

QString yesNo(bool yes) { return yes ? QStringLiteral("SÍ") : QStringLiteral("NO"); }

// A figure with the decimals given, as the locale writes it.
QString fixed(double value, int decimals) { return Formats::programLocale().toString(value, 'f', decimals); }

// The banded edges of a part: "2 L + 1 A" (long and short edges), empty for none.
QString edges(int lengths, int widths) {
    // A count of zero leaves its piece out, and join adds the plus sign only between two pieces,
    // so 0 and 1 give "1 A".
    QStringList out;
    if (lengths > 0) out << QStringLiteral("%1 L").arg(lengths);
    if (widths > 0) out << QStringLiteral("%1 A").arg(widths);
    return out.join(QStringLiteral(" + "));
}

// A part as entered, as the layout engine takes it (the board by its name).
CutPart cutPart(const CutListRecord::Part& p) {
    CutPart cut;
    cut.description = p.description;
    cut.material = p.board;
    cut.length = p.length;
    cut.width = p.width;
    cut.quantity = p.quantity;
    cut.mayRotate = p.mayRotate;
    cut.bandedLengths = p.bandedLengths;
    cut.bandedWidths = p.bandedWidths;
    cut.banding = p.banding;
    return cut;
}

// The entries are 0, 1 and 2 in that order, so an entry's index equals its number. Agregar_Pieza
// and partClicked rely on this and use the index as the count of banded edges.
void fillNumbers(QComboBox* list) {
    list->clear();
    list->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    list->setCurrentIndex(0);
}

}  // namespace

Despiece::Despiece(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::Despiece>()) {
    ui->setupUi(this);
    setFixedSize(size());
    ScreenSupport::styleGeneralLine(ui->LblhelpGeneral);
    for (QLineEdit* box : {ui->TxtLength, ui->TxtWidth, ui->TxtPartQuantity}) C_General_Procedures::guardNumeric(box);
    ui->TxtPartDescription->setMaxLength(60);
    fillNumbers(ui->CbnBandLengths);
    fillNumbers(ui->CbnBandWidths);
    ui->ChkRotate->setChecked(true);

    connect(ui->BtnAddPart, &QAbstractButton::clicked, this, [this] { Agregar_Pieza(); });
    for (QLineEdit* box : {ui->TxtPartDescription, ui->TxtLength, ui->TxtWidth, ui->TxtPartQuantity})
        connect(box, &QLineEdit::returnPressed, this, [this] { Agregar_Pieza(); });
    connect(ui->BtnCalculate, &QAbstractButton::clicked, this, [this] { Calcular(); });
    connect(ui->BtnAddToQuotation, &QAbstractButton::clicked, this, [this] { Agregar_Cotizacion(); });
    connect(ui->BtnPrint, &QAbstractButton::clicked, this, &Despiece::Imprimir);
    connect(ui->BtnPdf, &QAbstractButton::clicked, this, &Despiece::Pdf);
    connect(ui->BtnPrevSheet, &QAbstractButton::clicked, this, [this] { stepSheet(-1); });
    connect(ui->BtnNextSheet, &QAbstractButton::clicked, this, [this] { stepSheet(1); });
    connect(ui->BtnExit, &QAbstractButton::clicked, this, [this] { ScreenSupport::closeScreen(this); });
    connect(ui->GridParts, &FlexGrid::cellClickedAt, this, &Despiece::partClicked);
    connect(ui->GridResults, &FlexGrid::cellClickedAt, this, [this](int row, int) { resultChosen(row); });
    // The activated signal comes from a choice by the user, not from setCurrentIndex. Refilling
    // the list in resultChosen therefore does not call offerChosen, which would redraw the results
    // and refill the list again.
    connect(ui->CbnOffer, qOverload<int>(&QComboBox::activated), this, &Despiece::offerChosen);
    ScreenSupport::prepareButtons(this);

    const QStringList parts = {QStringLiteral("Pieza"),  QStringLiteral("Tablero"), QStringLiteral("Largo"),
                               QStringLiteral("Ancho"),  QStringLiteral("Cant."),   QStringLiteral("Gira"),
                               QStringLiteral("Bordes"), QStringLiteral("Canto"),   QStringLiteral("Eliminar")};
    const QStringList results = {QStringLiteral("Material"),     QStringLiteral("Cantidad"),
                                 QStringLiteral("Unidades"),     QStringLiteral("Área usada m²"),
                                 QStringLiteral("Desperdicio"),  QStringLiteral("Oferta"),
                                 QStringLiteral("Valor Unidad"), QStringLiteral("Valor Total")};
    for (auto [grid, headings] : {std::pair{ui->GridParts, parts}, std::pair{ui->GridResults, results}}) {
        grid->setHeadings(headings);
        grid->fitColumns(300);
    }
    loadLists();
    showParts();
    showResults();
    ui->LblhelpGeneral->hide();
}

// Defined here because destroying the unique_ptr needs the complete Ui::Despiece type, which
// ui_despiece.h provides to this source.
Despiece::~Despiece() = default;

// --- lists --------------------------------------------------------------------

void Despiece::loadLists() {
    // Read before the boards, because the loop below copies m_kerf into each of them.
    C_Board_Format::Settings(&m_kerf, &m_bandingExtra);
    m_boards.clear();
    ui->CbnBoard->clear();
    const RowTable boards = C_Board_Format::Formats();
    for (int r = 0; r < boards.rowCount(); ++r) {
        Board b;
        b.measure = boards.value(0, r).toLongLong();
        b.measureName = boards.text(2, r);
        b.supply = int(boards.value(7, r).toLongLong());
        b.board.length = int(boards.value(3, r).toLongLong());
        b.board.width = int(boards.value(4, r).toLongLong());
        b.board.thickness = int(boards.value(5, r).toLongLong());
        b.board.grain = boards.value(6, r).toLongLong() != 0;
        b.board.kerf = m_kerf;
        // This name is the key that ties things together: parts store it as their board, m_boards
        // is searched by it, and a layout carries it back as its material. Changing how it is
        // built would leave saved parts without their board.
        const QString name = boards.text(1, r) + u' ' + b.measureName;
        m_boards.insert(name, b);
        ui->CbnBoard->addItem(name);
    }
    ScreenSupport::resetList(ui->CbnBoard);

    m_bandings.clear();
    ui->CbnBanding->clear();
    // The entry for no banding must stay at index 0: Agregar_Pieza takes a banding only from a
    // higher index, and partClicked falls back to 0.
    ui->CbnBanding->addItem(kNoBanding);
    const RowTable bandings = C_Board_Format::Bandings();
    for (int r = 0; r < bandings.rowCount(); ++r) {
        Banding b;
        b.measure = bandings.value(0, r).toLongLong();
        b.measureName = bandings.text(2, r);
        b.supply = int(bandings.value(3, r).toLongLong());
        b.metresPerUnit = C_Board_Format::metresPerUnit(b.measureName);
        const QString name = bandings.text(1, r) + u' ' + b.measureName;
        m_bandings.insert(name, b);
        ui->CbnBanding->addItem(name);
    }
    ui->CbnBanding->setCurrentIndex(0);
}

// --- the document -------------------------------------------------------------

void Despiece::setDocumentScreen(InvoiceAndQuotation* screen) {
    if (m_stored) {
        // A stored document's list gives way to a new one.
        m_stored = false;
        // The stored parts must go before the test for an empty list further down, or the new
        // document's own cut list would not be loaded. m_stored is already false here, so the
        // redraw brings back the delete column.
        m_parts.clear();
        partsChanged();
    }
    m_screen = screen;
    setEditable(true);
    // Parts already entered take precedence over the document's list. When that list is loaded,
    // just its parts come in; the layouts and offers wait for the next calculation.
    if (screen && m_parts.isEmpty() && !screen->cutList().isEmpty()) showRecordParts(screen->cutList());
    const bool invoice = screen && screen->GType_operation() == C_Project::invoice();
    ui->BtnAddToQuotation->setText(invoice ? QStringLiteral("AGREGAR A LA FACTURA")
                                           : QStringLiteral("AGREGAR A LA COTIZACIÓN"));
    ui->LblJob->setText(QStringLiteral("DESPIECE ") + job());
}

// Shows a saved list by recalculating the layouts from its parts and saw settings, then
// overwriting the figures with the saved ones. The boards must be in m_boards before Calcular
// runs, and m_stored must be set before it so that no current offers are read.
void Despiece::showStored(const CutListRecord& list, const QString& title) {
    m_stored = true;
    m_storedJob = title;
    m_screen = nullptr;
    setEditable(false);
    // The boards as they were laid out, whatever the price list says now.
    m_kerf = list.kerf;
    m_bandingExtra = list.bandingExtra;
    m_boards.clear();
    m_bandings.clear();
    for (const CutListRecord::Material& m : list.materials) {
        // Bandings need no entry in the map: Calcular falls back to a default one, and the loop at
        // the end replaces the units it gives.
        if (m.banding) continue;
        Board b;
        b.measure = m.measure;
        b.board = CutBoard{m.length, m.width, m.thickness, m.grain, list.kerf};
        m_boards.insert(m.name, b);
    }
    showRecordParts(list);
    ui->LblJob->setText(QStringLiteral("DESPIECE ") + job());
    // After a refusal the parts stay listed but there are no results to overwrite.
    if (!Calcular()) return;
    // The figures as they were quoted.
    for (Result& r : m_results)
        for (const CutListRecord::Material& m : list.materials)
            if (m.name == r.material.name && m.banding == r.material.banding) {
                // Name and kind must both match, since a board and a banding are kept in the same
                // list. A result without a saved counterpart keeps its newly computed figures.
                r.material = m;
                // A banding's line counted units of its measure, which ends its name.
                r.units = m.banding ? bandingUnits(m.quantity, C_Board_Format::metresPerUnit(m.name)) : m.quantity;
            }
    showResults();
}

void Despiece::showRecordParts(const CutListRecord& list) {
    m_parts = list.parts;
    partsChanged();
}

QString Despiece::job() const {
    if (m_stored) return m_storedJob;
    return m_screen ? m_screen->jobTitle() : QString();
}

void Despiece::setEditable(bool editable) {
    for (QWidget* w : std::initializer_list<QWidget*>{ui->FrmPart, ui->BtnCalculate, ui->BtnAddToQuotation,
                                                      ui->LblOffer, ui->CbnOffer})
        w->setVisible(editable);
}

// Builds the record from the current state. The price key is set at this point and not in
// Calcular, because the user can switch offers after calculating. Before a calculation m_results
// is empty, so the record then holds parts but no materials.
CutListRecord Despiece::record() const {
    CutListRecord list;
    list.kerf = m_kerf;
    list.bandingExtra = m_bandingExtra;
    list.parts = m_parts;
    for (const Result& r : m_results) {
        CutListRecord::Material m = r.material;
        m.Id_Price = r.chosen >= 0 ? r.offers.at(r.chosen).Id_Price : 0;
        list.materials << m;
    }
    return list;
}

// --- parts --------------------------------------------------------------------

void Despiece::refuse(QWidget* field, const QString& text) {
    // The message waits for the user, so the focus and the selection come after it. A null field
    // means there is no single entry to correct.
    MessageService::show(text, kAttention, MessageService::Exclamation);
    ScreenSupport::showFailure(ui->LblhelpGeneral, text);
    if (field) {
        field->setFocus();
        if (auto* box = qobject_cast<QLineEdit*>(field)) box->selectAll();
    }
}

// Reads a whole number from 1 to max, for quantities as well as millimetres. On failure it reports
// the reason and leaves *value untouched, so the caller can simply return.
bool Despiece::readMm(QLineEdit* box, const QString& field, int max, int* value) {
    const QString text = box->text().trimmed();
    qint64 v = 0;
    bool fraction = false;
    if (text.isEmpty()) {
        refuse(box, QStringLiteral("El campo %1 está vacío. No se agregó la pieza.").arg(field));
        return false;
    }
    if (!Formats::parseWhole(text, &v, &fraction)) {
        refuse(box, (fraction ? QStringLiteral("El campo %1 va en números enteros: %2.")
                              : QStringLiteral("El campo %1 no es un número: %2."))
                            .arg(field, text) +
                        QStringLiteral(" No se agregó la pieza."));
        return false;
    }
    // The range is tested on the 64-bit number before it is narrowed to int. With a max of 100000,
    // an entry of 4294967297 is refused here instead of becoming 1 in the conversion.
    if (v < 1 || v > max) {
        // The typed text is inserted last: with chained arg calls, a "%2" inside it would
        // otherwise be taken as a place to fill.
        refuse(box, QStringLiteral("El campo %1 admite de 1 a %2: %3. No se agregó la pieza.")
                        .arg(field)
                        .arg(max)
                        .arg(text));
        return false;
    }
    *value = int(v);
    return true;
}

// Validates the fields from top to bottom and appends the part only when all of them pass, so a
// refusal leaves m_parts and any calculated results as they were. Returns true only when a part
// was added.
bool Despiece::Agregar_Pieza() {
    if (m_stored) return false;
    const int boardAt = ScreenSupport::listPosition(ui->CbnBoard);
    if (boardAt < 0) {
        refuse(ui->CbnBoard, m_boards.isEmpty()
                                 ? QStringLiteral("No hay tableros con formato: defínalos en \"Formatos de tablero\".")
                                 : QStringLiteral("Escoja el tablero de la pieza. No se agregó la pieza."));
        return false;
    }
    CutListRecord::Part part;
    part.description = ui->TxtPartDescription->text().trimmed();
    part.board = ui->CbnBoard->itemText(boardAt);
    if (!readMm(ui->TxtLength, QStringLiteral("Largo"), 100000, &part.length) ||
        !readMm(ui->TxtWidth, QStringLiteral("Ancho"), 100000, &part.width))
        return false;
    // A blank quantity means one piece. The 1 is written into the box so that readMm, which
    // refuses empty text, reads it like a typed number.
    if (ui->TxtPartQuantity->text().trimmed().isEmpty()) ui->TxtPartQuantity->setText(QStringLiteral("1"));
    if (!readMm(ui->TxtPartQuantity, QStringLiteral("Cantidad"), kMaxQuantity, &part.quantity)) return false;
    part.mayRotate = ui->ChkRotate->isChecked();
    part.bandedLengths = ui->CbnBandLengths->currentIndex();
    part.bandedWidths = ui->CbnBandWidths->currentIndex();
    if (ui->CbnBanding->currentIndex() > 0) part.banding = ui->CbnBanding->currentText();
    // This check and the next keep one rule for stored parts: a banding is named exactly when at
    // least one edge is banded. Two long edges with "SIN CANTO" are refused; no banded edges with
    // a banding chosen are accepted and the banding is dropped.
    if ((part.bandedLengths > 0 || part.bandedWidths > 0) && part.banding.isEmpty()) {
        refuse(ui->CbnBanding, QStringLiteral("Escoja el canto de los bordes con canto. No se agregó la pieza."));
        return false;
    }
    if (part.bandedLengths == 0 && part.bandedWidths == 0) part.banding.clear();

    // A part the board cannot give is refused now, by its name.
    const QString why =
        CutList::refusal(cutPart(part), m_boards.value(part.board).board, int(m_parts.size()) + 1);
    // An empty reason means the board accepts the part. The number passed to the check is the
    // place the part would take in the list, so 4 when three are already there.
    if (!why.isEmpty()) {
        refuse(ui->TxtLength, why + QStringLiteral(" No se agregó la pieza."));
        return false;
    }

    m_parts << part;
    partsChanged();
    ui->GridParts->scrollToBottom();
    ScreenSupport::showSuccess(ui->LblhelpGeneral,
                               QStringLiteral("Pieza agregada: %1 piezas en la lista.").arg(m_parts.size()));
    // The text boxes are emptied for the next part, while the board, rotation, edge and banding
    // choices stay, which saves choosing them again for a run of similar parts.
    for (QLineEdit* box : {ui->TxtPartDescription, ui->TxtLength, ui->TxtWidth, ui->TxtPartQuantity}) box->clear();
    ui->TxtPartDescription->setFocus();
    return true;
}

void Despiece::partClicked(int row, int col) {
    // Row 0 is the heading, so grid row 1 is part 0 and the last valid row equals the number of
    // parts.
    if (m_stored || row < 1 || row > m_parts.size()) return;
    // A copy, not a reference, so it does not depend on the list entry that removeAt takes out
    // below.
    const CutListRecord::Part part = m_parts.at(row - 1);
    if (col == ColDelete) {
        const QString name = part.description.isEmpty() ? QStringLiteral("la pieza %1").arg(row) : part.description;
        if (MessageService::show(QStringLiteral("¿Eliminar %1 del despiece?").arg(name), QStringLiteral("Confirmacion"),
                                 MessageService::Question, MessageService::YesNoDefaultNo) != MessageService::Yes)
            return;
        m_parts.removeAt(row - 1);
        partsChanged();
        return;
    }
    // Any other cell brings the part into the fields, to add one like it.
    ui->TxtPartDescription->setText(part.description);
    ScreenSupport::chooseText(ui->CbnBoard, part.board);
    ui->TxtLength->setText(QString::number(part.length));
    ui->TxtWidth->setText(QString::number(part.width));
    ui->TxtPartQuantity->setText(QString::number(part.quantity));
    ui->ChkRotate->setChecked(part.mayRotate);
    ui->CbnBandLengths->setCurrentIndex(part.bandedLengths);
    ui->CbnBandWidths->setCurrentIndex(part.bandedWidths);
    // When the banding cannot be chosen from the list, the box returns to "SIN CANTO" and does not
    // keep the one left from an earlier part.
    if (!ScreenSupport::chooseText(ui->CbnBanding, part.banding)) ui->CbnBanding->setCurrentIndex(0);
}

void Despiece::showParts() {
    FlexGrid* grid = ui->GridParts;
    // Redrawing stays off until the cells, widths and colours are all set, so the grid is not
    // repainted for every cell.
    grid->setRedraw(false);
    grid->clearData();
    grid->setRows(int(m_parts.size()) + 1);
    for (int i = 0; i < m_parts.size(); ++i) {
        const CutListRecord::Part& p = m_parts.at(i);
        const QStringList cells = {p.description,
                                   p.board,
                                   QString::number(p.length),
                                   QString::number(p.width),
                                   QString::number(p.quantity),
                                   yesNo(p.mayRotate),
                                   edges(p.bandedLengths, p.bandedWidths),
                                   p.banding,
                                   m_stored ? QString() : kDelete};
        for (int c = 0; c < cells.size(); ++c) grid->setTextMatrix(i + 1, c, cells[c]);
    }
    C_General_Procedures::fitColumnsInFrame(grid, 300);
    C_General_Procedures::pvSetColors(grid, Palette::BandBase, Palette::BandStripe);
    if (!m_stored) {
        C_General_Procedures::pvSetColorsColumns(grid, ColDelete, Palette::ButtonBack);
        C_General_Procedures::PaintText(grid, ColDelete, Palette::ButtonText, kDelete);
    }
    grid->setRedraw(true);
}

// Must follow any change to m_parts. Layouts, results and sheets are cleared together because
// m_sheets holds positions within m_layouts, and the clearing comes before the redraws so that
// they show the empty state. Clearing m_calculated makes Agregar_Cotizacion calculate again before
// it adds lines.
void Despiece::partsChanged() {
    m_calculated = false;
    m_layouts.clear();
    m_results.clear();
    m_sheets.clear();
    showParts();
    showResults();
    showSheet(-1);
    ui->LblSummary->clear();
}

// --- calculating ----------------------------------------------------------------

double Despiece::bandingUnits(double metres, double metresPerUnit) {
    // A length of zero or less per unit counts as 1 metre, which avoids a division by zero. As an
    // example, 12.34 m at 50 m per unit is 0.2468 units, or 24.68 hundredths, which rounds up to
    // 25 and returns 0.25.
    if (metresPerUnit <= 0) metresPerUnit = 1;
    // Hundredths, rounded up; the small epsilon keeps 0,30 at 0,30.
    return std::ceil(metres / metresPerUnit * 100.0 - 1e-9) / 100.0;
}

// Lays out the parts and rebuilds the results, boards first and then bandings. The checks that can
// fail all run before any member is replaced, so a refusal keeps the previous layouts and results.
// It serves both modes, but reads offers only for a list that is not stored.
bool Despiece::Calcular() {
    if (m_parts.isEmpty()) {
        refuse(ui->TxtPartDescription, QStringLiteral("El despiece no tiene piezas: agregue al menos una."));
        return false;
    }
    CutList list;
    for (const CutListRecord::Part& p : m_parts) {
        // A part may name a board missing from m_boards, for example one from a document's list
        // whose format is no longer defined. Without this test, value() would hand the layout a
        // default board.
        if (!m_boards.contains(p.board)) {
            refuse(nullptr, QStringLiteral("El tablero %1 ya no tiene formato: defínalo en \"Formatos de tablero\" "
                                           "o cambie la pieza %2.")
                                .arg(p.board, p.description));
            return false;
        }
        // Parts that share a board set it again with the same values, so the repetition changes
        // nothing.
        list.setBoard(p.board, m_boards.value(p.board).board);
        list.addPart(cutPart(p));
    }
    QString error;
    if (!list.calculate(&error)) {
        refuse(nullptr, error);
        return false;
    }
    m_layouts = list.layouts();
    m_results.clear();
    // Collects the offers for one measure in the order the query returns them. That order matters,
    // because the first one is preselected for the material.
    auto offersOf = [](qint64 measure) {
        QList<Offer> offers;
        const RowTable rows = C_List_Price::Offers_Of_Measure(measure);
        for (int r = 0; r < rows.rowCount(); ++r)
            offers << Offer{rows.text(0, r), rows.text(1, r), rows.value(2, r).toDouble(),
                            rows.value(3, r).toLongLong()};
        return offers;
    };
    int sheets = 0;
    for (const CutLayout& layout : m_layouts) {
        const Board board = m_boards.value(layout.material);
        Result r;
        r.material.name = layout.material;
        r.material.measure = board.measure;
        r.material.quantity = layout.sheetCount();
        r.material.usedArea = layout.usedArea();
        // Rounded to one decimal, which is also what the record stores: 12.34 becomes 123.4, then
        // 123, then 12.3.
        r.material.waste = std::round(layout.wastePercent() * 10.0) / 10.0;
        r.material.length = board.board.length;
        r.material.width = board.board.width;
        r.material.thickness = board.board.thickness;
        r.material.grain = board.board.grain;
        r.supply = board.supply;
        r.measureName = board.measureName;
        r.units = layout.sheetCount();
        // In stored mode the offers stay empty, so chosen is -1 and the offer and price columns
        // remain blank.
        if (!m_stored) r.offers = offersOf(board.measure);
        r.chosen = r.offers.isEmpty() ? -1 : 0;
        m_results << r;
        sheets += layout.sheetCount();
    }
    double metres = 0;
    for (const CutBanding& b : list.banding(m_bandingExtra)) {
        // An unknown name gives a default entry instead of an error. This is the normal case for a
        // stored list, whose banding map was emptied.
        const Banding banding = m_bandings.value(b.banding);
        Result r;
        r.material.name = b.banding;
        r.material.measure = banding.measure;
        r.material.banding = true;
        r.material.quantity = b.metres();
        r.supply = banding.supply;
        r.measureName = banding.measureName;
        // The material keeps the metres while units holds what is charged, counted in units of the
        // price list's measure. For boards the two figures are the same.
        r.units = bandingUnits(b.metres(), banding.metresPerUnit);
        if (!m_stored) r.offers = offersOf(banding.measure);
        r.chosen = r.offers.isEmpty() ? -1 : 0;
        m_results << r;
        metres += b.metres();
    }
    m_sheets.clear();
    // Flattens the layouts into one sequence of (layout, sheet) pairs for paging. Two layouts with
    // 2 and 3 sheets give (0,0), (0,1), (1,0), (1,1), (1,2), so position 3 is the second sheet of
    // the second layout.
    for (int l = 0; l < m_layouts.size(); ++l)
        for (int s = 0; s < m_layouts.at(l).sheetCount(); ++s) m_sheets << qMakePair(l, s);
    // Set before showResults, which writes the note about a missing offer only for calculated
    // results.
    m_calculated = true;
    showResults();
    showSheet(m_sheets.isEmpty() ? -1 : 0);
    ui->LblSummary->setText(QStringLiteral("%1 %2, %3 m de canto (corte de sierra %4 mm, canto de más %5 mm "
                                           "por borde)")
                                .arg(sheets)
                                .arg(sheets == 1 ? QStringLiteral("lámina") : QStringLiteral("láminas"))
                                .arg(fixed(metres, 2))
                                .arg(m_kerf)
                                .arg(m_bandingExtra));
    if (!m_stored) ScreenSupport::showSuccess(ui->LblhelpGeneral, QStringLiteral("Despiece calculado."));
    return true;
}

void Despiece::showResults() {
    FlexGrid* grid = ui->GridResults;
    grid->setRedraw(false);
    grid->clearData();
    grid->setRows(int(m_results.size()) + 1);
    for (int i = 0; i < m_results.size(); ++i) {
        const Result& r = m_results.at(i);
        const bool board = !r.material.banding;
        const Offer offer = r.chosen >= 0 ? r.offers.at(r.chosen) : Offer();
        const qint64 sheets = qint64(r.material.quantity);
        // The used area is kept in mm² and divided by a million for display, so 2976800 shows as
        // 2.98 m². A banding has neither area nor waste, and its quantity is in metres. The last
        // three cells start empty and are filled below when an offer is chosen.
        QStringList cells = {r.material.name,
                             board ? QStringLiteral("%1 %2").arg(sheets).arg(sheets == 1 ? QStringLiteral("lámina")
                                                                                          : QStringLiteral("láminas"))
                                   : fixed(r.material.quantity, 2) + QStringLiteral(" m"),
                             Formats::number(r.units),
                             board ? fixed(double(r.material.usedArea) / 1e6, 2) : QString(),
                             board ? fixed(r.material.waste, 1) + QStringLiteral(" %") : QString(),
                             QString(), QString(), QString()};
        if (r.chosen >= 0) {
            qint64 total = 0;
            cells[ColOffer] = offer.description + QStringLiteral(" (") + offer.provider + u')';
            cells[ColPrice] = Formats::money(qint64(offer.price));
            // When lineTotal reports failure, the total cell stays empty and no wrong amount is
            // shown.
            if (ProjectTotals::lineTotal(r.units, offer.price, &total))
                cells[ColTotal] = Formats::money(total);
        } else if (!m_stored && m_calculated) {
            cells[ColOffer] = QStringLiteral("(sin oferta en la lista de precios)");
        }
        for (int c = 0; c < cells.size(); ++c) grid->setTextMatrix(i + 1, c, cells[c]);
    }
    C_General_Procedures::fitColumnsInFrame(grid, 300);
    C_General_Procedures::pvSetColors(grid, Palette::BandBase, Palette::BandStripe);
    grid->setRedraw(true);
    // Keeps the selected row across a redraw, so choosing an offer does not move the selection.
    // With three results, a remembered row of 5 becomes 3, and -1 becomes 1.
    resultChosen(m_results.isEmpty() ? -1 : qBound(1, m_resultRow, int(m_results.size())));
}

void Despiece::resultChosen(int row) {
    ui->CbnOffer->clear();
    // The heading row and rows outside the results count as no selection, stored as -1, which also
    // disables the offer list.
    m_resultRow = row >= 1 && row <= m_results.size() ? row : -1;
    ui->CbnOffer->setEnabled(m_resultRow > 0);
    if (m_resultRow < 0) return;
    const Result& r = m_results.at(m_resultRow - 1);
    for (const Offer& o : r.offers)
        ui->CbnOffer->addItem(QStringLiteral("%1 · %2 · %3").arg(o.description, o.provider, Formats::money(qint64(o.price))));
    // Without offers chosen is -1, which leaves the box with nothing selected.
    ui->CbnOffer->setCurrentIndex(r.chosen);
    ui->CbnOffer->setToolTip(r.material.name);
}

void Despiece::offerChosen(int index) {
    if (m_resultRow < 1 || m_resultRow > m_results.size()) return;
    // A reference, so that the choice is kept in m_results, where the totals, the record and the
    // document lines read it.
    Result& r = m_results[m_resultRow - 1];
    if (index < 0 || index >= r.offers.size()) return;
    r.chosen = index;
    showResults();
}

// --- sheets -------------------------------------------------------------------

void Despiece::showSheet(int position) {
    // Positions count across all layouts. One outside the sequence becomes -1, which blanks the
    // view and disables both step buttons.
    m_sheet = position >= 0 && position < m_sheets.size() ? position : -1;
    ui->BtnPrevSheet->setEnabled(m_sheet > 0);
    ui->BtnNextSheet->setEnabled(m_sheet >= 0 && m_sheet + 1 < m_sheets.size());
    // Printing and PDF cover all the layouts, so they depend on there being sheets and not on
    // which one is shown.
    ui->BtnPrint->setEnabled(!m_sheets.isEmpty());
    ui->BtnPdf->setEnabled(!m_sheets.isEmpty());
    if (m_sheet < 0) {
        ui->PicSheet->clear();
        ui->LblSheet->clear();
        return;
    }
    const CutLayout& layout = m_layouts.at(m_sheets.at(m_sheet).first);
    const int index = m_sheets.at(m_sheet).second;
    ui->PicSheet->showSheet(layout, index);
    ui->LblSheet->setText(QStringLiteral("Lámina %1 de %2: %3, tablero %4 de %5")
                              .arg(m_sheet + 1)
                              .arg(m_sheets.size())
                              .arg(layout.material)
                              .arg(index + 1)
                              .arg(layout.sheetCount()));
    ui->LblSheet->setToolTip(CutPlanPrint::sheetHeading(layout, index));
}

void Despiece::stepSheet(int step) {
    if (m_sheet < 0) return;
    // Clamped at both ends, so stepping back from the first sheet stays at 0. The test above
    // ensures there is at least one sheet and the upper bound is not negative.
    showSheet(qBound(0, m_sheet + step, int(m_sheets.size()) - 1));
}

void Despiece::Imprimir() {
    if (m_layouts.isEmpty()) return;
    CutPlanPrint::preview(m_layouts, job(), this);
}

void Despiece::Pdf() {
    if (m_layouts.isEmpty()) return;
    const ExportResult result = CutPlanPrint::writePdf(m_layouts, job(), C_Connections::dataFolder());
    if (result.ok) ScreenSupport::showSuccess(ui->LblhelpGeneral, result.message);
    else ScreenSupport::showFailure(ui->LblhelpGeneral, result.message);
}

// --- into the document ------------------------------------------------------------

bool Despiece::Agregar_Cotizacion() {
    if (m_stored) return false;
    InvoiceAndQuotation* screen = m_screen.data();
    if (!screen || screen->ValidateCampos(1) == 1) {
        refuse(nullptr, QStringLiteral("Abra el despiece con \"DESPIECE\" desde la cotización o la factura, con el "
                                       "cliente buscado: no hay documento al que agregar las líneas."));
        return false;
    }
    // Calculates on demand when the parts have changed since the last run; the offers are then
    // read again and the first of each material is chosen.
    if (!m_calculated && !Calcular()) return false;
    // Checks every material before the first line is added, so a missing offer cannot leave the
    // document with part of the list.
    for (const Result& r : m_results)
        if (r.chosen < 0) {
            refuse(nullptr, QStringLiteral("%1 no tiene ofertas en la lista de precios: agréguela antes. No se agregó "
                                           "nada al documento.")
                                .arg(r.material.name));
            return false;
        }
    // Lines add up, but the document keeps a single cut list: setCutList below takes this one, so
    // the user is asked first.
    if (!screen->cutList().isEmpty() &&
        MessageService::show(QStringLiteral("El documento ya tiene las líneas de un despiece. ¿Agregar también las de "
                                            "este? El documento guardará este despiece."),
                             QStringLiteral("Confirmacion"), MessageService::Question,
                             MessageService::YesNoDefaultNo) != MessageService::Yes)
        return false;

    int added = 0;
    for (const Result& r : m_results) {
        const Offer& offer = r.offers.at(r.chosen);
        C_Project::Line line;
        line.Description = offer.description;
        line.Measure = r.measureName;
        line.VR_Unit = offer.price;
        line.Quantity = r.units;
        line.Id_Price = offer.Id_Price;
        // Stops at the first line the screen does not accept. Lines added before it stay in the
        // document, and the count tells none, some and all apart below.
        if (!screen->addOfferLine(line, r.supply, r.material.measure)) break;
        ++added;
    }
    if (added == 0) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, QStringLiteral("No se agregó ninguna línea al documento."));
        return false;
    }
    // Runs as soon as one line went in, before the check for a partial result, so the document has
    // the cut list in that case too.
    screen->setCutList(record());
    const QString kind = screen->GType_operation() == C_Project::invoice() ? QStringLiteral("la factura")
                                                                             : QStringLiteral("la cotización");
    // A partial addition returns false although the document has changed; calling again would add
    // the first lines a second time.
    if (added < m_results.size()) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, QStringLiteral("Se agregaron %1 de %2 líneas a %3: revise las "
                                                                      "que faltan.")
                                                           .arg(added)
                                                           .arg(m_results.size())
                                                           .arg(kind));
        return false;
    }
    ScreenSupport::showSuccess(ui->LblhelpGeneral,
                               QStringLiteral("Se agregaron %1 líneas a %2.").arg(added).arg(kind));
    // The document comes to the front, with its new lines.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
        if (QMdiArea* area = frame->mdiArea()) area->setActiveSubWindow(frame);
    return true;
}
