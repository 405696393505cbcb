#include "shell_startup.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <cstdlib>
#include <cstring>

#include "c_connections.h"
#include "daily_backup.h"
#include "database_settings.h"
#include "demo_data.h"
#include "new_database_dialog.h"
#include "new_file.h"
#include "formats.h"
#include "frmlogin.h"
#include "message_service.h"
#include "password_prompts.h"

QString ShellStartup::takeAdminPassword() {
    static const char name[] = "VELMORA_ADMIN_PASSWORD";
    char* value = std::getenv(name);
    if (!value) return QString();
    const QString password = QString::fromLocal8Bit(value);
    // unsetenv only drops the entry; the text would stay in memory (and in
    // /proc/<pid>/environ) unless overwritten.
    std::memset(value, 0, std::strlen(value));
    qunsetenv(name);
    return password;
}

void ShellStartup::setUpApplication(QApplication& app) {
    // Colombian Spanish whatever the machine's locale, before any window.
    Formats::useProgramLocale();
    QApplication::setApplicationName(MessageService::applicationTitle());
    QApplication::setQuitOnLastWindowClosed(true);
    // A server's password, when libpq finds none, is asked in a dialog.
    PasswordPrompts::useDialog();
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

std::unique_ptr<frmLogin> ShellStartup::showLogin() {
    auto login = std::make_unique<frmLogin>();
    QObject::connect(login.get(), &QDialog::rejected, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    login->show();
    // The day's copy of the database, once the login found the file usable
    // (a file it cannot use has been reported already), on a thread of its
    // own while the user types: it starts once the window is up (or after a
    // second, should the window not be painted), so that the first start of
    // the day shows the login as soon as any other. A failed copy stops
    // nothing: the user is told once, with what to do.
    if (login->databaseReady()) {
        auto* backup = new DailyBackup(login.get());
        backup->setObjectName(QStringLiteral("dailyBackup"));
        QObject::connect(backup, &DailyBackup::finished, login.get(), [](const QString& failed) {
            if (!failed.isEmpty())
                MessageService::show(failed, QStringLiteral("Atención!"), MessageService::Exclamation);
        });
        const auto start = [backup] { backup->start(QDateTime::currentDateTime()); };
        QObject::connect(login.get(), &frmLogin::firstPainted, backup, start, Qt::QueuedConnection);
        QTimer::singleShot(1000, backup, start);
    }
    return login;
}

bool ShellStartup::createDatabase(bool demo, QString* password, QString* error, QStringList* notes,
                                  const DatabaseSetup::Fill& fill) {
    QString place;
    const DatabaseSetup::Fill rows = demo && !fill ? DatabaseSetup::reconciledYear() : fill;
    if (!DatabaseSetup::createConfigured(demo, password, error, rows, &place)) return false;
    *notes << QStringLiteral("Base de datos creada: %1").arg(place);
    if (demo) {
        // One already there (perhaps edited) is left as it is.
        const QString list = QDir(C_Connections::dataFolder()).filePath(DemoData::providerPriceListName());
        QString why;
        if (NewFile::write(list, DemoData::providerPriceList(), &why) == NewFile::Outcome::Failed)
            *notes << QStringLiteral("No se pudo escribir %1: %2").arg(QDir::toNativeSeparators(list), why);
        else
            *notes << QStringLiteral("Lista de precios de ejemplo: %1").arg(QDir::toNativeSeparators(list));
    }
    return true;
}

void ShellStartup::offerNewDatabase() {
    if (DatabaseSettings::current().server() || QFileInfo::exists(C_Connections::databasePath())) return;
    NewDatabaseDialog dialog;
    dialog.exec();
}
