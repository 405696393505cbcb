/*
 * Takes a provider's price file from choice to storage: read the rows, map their headings to four
 * fields, preview the resulting lines, store them on request. ReadFile fills m_rows and the column
 * lists and ends in ShowPreview, which builds m_preview for m_provider. Apply passes that preview
 * on, and CancelImport drops both rows and preview. The grid and the counts are drawn from
 * m_preview, with line i in grid row i + 1. The apply button is enabled only at the end of
 * ShowPreview, after a build without error.
 */
#include "price_import.h"

#include <QFileDialog>
#include <QFileInfo>

#include "c_general_procedures.h"
#include "colors.h"
#include "current_user.h"
#include "data_access.h"
#include "flex_grid.h"
#include "price_list_file.h"
#include "price_list_form.h"
#include "screen_support.h"
#include "ui_price_import.h"

namespace {

// The action comes before the state, whose reasons are long: it stays in view.
enum Column { ColRow, ColSupply, ColMeasure, ColDescription, ColOld, ColNew, ColChange, ColAction, ColState, ColCount };

// Written by both fillGrid and toggleCreate, so a switched cell reads the same as a redrawn one.
const QString kCreate = QStringLiteral("CREAR");
const QString kSkip = QStringLiteral("OMITIR");

// NotUnderstood breaks out to the last return, which also answers for a value outside the enum.
// Without a default label the compiler can warn when a new state is not handled here.
QString stateText(C_Price_Import::State state) {
    switch (state) {
        case C_Price_Import::New:
            return QStringLiteral("Nuevo");
        case C_Price_Import::Changed:
            return QStringLiteral("Cambia");
        case C_Price_Import::Unchanged:
            return QStringLiteral("Sin cambio");
        case C_Price_Import::NotUnderstood:
            break;
    }
    return QStringLiteral("No entendido");
}

// Built like stateText, case for case; a new state needs an entry in both.
qint32 stateColor(C_Price_Import::State state) {
    switch (state) {
        case C_Price_Import::New:
            return Palette::DarkGreen;
        case C_Price_Import::Changed:
            return Palette::NegativeText;
        case C_Price_Import::Unchanged:
            return 0;
        case C_Price_Import::NotUnderstood:
            break;
    }
    return Palette::DarkRed;
}

}  // namespace

Price_Import::Price_Import(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::Price_Import>()) {
    ui->setupUi(this);
    setFixedWidth(width());
    ScreenSupport::styleGeneralLine(ui->LblhelpGeneral);
    ui->LblhelpGeneral->hide();

    C_General_Procedures::FillList(ui->CbnProvider, QStringLiteral("Provider"), QStringLiteral("Add_Name"));
    ScreenSupport::resetList(ui->CbnProvider);

    FlexGrid* grid = ui->GridPreview;
    // One heading for each column of Column, in its order.
    grid->setHeadings({QStringLiteral("Fila"), QStringLiteral("Insumo"), QStringLiteral("Medida"),
                       QStringLiteral("Descripción"), QStringLiteral("Precio anterior"),
                       QStringLiteral("Precio nuevo"), QStringLiteral("Cambio"),
                       QStringLiteral("Acción"), QStringLiteral("Estado")});
    C_General_Procedures::spreadColumns(grid);
    grid->setKeyboardColumn(ColAction);
    connect(grid, &FlexGrid::cellClickedAt, this, &Price_Import::toggleCreate);

    connect(ui->BtnFile, &QPushButton::clicked, this, &Price_Import::chooseFile);
    connect(ui->BtnRead, &QPushButton::clicked, this, &Price_Import::ReadFile);
    connect(ui->BtnPreview, &QPushButton::clicked, this, &Price_Import::ShowPreview);
    connect(ui->BtnApply, &QPushButton::clicked, this, &Price_Import::Apply);
    connect(ui->BtnCancel, &QPushButton::clicked, this, &Price_Import::CancelImport);
    connect(ui->BtnExit, &QPushButton::clicked, this, [this] {
        // Leaving with a preview not applied stores nothing: ask first.
        if (ScreenSupport::mayClose(!m_preview.lines.isEmpty())) ScreenSupport::closeScreen(this);
    });
    ScreenSupport::prepareButtons(this);
    // No preview exists yet, and only ShowPreview turns the button on.
    ui->BtnApply->setEnabled(false);
}

Price_Import::~Price_Import() = default;

void Price_Import::chooseFile() {
    // The dialog starts in the folder of the file already named in TxtFile. Cancelling it gives an
    // empty path and leaves the rows and the preview as they are.
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Lista de precios del proveedor"), QFileInfo(ui->TxtFile->text()).path(),
        QStringLiteral("Listas de precios (*.xlsx *.csv *.txt);;Todos los archivos (*)"));
    if (path.isEmpty()) return;
    ui->TxtFile->setText(path);
    ReadFile();
}

// Gives -1 when no provider of the list is chosen; ReadFile and ShowPreview take any result of 0
// or less as none. The list is settled before its text is read, because the id is looked up by
// that text.
qint64 Price_Import::chosenProvider() {
    if (ScreenSupport::listPosition(ui->CbnProvider) < 0) return -1;
    ScreenSupport::settleList(ui->CbnProvider);
    return C_General_Procedures::Recover_Id(QStringLiteral("Name"), QStringLiteral("Provider"),
                                            ui->CbnProvider->currentText());
}

// Columns are named by heading text, not by position, and a column left unmapped gives an empty
// string. The four values are matched by order alone and are all strings, so the compiler would
// not notice two of them swapped.
C_Price_Import::Mapping Price_Import::chosenMapping() const {
    return {ui->CbnColSupply->currentText(), ui->CbnColMeasure->currentText(), ui->CbnColDescription->currentText(),
            ui->CbnColPrice->currentText()};
}

void Price_Import::ReadFile() {
    // Old rows and preview go first, so a failure further down cannot leave the previous file
    // ready to apply.
    CancelImport();
    // CancelImport reports a dropped preview; that message is hidden, as reading anew is not a
    // cancellation.
    ui->LblhelpGeneral->hide();
    const qint64 provider = chosenProvider();
    // The provider is needed before the headings are offered, because the stored mapping is looked
    // up by it.
    if (provider <= 0) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, QStringLiteral("Escoja el proveedor de la lista."));
        return;
    }
    QString message;
    // Success guarantees a heading row and at least one row below it, so first() further down has
    // a row to return. On failure m_rows is left empty.
    if (!PriceListFile::read(ui->TxtFile->text().trimmed(), &m_rows, &message)) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, message);
        return;
    }
    QStringList headings;
    // Outer blanks go and inner runs, line breaks included, become one space, so a heading wrapped
    // in its cell as "Precio", line break, "nuevo" is offered as "Precio nuevo".
    for (const QString& h : m_rows.first()) headings << h.simplified();
    // The mapping kept for this provider where the file still has those
    // headings; a guess from the headings' words otherwise.
    C_Price_Import::Mapping mapping = C_Price_Import::Mapping_Provider(provider);
    const C_Price_Import::Mapping guess = C_Price_Import::Guess(headings);
    // Each list is paired with the stored heading first and the guess second, the order in which
    // the loop tries them.
    const QList<QPair<QComboBox*, QPair<QString, QString>>> lists = {
        {ui->CbnColSupply, {mapping.supply, guess.supply}},
        {ui->CbnColMeasure, {mapping.measure, guess.measure}},
        {ui->CbnColDescription, {mapping.description, guess.description}},
        {ui->CbnColPrice, {mapping.price, guess.price}}};
    for (const auto& l : lists) {
        l.first->clear();
        // The blank item at index 0 stands for "no column" and is where a list lands when neither
        // heading is found.
        l.first->addItem(QString());
        l.first->addItems(headings);
        // MatchFixedString ignores case, so a stored "precio" finds "PRECIO". An empty stored
        // heading is not searched for: it would match the blank item at 0, and the guess would
        // never be tried.
        int at = l.second.first.isEmpty() ? -1 : l.first->findText(l.second.first, Qt::MatchFixedString);
        if (at < 0 && !l.second.second.isEmpty()) at = l.first->findText(l.second.second, Qt::MatchFixedString);
        // findText gives -1 for no match, which becomes 0, the blank item.
        l.first->setCurrentIndex(qMax(at, 0));
    }
    ShowPreview();
}

void Price_Import::ShowPreview() {
    // The old preview is dropped and the button disabled before any check, so each early return
    // leaves nothing to apply. Lines switched by toggleCreate lose that choice, as they are built
    // anew.
    m_preview = C_Price_Import::Preview();
    ui->BtnApply->setEnabled(false);
    if (m_rows.isEmpty()) {
        fillGrid();
        ScreenSupport::showFailure(ui->LblhelpGeneral, QStringLiteral("Lea primero el archivo de la lista (LEER)."));
        return;
    }
    // Kept beside the preview so that Apply can tell whether the provider in the list is still the
    // one it was made for.
    m_provider = chosenProvider();
    if (m_provider <= 0) {
        fillGrid();
        ScreenSupport::showFailure(ui->LblhelpGeneral, QStringLiteral("Escoja el proveedor de la lista."));
        return;
    }
    m_preview = C_Price_Import::Build(m_provider, m_rows, chosenMapping());
    // Runs before the error check, so the grid matches m_preview in either case; with an error the
    // button stays disabled.
    fillGrid();
    if (!m_preview.error.isEmpty()) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, m_preview.error + QStringLiteral(" No se importó nada."));
        return;
    }
    ui->LblhelpGeneral->hide();
    ui->BtnApply->setEnabled(true);
}

void Price_Import::fillGrid() {
    FlexGrid* grid = ui->GridPreview;
    grid->setRedraw(false);
    // The extra row is for the headings; an empty preview leaves just that one.
    grid->setRows(m_preview.lines.size() + 1);
    for (int i = 0; i < m_preview.lines.size(); ++i) {
        const C_Price_Import::Line& line = m_preview.lines[i];
        const int r = i + 1;
        grid->setTextMatrix(r, ColRow, QString::number(line.fileRow));
        grid->setTextMatrix(r, ColSupply, line.supply);
        grid->setTextMatrix(r, ColMeasure, line.measure);
        grid->setTextMatrix(r, ColDescription, line.description);
        // Only these two states have a stored price to compare with, so the old price stays blank
        // for the others.
        const bool known = line.state == C_Price_Import::Changed || line.state == C_Price_Import::Unchanged;
        grid->setTextMatrix(r, ColOld, known ? PriceListForm::shownPrice(line.oldPrice) : QString());
        // The file's own text is shown when the price is the problem or is not positive: a line
        // with price 0 and text "abc" shows "abc". The test relies on the wording of the reason,
        // so reasons about the price must keep starting with "El precio".
        grid->setTextMatrix(r, ColNew, line.reason.startsWith(QStringLiteral("El precio")) || line.price <= 0
                                           ? line.priceText
                                           : PriceListForm::shownPrice(line.price));
        // A percentage needs both an old and a new price that differ, so only changed lines get
        // one.
        grid->setTextMatrix(r, ColChange, line.state == C_Price_Import::Changed
                                              ? PriceListForm::changePercent(line.oldPrice, line.price)
                                              : QString());
        grid->setTextMatrix(r, ColState, line.reason.isEmpty() ? stateText(line.state)
                                                               : stateText(line.state) + QStringLiteral(": ") +
                                                                     line.reason);
        // A blank action marks a line the user cannot switch; toggleCreate applies the same
        // creatable() test.
        grid->setTextMatrix(r, ColAction, line.creatable() ? (line.create ? kCreate : kSkip) : QString());
        grid->setCellForeColor(r, ColState, stateColor(line.state));
        for (int c : {ColOld, ColNew, ColChange}) grid->setCellAlignment(r, c, Qt::AlignRight | Qt::AlignVCenter);
    }
    C_General_Procedures::spreadColumns(grid, 400);
    ScreenSupport::widenForColumns(this, grid);
    // Spread a second time because widenForColumns, called in between, may alter the width the
    // columns share.
    C_General_Procedures::spreadColumns(grid, 400);
    grid->setRedraw(true);
    showCounts();
}

void Price_Import::showCounts() {
    if (m_preview.lines.isEmpty()) {
        ui->LblCounts->clear();
        return;
    }
    int created = 0;
    // Each true counts as 1. Switching a line changes only this number, not the four counts, which
    // stay as Build set them.
    for (const C_Price_Import::Line& line : m_preview.lines) created += line.creatable() && line.create;
    QString text = QStringLiteral("Nuevos: %1 · Cambiados: %2 · Sin cambio: %3 · No entendidos: %4")
                       .arg(m_preview.counts[C_Price_Import::New])
                       .arg(m_preview.counts[C_Price_Import::Changed])
                       .arg(m_preview.counts[C_Price_Import::Unchanged])
                       .arg(m_preview.counts[C_Price_Import::NotUnderstood]);
    if (created > 0) text += QStringLiteral(" (%1 se crearán)").arg(created);
    ui->LblCounts->setText(text);
}

void Price_Import::toggleCreate(int row, int col) {
    // A line of an unknown supply or measure is created or skipped; a click
    // on its action (or on the row, as a grid is clicked) switches it.
    Q_UNUSED(col);
    if (row < 1 || row > m_preview.lines.size()) return;
    // A reference, so the switch lands in m_preview itself, which Apply passes on; a copy would
    // change only the screen.
    C_Price_Import::Line& line = m_preview.lines[row - 1];
    if (!line.creatable()) return;
    line.create = !line.create;
    ui->GridPreview->setTextMatrix(row, ColAction, line.create ? kCreate : kSkip);
    showCounts();
}

void Price_Import::Apply() {
    // Checked here as well as through the disabled button, since Apply is public and can be called
    // without it.
    if (m_preview.lines.isEmpty() || !m_preview.error.isEmpty()) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, QStringLiteral("No hay una vista previa que aplicar."));
        return;
    }
    // The list the preview was made for, even if another provider has been chosen since.
    if (chosenProvider() != m_provider) {
        ScreenSupport::showFailure(ui->LblhelpGeneral,
                                   QStringLiteral("El proveedor cambió después de la vista previa: pulse VISTA PREVIA "
                                                  "de nuevo. No se guardó nada."));
        return;
    }
    const qint64 user = CurrentUser::id();
    if (user < 0) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, CurrentUser::notFoundText());
        return;
    }
    // Both totals are taken now because m_preview is emptied before the success message uses them.
    // Lines to be created come on top of the new ones: 12 new and 3 created are reported as 15.
    int created = 0;
    for (const C_Price_Import::Line& line : m_preview.lines) created += line.creatable() && line.create;
    const int added = m_preview.counts[C_Price_Import::New] + created;
    const int changed = m_preview.counts[C_Price_Import::Changed];
    // A failure returns with rows and preview still in place, so the user can try again without
    // reading the file anew.
    if (C_Price_Import::Apply(m_provider, m_preview, chosenMapping(), user) != DataAccess::ok()) {
        ScreenSupport::showFailure(ui->LblhelpGeneral,
                                   QStringLiteral("No se pudo guardar la lista de precios. No se guardó nada."));
        return;
    }
    // Dropped after success so that a second call finds no preview and cannot store the same list
    // twice.
    m_rows.clear();
    m_preview = C_Price_Import::Preview();
    fillGrid();
    ui->BtnApply->setEnabled(false);
    ScreenSupport::showSuccess(ui->LblhelpGeneral,
                               QStringLiteral("Lista de precios importada: %1 precios nuevos, %2 cambiados.")
                                   .arg(added)
                                   .arg(changed));
}

void Price_Import::CancelImport() {
    // Noted before the preview is emptied. Without lines nothing is announced, which keeps
    // ReadFile quiet on a fresh screen and after a successful Apply.
    const bool had = !m_preview.lines.isEmpty();
    m_rows.clear();
    m_preview = C_Price_Import::Preview();
    fillGrid();
    ui->BtnApply->setEnabled(false);
    if (had) ScreenSupport::showSuccess(ui->LblhelpGeneral, QStringLiteral("Importación cancelada. No se guardó nada."));
}
