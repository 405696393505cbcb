#pragma once

#include <QSqlDatabase>
#include <QString>

// Sample clients, providers, users and price entries, so that the whole road
// of an invoice can be tried on a new database.
class DemoData {
public:
    // The extra users get the given password (stored hashed).
    static bool insert(QSqlDatabase& db, const QString& password, QString* error);
};
