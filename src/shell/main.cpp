/*
 * Picks one job from the raw command line and turns its outcome into the exit code. Help is
 * answered first; --data is then applied before the version, creation, backup and restore branches
 * ask for the data folder. Each of those branches makes its own QCoreApplication and returns, so
 * none of them reaches the windowed part. What remains makes a QApplication and goes on to the
 * screenshot run or the login window. The helpers above main print results to stdout and failures
 * to stderr.
 */
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

#include "c_connections.h"
#include "data_folder.h"
#include "database_backup.h"
#include "database_restore.h"
#include "database_settings.h"
#include "database_setup.h"
#include "demo_data.h"
#include "new_file.h"
#include "frmlogin.h"
#include "message_service.h"
#include "password_prompts.h"
#include "scale_data.h"
#include "screenshot_mode.h"
#include "shell_startup.h"

namespace {

// velmora --init-db [--demo] [--scale N [--seed S]]: creates the database
// beside the program; --scale fills it with N years of a busy workshop.
int initDatabase(QString password, bool demo, const DatabaseSetup::Fill& fill = {}) {
    // Noted before the call, which gets the address of password and may write to it: afterwards
    // the string no longer tells whether the caller supplied one. A supplied password is not
    // echoed.
    const bool generated = password.isEmpty();
    QString error;
    QStringList notes;
    if (!ShellStartup::createDatabase(demo, &password, &error, &notes, fill)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    for (const QString& note : notes) std::printf("%s\n", qPrintable(note));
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
    // The former database is mentioned only when restore gave back a name for it.
    if (!aside.isEmpty())
        std::printf("La base de datos anterior quedó guardada como %s\n", qPrintable(QDir::toNativeSeparators(aside)));
    return 0;
}

bool hasOption(int argc, char* argv[], const char* option) {
    // Reads argv directly, so it can be asked before an application object exists. Starts at 1 to
    // pass over the program name, and compares whole arguments: "--demo=1" is not "--demo".
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0) return true;
    return false;
}

// The value after option, or null when the option is absent; *missing when
// it is the last argument.
const char* optionValue(int argc, char* argv[], const char* option, bool* missing) {
    // The first occurrence that has a follower wins: "--data A --data B" gives A. The result
    // points into argv and is not to be freed. *missing is set but not cleared here, so the caller
    // must start it at false.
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
    // Without --scale the 0 is a mere filler: both the range check and the fill below depend on
    // scaleText, not on the number.
    const double scale = scaleText ? QString::fromLocal8Bit(scaleText).toDouble(&ok) : 0;
    if (!ok || (scaleText && !(scale > 0 && scale <= ScaleData::maximumScale()))) {
        std::fprintf(stderr, "--scale espera un número de años mayor que 0 y hasta %g.\n", ScaleData::maximumScale());
        return false;
    }
    quint64 seed = ScaleData::defaultSeed();
    if (seedText) seed = QString::fromLocal8Bit(seedText).toULongLong(&ok);
    // At this point ok can be false only through the seed: the check above has returned for a bad
    // scale. Text such as "-1", "1.5" or a number beyond 64 bits ends here.
    if (!ok) {
        std::fprintf(stderr, "--seed espera un número entero no negativo.\n");
        return false;
    }
    if (!scaleText && seedText) {
        std::fprintf(stderr, "--seed se usa junto con --scale.\n");
        return false;
    }
    // The lambda copies scale and seed because it is called during the creation, after this
    // function has returned. Without --scale the caller's fill stays as it was.
    if (scaleText)
        *fill = [scale, seed](QSqlDatabase& db, const QString& password, QString* error) {
            return ScaleData::insert(db, scale, seed, password, error);
        };
    return true;
}

// Printed with fputs, which adds no newline and gives % no meaning, so the text brings its own
// last line break. The list is kept by hand: an option added to main needs its line here.
const char kHelp[] =
    "Uso: velmora [OPCIÓN]...\n"
    "Punto de venta y costos de obra de un taller de carpintería y ebanistería.\n"
    "\n"
    "Sin opciones abre la ventana de ingreso.\n"
    "\n"
    "  --data CARPETA        guarda y lee los datos (base de datos, velmora.conf,\n"
    "                        libros, PDF y copias) en CARPETA\n"
    "  --init-db             crea una base de datos vacía y muestra la contraseña\n"
    "                        del usuario ADMIN\n"
    "  --init-db --demo      la crea con datos de demostración\n"
    "  --scale N [--seed S]  con --init-db: la llena con N años de trabajo\n"
    "  --backup              hace una copia de seguridad de la base de datos\n"
    "  --restore ARCHIVO     pone de nuevo una copia de seguridad\n"
    "  --screenshot CARPETA  dibuja cada ventana en archivos PNG en CARPETA\n"
    "  --version             muestra la versión y la carpeta de datos\n"
    "  --help                muestra esta ayuda\n"
    "\n"
    "Carpeta de datos: la de --data; si no, la de la variable de entorno\n"
    "VELMORA_DATA; si no, la del programa cuando se puede escribir en ella y no es\n"
    "una carpeta de programas del sistema; si no, ~/.local/share/velmora\n"
    "($XDG_DATA_HOME/velmora).\n"
    "\n"
    "Códigos de salida: 0 hecho; 1 la operación no se pudo hacer (el mensaje dice\n"
    "por qué); 2 opciones mal escritas.\n";

// The data folder in force and where its choice came from.
QString dataFolderLine() {
    const DataFolder::Choice& c = DataFolder::current();
    // Both values go into one arg call, so a folder name that itself contains "%2" is not filled
    // in a second time.
    return QStringLiteral("Carpeta de datos: %1 (%2)")
        .arg(QDir::toNativeSeparators(c.folder), DataFolder::sourceText(c.source));
}

// A data folder named wrongly stops the command before anything is read or
// written.
bool dataFolderUsable() {
    // For the console jobs; the windowed run tests the same text itself, to show it in a message
    // box. An empty text means the folder can be used.
    const QString problem = DataFolder::current().problem;
    if (problem.isEmpty()) return true;
    std::fprintf(stderr, "%s\n", qPrintable(problem));
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (hasOption(argc, argv, "--help") || hasOption(argc, argv, "-h")) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    bool dataMissing = false;
    const char* data = optionValue(argc, argv, "--data", &dataMissing);
    // Catches --data as the last argument and also an empty value, as in --data "". The null test
    // comes first because data is null when the option is absent.
    if (dataMissing || (data && !*data)) {
        std::fprintf(stderr, "--data espera el nombre de una carpeta.\n");
        return 2;
    }
    if (data) DataFolder::setOption(QString::fromLocal8Bit(data));
    // Does not ask dataFolderUsable, so the folder and its source are printed even when there is a
    // problem with it.
    if (hasOption(argc, argv, "--version")) {
        QCoreApplication app(argc, argv);
        std::printf("velmora %s\n%s\n", VELMORA_VERSION, qPrintable(dataFolderLine()));
        return 0;
    }

    // Read once, and gone from the environment of every run.
    const QString adminPassword = ShellStartup::takeAdminPassword();

    // Creating the database needs no display; nor do the copies. A server's
    // password, when libpq finds none, is asked on the terminal.
    if (hasOption(argc, argv, "--init-db") || hasOption(argc, argv, "--backup") ||
        hasOption(argc, argv, "--restore"))
        PasswordPrompts::useTerminal();
    // Tested before the copies, so --init-db wins when given together with --backup or --restore.
    if (hasOption(argc, argv, "--init-db")) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("VELMORA_2015"));
        if (!dataFolderUsable()) return 2;
        DatabaseSetup::Fill fill;
        // The fill options are checked before the creation starts: a refused --scale or --seed
        // ends with 2 and no database made.
        if (!scaleFill(argc, argv, &fill)) return 2;
        const bool demo = hasOption(argc, argv, "--demo");
        return initDatabase(adminPassword, demo, fill);
    }

    // Copies of the database need no display either.
    if (hasOption(argc, argv, "--backup") || hasOption(argc, argv, "--restore")) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("VELMORA_2015"));
        if (!dataFolderUsable()) return 2;
        if (hasOption(argc, argv, "--backup")) return backupDatabase();
        const QStringList args = QCoreApplication::arguments();
        const int at = int(args.indexOf(QStringLiteral("--restore")));
        // "velmora --restore" gives two arguments with the option at 1, and 2 >= 2 stops here;
        // with a file after it there are three, and args.at(2) is the copy. The option was found
        // above, so at is not -1.
        if (at + 1 >= args.size()) {
            std::fprintf(stderr, "Indique la copia que quiere restaurar: velmora --restore ARCHIVO\n");
            return 2;
        }
        return restoreDatabase(args.at(at + 1));
    }

    const QString screenshotFolder = ScreenshotMode::requestedFolder(argc, argv);
    // Qt reads settings such as the platform from the environment while QApplication is
    // constructed, so the preparation has to come before it.
    if (!screenshotFolder.isEmpty()) ScreenshotMode::prepareEnvironment();

    QApplication app(argc, argv);
    ShellStartup::setUpApplication(app);
    // Waits until the application object exists, as a message box needs one, and comes before the
    // screenshots and the login so that neither works on an unusable folder.
    if (!DataFolder::current().problem.isEmpty()) {
        MessageService::show(DataFolder::current().problem, QStringLiteral("Atención!"), MessageService::Exclamation);
        return 2;
    }
    if (!screenshotFolder.isEmpty()) return ScreenshotMode::run(screenshotFolder);

    // The login window probes the database once, while it is constructed, and its list of users
    // stays empty if that fails; a new database therefore has to be offered first.
    ShellStartup::offerNewDatabase();
    // Keeps the login window, and the main window it owns, alive until exec returns. Declared
    // after app, it is destroyed before it, as widgets must not outlive the QApplication.
    const std::unique_ptr<frmLogin> login = ShellStartup::showLogin();
    return app.exec();
}
