#pragma once

#include <QString>
#include <QtGlobal>

#include "row_table.h"

// The users' SQL: the login lookup and the user screen's operations.
class C_Users {
public:
    // The login lookup: nick, stored password hash and role alias of the users
    // whose nick equals the given one (letter case ignored). Empty after the
    // not-found message "El Usuario NO existe!!!".
    static RowTable User_Compary(const QString& nick);

    // Fields: 0 Name, 1 Documents, 2 Nick, 3 Phone, 4 stored password hash,
    // 5 role description, 6 Id_TC_Rolls. searchKind "Name" searches by name,
    // anything else by nick. Oldest first; empty after "La consulta realizada
    // NO existe!!!".
    static RowTable Charge_List_User(const QString& searchKind, const QString& text);
    // The password is stored as a salted hash, never as typed. A nick another
    // user has (letter case and accents aside) is refused with nickInUseText.
    static QString Add_User(qint64 idRoll, const QString& Name, const QString& Documents, const QString& Nick,
                            const QString& Phone, const QString& Password);
    // An empty Password keeps the stored one. A nick another user has is
    // refused as in Add_User.
    static QString Update_User(qint64 id, qint64 idRoll, const QString& Name, const QString& Documents,
                               const QString& Nick, const QString& Phone, const QString& Password);

    // True when a user other than exceptId has this nick, letter case,
    // accents and extra blanks aside.
    static bool Nick_In_Use(const QString& Nick, qint64 exceptId = 0);
    static QString nickInUseText(const QString& Nick);

    // Failed logins of a nick since its last successful one, kept in the
    // database so that the wait they bring holds across restarts and on every
    // terminal. Nicks no user has share one count, so made-up nicks add no
    // rows. last: when the last failure was, in milliseconds since the epoch.
    struct LoginFailures {
        int count = 0;
        qint64 last = 0;
    };
    // Best effort and silent: the login goes on when the file cannot be read
    // or written now.
    static LoginFailures Login_Failures(const QString& nick);
    static void Record_Login_Failure(const QString& nick, qint64 when);
    static void Forget_Login_Failures(const QString& nick);
    // The user screen's unlocking: the nick's failed logins cleared, so the
    // next login need not wait. "OK", or empty after the write report.
    static QString Unlock_User(const QString& nick);

    // After a successful login: a stored hash made with older settings is
    // replaced by a new one of the same password. Best effort: the old hash
    // keeps working when the file cannot be written now.
    static void Refresh_Password_Hash(const QString& storedNick, const QString& storedHash, const QString& password);
};
