/*
 * Decides where the program writes its data and where it finds the resources it only reads.
 * choose() works from its arguments and the state of the file system; current() feeds it the real
 * environment and keeps the answer until the process ends. So setOption() must run before the
 * first current(), which also needs the application object for the program's folder. Choosing
 * creates nothing: ensure() makes the folder.
 */
#include "data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The value lives inside the function so that it is built at the first call, whatever the order of
// static initialization. setOption() writes through the reference returned.
QString& optionValue() {
    static QString value;
    return value;
}

// A folder named by the user, made absolute and clean; a relative name is
// taken from the current folder, as a shell would.
QString absolute(const QString& folder) { return QDir::cleanPath(QDir(folder).absolutePath()); }

// A folder that does not exist yet is no problem here, as ensure() can make it; only an existing
// path that is not a folder is refused.
QString namedProblem(const QString& folder, const QString& namedBy) {
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return QStringLiteral("%1 nombra %2, que es un archivo y no una carpeta. Indique una carpeta.")
            .arg(namedBy, QDir::toNativeSeparators(folder));
    return QString();
}

}  // namespace

// Both sides are cleaned before the comparison, so /usr/bin/ matches /usr/bin. The paths are
// compared as text, without resolving symbolic links.
bool DataFolder::installed(const QString& programFolder) {
    const QString folder = QDir::cleanPath(programFolder);
    for (const QString& system : {QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin"),
                                  QStringLiteral(VELMORA_INSTALL_BINDIR)})
        if (folder == QDir::cleanPath(system)) return true;
    return false;
}

QString DataFolder::resourceFolder(const QString& programFolder) {
    // The build puts the templates beside the program; the package under
    // share/velmora.
    if (!installed(programFolder) || QFileInfo::exists(programFolder + QStringLiteral("/Factura.xlsx")))
        return programFolder;
    // From /usr/bin this gives /usr/share/velmora, as cleanPath() folds the ".." away.
    return QDir::cleanPath(programFolder + QStringLiteral("/../share/velmora"));
}

DataFolder::Choice DataFolder::choose(const QString& option, const QString& programFolder,
                                      const QProcessEnvironment& environment, const QString& userDataHome) {
    Choice c;
    // A named folder ends the search even when it has a problem, so that data does not land in
    // another place than the one the user asked for.
    if (!option.isEmpty()) {
        c.source = Option;
        c.folder = absolute(option);
        c.problem = namedProblem(c.folder, QStringLiteral("La opción --data"));
        return c;
    }
    // A variable that holds only blanks counts as not set.
    const QString variable = environment.value(variableName()).trimmed();
    if (!variable.isEmpty()) {
        c.source = Environment;
        c.folder = absolute(variable);
        c.problem = namedProblem(c.folder, QStringLiteral("La variable de entorno %1").arg(variableName()));
        return c;
    }
    // Being writable is not enough: root can write to /usr/bin as well, and the installed() test
    // keeps the data out of there.
    if (!installed(programFolder) && QFileInfo(programFolder).isWritable()) {
        c.source = BesideProgram;
        c.folder = QDir::cleanPath(programFolder);
        return c;
    }
    c.source = UserFolder;
    c.folder = QDir::cleanPath(userDataHome + QStringLiteral("/velmora"));
    return c;
}

void DataFolder::setOption(const QString& folder) { optionValue() = folder; }

const DataFolder::Choice& DataFolder::current() {
    static const Choice choice = [] {
        const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QString home = environment.value(QStringLiteral("XDG_DATA_HOME"));
        // A relative XDG_DATA_HOME is not to be used: the home folder's default stands.
        if (home.isEmpty() || QDir::isRelativePath(home))
            home = QDir::homePath() + QStringLiteral("/.local/share");
        return choose(optionValue(), QCoreApplication::applicationDirPath(), environment, home);
    }();
    return choice;
}

QString DataFolder::sourceText(Source source) {
    switch (source) {
    case Option:
        return QStringLiteral("elegida con --data");
    case Environment:
        return QStringLiteral("elegida con %1").arg(variableName());
    case BesideProgram:
        return QStringLiteral("junto al programa");
    case UserFolder:
        // Leaves the switch for the return below it, which gives every path of the function a
        // text.
        break;
    }
    return QStringLiteral("carpeta de datos del usuario");
}

bool DataFolder::ensure(const QString& folder, QString* error) {
    // mkpath() also makes the parent folders that are missing.
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder)) return true;
    if (error)
        *error = QStringLiteral("No se pudo crear la carpeta de datos %1: revise que exista la carpeta que la "
                                "contiene y que el usuario pueda escribir en ella.")
                     .arg(QDir::toNativeSeparators(folder));
    return false;
}
