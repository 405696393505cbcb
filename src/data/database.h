#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantList>

#include "db_error.h"
#include "row_table.h"

class DatabaseSettings;

// The program's one connection: to the SQLite file the connection strings
// name, or to the PostgreSQL server of the settings (DatabaseSettings). The
// file is opened read-write and never created by opening; its presence is
// checked before every operation. A server connection lost while working is
// opened anew by the next operation.
class Database {
public:
    // The file named by the "Data Source" of a connection string.
    static QString dataSource(const QString& connectionString);

    // Opens (or reuses) the connection to the file the string names. A file
    // is opened only once it is known to be this program's database and
    // usable where it lies (otherwise Unusable, nothing written to it); an
    // older version is brought up to date.
    static bool connect(const QString& connectionString, DbError* error);
    // Connects and reads, so that a file held by another program is found
    // out (Timeout) before the screens fill their lists.
    static bool probe(const QString& connectionString, DbError* error);
    // How long an operation waits for a file another program holds.
    static void setBusyTimeout(int milliseconds);
    static QSqlDatabase connection();
    static void closeAll();

    // Runs a SELECT with bound values and fetches every row.
    static bool select(const QString& connectionString, const QString& sql,
                       const QVariantList& binds, RowTable* out, DbError* error);
    // Runs an INSERT, UPDATE or DELETE with bound values.
    static bool exec(const QString& connectionString, const QString& sql, const QVariantList& binds,
                     qint64* rowsAffected, DbError* error);

    // Runs an INSERT with bound values; newKey receives the new row's key.
    static bool insert(const QString& connectionString, const QString& sql, const QVariantList& binds,
                       qint64* newKey, DbError* error);

    // A failure of the open connection (begin, commit), classified as the
    // failures of statements are.
    static DbError errorOf(const QSqlError& error);

    // While a unit (Transaction) is open, its statements skip the file checks
    // made when it began; the unit checks the file again before it commits.
    // A server connection lost during the unit fails all its further
    // statements; the unit's end lets the next operation connect anew.
    static void setUnitOpen(bool open);
    // The server connection was found lost outside a statement (a begin, a
    // commit): as a statement's loss is handled.
    static void connectionLost();
    // A lost connection is told to the user once per unit: true the first
    // time it is asked within a unit, and always outside one.
    static bool firstTellingOfLoss();
    // False (MissingFile in error) when the open file is gone or another file
    // has taken its place.
    static bool openFileStillThere(DbError* error);

    static const char* connectionName() { return "velmora"; }

private:
    static bool connectServer(const DatabaseSettings& settings, DbError* error);
    static bool readRows(const QString& connectionString, const QString& sql, const QVariantList& binds,
                         RowTable* out, DbError* error);

public:

    // Opens a file in SQLite's read-write URI mode with the connection settings
    // every connection uses; create allows the file to be made (setup only).
    static bool openFile(QSqlDatabase& db, const QString& path, bool create, DbError* error);
    // Opens a file read-only for a look or a copy, never writing it. An
    // immutable look takes no lock and creates nothing beside the file, but
    // sees only what is in the file itself (not a write-ahead log).
    static bool openReadOnly(QSqlDatabase& db, const QString& path, bool immutable);
    // A read-only look at a file that may not be this program's: immutable,
    // unless a write-ahead log with changes lies beside it, which a plain
    // read-only look reads too.
    static bool openToLook(QSqlDatabase& db, const QString& path);
};
