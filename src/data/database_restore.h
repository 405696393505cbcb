#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Puts a copy of the database (one of the program's backups) in the place of
// the database beside the program, with the program closed.
class DatabaseRestore {
public:
    // The copy must be this program's database (of this version or an older
    // one, with the tables and columns of its version) and pass the engine's
    // integrity check; otherwise nothing changes. It is written compacted: a
    // copy swollen by free pages comes back at the size of what it holds.
    // The current file is kept beside it under a dated name (aside receives
    // it; empty when there was none) and the checked copy takes its name in
    // one step. False with a one-line Spanish text naming the file and what
    // to do; details receives, one a line, what the integrity check found.
    // With a server in the settings, the copy is one the server's backups
    // made (pg_dump) and goes into the server's database, which must be
    // empty (ServerCopies::restore); nothing is kept aside.
    static bool restore(const QString& copy, const QDateTime& when, QString* aside, QString* error,
                        QStringList* details = nullptr);
};
