#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <functional>

#include "database_settings.h"
#include "db_error.h"

// The program's side of a PostgreSQL server: opening a connection with the
// settings (and the password libpq finds, or the one asked for), checking
// that the database is this program's, and telling the server's failures
// apart in words the user can act on.
class ServerDatabase {
public:
    // Asks for the password of the settings' user on their server; again is
    // true when the one given before was refused. False when the user gave
    // none (the connection is then not made).
    using PasswordPrompt = std::function<bool(const DatabaseSettings& settings, bool again, QString* password)>;
    static void setPasswordPrompt(const PasswordPrompt& prompt);

    // Opens db (a QPSQL connection not yet open) with the settings and runs
    // the session's first statements. When libpq finds no password and a
    // prompt is set, the prompt is asked (again after a refused one, up to
    // three times); a password given is kept for the rest of the run.
    static bool open(QSqlDatabase& db, const DatabaseSettings& settings, int busyTimeoutMs, DbError* error);

    // The open database is this program's, of this version or an older one
    // (version receives it), with the tables and columns of its version;
    // otherwise an Unusable error that names it and says what to do. Only
    // reads.
    static DbError inspect(QSqlDatabase& db, const DatabaseSettings& settings, int* version);
    // Whether the open database holds no table at all (what --init-db needs).
    static bool isEmpty(QSqlDatabase& db, bool* empty, QString* error);

    // A failed statement (or begin, commit) classified; sql tells a delete
    // refused by a reference from an insert naming what does not exist.
    static DbError classify(QSqlDatabase& db, const QSqlError& error, const QString& sql,
                            const DatabaseSettings& settings);

    // The connection was lost while working (the server restarted, the
    // network fell): nothing of the unit in progress is stored.
    static QString lostText(const DatabaseSettings& settings);
    // The commit itself was cut: the server may or may not have stored it.
    static QString lostAtCommitText(const DatabaseSettings& settings);
};
