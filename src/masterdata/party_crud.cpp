#include "party_crud.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "c_general_procedures.h"
#include "colors.h"
#include "flex_grid.h"
#include "list_completion.h"
#include "message_service.h"
#include "party_search_list.h"
#include "screen_support.h"
#include "twips.h"

namespace {
const int kDocumentListWidth = 2500;  // twips
const int kNameListWidth = 5865;      // twips
const QString kEmailRefused =
    QStringLiteral("El correo electronico no es valido: debe tener la forma nombre@dominio.com");
}  // namespace

PartyCrud::PartyCrud(const Setup& setup, QWidget* parent) : MasterDataScreen(parent), m_setup(setup) {}

void PartyCrud::Form_Load() {
    bindControls("Opdoc", "FrmClient");
    m_typeDocument = control<QComboBox>("CbnTypeDocument");
    m_address = control<QLineEdit>("TxtAddress");
    m_email = control<QLineEdit>("TxtEmail");
    m_observations = control<QPlainTextEdit>("TxtObservations");
    m_helpName = control<QLabel>("LblhelpName");
    m_helpDoc = control<QLabel>("LblhelpDoc");
    m_helpPhone = control<QLabel>("LlbhelpPhone");
    m_helpEmail = control<QLabel>("LblhelpEmail");
    m_grid = control<FlexGrid>("GridList");

    hideHelp();
    // The grid lies below the buttons, out of view until the first creation.
    setHeightTwips(m_setup.loadHeight);

    C_General_Procedures::FillList(m_typeDocument, QStringLiteral("TC_Document"), QStringLiteral("Charge"));
    ScreenSupport::resetList(m_typeDocument);
    m_parties = new PartySearchList(m_search, m_setup.kind);
    ScreenSupport::resetList(m_search);

    m_grid->setHeadings(m_setup.headings);
    // Headings whole, the width used, also while the grid is empty.
    C_General_Procedures::spreadColumns(m_grid);
}

void PartyCrud::firstOptionClicked() { showSearchList(kDocumentListWidth, false); }

void PartyCrud::OpName_Click() { showSearchList(kNameListWidth, true); }

void PartyCrud::showSearchList(int widthTwips, bool byName) {
    m_search->setFixedWidth(Twips::toPixelsX(widthTwips, m_search));
    m_parties->fill(byName);
}

QString PartyCrud::searchKind() const {
    return searchByName() ? QStringLiteral("Name") : QStringLiteral("Doc");
}

qint64 PartyCrud::chosenId() const {
    return C_General_Procedures::Recover_Id(searchKind(), m_setup.table, m_search->currentText());
}

void PartyCrud::BtnSearch_Click() {
    const QString kind = searchKind();
    if (!chooseByPartOfName()) return;
    m_body->show();
    if (ValidateCampos(0) == 1) {
        showFailure(m_setup.searchMissing);
        return;
    }
    const RowTable rows = m_setup.search(kind, m_search->currentText());
    if (rows.isEmpty()) return;
    m_name->setText(rows.text(0, 0));
    m_document->setText(rows.text(2, 0));
    m_address->setText(rows.text(3, 0));
    m_phone->setText(rows.text(4, 0));
    m_email->setText(rows.text(5, 0));
    m_observations->setPlainText(rows.text(6, 0));
    G_IdDocument = rows.text(7, 0);
    ScreenSupport::chooseText(m_typeDocument, rows.text(1, 0));
    // The fields are filled: earlier reminders and outcomes no longer hold.
    hideHelp();
    if (mode() == m_setup.deleteCaption) block();
}

bool PartyCrud::chooseByPartOfName() {
    if (!searchByName() || ScreenSupport::isNothingChosen(m_search)) return true;
    // An entry itself, however typed ("maria fernanda lopez").
    ScreenSupport::settleList(m_search);
    const QString typed = m_search->currentText();
    if (m_parties->isEntry(typed)) return true;
    const QString held = typed.trimmed();
    const qint64 found = m_parties->countHolding(held);
    // None: the search itself says it is not there.
    if (found <= 1) {
        if (found == 1) m_parties->choose(m_parties->firstHolding(held));
        return true;
    }
    showFailure(QStringLiteral("Hay %1 %2 cuyo nombre contiene \"%3\": escoja uno en la lista.")
                    .arg(found)
                    .arg(m_setup.pluralNoun, held));
    ListCompletion::offer(m_search);
    return false;
}

int PartyCrud::ValidateCampos(int verificar) {
    // Only modify and delete need a search value; creating hides the reminder.
    if (mode() != m_setup.createCaption) {
        if (searchValueMissing()) return 1;
    } else {
        m_editCrud->hide();
    }
    if (verificar != 1) return 0;

    const bool nameMissing = m_name->text().isEmpty();
    // A type typed instead of chosen is no entry of the list: it counts as
    // missing, or it would be stored as position -1.
    const bool docMissing = ScreenSupport::isNothingChosen(m_typeDocument) ||
                            ScreenSupport::listPosition(m_typeDocument) < 0 || m_document->text().isEmpty();
    const bool phoneMissing = m_phone->text().isEmpty();
    showWhen(m_helpName, nameMissing);
    showWhen(m_helpDoc, docMissing);
    showWhen(m_helpPhone, phoneMissing);
    int result = (nameMissing || docMissing || phoneMissing) ? 1 : 0;
    m_onlyEmailRefused = false;

    if (mode() != m_setup.deleteCaption && !m_email->text().isEmpty()) {
        const bool refused = C_General_Procedures::Validate_Emails(m_email->text()) == 1;
        showWhen(m_helpEmail, refused);
        if (refused) {
            m_onlyEmailRefused = result == 0;
            result = 1;
        }
    }
    return result;
}

void PartyCrud::BtnCreate_Click() {
    // A text the field cannot hold is named before anything else: a
    // truncated paste would otherwise show up as a malformed e-mail.
    if (mode() != m_setup.deleteCaption &&
        ScreenSupport::refuseUnfitFields({m_name, m_document, m_phone, m_address, m_email, m_observations}, m_general))
        return;
    if (ValidateCampos(1) == 1) {
        // Every mandatory field is there: the line names the e-mail.
        showFailure(m_onlyEmailRefused ? kEmailRefused : m_setup.actionMissing);
        return;
    }
    const QString current = mode();
    QString holder;
    if (current == m_setup.createCaption && documentAlreadyStored(m_setup.table, &holder)) {
        // The record named is the one that holds the number, not the one typed.
        const QString text = m_setup.duplicatePrefix + holder + QStringLiteral("   ya existe en la base de datos!!!");
        MessageService::show(text, QStringLiteral("Información!"), MessageService::Information);
        showFailure(text);
        return;
    }
    if (current == m_setup.createCaption) Insert();
    else if (current == m_setup.modifyCaption) Update();
    else if (current == m_setup.deleteCaption) Delete();
}

void PartyCrud::Insert() {
    const qint64 idUser = authorId();
    if (idUser < 0) return;
    const QString result =
        m_setup.add(m_name->text().toUpper(), QString::number(ScreenSupport::listPosition(m_typeDocument)),
                    m_document->text().toUpper(), m_address->text().toUpper(), m_phone->text().toUpper(),
                    m_email->text().toUpper(), m_observations->toPlainText().toUpper(), idUser);
    if (result == QLatin1String("OK")) {
        showSuccess(m_setup.created);
        m_gridIds << PartyStore::newestId(m_setup.kind);
        refreshSearchList();
        InsertGrid();
    } else {
        showFailure(QStringLiteral("No guardo revisar insercion a la BD!"));
    }
}

void PartyCrud::Update() {
    // The record written is the one the search list names now, whatever the
    // fields hold: that is how a name or number is changed.
    const qint64 id = chosenId();
    if (id == 0) return;
    const qint64 idUser = authorId();
    if (idUser < 0) return;
    const QString result = m_setup.update(id, m_name->text().toUpper(), G_IdDocument, m_document->text().toUpper(),
                                          m_address->text().toUpper(), m_phone->text().toUpper(),
                                          m_email->text().toUpper(), m_observations->toPlainText().toUpper(), idUser);
    if (result == QLatin1String("OK")) {
        showSuccess(m_setup.modified);
        // The grid and the search list show what is stored now.
        if (const int row = gridRowOf(id)) {
            writeGridRow(row);
            finishGrid();
        }
        refreshSearchList();
        clear();
    } else {
        showFailure(QStringLiteral("No actualizo revisar insercion a la BD!"));
    }
}

void PartyCrud::Delete() {
    const qint64 id = chosenId();
    if (id == 0) return;
    // A deletion cannot be undone: the user confirms the record by its name
    // and number, as stored (the search list may name another than the one
    // the fields show).
    const RowTable found = m_setup.search(searchKind(), m_search->currentText());
    if (found.isEmpty()) return;
    const QString question = QStringLiteral("¿Está seguro de eliminar %1 %2 (documento %3)?")
                                 .arg(m_setup.recordNoun, found.text(0, 0), found.text(2, 0));
    if (MessageService::show(question, QStringLiteral("Confirmacion"), MessageService::Question,
                             MessageService::YesNoDefaultNo) != MessageService::Yes)
        return;
    if (m_setup.remove(QString::number(id)) == QLatin1String("OK")) {
        showSuccess(m_setup.deleted);
        if (const int row = gridRowOf(id)) {
            m_grid->removeRow(row);
            m_gridIds.removeAt(row - 1);
            finishGrid();
        }
        refreshSearchList();
        clear();
    } else {
        showFailure(QStringLiteral("No elimino revisar insercion a la BD!"));
    }
}

void PartyCrud::InsertGrid() {
    setHeightTwips(m_setup.gridHeight);
    m_grid->show();
    const int row = m_grid->Rows();
    m_grid->setRows(row + 1);
    writeGridRow(row);
    finishGrid();
    clear();
}

void PartyCrud::writeGridRow(int row) {
    const QStringList cells = {m_name->text(),  m_document->text(), m_phone->text(),
                               m_address->text(), m_email->text(),  m_observations->toPlainText()};
    for (int c = 0; c < cells.size(); ++c) m_grid->setTextMatrix(row, c, cells.at(c).toUpper());
}

void PartyCrud::finishGrid() {
    C_General_Procedures::spreadColumns(m_grid, 400);
    ScreenSupport::widenForColumns(this, m_grid);
    C_General_Procedures::spreadColumns(m_grid, 400);
    m_grid->setColAlignment(1, Qt::AlignCenter);
    m_grid->setColAlignment(2, Qt::AlignCenter);
    C_General_Procedures::pvSetColors(m_grid, Palette::BandBase, Palette::BandStripe);
}

int PartyCrud::gridRowOf(qint64 id) const { return int(m_gridIds.indexOf(id)) + 1; }

void PartyCrud::clear() {
    m_name->clear();
    m_document->clear();
    m_address->clear();
    m_phone->clear();
    m_email->clear();
    m_observations->clear();
    ScreenSupport::resetList(m_search);
    ScreenSupport::resetList(m_typeDocument);
}

QList<QWidget*> PartyCrud::fields() const {
    return {m_name, m_document, m_address, m_phone, m_email, m_observations, m_typeDocument};
}

void PartyCrud::block() {
    for (QWidget* w : fields()) w->setEnabled(false);
}

void PartyCrud::enterMode() {
    // A delete search disabled the fields; in any new mode they take typing
    // again (the next delete search disables them once more).
    for (QWidget* w : fields()) w->setEnabled(true);
}
