#pragma once

#include <QString>

#include "db_error.h"

// What the program checks about its database file before it writes anything
// into it, and the messages that tell the user what to do when the file
// cannot be used. Every check only reads.
class DatabaseFile {
public:
    // The file is this program's database, of this version or an older one,
    // and can be read and written where it lies. Otherwise an Unusable error
    // whose description names the file (or folder) and what to do.
    static DbError inspect(const QString& path);
    // Why the file is not this program's database of this version or an
    // older one ("está vacío", "es la base de datos de otro programa" ...);
    // empty when it is. newerVersion receives the version of a file made by
    // a newer program (0 otherwise). Only reads.
    static QString foreignReason(const QString& path, int* newerVersion = nullptr);

    // No file where the database should be (MissingFile), or a folder in
    // its place (Unusable): what to do about it.
    static DbError missing(const QString& path);

    // The database made by a newer version of the program.
    static DbError newerVersion(const QString& path, int version);
    // The file held by another program past the busy time-out.
    static QString busyText(const QString& path);

    // No room left for the database's changes (a full disk).
    static QString diskFullText(const QString& path);
    // No room left to open the database: the engine's working files beside
    // it cannot be made or grown.
    static QString diskFullAtOpenText(const QString& path);
    // The disk failed a read or a write of the database (not for lack of room).
    static QString diskErrorText(const QString& path, const QString& detail);
    // Whether the disk that holds path has next to no room left.
    static bool diskFull(const QString& path);
    // The engine found the file damaged; detail is the engine's own words.
    static QString damagedText(const QString& path, const QString& detail);

    // The name under which this process builds a new database for path
    // (a restored copy: the mark ".restore-").
    static QString temporaryName(const QString& path, const QString& mark = QStringLiteral(".init-"));
    // Removes what an interrupted creation (or restore) left beside path: its
    // files whose process is gone.
    static void removeStaleTemporaries(const QString& path, const QString& mark = QStringLiteral(".init-"));
    // A file named prefix + a process number, alone or with the engine's
    // "-journal", "-wal" or "-shm" after it, whose process is gone (or is
    // this one, which has not made it yet).
    static bool leftOverByEndedProcess(const QString& name, const QString& prefix);
    // The file's header carries this program's mark (what PRAGMA
    // application_id reads). Read through fd, which is not moved.
    static bool hasOurMark(int fd);
    // What has been written to a file (or a folder's entries) reaches the
    // disk; false when it could not be opened or synced.
    static bool sync(const QString& path, bool folder);
};
