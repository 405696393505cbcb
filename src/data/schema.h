#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The tables, their keys, references and indexes, the rows a new
// database starts with, and the steps that bring an older file up to date.
class Schema {
public:
    // Written into every file the program makes (PRAGMA application_id), so
    // that it never mistakes another program's file for its own.
    static constexpr quint32 applicationId() { return 0x56454C4Du; }  // "VELM"
    // The layout this program reads and writes (PRAGMA user_version).
    // Each step adds only what a file lacks.
    static constexpr int version() { return 18; }
    // The tables every version has; a file without an application id that
    // holds all of them, with their columns, was made before the id was written.
    static QStringList tableNames();
    // Every column a file of the given version holds, by table: the tables
    // of the first files, and what each later step added.
    static QList<QPair<QString, QStringList>> layout(int version);
    // Why the open file does not hold the tables and columns of its version
    // ("a la tabla Users le faltan las columnas Nick, Password"); empty when
    // it does, or when the engine cannot read its tables (readable false).
    // Only reads.
    static QString layoutProblem(QSqlDatabase& db, int version, bool* readable = nullptr);

    static QStringList tableStatements();
    // Creates the tables on an open, empty database and stamps it with the
    // application id and the version.
    static bool create(QSqlDatabase& db, QString* error);
    // The schema version the open database holds.
    static int storedVersion(QSqlDatabase& db, QString* error);
    // The open database's stamp: the application id and the version (both 0
    // for a server database without the stamp's table). False when it cannot
    // be read.
    static bool readStamp(QSqlDatabase& db, quint32* applicationId, int* version, QString* error);
    // The tables whose keys the engine draws from a counter.
    static QStringList keyTables();
    // Brings a file of an older version up to this one, one step per version,
    // all in one transaction; the file is stamped as this program's.
    static bool upgrade(QSqlDatabase& db, int fromVersion, QString* error);
    // Lookup rows, configuration, operating values and the first user (of the
    // role that sees every menu), whose password is stored hashed.
    static bool insertInitialRows(QSqlDatabase& db, const QString& wallpaperPath,
                                  const QString& adminPassword, QString* error);

    // Sets each document's VR_Received to what its receipts not annulled add
    // up to (the documents with receipts; the others keep 0).
    static bool recountReceived(QSqlDatabase& db, QString* error);

    static QString firstUserNick() { return QStringLiteral("ADMIN"); }
};
