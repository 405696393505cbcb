#pragma once

#include <QString>

// Creates a new database file with the tables and the initial rows. This is
// the only place that may create the file; it never overwrites one.
class DatabaseSetup {
public:
    // adminPassword: the first user's password; when empty, a random one is
    // made and returned through it. demo adds sample data; demoHistory adds
    // to it a year of invoices, reconciled but for the last ones.
    static bool create(const QString& path, bool demo, QString* adminPassword, QString* error,
                       bool demoHistory = false);
    // The wallpaper shipped beside the program.
    static QString wallpaperFileName() { return QStringLiteral("wallpaper.png"); }
};
