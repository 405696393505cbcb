#include "database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QPair>
#include <QUrl>
#include <sys/stat.h>

#include "database_file.h"
#include "database_settings.h"
#include "schema.h"
#include "server_database.h"
#include "sql_dialect.h"

namespace {

QString g_openPath;
// Device and inode of the open file: a file put in its place while the
// program runs is opened, and checked, anew.
QPair<quint64, quint64> g_openFile;
int g_busyTimeoutMs = 5000;
// Set while a transaction is open on the connection: the file was checked when
// it began, and every statement of the unit goes to that same open file.
bool g_unitOpen = false;
// The settings of the open server connection; empty when none is open.
QString g_serverKey;
// The server connection was lost while a unit was open: every further
// statement of the unit fails (none may run on a new connection, outside
// the unit), and the loss is told once.
bool g_unitLost = false;
bool g_lossTold = false;

// Statements prepared on the open connection, by their SQL text, so that the
// lines of a document are prepared once rather than once each. Emptied
// whenever the connection closes; bounded, since a few texts are built.
QHash<QString, QSqlQuery>& preparedStatements() {
    static QHash<QString, QSqlQuery> statements;
    return statements;
}
const int kMaxPreparedStatements = 128;

QPair<quint64, quint64> fileIdentity(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {0, 0};
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

DbError classifyFileError(const QSqlError& e, const QString& sql, const QString& path) {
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
    } else if (primary == 10) {  // SQLITE_IOERR: mostly a disk with no room left for a write
        err.kind = DbError::Unusable;
        err.description = DatabaseFile::diskFull(path) ? DatabaseFile::diskFullText(path)
                                                       : DatabaseFile::diskErrorText(path, err.description);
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

// Opening fails on a full disk when the engine cannot make or grow its
// working files beside the database: no change is at stake yet.
DbError openFailure(const QSqlError& e, const QString& path) {
    DbError err = classifyFileError(e, QString(), path);
    const int primary = err.number & 0xFF;
    if ((primary == 10 || primary == 13 || primary == 14) && DatabaseFile::diskFull(path)) {
        err.kind = DbError::Unusable;
        err.description = DatabaseFile::diskFullAtOpenText(path);
    }
    return err;
}

bool onServer() { return Database::connection().driverName() == QLatin1String("QPSQL"); }

// A failure of the open connection, in the terms of its engine.
DbError classify(const QSqlError& e, const QString& sql, const QString& path) {
    if (onServer()) {
        QSqlDatabase db = Database::connection();
        return ServerDatabase::classify(db, e, sql, DatabaseSettings::current());
    }
    return classifyFileError(e, sql, path);
}

// The server connection is of no more use: a unit open on it fails to its
// end; otherwise the next operation opens a new one.
void noteLoss() {
    if (g_unitOpen) {
        g_unitLost = true;
        return;
    }
    preparedStatements().clear();
    // Closed even though the driver no longer counts it open: libpq's
    // connection is let go of, its socket with it.
    QSqlDatabase db = Database::connection();
    db.close();
    g_serverKey.clear();
}

// The program's connection, made for the engine's driver: one left from the
// other engine is closed and removed first.
QSqlDatabase connectionFor(const QString& driver) {
    const QString name = QLatin1String(Database::connectionName());
    if (QSqlDatabase::contains(name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.driverName() == driver) return db;
            if (db.isOpen()) db.close();
        }
        preparedStatements().clear();
        QSqlDatabase::removeDatabase(name);
        g_openPath.clear();
        g_serverKey.clear();
    }
    return QSqlDatabase::addDatabase(driver, name);
}

// The statement for sql on the open connection, prepared at its first use;
// nullptr (with the error) when the engine refuses it.
QSqlQuery* statement(const QString& sql, bool forwardOnly, DbError* error) {
    QHash<QString, QSqlQuery>& statements = preparedStatements();
    auto it = statements.find(sql);
    if (it == statements.end()) {
        if (statements.size() >= kMaxPreparedStatements) statements.clear();
        QSqlQuery q(Database::connection());
        q.setForwardOnly(forwardOnly);
        if (!q.prepare(sql)) {
            if (error) *error = classify(q.lastError(), sql, g_openPath);
            return nullptr;
        }
        it = statements.insert(sql, q);
    }
    return &it.value();
}

// Binds every value and runs the prepared statement.
QSqlQuery* run(const QString& sql, const QVariantList& binds, bool forwardOnly, DbError* error) {
    QSqlQuery* q = statement(sql, forwardOnly, error);
    if (!q) return nullptr;
    const bool server = onServer();
    for (int i = 0; i < binds.size(); ++i) q->bindValue(i, server ? SqlDialect::serverValue(binds[i]) : binds[i]);
    if (q->exec()) return q;
    if (error) *error = classify(q->lastError(), sql, g_openPath);
    q->finish();
    return nullptr;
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
    QSqlQuery(db).exec(SqlDialect::fileCheckpoint());
    return true;
}

}  // namespace

DbError Database::errorOf(const QSqlError& error) { return classify(error, QString(), g_openPath); }

QString Database::dataSource(const QString& connectionString) {
    // Every operation asks; the program has two strings and asks of them again and again.
    static QString lastString, lastPath;
    if (connectionString == lastString && !lastString.isEmpty()) return lastPath;
    // "Data Source = path" up to the next ";", the name in any letter case.
    const QLatin1String key("Data Source");
    lastPath.clear();
    for (qsizetype at = connectionString.indexOf(key, 0, Qt::CaseInsensitive); at >= 0;
         at = connectionString.indexOf(key, at + 1, Qt::CaseInsensitive)) {
        qsizetype i = at + key.size();
        while (i < connectionString.size() && connectionString.at(i).isSpace()) ++i;
        if (i >= connectionString.size() || connectionString.at(i) != QLatin1Char('=')) continue;
        const qsizetype end = connectionString.indexOf(QLatin1Char(';'), i + 1);
        lastPath = connectionString.mid(i + 1, end < 0 ? -1 : end - i - 1).trimmed();
        break;
    }
    lastString = connectionString;
    return lastPath;
}

bool Database::openFile(QSqlDatabase& db, const QString& path, bool create, DbError* error) {
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(create ? QStringLiteral("mode=rwc") : QStringLiteral("mode=rw"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(g_busyTimeoutMs));
    if (!db.open()) {
        if (error) *error = openFailure(db.lastError(), path);
        return false;
    }
    QSqlQuery q(db);
    for (const QString& pragma : SqlDialect::sessionStatements(DatabaseSettings::SQLite, g_busyTimeoutMs)) {
        if (!q.exec(pragma)) {
            if (error) *error = openFailure(q.lastError(), path);
            db.close();
            return false;
        }
    }
    return true;
}

bool Database::openReadOnly(QSqlDatabase& db, const QString& path, bool immutable) {
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(immutable ? QStringLiteral("mode=ro&immutable=1") : QStringLiteral("mode=ro"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1")
                             .arg(g_busyTimeoutMs));
    return db.open();
}

bool Database::openToLook(QSqlDatabase& db, const QString& path) {
    return openReadOnly(db, path, QFileInfo(path + QStringLiteral("-wal")).size() == 0);
}

bool Database::connect(const QString& connectionString, DbError* error) {
    const DatabaseSettings& settings = DatabaseSettings::current();
    if (!settings.problem.isEmpty()) {
        closeAll();
        if (error) {
            *error = failure(settings.problem);
            error->kind = DbError::Unusable;
        }
        return false;
    }
    if (settings.server()) return connectServer(settings, error);
    const QString path = dataSource(connectionString);
    if (g_unitOpen && path == g_openPath) return true;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        // A file removed while the program runs: let go of it so that nothing
        // can be written into a file that is gone.
        closeAll();
        if (error) *error = DatabaseFile::missing(path);
        return false;
    }
    QSqlDatabase db = connectionFor(QStringLiteral("QSQLITE"));
    if (db.isOpen() && g_openPath == path && g_openFile == fileIdentity(path)) return true;
    preparedStatements().clear();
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

bool Database::connectServer(const DatabaseSettings& settings, DbError* error) {
    const QString key = settings.connectionKey();
    if (g_unitOpen && g_unitLost) {
        if (error) {
            error->kind = DbError::Unreachable;
            error->number = -1;
            error->description = ServerDatabase::lostText(settings);
        }
        return false;
    }
    QSqlDatabase db = connectionFor(QStringLiteral("QPSQL"));
    if (db.isOpen() && g_serverKey == key) return true;
    preparedStatements().clear();
    db.close();
    g_serverKey.clear();
    if (!ServerDatabase::open(db, settings, g_busyTimeoutMs, error)) return false;
    // Nothing is written to a database before it is known to be this
    // program's; an older one is brought up to date.
    int version = 0;
    const DbError problem = ServerDatabase::inspect(db, settings, &version);
    if (problem.failed()) {
        if (error) *error = problem;
        db.close();
        return false;
    }
    QString text;
    if (version < Schema::version() && !Schema::upgrade(db, version, &text)) {
        if (error)
            *error = failure(QStringLiteral("No se pudo poner al día la base de datos %1: %2")
                                 .arg(settings.place(), text));
        db.close();
        return false;
    }
    g_serverKey = key;
    return true;
}

bool Database::probe(const QString& connectionString, DbError* error) {
    // A read that needs the file's shared lock: a file held by another
    // program answers busy here rather than with an empty list later.
    return select(connectionString, SqlDialect::probeQuery(SqlDialect::current()), {}, nullptr, error);
}

void Database::setBusyTimeout(int milliseconds) {
    g_busyTimeoutMs = milliseconds;
    closeAll();
}

QSqlDatabase Database::connection() { return QSqlDatabase::database(QLatin1String(connectionName()), false); }

void Database::closeAll() {
    preparedStatements().clear();
    g_unitOpen = false;
    g_unitLost = false;
    g_lossTold = false;
    g_serverKey.clear();
    if (!QSqlDatabase::contains(QLatin1String(connectionName()))) return;
    {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(connectionName()), false);
        db.close();  // also a server connection the driver found broken
    }
    g_openPath.clear();
}

bool Database::select(const QString& connectionString, const QString& sql, const QVariantList& binds,
                      RowTable* out, DbError* error) {
    // A read that finds the server connection lost is tried once more on a
    // new one (the server restarted meanwhile): nothing was at stake.
    const bool hadConnection = !g_serverKey.isEmpty();
    for (int attempt = 0;; ++attempt) {
        DbError failed;
        if (readRows(connectionString, sql, binds, out, &failed)) return true;
        if (failed.kind == DbError::Unreachable) {
            noteLoss();
            if (attempt == 0 && hadConnection && !g_unitOpen) continue;
        }
        if (error) *error = failed;
        return false;
    }
}

bool Database::readRows(const QString& connectionString, const QString& sql, const QVariantList& binds,
                        RowTable* out, DbError* error) {
    if (!connect(connectionString, error)) return false;
    QSqlQuery* q = run(sql, binds, true, error);
    if (!q) return false;
    const int fields = q->record().count();
    RowTable table(fields);
    QVector<QVariant> row(fields);
    while (q->next()) {
        for (int f = 0; f < fields; ++f) row[f] = q->value(f);
        table.appendRow(std::move(row));  // the cells move; row keeps its size
    }
    const bool failed = q->lastError().isValid();
    if (failed && error) *error = classify(q->lastError(), sql, g_openPath);
    // Reset at once: a statement left stepping would hold the reader's snapshot.
    q->finish();
    if (failed) return false;
    if (out) *out = table;
    return true;
}

bool Database::exec(const QString& connectionString, const QString& sql, const QVariantList& binds,
                    qint64* rowsAffected, DbError* error) {
    DbError failed;
    QSqlQuery* q = connect(connectionString, &failed) ? run(sql, binds, false, &failed) : nullptr;
    if (!q) {
        if (failed.kind == DbError::Unreachable) noteLoss();
        if (error) *error = failed;
        return false;
    }
    if (rowsAffected) *rowsAffected = q->numRowsAffected();
    q->finish();
    return true;
}

bool Database::insert(const QString& connectionString, const QString& sql, const QVariantList& binds,
                      qint64* newKey, DbError* error) {
    DbError failed;
    QSqlQuery* q = connect(connectionString, &failed) ? run(sql, binds, false, &failed) : nullptr;
    if (!q) {
        if (failed.kind == DbError::Unreachable) noteLoss();
        if (error) *error = failed;
        return false;
    }
    // The driver asks the engine for the key (last_insert_rowid, lastval).
    bool ok = false;
    const qint64 key = q->lastInsertId().toLongLong(&ok);
    q->finish();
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

void Database::setUnitOpen(bool open) {
    const bool lost = g_unitLost;
    g_unitOpen = open;
    g_unitLost = false;
    g_lossTold = false;
    // The unit is over: the next operation opens a new connection.
    if (lost) noteLoss();
}

void Database::connectionLost() { noteLoss(); }

bool Database::firstTellingOfLoss() {
    if (!g_unitOpen) return true;
    if (g_lossTold) return false;
    g_lossTold = true;
    return true;
}

bool Database::openFileStillThere(DbError* error) {
    if (onServer()) return true;
    if (QFileInfo(g_openPath).isFile() && fileIdentity(g_openPath) == g_openFile) return true;
    if (error) {
        *error = DatabaseFile::missing(g_openPath);
        // Whatever stands there now, the file that was open is gone.
        error->kind = DbError::MissingFile;
    }
    return false;
}
