#include "transaction.h"

#include <QSqlError>

#include "database.h"

Transaction::Transaction(const QString& connectionString) : m_connectionString(connectionString) {}

Transaction::~Transaction() {
    if (m_open) Database::connection().rollback();
}

bool Transaction::begin(DbError* error) {
    if (!Database::connect(m_connectionString, error)) return false;
    if (!Database::connection().transaction()) {
        if (error) {
            error->kind = DbError::Other;
            error->number = -1;
            error->description = Database::connection().lastError().text();
        }
        return false;
    }
    m_open = true;
    return true;
}

bool Transaction::commit(DbError* error) {
    if (!m_open) return false;
    if (!Database::connection().commit()) {
        if (error) {
            error->kind = DbError::Other;
            error->number = -1;
            error->description = Database::connection().lastError().text();
        }
        return false;
    }
    m_open = false;
    return true;
}
