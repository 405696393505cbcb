#include "transaction.h"

#include <QSqlError>

#include "database.h"

namespace {
bool engineRefused(DbError* error) {
    if (error) {
        const QSqlError e = Database::connection().lastError();
        bool ok = false;
        error->kind = DbError::Other;
        error->number = e.nativeErrorCode().toInt(&ok);
        if (!ok) error->number = -1;
        error->description = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        // A commit refused by a deferred reference check names missing data.
        if (error->description.contains(QLatin1String("FOREIGN KEY"), Qt::CaseInsensitive))
            error->kind = DbError::BadReference;
    }
    return false;
}
}  // namespace

Transaction::Transaction(const QString& connectionString) : m_connectionString(connectionString) {}

Transaction::~Transaction() {
    // Also after a refused commit: SQLite keeps the transaction open then.
    if (m_open) Database::rollbackTransaction();
}

bool Transaction::begin(DbError* error) {
    DbError refused;
    if (!Database::beginTransaction(m_connectionString, &refused)) {
        if (refused.failed()) {
            if (error) *error = refused;
            return false;
        }
        return engineRefused(error);
    }
    m_open = true;
    return true;
}

bool Transaction::commit(DbError* error) {
    if (!m_open) return false;
    DbError gone;
    if (!Database::commitTransaction(&gone)) {
        if (!gone.failed()) return engineRefused(error);
        m_open = false;
        if (error) *error = gone;
        return false;
    }
    m_open = false;
    return true;
}
