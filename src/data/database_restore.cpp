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
#include "schema.h"

namespace {

const char* const kWorkFiles[] = {"-wal", "-shm"};

QString shown(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }
QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

void removeWithWorkFiles(const QString& path) {
    QFile::remove(path);
    for (const char* suffix : kWorkFiles) QFile::remove(path + QLatin1String(suffix));
}

// A private copy of a file's bytes; false with the reason.
bool copyBytes(const QString& from, const QString& to, QString* reason) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        *reason = source.errorString();
        return false;
    }
    const int fd = ::open(QFile::encodeName(to).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        *reason = systemReason();
        return false;
    }
    QFile target;
    if (!target.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *reason = target.errorString();
        return false;
    }
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
            *reason = source.errorString();
            return false;
        }
        if (target.write(chunk) != chunk.size()) {
            *reason = target.errorString();
            return false;
        }
    }
    if (!target.flush()) {
        *reason = target.errorString();
        return false;
    }
    return true;
}

// Runs one statement on a connection of its own to path; the first column of
// every row, or false with the engine's reason.
bool firstColumn(const QString& path, const QString& sql, QStringList* values, QString* reason) {
    const QString name = QStringLiteral("velmora-restore");
    bool ok = false;
    {
        // Opened as it stands (no settings changed), so that the engine's
        // own words say what is wrong with it.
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

// The engine's own check, and every table of the program present.
bool checkCopy(const QString& path, QString* reason) {
    QStringList result;
    if (!firstColumn(path, QStringLiteral("PRAGMA integrity_check"), &result, reason)) return false;
    if (result != QStringList{QStringLiteral("ok")}) {
        *reason = QStringLiteral("la comprobación de integridad encontró daños (%1)")
                      .arg(result.mid(0, 3).join(QStringLiteral("; ")));
        return false;
    }
    QStringList tables;
    if (!firstColumn(path, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), &tables, reason))
        return false;
    for (const QString& table : Schema::tableNames())
        if (!tables.contains(table, Qt::CaseInsensitive)) {
            *reason = QStringLiteral("le falta la tabla %1").arg(table);
            return false;
        }
    return true;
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

bool DatabaseRestore::restore(const QString& copy, const QDateTime& when, QString* aside, QString* error) {
    const QString db = C_Connections::databasePath();
    if (aside) aside->clear();
    const auto refuse = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("No se restauró la copia %1: %2. No se cambió nada; la base de datos %3 sigue "
                                    "como estaba. Elija otra copia de la carpeta %4.")
                         .arg(shown(copy), reason, shown(db),
                              QDir::toNativeSeparators(QFileInfo(db).absolutePath() + QStringLiteral("/backups")));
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

    // The copy is checked as a private file beside the database, so that the
    // file checked is the very file that takes the database's name.
    const QString mark = QStringLiteral(".restore-");
    DatabaseFile::removeStaleTemporaries(db, mark);
    const QString building = DatabaseFile::temporaryName(db, mark);
    QString reason;
    bool ok = copyBytes(copy, building, &reason);
    // A copy left in WAL mode keeps its last changes in its own work file.
    if (ok && QFileInfo(copy + QStringLiteral("-wal")).size() > 0)
        ok = copyBytes(copy + QStringLiteral("-wal"), building + QStringLiteral("-wal"), &reason);
    if (!ok) {
        removeWithWorkFiles(building);
        if (error)
            *error = QStringLiteral("No se restauró la copia %1: no se pudo escribir %2 (%3). No se cambió nada. "
                                    "Libere espacio o dé permiso de escritura en la carpeta y vuelva a intentarlo.")
                         .arg(shown(copy), shown(building), reason);
        return false;
    }
    if (!checkCopy(building, &reason)) {
        removeWithWorkFiles(building);
        return refuse(QStringLiteral("está dañada: %1").arg(reason));
    }
    DatabaseFile::sync(building, false);

    QString kept;
    if (QFileInfo::exists(db)) {
        // The current file's last changes go into the file itself first, so
        // that the file kept aside is whole on its own.
        if (DatabaseFile::foreignReason(db).isEmpty()) {
            QStringList busy;
            if (firstColumn(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), &busy, &reason) &&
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
            const QString why = systemReason();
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
        const QString why = systemReason();
        removeWithWorkFiles(building);
        if (error)
            *error = QStringLiteral("No se restauró la copia %1: no se pudo poner en el lugar de %2 (%3). La base "
                                    "de datos anterior sigue en su lugar%4.")
                         .arg(shown(copy), shown(db), why,
                              kept.isEmpty() ? QString() : QStringLiteral(" y también en ") + shown(kept));
        return false;
    }
    DatabaseFile::sync(QFileInfo(db).absolutePath(), true);
    if (aside) *aside = kept;
    return true;
}
