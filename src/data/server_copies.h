#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "database_settings.h"

// Copies of a server's database made and put back by PostgreSQL's own tools:
// pg_dump in its custom format, pg_restore. Both run as programs of their
// own, given an argument list (never a shell's command line); the password
// given at the prompt reaches them through their environment alone.
class ServerCopies {
public:
    // The settings and the password of the moment, so that a copy may be
    // made on another thread.
    struct Server {
        DatabaseSettings settings;
        QProcessEnvironment environment;
    };
    static Server current();

    // A consistent snapshot of the server's database (pg_dump -Fc) written
    // into target, a file that exists and is empty. False with the reason
    // (pg_dump's own words, or that it is missing).
    static bool dump(const Server& server, const QString& target, QString* reason);

    // The file is a copy of this program's database made by dump(): the
    // custom format's mark, and the program's stamp table among its
    // contents. Read through fd, which is not moved; only reads.
    static bool hasOurMark(int fd);

    // Puts the copy into the server's database, which must be empty: all of
    // it or, when anything fails, nothing (one transaction). False with a
    // one-line reason naming the copy and the database and what to do;
    // details receives what pg_restore said.
    static bool restore(const Server& server, const QString& copy, QString* error, QStringList* details);

    static QString extension() { return QStringLiteral(".dump"); }
};
