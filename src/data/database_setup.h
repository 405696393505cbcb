#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

// Creates a new database file with the tables and the initial rows. This is
// the only place that may create the file; it never overwrites one.
class DatabaseSetup {
public:
    // adminPassword: the first user's password; when empty, a random one is
    // made and returned through it. demo adds sample data.
    static bool create(const QString& path, bool demo, QString* adminPassword, QString* error);
    // More rows added in the same transaction, after the initial ones (and
    // the sample data when demo); it is given the first user's password.
    using Fill = std::function<bool(QSqlDatabase& db, const QString& password, QString* error)>;
    static bool create(const QString& path, bool demo, QString* adminPassword, QString* error, const Fill& fill);
    // The demo's year of invoices, reconciled but for the last ones.
    static Fill reconciledYear();
    // A consistent copy of the database at source (what is committed, its
    // write-ahead log included) as a new file at target, read through a
    // read-only connection: the source is never written.
    static bool copy(const QString& source, const QString& target, QString* error);
    // The wallpaper shipped beside the program.
    static QString wallpaperFileName() { return QStringLiteral("wallpaper.png"); }
};
