#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <cstdio>
#include <cstring>

#include "c_connections.h"
#include "database_backup.h"
#include "database_restore.h"
#include "database_setup.h"
#include "frmlogin.h"
#include "screenshot_mode.h"
#include "shell_startup.h"

namespace {

// velmora --init-db [--demo]: creates the database beside the program.
int initDatabase(QString password, bool demo) {
    const bool generated = password.isEmpty();
    QString error;
    const QString path = C_Connections::databasePath();
    if (!DatabaseSetup::create(path, demo, &password, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("Base de datos creada: %s\n", qPrintable(path));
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
    if (!DatabaseRestore::restore(copy, QDateTime::currentDateTime(), &aside, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("Copia restaurada: %s\n", qPrintable(QDir::toNativeSeparators(C_Connections::databasePath())));
    if (!aside.isEmpty())
        std::printf("La base de datos anterior quedó guardada como %s\n", qPrintable(QDir::toNativeSeparators(aside)));
    return 0;
}

bool hasOption(int argc, char* argv[], const char* option) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Read once, and gone from the environment of every run.
    const QString adminPassword = ShellStartup::takeAdminPassword();

    // Creating the database needs no display.
    if (hasOption(argc, argv, "--init-db")) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("VELMORA_2015"));
        return initDatabase(adminPassword, hasOption(argc, argv, "--demo"));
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
