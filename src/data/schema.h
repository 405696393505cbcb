#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The twelve tables, their keys, references and indexes, and the rows a new
// database starts with.
class Schema {
public:
    static QStringList tableStatements();
    // Creates the tables on an open, empty database.
    static bool create(QSqlDatabase& db, QString* error);
    // Lookup rows, configuration, operating values and the first user (of the
    // role that sees every menu), whose password is stored hashed.
    static bool insertInitialRows(QSqlDatabase& db, const QString& wallpaperPath,
                                  const QString& adminPassword, QString* error);

    static QString firstUserNick() { return QStringLiteral("ADMIN"); }
};
