#pragma once

#include <QString>

class DatabaseSettings;

// How the program asks for the server's password when libpq finds none for
// the user (no ~/.pgpass entry, no service file): once, at start, kept in
// memory for the rest of the run and never written anywhere.
class PasswordPrompts {
public:
    // A dialog, for the windows.
    static void useDialog();
    // The terminal, without echo (--init-db, --backup, --restore); nothing
    // is asked when the program has no terminal.
    static void useTerminal();

    // The question, naming the user, the database and its server.
    static QString question(const DatabaseSettings& settings, bool again);
};
