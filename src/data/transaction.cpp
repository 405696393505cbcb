#include "transaction.h"

#include <QSqlError>
#include <QSqlQuery>

#include "database.h"
#include "database_settings.h"
#include "server_database.h"
#include "sql_dialect.h"

namespace {

// Runs BEGIN, COMMIT or ROLLBACK as a statement of its own, so that a refusal
// keeps the engine's error number (the driver's own calls drop it, and a full
// disk shows up at the commit).
bool run(const QString& statement, DbError* error) {
    QSqlQuery q(Database::connection());
    if (q.exec(statement)) return true;
    if (error) {
        *error = Database::errorOf(q.lastError());
        // A commit refused by a deferred reference check names missing data.
        if (error->kind == DbError::Other &&
            error->description.contains(QLatin1String("FOREIGN KEY"), Qt::CaseInsensitive))
            error->kind = DbError::BadReference;
    }
    return false;
}

}  // namespace

Transaction::Transaction(const QString& connectionString) : m_connectionString(connectionString) {}

Transaction::~Transaction() {
    // Also after a refused commit: SQLite keeps the transaction open then.
    // After a full disk the engine may have rolled back already, which makes
    // this one fail harmlessly.
    if (m_open) {
        run(QStringLiteral("ROLLBACK"), nullptr);
        Database::setUnitOpen(false);
    }
}

bool Transaction::begin(DbError* error) {
    // SQLite: the unit takes the write lock at once, waiting out another
    // program's change within the busy time-out. Begun deferred, its first
    // read would pin a snapshot and its first write fail at once, without
    // waiting, whenever another program was writing. The server locks rows
    // as the unit reaches them.
    for (int attempt = 0;; ++attempt) {
        DbError failed;
        const bool connected = Database::connect(m_connectionString, &failed);
        if (connected && run(SqlDialect::beginStatement(SqlDialect::of(Database::connection())), &failed)) break;
        // A server connection found lost before the unit began: nothing was
        // at stake, so the unit begins once more on a new one.
        if (connected && failed.kind == DbError::Unreachable) {
            Database::connectionLost();
            if (attempt == 0) continue;
        }
        if (error) *error = failed;
        return false;
    }
    m_open = true;
    Database::setUnitOpen(true);
    return true;
}

bool Transaction::commit(DbError* error) {
    if (!m_open) return false;
    // The statements of the unit did not look at the file; the commit does,
    // so that a unit never reports stored what went into a file that is gone.
    if (!Database::openFileStillThere(error)) {
        run(QStringLiteral("ROLLBACK"), nullptr);
        m_open = false;
        Database::setUnitOpen(false);
        Database::closeAll();
        return false;
    }
    if (!run(QStringLiteral("COMMIT"), error)) {
        if (error && error->kind == DbError::Unreachable) {
            error->description = ServerDatabase::lostAtCommitText(DatabaseSettings::current());
            Database::connectionLost();
        }
        return false;
    }
    m_open = false;
    Database::setUnitOpen(false);
    return true;
}
