#include <QApplication>
#include <cstdio>
#include <cstring>

#include "c_connections.h"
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
    if (!DatabaseSetup::create(path, demo, &password, &error, demo)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("Base de datos creada: %s\n", qPrintable(path));
    if (generated)
        std::printf("Contraseña del usuario ADMIN (anótela, no se mostrará de nuevo): %s\n",
                    qPrintable(password));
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

    const QString screenshotFolder = ScreenshotMode::requestedFolder(argc, argv);
    if (!screenshotFolder.isEmpty()) ScreenshotMode::prepareEnvironment();

    QApplication app(argc, argv);
    ShellStartup::setUpApplication(app);
    if (!screenshotFolder.isEmpty()) return ScreenshotMode::run(screenshotFolder);

    const std::unique_ptr<frmLogin> login = ShellStartup::showLogin();
    return app.exec();
}
