#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The program's own copies of its database, in the folder "backups" beside
// it, named by date and time (VELMORA_2003-2026-12-14_083015.mdb). A copy is
// a consistent snapshot taken by the engine through the open connection,
// never a copy of the bytes of a file in use; the last kept() copies stay.
class DatabaseBackup {
public:
    static int kept() { return 30; }
    static QString folder();

    // Makes a copy as of when; made receives its path. Otherwise false and a
    // Spanish text naming the folder and what to do.
    static bool make(const QDateTime& when, QString* made, QString* error);

    // At the first start of a day: a copy unless one of that day is there.
    // Empty when done or not needed, otherwise the text to show the user.
    static QString daily(const QDateTime& now);

    // The copies in the folder, oldest first.
    static QStringList copies();
};
