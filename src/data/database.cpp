#include "database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QPair>
#include <QUrl>
#include <sys/stat.h>

#include "database_file.h"
#include "schema.h"

namespace {

QString g_openPath;
// Device and inode of the open file: a file put in its place while the
// program runs is opened, and checked, anew.
QPair<quint64, quint64> g_openFile;
int g_busyTimeoutMs = 5000;

QPair<quint64, quint64> fileIdentity(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {0, 0};
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

DbError classify(const QSqlError& e, const QString& sql, const QString& path) {
    DbError err;
    bool ok = false;
    err.number = e.nativeErrorCode().toInt(&ok);
    if (!ok) err.number = -1;
    err.description = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    const int primary = err.number & 0xFF;
    if (primary == 5 || primary == 6) {  // SQLITE_BUSY, SQLITE_LOCKED
        err.kind = DbError::Timeout;
        err.description = DatabaseFile::busyText(path);
    } else if (primary == 13) {  // SQLITE_FULL: the disk (or the file's limit) has no room
        err.kind = DbError::Unusable;
        err.description = DatabaseFile::diskFullText(path);
    } else if (primary == 11 || primary == 26) {  // SQLITE_CORRUPT, SQLITE_NOTADB
        err.kind = DbError::Unusable;
        err.description = DatabaseFile::damagedText(path, err.description);
    } else if (err.number == 787 || err.description.contains(QLatin1String("FOREIGN KEY"), Qt::CaseInsensitive)) {
        err.kind = sql.trimmed().startsWith(QLatin1String("delete"), Qt::CaseInsensitive) ? DbError::InUse
                                                                                         : DbError::BadReference;
    } else {
        err.kind = DbError::Other;
    }
    return err;
}

DbError missingFile(const QString& path) {
    DbError err;
    err.kind = DbError::MissingFile;
    err.number = 14;  // SQLITE_CANTOPEN
    err.description = QStringLiteral("No se encuentra el archivo de la base de datos '%1'.").arg(path);
    return err;
}

// Prepares the statement, binds every value and runs it.
bool run(QSqlQuery& q, const QString& sql, const QVariantList& binds, DbError* error) {
    if (q.prepare(sql)) {
        for (const QVariant& v : binds) q.addBindValue(v);
        if (q.exec()) return true;
    }
    if (error) *error = classify(q.lastError(), sql, g_openPath);
    return false;
}

DbError failure(const QString& text) {
    DbError err;
    err.kind = DbError::Other;
    err.number = -1;
    err.description = text;
    return err;
}

// A file of an older version is brought up to this one; a newer one is left
// as it is.
bool bringUpToDate(QSqlDatabase& db, const QString& path, DbError* error) {
    QString text;
    const int version = Schema::storedVersion(db, &text);
    if (version < 0) {
        if (error) *error = failure(text);
        return false;
    }
    if (version > Schema::version()) {
        if (error) *error = DatabaseFile::newerVersion(path, version);
        return false;
    }
    if (version == Schema::version()) return true;
    if (!Schema::upgrade(db, version, &text)) {
        if (error)
            *error = failure(QStringLiteral("No se pudo poner al día la base de datos %1: %2")
                                 .arg(QDir::toNativeSeparators(path), text));
        return false;
    }
    // Into the file itself, so that its header carries the new stamp.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return true;
}

}  // namespace

DbError Database::errorOf(const QSqlError& error) { return classify(error, QString(), g_openPath); }

QString Database::dataSource(const QString& connectionString) {
    static const QRegularExpression re(QStringLiteral("Data Source\\s*=\\s*([^;]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(connectionString);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

bool Database::openFile(QSqlDatabase& db, const QString& path, bool create, DbError* error) {
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(create ? QStringLiteral("mode=rwc") : QStringLiteral("mode=rw"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(g_busyTimeoutMs));
    if (!db.open()) {
        if (error) *error = classify(db.lastError(), QString(), path);
        return false;
    }
    QSqlQuery q(db);
    for (const char* pragma : {"PRAGMA foreign_keys=ON", "PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
        if (!q.exec(QLatin1String(pragma))) {
            if (error) *error = classify(q.lastError(), QString(), path);
            db.close();
            return false;
        }
    }
    return true;
}

bool Database::connect(const QString& connectionString, DbError* error) {
    const QString path = dataSource(connectionString);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        // A file removed while the program runs: let go of it so that nothing
        // can be written into a file that is gone.
        closeAll();
        if (error) *error = missingFile(path);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::contains(QLatin1String(connectionName()))
                          ? QSqlDatabase::database(QLatin1String(connectionName()), false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(connectionName()));
    if (db.isOpen() && g_openPath == path && g_openFile == fileIdentity(path)) return true;
    if (db.isOpen()) db.close();
    g_openPath.clear();
    // Nothing is written to a file before it is known to be this program's
    // database and usable where it lies.
    const DbError unusable = DatabaseFile::inspect(path);
    if (unusable.failed()) {
        if (error) *error = unusable;
        return false;
    }
    if (!openFile(db, path, false, error)) return false;
    if (!bringUpToDate(db, path, error)) {
        db.close();
        return false;
    }
    g_openPath = path;
    g_openFile = fileIdentity(path);
    return true;
}

bool Database::probe(const QString& connectionString, DbError* error) {
    // A read that needs the file's shared lock: a file held by another
    // program answers busy here rather than with an empty list later.
    return select(connectionString, QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, nullptr, error);
}

void Database::setBusyTimeout(int milliseconds) {
    g_busyTimeoutMs = milliseconds;
    closeAll();
}

QSqlDatabase Database::connection() { return QSqlDatabase::database(QLatin1String(connectionName()), false); }

void Database::closeAll() {
    if (!QSqlDatabase::contains(QLatin1String(connectionName()))) return;
    {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(connectionName()), false);
        if (db.isOpen()) db.close();
    }
    g_openPath.clear();
}

bool Database::select(const QString& connectionString, const QString& sql, const QVariantList& binds,
                      RowTable* out, DbError* error) {
    if (!connect(connectionString, error)) return false;
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (!run(q, sql, binds, error)) return false;
    const int fields = q.record().count();
    RowTable table(fields);
    QVector<QVariant> row(fields);
    while (q.next()) {
        for (int f = 0; f < fields; ++f) row[f] = q.value(f);
        table.appendRow(row);
    }
    if (q.lastError().isValid()) {
        if (error) *error = classify(q.lastError(), sql, g_openPath);
        return false;
    }
    if (out) *out = table;
    return true;
}

bool Database::exec(const QString& connectionString, const QString& sql, const QVariantList& binds,
                    qint64* rowsAffected, DbError* error) {
    if (!connect(connectionString, error)) return false;
    QSqlQuery q(connection());
    if (!run(q, sql, binds, error)) return false;
    if (rowsAffected) *rowsAffected = q.numRowsAffected();
    return true;
}

bool Database::insert(const QString& connectionString, const QString& sql, const QVariantList& binds,
                      qint64* newKey, DbError* error) {
    if (!connect(connectionString, error)) return false;
    QSqlQuery q(connection());
    if (!run(q, sql, binds, error)) return false;
    // The driver asks the engine for the key (last_insert_rowid, lastval).
    bool ok = false;
    const qint64 key = q.lastInsertId().toLongLong(&ok);
    if (!ok) {
        if (error) {
            error->kind = DbError::Other;
            error->number = -1;
            error->description = QStringLiteral("El motor no informó la clave del registro nuevo.");
        }
        return false;
    }
    if (newKey) *newKey = key;
    return true;
}
