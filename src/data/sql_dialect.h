#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "database_settings.h"

// Everything in which the program's SQL differs between its two engines,
// SQLite and PostgreSQL. Statements elsewhere are written in SQL both accept;
// what one engine says in words of its own comes from here. The schema is
// described once, in SQLite's words, and given to the server through
// definition().
class SqlDialect {
public:
    using Engine = DatabaseSettings::Engine;

    // The engine behind an open connection, and the one the program works on.
    static Engine of(const QSqlDatabase& db);
    static Engine current();
    // The Qt driver of an engine.
    static QString driverName(Engine engine);

    // A table, column or index statement of the schema in the engine's own
    // words: 64-bit keys drawn from an identity, 64-bit integers, double
    // floating point, and text compared byte for byte (the program folds its
    // own keys for lookups that ignore case and accents).
    static QString definition(const QString& statement, Engine engine);

    // A value as the server takes it: its text holds no NUL character, so a
    // NUL (typed into a search, say) stands as U+FFFD, which no text the
    // program stores holds either; a comparison with it finds nothing, as
    // on SQLite.
    static QVariant serverValue(const QVariant& value);

    // A parameter in a list of VALUES whose type nothing around it names:
    // the server is told the type of the value bound (sample); SQLite takes
    // any value as it is.
    static QString typedParameter(const QVariant& sample);

    // The names of a table's columns, one a row; bound with the table's name.
    static QString columnsQuery(Engine engine);
    // Every table's columns at once (table, column a row).
    static QString allColumnsQuery(Engine engine);
    // Whether the open database holds a table of that name (any letter case).
    static QString tableExistsQuery(Engine engine);
    // The count of the tables of any kind in the open database.
    static QString tableCountQuery(Engine engine);

    // Stamps the database as this program's, of the given schema version.
    static QStringList stampStatements(Engine engine, quint32 applicationId, int version);
    // Reads the stamp: one row of the application id and the version. On the
    // server, only once tableExistsQuery found versionTable().
    static QString stampQuery(Engine engine);
    // The server's table that holds the stamp.
    static QString versionTable() { return QStringLiteral("Velmora_Schema"); }

    // After rows written with their keys given: each identity of tables
    // continues after the largest key stored.
    static QStringList keyCounterStatements(Engine engine, const QStringList& tables);

    // The statements a new connection runs before anything else.
    static QStringList sessionStatements(Engine engine, int busyTimeoutMs);
    // A cheap read that needs the database's lock (SQLite) or a live session
    // (server).
    static QString probeQuery(Engine engine);

    // How a unit of work begins: SQLite takes the write lock at once; the
    // server's rows are locked as the unit reaches them.
    static QString beginStatement(Engine engine);

    // SQLite's own work on its file (the server's counterparts are
    // PostgreSQL's tools, see ServerCopies): the write-ahead log folded into
    // the file, the engine's integrity check, and a consistent, compacted
    // copy into a new file (bound with its path).
    static QString fileCheckpoint() { return QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"); }
    static QString fileIntegrityCheck() { return QStringLiteral("PRAGMA integrity_check"); }
    static QString fileSnapshotInto() { return QStringLiteral("VACUUM INTO ?"); }

    // A comparison of text that sees letter case and accents, after the
    // operand: "Name = ?" + exactly().
    static QString exactly();
    // After a SELECT inside a unit: the rows read stay locked until the unit
    // ends (the server); SQLite's unit holds the whole database already.
    static QString forUpdate();
    // column in a condition that no index of it should answer: on the file
    // an expression (text || '', number + 0), which keeps SQLite's planner
    // on the order the statement reads in; the column itself on the server,
    // whose planner weighs the indexes on what it knows of the rows, and
    // knows nothing of an expression's.
    static QString notIndexed(const QString& column, bool text);
    // Locks the numbering of one kind of document (bound with the kind) for
    // the rest of the unit, so that two terminals never take the same
    // number; empty where the unit already excludes every other writer.
    static QString numberingLock();
};
