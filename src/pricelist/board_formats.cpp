/*
 * Runs the form that edits the sheet format of a board measure and the workshop's cutting
 * settings. The constructor wires the buttons and the grid, then load() fills the settings boxes
 * and the list. A click on a row only copies its texts into the lists and boxes; saving and
 * deleting read the measure back from the two lists, so those decide which format is touched, not
 * the row clicked last. Input passes through chosenMeasure() and readMm(), which report through
 * refuse() and stop the action before anything is written. C_Board_Format does the database work,
 * and its answer must equal DataAccess::ok() before success is shown.
 */
#include "board_formats.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "c_board_format.h"
#include "c_general_procedures.h"
#include "colors.h"
#include "current_user.h"
#include "data_access.h"
#include "flex_grid.h"
#include "formats.h"
#include "message_service.h"
#include "screen_support.h"
#include "supply_measure_lists.h"
#include "ui_board_formats.h"

namespace {
// refuse() puts this behind each of its messages, so the leading space has to stay.
const QString kNothingStored = QStringLiteral(" No se guardó nada.");
}  // namespace

Board_Formats::Board_Formats(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::Board_Formats>()) {
    // Creates the widgets that the rest of the constructor reaches through ui, so it comes first;
    // the window is then fixed at the size it has at that point.
    ui->setupUi(this);
    setFixedSize(size());
    ScreenSupport::styleGeneralLine(ui->LblhelpGeneral);
    for (QLineEdit* box :
         {ui->TxtLength, ui->TxtWidth, ui->TxtThickness, ui->TxtKerf, ui->TxtBandingExtra})
        C_General_Procedures::guardNumeric(box);
    SupplyMeasureLists::fillSupplies(ui->CbnImputs);
    SupplyMeasureLists::link(ui->CbnImputs, ui->CbnMeasure);
    connect(ui->BtnCreate, &QAbstractButton::clicked, this, &Board_Formats::Save_Format);
    connect(ui->BtnDelete, &QAbstractButton::clicked, this, &Board_Formats::Delete_Format);
    connect(ui->BtnSettings, &QAbstractButton::clicked, this, &Board_Formats::Save_Settings);
    connect(ui->BtnExit, &QAbstractButton::clicked, this,
            [this] { ScreenSupport::closeScreen(this); });
    // The column is dropped: a click in any cell of a row opens the whole format.
    connect(ui->GridList, &FlexGrid::cellClickedAt, this, [this](int row, int) { openRow(row); });
    ScreenSupport::prepareButtons(this);

    // The order here is the column numbering that showFormats() writes and openRow() reads back, 0
    // for the supply up to 5 for the grain; change all three together.
    const QStringList headings = {QStringLiteral("Insumo"),     QStringLiteral("Medida"),
                                  QStringLiteral("Largo"),      QStringLiteral("Ancho"),
                                  QStringLiteral("Espesor"),    QStringLiteral("Veta")};
    ui->GridList->setHeadings(headings);
    load();
}

Board_Formats::~Board_Formats() = default;

void Board_Formats::load() {
    ui->LblhelpGeneral->hide();
    int kerf = 0, extra = 0;
    const bool settings = C_Board_Format::Settings(&kerf, &extra);
    // Save_Settings() can only update an existing workshop row, so without one its button stays
    // disabled and the two boxes are left as they were.
    ui->BtnSettings->setEnabled(settings);
    if (settings) {
        ui->TxtKerf->setText(QString::number(kerf));
        ui->TxtBandingExtra->setText(QString::number(extra));
    }
    showFormats();
}

// Rebuilds the whole grid from the database, with redrawing off meanwhile; it also runs after each
// successful save or delete of a format.
void Board_Formats::showFormats() {
    FlexGrid* grid = ui->GridList;
    grid->setRedraw(false);
    grid->clearData();
    const RowTable rows = C_Board_Format::Formats();
    // Grid row 0 holds the headings, so record r goes to row r + 1: three formats need four rows,
    // and none leaves the headings alone.
    grid->setRows(rows.rowCount() + 1);
    for (int r = 0; r < rows.rowCount(); ++r) {
        grid->setTextMatrix(r + 1, 0, rows.text(1, r));
        grid->setTextMatrix(r + 1, 1, rows.text(2, r));
        // Length, width and thickness are fields 3 to 5 but columns 2 to 4, because field 0, the
        // measure's id, is not shown.
        for (int c = 3; c <= 5; ++c) grid->setTextMatrix(r + 1, c - 1, rows.text(c, r));
        grid->setTextMatrix(
            r + 1, 5, rows.value(6, r).toLongLong() ? QStringLiteral("SÍ") : QStringLiteral("NO"));
    }
    C_General_Procedures::spreadColumns(grid);
    C_General_Procedures::pvSetColors(grid, Palette::BandBase, Palette::BandStripe);
    grid->setRedraw(true);
}

// The row's supply and measure chosen in the lists and its figures in the boxes.
void Board_Formats::openRow(int row) {
    // Row 0 is the heading row and opens nothing.
    if (row < 1) return;
    const QString supply = ui->GridList->TextMatrix(row, 0);
    const QString measure = ui->GridList->TextMatrix(row, 1);
    if (!ScreenSupport::chooseText(ui->CbnImputs, supply)) return;
    // The measures depend on the supply, so the list is refilled for the one just chosen before
    // the row's measure is looked for in it.
    SupplyMeasureLists::fillMeasures(ui->CbnImputs, ui->CbnMeasure);
    ui->CbnMeasure->setEnabled(true);
    ScreenSupport::chooseText(ui->CbnMeasure, measure);
    ui->TxtLength->setText(ui->GridList->TextMatrix(row, 2));
    ui->TxtWidth->setText(ui->GridList->TextMatrix(row, 3));
    ui->TxtThickness->setText(ui->GridList->TextMatrix(row, 4));
    // Compares with the very text showFormats() writes for a grain other than zero; both places
    // must keep the same spelling.
    ui->ChkGrain->setChecked(ui->GridList->TextMatrix(row, 5) == QLatin1String("SÍ"));
    ui->LblhelpGeneral->hide();
}

// Shows one text both in a message box and on the help label, then returns the focus to the field.
// A line edit also gets its content selected, so typing replaces the refused value; a list only
// gets the focus.
void Board_Formats::refuse(QWidget* field, const QString& text) {
    const QString full = text + kNothingStored;
    MessageService::show(full, QStringLiteral("Atención!"), MessageService::Exclamation);
    ScreenSupport::showFailure(ui->LblhelpGeneral, full);
    field->setFocus();
    if (auto* box = qobject_cast<QLineEdit*>(field)) box->selectAll();
}

// Checks in turn for an empty box, a whole number and the range, both ends included. For the kerf,
// 0 to 20, "20" passes and "25" is refused. *value is written only when the result is true.
bool Board_Formats::readMm(QLineEdit* box, const QString& field, int min, int max, int* value) {
    const QString text = box->text().trimmed();
    qint64 v = 0;
    bool fraction = false;
    if (text.isEmpty()) {
        refuse(box, QStringLiteral("El campo %1 está vacío.").arg(field));
        return false;
    }
    if (!Formats::parseWhole(text, &v, &fraction)) {
        refuse(box,
               fraction
                   ? QStringLiteral("El campo %1 va en milímetros enteros: %2.").arg(field, text)
                   : QStringLiteral("El campo %1 no es un número: %2.").arg(field, text));
        return false;
    }
    // Compared while still 64 bits wide, so a huge figure is refused here and the later cast to
    // int cannot cut it.
    if (v < min || v > max) {
        refuse(box, QStringLiteral("El campo %1 admite de %2 a %3 mm: %4.")
                        .arg(field)
                        .arg(min)
                        .arg(max)
                        .arg(text));
        return false;
    }
    *value = static_cast<int>(v);
    return true;
}

// Gives the id of the measure chosen, or a negative number after refusing. Ids start at 0, so
// callers must test for below zero, not for zero.
qint64 Board_Formats::chosenMeasure() {
    const bool noSupply = ScreenSupport::isNothingChosen(ui->CbnImputs);
    // Looked up only once both lists show something: an empty list is no search.
    const qint64 measure = noSupply || ScreenSupport::isNothingChosen(ui->CbnMeasure)
                               ? -1
                               : SupplyMeasureLists::measureId(ui->CbnImputs, ui->CbnMeasure);
    if (measure < 0)
        refuse(noSupply ? ui->CbnImputs : ui->CbnMeasure, QStringLiteral("Escoja el insumo y la medida del tablero."));
    return measure;
}

void Board_Formats::Save_Format() {
    const qint64 measure = chosenMeasure();
    if (measure < 0) return;
    int length = 0, width = 0, thickness = 0;
    // The checks stop at the first bad field, so one message appears at a time. The minimum is 1
    // here, while the settings accept 0.
    if (!readMm(ui->TxtLength, QStringLiteral("Largo"), 1, maxSheet(), &length) ||
        !readMm(ui->TxtWidth, QStringLiteral("Ancho"), 1, maxSheet(), &width) ||
        !readMm(ui->TxtThickness, QStringLiteral("Espesor"), 1, maxThickness(), &thickness))
        return;
    const qint64 user = CurrentUser::id();
    if (user <= 0) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, CurrentUser::notFoundText());
        return;
    }
    // On any other answer the grid and the boxes stay as they are, and the figures can be sent
    // again.
    if (C_Board_Format::Save_Format(measure, length, width, thickness, ui->ChkGrain->isChecked(),
                                    user) != DataAccess::ok())
        return;
    showFormats();
    ScreenSupport::showSuccess(ui->LblhelpGeneral,
                               QStringLiteral("Formato de tablero guardado con exito!"));
}

void Board_Formats::Delete_Format() {
    const qint64 measure = chosenMeasure();
    if (measure < 0) return;
    CutBoard board;
    // Looked up before the question, so the user is not asked to confirm deleting a format that
    // does not exist.
    if (!C_Board_Format::Board(measure, &board)) {
        refuse(ui->CbnMeasure, QStringLiteral("La medida %1 no tiene formato de tablero.")
                                   .arg(ui->CbnMeasure->currentText()));
        return;
    }
    // No is the default button, and any answer other than Yes keeps the format.
    if (MessageService::show(QStringLiteral("¿Eliminar el formato de tablero de %1 %2?")
                                 .arg(ui->CbnImputs->currentText(), ui->CbnMeasure->currentText()),
                             QStringLiteral("Confirmar"), MessageService::Question,
                             MessageService::YesNoDefaultNo) != MessageService::Yes)
        return;
    if (C_Board_Format::Delete_Format(measure) != DataAccess::ok()) return;
    showFormats();
    ScreenSupport::showSuccess(ui->LblhelpGeneral, QStringLiteral("Formato de tablero eliminado."));
}

// Both figures must pass before either is stored. Zero is allowed, and the list needs no refresh
// because it shows neither of them.
void Board_Formats::Save_Settings() {
    int kerf = 0, extra = 0;
    if (!readMm(ui->TxtKerf, QStringLiteral("Corte de la sierra"), 0, maxKerf(), &kerf) ||
        !readMm(ui->TxtBandingExtra, QStringLiteral("Canto de más"), 0, maxBandingExtra(), &extra))
        return;
    const qint64 user = CurrentUser::id();
    if (user <= 0) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, CurrentUser::notFoundText());
        return;
    }
    if (C_Board_Format::Save_Settings(kerf, extra, user) != DataAccess::ok()) return;
    ScreenSupport::showSuccess(ui->LblhelpGeneral,
                               QStringLiteral("Ajustes del despiece guardados con exito!"));
}
