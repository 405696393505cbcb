#include "admin_users.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include "c_general_procedures.h"
#include "c_users.h"
#include "message_service.h"
#include "screen_support.h"
#include "twips.h"
#include "ui_admin_users.h"

namespace {
const int kNickListWidth = 2500;  // twips
const int kNameListWidth = 5865;  // twips
const QString kCreate = QStringLiteral("CREAR USUARIO");
const QString kModify = QStringLiteral("MODIFICAR USUARIO");
const QString kMismatch = QStringLiteral("La contraseña no coinside!!");
}  // namespace

Admin_Users::Admin_Users(QWidget* parent) : MasterDataScreen(parent) {
    Ui::Admin_Users ui;
    ui.setupUi(this);
    Form_Load();
}

void Admin_Users::Form_Load() {
    bindControls("OpNick", "FrmUser");
    m_nick = control<QLineEdit>("TxtNick");
    m_roll = control<QComboBox>("CbnRoll");
    m_password = control<QLineEdit>("TxtPassword");
    m_password2 = control<QLineEdit>("TxtPassword2");
    m_unlock = control<QAbstractButton>("BtnUnlock");
    m_roll->installEventFilter(this);
    m_password2->installEventFilter(this);
    connect(m_unlock, &QAbstractButton::clicked, this, &Admin_Users::BtnUnlock_Click);
    m_unlock->hide();

    hideHelp();
    m_search->show();
    C_General_Procedures::FillList(m_roll, QStringLiteral("TC_Rolls"), QStringLiteral("Charge"));
    ScreenSupport::resetList(m_roll);
    ScreenSupport::resetList(m_search);
    // The screen keeps its designed size.
    setHeightTwips(Twips::fromPixelsY(height(), this));
}

bool Admin_Users::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_roll) G_IdRolls = ScreenSupport::listPosition(m_roll);
        else if (watched == m_password2) checkPasswords();
    }
    return MasterDataScreen::eventFilter(watched, event);
}

void Admin_Users::checkPasswords() {
    if (m_password2->text() == m_password->text()) m_general->hide();
    else showFailure(kMismatch);
}

bool Admin_Users::isCreating() const { return mode() == kCreate; }

void Admin_Users::enterMode() {
    // Only a user found by a search can be unlocked.
    m_unlock->setVisible(mode() == kModify);
    m_unlock->setEnabled(false);
    m_loadedNick.clear();
}

void Admin_Users::BtnUnlock_Click() {
    if (m_loadedNick.isEmpty()) return;
    if (C_Users::Unlock_User(m_loadedNick) == QLatin1String("OK"))
        showSuccess(QStringLiteral("Usuario desbloqueado: %1 puede iniciar sesión sin esperar.").arg(m_loadedNick));
    else
        showFailure(QStringLiteral("No guardo revisar insercion a la BD!"));
}

void Admin_Users::firstOptionClicked() {
    fillSearchList(kNickListWidth, QStringLiteral("Users"), QStringLiteral("User"));
}

void Admin_Users::OpName_Click() {
    fillSearchList(kNameListWidth, QStringLiteral("Users"), QStringLiteral("Add_Name"));
}

void Admin_Users::BtnSearch_Click() {
    const QString kind = searchByName() ? QStringLiteral("Name") : QStringLiteral("Nick");
    m_body->show();
    if (ValidateCampos(2) == 1) {
        showFailure(QStringLiteral(
            "Para poder generar el usuario debe registrar los campos obligatorios señalados en la parte superior!"));
        return;
    }
    const RowTable rows = C_Users::Charge_List_User(kind, m_search->currentText());
    if (rows.isEmpty()) return;
    m_name->setText(rows.text(0, 0));
    m_document->setText(rows.text(1, 0));
    m_nick->setText(rows.text(2, 0));
    m_phone->setText(rows.text(3, 0));
    // The stored password is a hash: nothing to show. Empty boxes keep it.
    m_password->clear();
    m_password2->clear();
    G_IdRolls = rows.value(6, 0).toLongLong();
    ScreenSupport::chooseText(m_roll, rows.text(5, 0));
    m_loadedNick = rows.text(2, 0);
    m_unlock->setEnabled(true);
    hideHelp();
}

int Admin_Users::ValidateCampos(int validar) {
    if (validar == 2) return searchValueMissing() ? 1 : 0;
    if (validar != 1) return 0;

    // A role typed instead of chosen is no entry of the list; on a
    // modification the role written is G_IdRolls, which must be a role too.
    const bool rollMissing = ScreenSupport::isNothingChosen(m_roll) ||
                             ScreenSupport::listPosition(m_roll) < 0 || (!isCreating() && G_IdRolls < 0);
    // On a modification two empty boxes keep the stored password.
    const bool keepPassword = !isCreating() && m_password->text().isEmpty() && m_password2->text().isEmpty();
    const QList<QPair<QString, bool>> fields = {
        {QStringLiteral("LblhelpName"), m_name->text().isEmpty()},
        {QStringLiteral("LblHelpNick"), m_nick->text().isEmpty()},
        {QStringLiteral("LblHelpRoll"), rollMissing},
        {QStringLiteral("LblhelpDoc"), m_document->text().isEmpty()},
        {QStringLiteral("LlbhelpPhone"), m_phone->text().isEmpty()},
        {QStringLiteral("LblHelpPassword"), !keepPassword && m_password->text().isEmpty()},
        {QStringLiteral("LblHelpPassword2"), !keepPassword && m_password2->text().isEmpty()},
    };
    int result = 0;
    for (const auto& f : fields) {
        showWhen(findChild<QLabel*>(f.first), f.second);
        if (f.second) result = 1;
    }
    return result;
}

void Admin_Users::BtnCreate_Click() {
    if (ValidateCampos(1) == 1) {
        showFailure(QStringLiteral(
            "Para poder generar el Usuario debe registrar los campos obligatorios señalados en la parte superior!"));
        return;
    }
    // A password box shows no text: two different texts are a typing slip,
    // and saving either one could lock the user out.
    if (m_password->text() != m_password2->text()) {
        showFailure(kMismatch);
        return;
    }
    if (ScreenSupport::refuseUnfitFields({m_name, m_nick, m_document, m_phone, m_password, m_password2}, m_general)) return;
    QString holder;
    if (isCreating() && documentAlreadyStored(QStringLiteral("Users"), &holder)) {
        // The user named is the one that holds the number, not the one typed.
        MessageService::show(QStringLiteral("El usuario  ") + holder +
                                 QStringLiteral(" ya existe en la base de datos!!!"),
                             QStringLiteral("Información!"), MessageService::Information);
        showFailure(QStringLiteral("El usuario  ") + holder +
                    QStringLiteral("   ya existe en la base de datos!!!"));
        return;
    }
    if (isCreating()) Insert();
    else if (mode() == kModify) Update();
}

bool Admin_Users::nickTaken(qint64 exceptId) {
    const QString nick = m_nick->text().toUpper();
    if (!C_Users::Nick_In_Use(nick, exceptId)) return false;
    // The login could only ever find one of two users who share a nick.
    MessageService::show(C_Users::nickInUseText(nick), QStringLiteral("Información!"), MessageService::Information);
    showFailure(C_Users::nickInUseText(nick));
    return true;
}

void Admin_Users::Insert() {
    if (nickTaken(0)) return;
    const QString result = C_Users::Add_User(ScreenSupport::listPosition(m_roll), m_name->text().toUpper(),
                                             m_document->text().toUpper(), m_nick->text().toUpper(),
                                             m_phone->text().toUpper(), m_password2->text());
    if (result == QLatin1String("OK")) {
        showSuccess(QStringLiteral("Usuario creado con exito!"));
        refreshSearchList();
    }
    else showFailure(QStringLiteral("No guardo revisar insercion a la BD!"));
}

void Admin_Users::Update() {
    // The user the search list names, by name or by alias. Looking the user up
    // by the document number in the form instead would overwrite another user
    // whenever the number was changed to theirs.
    const qint64 id = C_General_Procedures::Recover_Id(searchByName() ? QStringLiteral("Name") : QStringLiteral("User"),
                                                       QStringLiteral("Users"), m_search->currentText());
    if (id == 0 || nickTaken(id)) return;
    const QString result = C_Users::Update_User(id, G_IdRolls, m_name->text().toUpper(), m_document->text().toUpper(),
                                                m_nick->text().toUpper(), m_phone->text().toUpper(),
                                                m_password2->text());
    if (result == QLatin1String("OK")) {
        showSuccess(QStringLiteral("Usuario modificado con exito!"));
        // The list offers the new name or alias, and names the same user.
        refreshSearchList();
        m_search->setEditText((searchByName() ? m_name : m_nick)->text().toUpper());
    }
    else showFailure(QStringLiteral("No guardo revisar insercion a la BD!"));
}
