#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "c_connections.h"
#include "database_setup.h"

namespace {

// velmora --init-db [--demo]: creates the database beside the program.
int initDatabase(bool demo) {
    QString password = qEnvironmentVariable("VELMORA_ADMIN_PASSWORD");
    const bool generated = password.isEmpty();
    QString error;
    const QString path = C_Connections::databasePath();
    if (!DatabaseSetup::create(path, demo, &password, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("Base de datos creada: %s\n", qPrintable(path));
    if (generated)
        std::printf("Contraseña del usuario ADMIN (anótela, no se mostrará de nuevo): %s\n", qPrintable(password));
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VELMORA_2015"));
    const QStringList args = QApplication::arguments();
    if (args.contains(QStringLiteral("--init-db"))) return initDatabase(args.contains(QStringLiteral("--demo")));
    std::fprintf(stderr, "La ventana de inicio de sesión aún no está disponible.\n");
    return 0;
}
