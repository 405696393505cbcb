#pragma once

#include <QDateTime>
#include <QString>

// Puts a copy of the database (one of the program's backups) in the place of
// the database beside the program, with the program closed.
class DatabaseRestore {
public:
    // The copy must be this program's database (of this version or an older
    // one) and pass the engine's integrity check; otherwise nothing changes.
    // The current file is kept beside it under a dated name (aside receives
    // it; empty when there was none) and the checked copy takes its name in
    // one step. False with a Spanish text naming the file and what to do.
    static bool restore(const QString& copy, const QDateTime& when, QString* aside, QString* error);
};
