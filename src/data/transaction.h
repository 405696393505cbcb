#pragma once

#include <QString>

#include "db_error.h"

// A change made of several statements runs inside one of these: it rolls back
// unless committed.
class Transaction {
public:
    explicit Transaction(const QString& connectionString);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // False (with the error) when the file is missing or the engine refuses.
    bool begin(DbError* error = nullptr);
    bool commit(DbError* error = nullptr);

private:
    QString m_connectionString;
    bool m_open = false;
};
