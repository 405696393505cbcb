/*
 * Runs pg_dump and pg_restore as child processes, to write a PostgreSQL database to a
 * custom-format file and to load such a file into an empty database. current() pairs the settings
 * with an environment for the tools; dump() and restore() pass that environment to runTool() and
 * turn its Run into true or false and a message in Spanish. restore() checks the file, its table
 * of contents and the target database in that order before the one step that writes, so a refusal
 * leaves the database as it was.
 */
#include "server_copies.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <sys/stat.h>
#include <unistd.h>

#include "server_database.h"
#include "sql_dialect.h"

namespace {

// What the tools need of the settings goes through libpq's own variables:
// values are taken as they are, never read as options or connection strings.
QProcessEnvironment toolEnvironment(const DatabaseSettings& s) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An empty host or user, or a port of 0, leaves whatever the inherited environment says, and
    // failing that libpq's default. PGDATABASE is set in every case because dump() names no
    // database on its command line.
    if (!s.host.isEmpty()) env.insert(QStringLiteral("PGHOST"), s.host);
    if (s.port > 0) env.insert(QStringLiteral("PGPORT"), QString::number(s.port));
    if (!s.user.isEmpty()) env.insert(QStringLiteral("PGUSER"), s.user);
    env.insert(QStringLiteral("PGDATABASE"), s.database);
    env.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("velmora"));
    const QString password = DatabaseSettings::sessionPassword();
    if (!password.isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), password);
    return env;
}

// The result of one tool run. exitCode stays -1 when the program did not start or crashed, so
// callers test started first to tell a missing program from a failed one.
struct Run {
    bool started = false;
    int exitCode = -1;
    QString output;
    QString errors;
};

Run runTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& env) {
    Run r;
    QProcess p;
    p.setProcessEnvironment(env);
    // A tool that reads standard input meets its end at once instead of waiting for someone to
    // type.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, arguments);
    r.started = p.waitForStarted();
    if (!r.started) return r;
    // No time limit: a large database can take longer than the default 30 seconds, and the calling
    // thread blocks until the tool ends. QProcess buffers both output channels meanwhile, so they
    // can be read afterwards.
    p.waitForFinished(-1);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.errors = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return r;
}

QString missingTool(const QString& program) {
    return QStringLiteral("no se encontró el programa %1 de PostgreSQL (instale el paquete postgresql-client)")
        .arg(program);
}

// The tool's first line, without its own name in front.
QString firstLine(const QString& text) {
    // For example, "pg_restore: error: could not open file" becomes "could not open file". Empty
    // text gives an empty line.
    QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    static const QRegularExpression tool(QStringLiteral("^pg_(dump|restore): (error: )?"));
    return line.remove(tool);
}

// A conninfo naming only the database, its value quoted as libpq reads it.
QString databaseOnly(const QString& name) {
    // Backslashes are doubled first; the other way round, those added before the quotes would be
    // doubled too. The name o'b\c gives dbname='o\'b\\c'. Passed bare, a name containing "=" would
    // be taken for a connection string.
    QString quoted = name;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QStringLiteral("dbname='%1'").arg(quoted);
}

QString shown(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

}  // namespace

ServerCopies::Server ServerCopies::current() {
    const DatabaseSettings& s = DatabaseSettings::current();
    return {s, toolEnvironment(s)};
}

bool ServerCopies::dump(const Server& server, const QString& target, QString* reason) {
    const Run r = runTool(QStringLiteral("pg_dump"),
                          {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                           QStringLiteral("--file=") + target},
                          server.environment);
    if (!r.started) {
        if (reason) *reason = missingTool(QStringLiteral("pg_dump"));
        return false;
    }
    if (r.exitCode != 0) {
        if (reason)
            *reason = QStringLiteral("pg_dump no pudo leer la base de datos %1 (%2)")
                          .arg(server.settings.place(), firstLine(r.errors));
        return false;
    }
    return true;
}

bool ServerCopies::hasOurMark(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // The custom format begins with its mark; its table of contents, written
    // plainly before the data, names every table of the copy.
    QByteArray head(1 << 20, '\0');
    // Reads from offset 0 without moving the descriptor's position. Only the first mebibyte is
    // searched, and fewer than 5 bytes cannot hold the mark. The table name is sought in lower
    // case, as PostgreSQL folds unquoted names.
    const ssize_t n = ::pread(fd, head.data(), size_t(head.size()), 0);
    if (n < 5) return false;
    head.truncate(int(n));
    return head.startsWith("PGDMP") && head.contains(SqlDialect::versionTable().toLower().toLatin1());
}

bool ServerCopies::restore(const Server& server, const QString& copy, QString* error, QStringList* details) {
    const DatabaseSettings& s = server.settings;
    if (details) details->clear();
    // Always returns false, so each check can end with "return refuse(...)"; the message is built
    // only if the caller wants it.
    const auto refuse = [&](const QString& reason, const QString& toDo) {
        if (error)
            *error = QStringLiteral("No se restauró la copia %1 en la base de datos %2: %3. %4")
                         .arg(shown(copy), s.place(), reason, toDo);
        return false;
    };
    const QString otherCopy = QStringLiteral("No se cambió nada. Elija otra copia de la carpeta de copias.");
    const QFileInfo source(copy);
    if (!source.isFile()) return refuse(QStringLiteral("no existe o no es un archivo"), otherCopy);
    {
        QFile file(copy);
        if (!file.open(QIODevice::ReadOnly)) return refuse(QStringLiteral("no se puede leer"), otherCopy);
        if (!hasOurMark(file.handle()))
            return refuse(QStringLiteral("no es una copia de la base de datos de POS Velmora hecha en un servidor"),
                          otherCopy);
    }
    // The copy's table of contents must read whole before anything is done.
    const Run list = runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), copy}, server.environment);
    if (!list.started) return refuse(missingTool(QStringLiteral("pg_restore")), QStringLiteral("No se cambió nada."));
    // Listing reads the table of contents, not the rows, so damage further on shows up only in the
    // restore itself.
    if (list.exitCode != 0) {
        if (details) *details = list.errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return refuse(QStringLiteral("está dañada (%1)").arg(firstLine(list.errors)), otherCopy);
    }

    // Only into an empty database: nothing stored is ever mixed with a copy
    // or lost under it.
    const QString name = QStringLiteral("velmora-restore");
    bool empty = false;
    QString reason;
    // Tells a failed check from a database found not empty; both flags start false, so nothing is
    // restored unless the check succeeds.
    bool looked = false;
    DbError openError;
    {
        // The inner block destroys db before removeDatabase(), which Qt requires: a connection
        // still held by an object counts as in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (ServerDatabase::open(db, s, 5000, &openError)) looked = ServerDatabase::isEmpty(db, &empty, &reason);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (openError.failed()) {
        if (error) *error = openError.description;
        return false;
    }
    if (!looked) return refuse(reason, QStringLiteral("No se cambió nada."));
    if (!empty)
        return refuse(QStringLiteral("esa base de datos no está vacía"),
                      QStringLiteral("Una copia se restaura solo en una base de datos vacía, para no mezclarla con "
                                     "lo guardado ni perderlo: pida a quien administra el servidor una base de "
                                     "datos nueva (createdb), escriba su nombre en la clave «database» de %1 y "
                                     "vuelva a intentarlo. No se cambió nada.")
                          .arg(DatabaseSettings::fileName()));

    // The single transaction makes a failure at any point roll back the whole restore, which the
    // message below relies on when it says the database is still empty. Without owners and
    // privileges, the objects belong to the connecting user and the roles of the source server
    // need not exist here.
    const Run r = runTool(QStringLiteral("pg_restore"),
                          {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                           QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
                           QStringLiteral("--no-password"), QStringLiteral("--dbname=") + databaseOnly(s.database),
                           copy},
                          // With the password asked for on opening, if it was.
                          toolEnvironment(s));
    if (!r.started) return refuse(missingTool(QStringLiteral("pg_restore")), QStringLiteral("No se cambió nada."));
    if (r.exitCode != 0) {
        if (details) *details = r.errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return refuse(QStringLiteral("pg_restore no pudo restaurarla (%1)").arg(firstLine(r.errors)),
                      QStringLiteral("No se guardó nada de ella: la base de datos sigue vacía."));
    }
    return true;
}
