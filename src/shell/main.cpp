#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

#include "c_connections.h"
#include "database_backup.h"
#include "database_restore.h"
#include "database_settings.h"
#include "database_setup.h"
#include "demo_data.h"
#include "new_file.h"
#include "frmlogin.h"
#include "password_prompts.h"
#include "scale_data.h"
#include "screenshot_mode.h"
#include "shell_startup.h"

namespace {

// velmora --init-db [--demo] [--scale N [--seed S]]: creates the database
// beside the program; --scale fills it with N years of a busy workshop.
int initDatabase(QString password, bool demo, const DatabaseSetup::Fill& fill = {}) {
    const bool generated = password.isEmpty();
    QString error;
    QString place;
    if (!DatabaseSetup::createConfigured(demo, &password, &error, fill, &place)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("Base de datos creada: %s\n", qPrintable(place));
    if (demo) {
        // A provider's price list to try "Importar lista de precios" on,
        // beside the database file (beside the program for a server); one
        // already there (perhaps edited) is left as it is.
        const QDir folder = DatabaseSettings::current().server()
                                ? QDir(QCoreApplication::applicationDirPath())
                                : QFileInfo(C_Connections::databasePath()).absoluteDir();
        const QString list = folder.filePath(DemoData::providerPriceListName());
        QString why;
        if (NewFile::write(list, DemoData::providerPriceList(), &why) == NewFile::Outcome::Failed)
            std::fprintf(stderr, "No se pudo escribir %s: %s\n", qPrintable(list), qPrintable(why));
        else
            std::printf("Lista de precios de ejemplo: %s\n", qPrintable(list));
    }
    if (generated)
        std::printf("Contraseña del usuario ADMIN (anótela, no se mostrará de nuevo): %s\n",
                    qPrintable(password));
    return 0;
}

// velmora --backup: a copy of the database into backups/ beside it.
int backupDatabase() {
    QString made, error;
    if (!DatabaseBackup::make(QDateTime::currentDateTime(), &made, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("Copia de seguridad hecha: %s\n", qPrintable(QDir::toNativeSeparators(made)));
    return 0;
}

// velmora --restore FILE: the checked copy in the place of the database.
int restoreDatabase(const QString& copy) {
    QString aside, error;
    QStringList details;
    if (!DatabaseRestore::restore(copy, QDateTime::currentDateTime(), &aside, &error, &details)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        // What the integrity check found, after the message and apart from it.
        if (!details.isEmpty())
            std::fprintf(stderr, "\n%s\n%s\n",
                         DatabaseSettings::current().server() ? "Detalle de pg_restore:"
                                                              : "Detalle de la comprobación de integridad:",
                         qPrintable(details.join(QLatin1Char('\n'))));
        return 1;
    }
    std::printf("Copia restaurada: %s\n", qPrintable(DatabaseSettings::current().place()));
    if (!aside.isEmpty())
        std::printf("La base de datos anterior quedó guardada como %s\n", qPrintable(QDir::toNativeSeparators(aside)));
    return 0;
}

bool hasOption(int argc, char* argv[], const char* option) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0) return true;
    return false;
}

// The value after option, or null when the option is absent; *missing when
// it is the last argument.
const char* optionValue(int argc, char* argv[], const char* option, bool* missing) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0) {
            if (i + 1 < argc) return argv[i + 1];
            *missing = true;
        }
    return nullptr;
}

// --scale N (years, a positive number, fractions allowed) and --seed S.
bool scaleFill(int argc, char* argv[], DatabaseSetup::Fill* fill) {
    bool missing = false;
    const char* scaleText = optionValue(argc, argv, "--scale", &missing);
    const char* seedText = optionValue(argc, argv, "--seed", &missing);
    bool ok = !missing;
    const double scale = scaleText ? QString::fromLocal8Bit(scaleText).toDouble(&ok) : 0;
    if (!ok || (scaleText && !(scale > 0 && scale <= ScaleData::maximumScale()))) {
        std::fprintf(stderr, "--scale espera un número de años mayor que 0 y hasta %g.\n", ScaleData::maximumScale());
        return false;
    }
    quint64 seed = ScaleData::defaultSeed();
    if (seedText) seed = QString::fromLocal8Bit(seedText).toULongLong(&ok);
    if (!ok) {
        std::fprintf(stderr, "--seed espera un número entero no negativo.\n");
        return false;
    }
    if (!scaleText && seedText) {
        std::fprintf(stderr, "--seed se usa junto con --scale.\n");
        return false;
    }
    if (scaleText)
        *fill = [scale, seed](QSqlDatabase& db, const QString& password, QString* error) {
            return ScaleData::insert(db, scale, seed, password, error);
        };
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Read once, and gone from the environment of every run.
    const QString adminPassword = ShellStartup::takeAdminPassword();

    // Creating the database needs no display; nor do the copies. A server's
    // password, when libpq finds none, is asked on the terminal.
    if (hasOption(argc, argv, "--init-db") || hasOption(argc, argv, "--backup") ||
        hasOption(argc, argv, "--restore"))
        PasswordPrompts::useTerminal();
    if (hasOption(argc, argv, "--init-db")) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("VELMORA_2015"));
        DatabaseSetup::Fill fill;
        if (!scaleFill(argc, argv, &fill)) return 2;
        const bool demo = hasOption(argc, argv, "--demo");
        // The demo gets a year of reconciled work unless the scale data fills it.
        if (demo && !fill) fill = DatabaseSetup::reconciledYear();
        return initDatabase(adminPassword, demo, fill);
    }

    // Copies of the database need no display either.
    if (hasOption(argc, argv, "--backup") || hasOption(argc, argv, "--restore")) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("VELMORA_2015"));
        if (hasOption(argc, argv, "--backup")) return backupDatabase();
        const QStringList args = QCoreApplication::arguments();
        const int at = int(args.indexOf(QStringLiteral("--restore")));
        if (at + 1 >= args.size()) {
            std::fprintf(stderr, "Indique la copia que quiere restaurar: velmora --restore ARCHIVO\n");
            return 2;
        }
        return restoreDatabase(args.at(at + 1));
    }

    const QString screenshotFolder = ScreenshotMode::requestedFolder(argc, argv);
    if (!screenshotFolder.isEmpty()) ScreenshotMode::prepareEnvironment();

    QApplication app(argc, argv);
    ShellStartup::setUpApplication(app);
    if (!screenshotFolder.isEmpty()) return ScreenshotMode::run(screenshotFolder);

    const std::unique_ptr<frmLogin> login = ShellStartup::showLogin();
    return app.exec();
}
