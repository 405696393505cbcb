#include "transaction.h"

#include <QSqlError>

#include "database.h"

namespace {
bool engineRefused(DbError* error) {
    if (error) {
        error->kind = DbError::Other;
        error->number = -1;
        error->description = Database::connection().lastError().text();
    }
    return false;
}
}  // namespace

Transaction::Transaction(const QString& connectionString) : m_connectionString(connectionString) {}

Transaction::~Transaction() {
    if (m_open) Database::connection().rollback();
}

bool Transaction::begin(DbError* error) {
    if (!Database::connect(m_connectionString, error)) return false;
    if (!Database::connection().transaction()) return engineRefused(error);
    m_open = true;
    return true;
}

bool Transaction::commit(DbError* error) {
    if (!m_open) return false;
    if (!Database::connection().commit()) return engineRefused(error);
    m_open = false;
    return true;
}
