#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

// Creates a new database with the tables and the initial rows: a file, or
// the tables in a server's empty database. This is the only place that may
// create either; it never overwrites one.
class DatabaseSetup {
public:
    // adminPassword: the first user's password; when empty, a random one is
    // made and returned through it. demo adds sample data.
    static bool create(const QString& path, bool demo, QString* adminPassword, QString* error);
    // More rows added in the same transaction, after the initial ones (and
    // the sample data when demo); it is given the first user's password.
    using Fill = std::function<bool(QSqlDatabase& db, const QString& password, QString* error)>;
    static bool create(const QString& path, bool demo, QString* adminPassword, QString* error, const Fill& fill);
    // The database where the settings put it (DatabaseSettings): the file
    // beside the program, or the tables and first rows in the server's
    // database, which must be empty (the administrator creates it; nothing
    // is ever added to a database that holds tables). place receives where
    // it was made, as the user is told.
    static bool createConfigured(bool demo, QString* adminPassword, QString* error, const Fill& fill,
                                 QString* place);
    // The demo's year of invoices, reconciled but for the last ones.
    static Fill reconciledYear();
    // A consistent copy of the database at source (what is committed, its
    // write-ahead log included) as a new file at target, read through a
    // read-only connection: the source is never written.
    static bool copy(const QString& source, const QString& target, QString* error);
    // The wallpaper shipped beside the program.
    static QString wallpaperFileName() { return QStringLiteral("wallpaper.png"); }
};
