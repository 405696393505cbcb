#include "frmlogin.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "c_connections.h"
#include "c_general_procedures.h"
#include "c_users.h"
#include "current_user.h"
#include "database.h"
#include "database_settings.h"
#include "error_reports.h"
#include "menubrasko.h"
#include "message_service.h"
#include "password_hash.h"
#include "screen_support.h"
#include "shell_artwork.h"
#include "ui_frmlogin.h"
#include "wallpaper_cache.h"

namespace {

QString waitText(qint64 seconds) {
    return QStringLiteral("Demasiados intentos fallidos. Espere %1 %2 para volver a intentarlo.")
        .arg(seconds)
        .arg(seconds == 1 ? QStringLiteral("segundo") : QStringLiteral("segundos"));
}

}  // namespace

frmLogin::frmLogin(QWidget* parent) : QDialog(parent), ui(new Ui::frmLogin) {
    ui->setupUi(this);
    // The wait line keeps its room while hidden, so the window is sized for
    // its longest text and need not grow.
    QSizePolicy waitPolicy = ui->lblWait->sizePolicy();
    waitPolicy.setRetainSizeWhenHidden(true);
    ui->lblWait->setSizePolicy(waitPolicy);
    ui->lblWait->setText(waitText(LoginThrottle::LongestDelayMs / 1000));
    ui->lblWait->setMinimumHeight(ui->lblWait->heightForWidth(ui->txtUserName->minimumWidth() + 120));
    ui->lblWait->hide();
    // Several terminals may share a server: the user sees which database
    // this one works on before signing in.
    // The file's name shows the data folder; with a server the folder of the
    // workbooks and copies is named on a line of its own.
    QString place = QStringLiteral("Base de datos: ") + DatabaseSettings::current().place();
    if (DatabaseSettings::current().server())
        place += QStringLiteral("\nCarpeta de datos: ") + QDir::toNativeSeparators(C_Connections::dataFolder());
    ui->lblDatabase->setText(place);
    ui->lblDatabase->setMinimumHeight(ui->lblDatabase->heightForWidth(ui->txtUserName->minimumWidth() + 120));
    // A fixed dialog border: no minimise or maximise button, no resizing.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size().expandedTo(sizeHint()));
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);

    m_waitTimer = new QTimer(this);
    m_waitTimer->setObjectName(QStringLiteral("waitTimer"));
    m_waitTimer->setInterval(250);
    connect(m_waitTimer, &QTimer::timeout, this, &frmLogin::refreshWait);

    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(), size());
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    Form_Load();
    // A nick's wait shows as soon as the nick is chosen, also when its
    // failures were made before a restart or on another terminal.
    connect(ui->txtUserName, &QComboBox::currentTextChanged, this, [this](const QString& nick) {
        if (!m_databaseReady) return;
        m_throttle.choose(nick);
        refreshWait();
    });
}

frmLogin::~frmLogin() {
    delete ui;
}

void frmLogin::Form_Load() {
    // A file that is not this program's database, cannot be written where it
    // lies or is held by another program is reported here, once, rather than
    // leaving the list silently empty.
    DbError problem;
    if (!Database::probe(C_Connections::StringConnect_Access(), &problem)) {
        ErrorReports::openError(problem);
        ScreenSupport::resetList(ui->txtUserName);
        return;
    }
    m_databaseReady = true;
    // Every nick, in the order the database keeps the users; a failed or
    // empty read has been reported and leaves the list empty.
    C_General_Procedures::FillList(ui->txtUserName, QStringLiteral("Users"),
                                   QStringLiteral("User"));
    ScreenSupport::resetList(ui->txtUserName);
}

int frmLogin::ValidateCampos() const {
    return ScreenSupport::isNothingChosen(ui->txtUserName) ||
                   ui->txtPassword->text().isEmpty()
               ? 1
               : 0;
}

void frmLogin::setThrottleClock(const LoginThrottle::Clock& clock) {
    m_throttle = LoginThrottle(clock);
    if (m_databaseReady) m_throttle.choose(ui->txtUserName->currentText());
    refreshWait();
}

void frmLogin::refreshWait() {
    const qint64 remaining = m_throttle.remainingMs();
    if (remaining <= 0) {
        m_waitTimer->stop();
        ui->lblWait->hide();
        ui->cmdOK->setEnabled(true);
        return;
    }
    ui->lblWait->setText(waitText((remaining + 999) / 1000));
    ui->lblWait->show();
    ui->cmdOK->setEnabled(false);
    if (!m_waitTimer->isActive()) m_waitTimer->start();
}

void frmLogin::attemptFailed(const QString& nick) {
    // The wait starts now and counts down behind the message box.
    m_throttle.failed(nick);
    refreshWait();
}

void frmLogin::cmdOK_Click() {
    // Failures made meanwhile on another terminal count too.
    if (m_databaseReady) m_throttle.choose(ui->txtUserName->currentText());
    // "Aceptar" is disabled while a wait lasts; Enter or a direct call
    // must not slip past it.
    if (m_throttle.remainingMs() > 0) {
        refreshWait();
        return;
    }
    if (ValidateCampos() == 1) {
        MessageService::show(
            QStringLiteral("Algunos de los campos no esta diligeciado. Vuelva a intentarlo"),
            QStringLiteral("Atención!"));
        return;
    }
    // An unknown nick has been reported by the lookup.
    const QString typedNick = ui->txtUserName->currentText();
    const RowTable user = C_Users::User_Compary(typedNick);
    if (user.isEmpty()) {
        attemptFailed(typedNick);
        return;
    }

    // The first user the database gives decides; passwords are kept hashed
    // and compared exactly, letter case included.
    if (!PasswordHash::verify(user.text(1, 0), ui->txtPassword->text())) {
        attemptFailed(typedNick);
        MessageService::show(QStringLiteral("La contraseña no es válida. Vuelva a intentarlo"),
                             QStringLiteral("Inicio de sesión"));
        ui->txtPassword->setFocus();
        return;
    }
    // A hash made with older settings is made again now that the password
    // is known to be right.
    C_Users::Refresh_Password_Hash(user.text(0, 0), user.text(1, 0), ui->txtPassword->text());
    m_throttle.succeeded(typedNick);
    enterMainWindow(user.text(0, 0), user.text(2, 0));
}

void frmLogin::enterMainWindow(const QString& nick, const QString& alias) {
    if (!m_main) {
        m_main = std::make_unique<MenuBrasko>();
        m_main->Load();
    }
    m_main->show();

    // The nick as stored, whatever letter case was typed.
    if (auto* label = m_main->findChild<QLabel*>(QStringLiteral("Lbl_Value_User")))
        label->setText(nick);
    if (auto* label = m_main->findChild<QLabel*>(QStringLiteral("Lbl_Value_Roll")))
        label->setText(alias);
    CurrentUser::setNick(nick);
    m_main->showGlance(alias);

    if (alias == QLatin1String("ADM"))
        Desabilita_Admin();
    else if (alias == QLatin1String("OPE"))
        Desabilita_Oper();
    else if (alias == QLatin1String("CON"))
        Desabilita_Consul();

    hide();
}

void frmLogin::hideMenus(const QStringList& names) {
    if (!m_main) return;
    for (const QString& name : names)
        if (QMenu* menu = m_main->menu(name)) menu->menuAction()->setVisible(false);
}

void frmLogin::Desabilita_Admin() {
    hideMenus({QStringLiteral("AdminUsers")});
}

void frmLogin::Desabilita_Oper() {
    hideMenus({QStringLiteral("Client"), QStringLiteral("provider"), QStringLiteral("ListPrices"),
               QStringLiteral("AdminUsers"), QStringLiteral("Reports"), QStringLiteral("Rates")});
}

void frmLogin::Desabilita_Consul() {
    hideMenus({QStringLiteral("Client"), QStringLiteral("provider"), QStringLiteral("ListPrices"),
               QStringLiteral("AdminUsers"), QStringLiteral("Reports"), QStringLiteral("Rates")});
}

void frmLogin::cmdCancel_Click() {
    // Closes without any check; with no other window open the application
    // ends (see ShellStartup).
    reject();
}

void frmLogin::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        ui->cmdCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmLogin::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.drawPixmap(0, 0, ShellArtwork::background(size()));
    QDialog::paintEvent(event);
    if (m_painted) return;
    m_painted = true;
    // Once the window is up, and while the user types, the main window's
    // picture is read, so that the login opens the main window promptly.
    if (m_databaseReady)
        QTimer::singleShot(0, this, [] { WallpaperCache::prepare(C_General_Procedures::configuredWallpaper()); });
    emit firstPainted();
}
