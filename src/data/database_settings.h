#pragma once

#include <QProcessEnvironment>
#include <QString>

// Where the program keeps its data: the SQLite file beside it (the default),
// or a PostgreSQL server shared by several terminals. Read from the settings
// file beside the program (velmora.conf) and from the environment, whose
// variables win over the file key by key:
//
//   engine    VELMORA_DB_ENGINE  sqlite | postgresql
//   host      VELMORA_DB_HOST    name or address of the server, or a socket folder
//   port      VELMORA_DB_PORT    1..65535
//   database  VELMORA_DB_NAME    the database the administrator created
//   user      VELMORA_DB_USER    the server's user (role)
//
// A server key left out takes libpq's own default (PGHOST, PGPORT, PGUSER,
// the local socket). The password is never among the settings: libpq reads
// ~/.pgpass (or PGPASSFILE) and the service file itself, and otherwise the
// program asks for it once at start and keeps it in memory only.
class DatabaseSettings {
public:
    enum Engine { SQLite, PostgreSQL };

    Engine engine = SQLite;
    QString host;
    int port = 0;  // 0: libpq's default
    QString database;
    QString user;
    // Why these settings cannot be used, naming the file or variable and
    // what to fix; empty when they can.
    QString problem;

    bool server() const { return engine == PostgreSQL; }
    // How the user is told which database the program works on: the file,
    // or the database and its server ("velmora en 10.0.0.5:5432").
    QString place() const;
    // The server alone ("10.0.0.5:5432", "el servidor local").
    QString serverName() const;
    // The key of a connection made with these settings: a change of any of
    // them needs a new connection.
    QString connectionKey() const;

    static QString fileName() { return QStringLiteral("velmora.conf"); }
    // The settings for a program in folder, with the given environment.
    static DatabaseSettings read(const QString& folder,
                                 const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // The settings in force: read for the program's folder the first time
    // they are asked for, and again after reload().
    static const DatabaseSettings& current();
    static void reload();

    // The password given at the prompt, for this run only (never written).
    static QString sessionPassword();
    static void setSessionPassword(const QString& password);
};
