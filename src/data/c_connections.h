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
    // The data folder joined with the file name by the platform's separator.
    static QString databasePath();

    // Where the database, its settings, the workbooks, the PDFs and the
    // backups are (DataFolder): beside the program in its build tree.
    static QString dataFolder();
    // Where the workbook templates and the wallpaper are.
    static QString templateFolder();
    // Tests and tools point both folders at one folder of their own.
    static void setProgramFolder(const QString& folder);
};
