#pragma once

#include <QString>

// The two connection strings to the one database: the file beside the
// program, or the server's database the settings name (DatabaseSettings).
class C_Connections {
public:
    // For lookups, counts and list queries.
    static QString StringConnect_Access_consult();
    // For writes, the login lookup, the configuration and the detail views.
    static QString StringConnect_Access();

    static QString databaseFileName() { return QStringLiteral("VELMORA_2003.mdb"); }
    // The program's folder joined with the file name by the platform's separator.
    static QString databasePath();

    // The program's own folder; tests and tools may point it elsewhere.
    static QString programFolder();
    static void setProgramFolder(const QString& folder);
};
