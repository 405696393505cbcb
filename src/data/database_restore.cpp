#include "database_restore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "c_connections.h"
#include "database.h"
#include "database_file.h"
#include "database_settings.h"
#include "server_copies.h"
#include "sql_dialect.h"
#include "schema.h"

namespace {

const char* const kWorkFiles[] = {"-wal", "-shm"};

QString shown(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

// The system's reason for the last failure; a full disk is named as such,
// with the folder that needs room.
QString systemReason(const QString& folder) {
    if (errno == ENOSPC || errno == EDQUOT)
        return QStringLiteral("el disco está lleno en la carpeta %1").arg(QDir::toNativeSeparators(folder));
    return QString::fromLocal8Bit(std::strerror(errno));
}

void removeWithWorkFiles(const QString& path) {
    QFile::remove(path);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(path + QLatin1String(suffix));
}

// What the engine's integrity check found, a line for each problem. The
// check gives a row for each fault of an index, and one row of many lines,
// headed by the name of the database, for the faults of the pages.
QStringList problemLines(const QStringList& rows) {
    QStringList lines;
    for (const QString& row : rows)
        for (const QString& line : row.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!line.startsWith(QLatin1String("*** "))) lines << line.simplified();
    return lines;
}

// Why the open file is not a whole copy of the program's database: the
// engine's integrity check, then every table of its version with its
// columns. Empty when it is; details receives the check's findings.
QString copyProblem(QSqlDatabase& db, QStringList* details) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QStringList rows;
    if (!q.exec(SqlDialect::fileIntegrityCheck())) return q.lastError().text().simplified();
    while (q.next()) rows << q.value(0).toString();
    const QString failed = q.lastError().isValid() ? q.lastError().text().simplified() : QString();
    q.finish();
    if (!failed.isEmpty()) return failed;
    if (rows != QStringList{QStringLiteral("ok")}) {
        // The check stops at a hundred faults: the refusal says how many and
        // the first, the rest go with the details.
        const QStringList problems = problemLines(rows);
        if (details) *details = problems;
        const int count = int(problems.size());
        return QStringLiteral("la comprobación de integridad encontró %1 (el primero: %2)")
            .arg(count == 1     ? QStringLiteral("un problema")
                 : count >= 100 ? QStringLiteral("%1 problemas o más").arg(count)
                                : QStringLiteral("%1 problemas").arg(count),
                 problems.value(0));
    }
    QString text;
    const int version = Schema::storedVersion(db, &text);
    if (version < 0) return text.simplified();
    return Schema::layoutProblem(db, version);
}

// Runs one statement on a connection of its own to a file the program itself
// made; the first column of every row, or false with the engine's reason.
bool firstColumn(const QString& path, const QString& sql, QStringList* values, QString* reason) {
    const QString name = QStringLiteral("velmora-restore");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        url.setQuery(QStringLiteral("mode=rw"));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        if (!db.open()) {
            *reason = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (q.exec(sql)) {
                ok = true;
                while (q.next()) *values << q.value(0).toString();
            } else {
                *reason = q.lastError().text();
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Checks the copy, read-only, and writes it compacted (VACUUM INTO) to the
// private file building, which is then checked in turn: the file checked is
// the very file that takes the database's name, and free pages of the copy
// (however many) are left behind. False with the reason; damaged tells a
// copy that fails a check from a file that could not be written.
bool compactedCopy(const QString& copy, const QString& building, QString* reason, bool* damaged,
                   QStringList* details) {
    *damaged = true;
    const QString name = QStringLiteral("velmora-restore-source");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        if (!Database::openToLook(db, copy)) {
            *reason = db.lastError().text().simplified();
        } else {
            *reason = copyProblem(db, details);
            if (reason->isEmpty()) {
                QSqlQuery q(db);
                q.prepare(SqlDialect::fileSnapshotInto());
                q.addBindValue(QFileInfo(building).absoluteFilePath());
                ok = q.exec();
                if (!ok) {
                    const QSqlError e = q.lastError();
                    const int primary = e.nativeErrorCode().toInt() & 0xFF;
                    const QString folder = QFileInfo(building).absolutePath();
                    // SQLITE_FULL, or a write the disk refused for lack of room.
                    *damaged = false;
                    *reason = primary == 13 || (primary == 10 && DatabaseFile::diskFull(building))
                                  ? QStringLiteral("el disco está lleno en la carpeta %1")
                                        .arg(QDir::toNativeSeparators(folder))
                                  : e.text().simplified();
                }
                q.finish();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok) return false;

    const QString checkName = QStringLiteral("velmora-restore-check");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), checkName);
        QUrl url = QUrl::fromLocalFile(QFileInfo(building).absoluteFilePath());
        url.setQuery(QStringLiteral("mode=rw"));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        *reason = db.open() ? copyProblem(db, details) : db.lastError().text().simplified();
        db.close();
    }
    QSqlDatabase::removeDatabase(checkName);
    return reason->isEmpty();
}

QString inUseText(const QString& copy, const QString& db) {
    return QStringLiteral("No se restauró la copia %1: la base de datos %2 está en uso. Cierre POS Velmora (y "
                          "cualquier programa que la tenga abierta) y vuelva a intentarlo. No se cambió nada.")
        .arg(shown(copy), shown(db));
}

// Another process has the database open: while a connection is open the
// engine keeps a lock on the file's shared-memory companion. Only asks
// (F_GETLK); closing the descriptor would drop this process's own locks on
// that file, so no connection of this process may have it open.
bool openElsewhere(const QString& db) {
    const int fd = ::open(QFile::encodeName(db + QStringLiteral("-shm")).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

}  // namespace

bool DatabaseRestore::restore(const QString& copy, const QDateTime& when, QString* aside, QString* error,
                              QStringList* details) {
    if (aside) aside->clear();
    if (details) details->clear();
    // A server's database takes a copy of its own kind, into an empty one.
    if (DatabaseSettings::current().server())
        return ServerCopies::restore(ServerCopies::current(), copy, error, details);
    const QString db = C_Connections::databasePath();
    const QString folder = QFileInfo(db).absolutePath();
    const auto refuse = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("No se restauró la copia %1: %2. No se cambió nada; la base de datos %3 sigue "
                                    "como estaba. Elija otra copia de la carpeta %4.")
                         .arg(shown(copy), reason, shown(db),
                              QDir::toNativeSeparators(folder + QStringLiteral("/backups")));
        return false;
    };
    const QFileInfo source(copy);
    if (!source.isFile()) return refuse(QStringLiteral("no existe o no es un archivo"));
    if (QFileInfo::exists(db) && source.canonicalFilePath() == QFileInfo(db).canonicalFilePath())
        return refuse(QStringLiteral("es la base de datos actual del programa, no una copia"));
    const QString foreign = DatabaseFile::foreignReason(copy);
    if (!foreign.isEmpty()) return refuse(QStringLiteral("no es una copia de la base de datos de POS Velmora (%1)").arg(foreign));

    if (openElsewhere(db)) {
        if (error) *error = inUseText(copy, db);
        return false;
    }

    // The copy is written, compacted, as a private file beside the database.
    const QString mark = QStringLiteral(".restore-");
    DatabaseFile::removeStaleTemporaries(db, mark);
    const QString building = DatabaseFile::temporaryName(db, mark);
    const auto notWritten = [&](const QString& reason) {
        removeWithWorkFiles(building);
        if (error)
            *error = QStringLiteral("No se restauró la copia %1: no se pudo escribir %2 (%3). No se cambió nada. "
                                    "Libere espacio o dé permiso de escritura en la carpeta y vuelva a intentarlo.")
                         .arg(shown(copy), shown(building), reason);
        return false;
    };
    // Its owner alone may read it, as the database it becomes.
    const int fd = ::open(QFile::encodeName(building).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return notWritten(systemReason(folder));
    ::close(fd);
    QString reason;
    bool damaged = false;
    QStringList found;
    if (!compactedCopy(copy, building, &reason, &damaged, &found)) {
        if (!damaged) return notWritten(reason);
        removeWithWorkFiles(building);
        if (details) *details = found;
        return refuse(QStringLiteral("está dañada: %1").arg(reason));
    }
    if (!DatabaseFile::sync(building, false)) return notWritten(systemReason(folder));

    QString kept;
    if (QFileInfo::exists(db)) {
        // The current file's last changes go into the file itself first, so
        // that the file kept aside is whole on its own.
        if (DatabaseFile::foreignReason(db).isEmpty()) {
            QStringList busy;
            if (firstColumn(db, SqlDialect::fileCheckpoint(), &busy, &reason) &&
                busy.value(0) == QLatin1String("1")) {
                removeWithWorkFiles(building);
                if (error) *error = inUseText(copy, db);
                return false;
            }
        }
        const QString stamp = db + QStringLiteral(".antes-") + when.toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
        for (int sequence = 1; sequence < 100 && kept.isEmpty(); ++sequence) {
            const QString name = sequence == 1 ? stamp : stamp + QStringLiteral("_%1").arg(sequence);
            if (::link(QFile::encodeName(db).constData(), QFile::encodeName(name).constData()) == 0)
                kept = name;
            else if (errno != EEXIST)
                break;
        }
        if (kept.isEmpty()) {
            const QString why = systemReason(folder);
            removeWithWorkFiles(building);
            if (error)
                *error = QStringLiteral("No se restauró la copia %1: no se pudo guardar aparte la base de datos "
                                        "actual %2 (%3). No se cambió nada.")
                             .arg(shown(copy), shown(db), why);
            return false;
        }
        // Work files belong to the file kept aside: left beside the restored
        // one, the engine would replay them into it.
        for (const char* suffix : kWorkFiles)
            if (QFileInfo::exists(db + QLatin1String(suffix)))
                QFile::rename(db + QLatin1String(suffix), kept + QLatin1String(suffix));
    }
    // One step: the database's name always names a whole file.
    if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(db).constData()) != 0) {
        const QString why = systemReason(folder);
        removeWithWorkFiles(building);
        if (error)
            *error = QStringLiteral("No se restauró la copia %1: no se pudo poner en el lugar de %2 (%3). La base "
                                    "de datos anterior sigue en su lugar%4.")
                         .arg(shown(copy), shown(db), why,
                              kept.isEmpty() ? QString() : QStringLiteral(" y también en ") + shown(kept));
        return false;
    }
    DatabaseFile::sync(folder, true);
    if (aside) *aside = kept;
    return true;
}
