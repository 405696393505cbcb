#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// The program's own copies of its database, in the folder "backups" beside
// it, named by date and time (VELMORA_2003-2026-12-14_083015.mdb). A copy is
// a consistent snapshot taken by the engine through a connection of its own,
// never a copy of the bytes of a file in use; the last kept() copies stay.
// A server's database is copied by PostgreSQL's pg_dump, in its custom
// format (VELMORA_2003-2026-12-14_083015.dump), into the same folder, with
// the same names and the same number kept.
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

    // daily() as a task that may run on another thread (see DailyBackup):
    // the places are read now, from the program's settings, and the task
    // opens and closes a connection of its own. For a database already found
    // usable on this thread.
    static std::function<QString()> dailyTask(const QDateTime& now);

    // Tests only: called on the copying thread once a copy's hidden file is
    // made and before the engine writes into it; empty for none.
    static void setCopyHook(const std::function<void()>& hook);
};
