#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include "row_table.h"

// A fresh database with the tables and initial rows (optionally the demo
// data) in a temporary folder that stands for the program's folder. Each
// kind is built once per test program and copied for every test case.
//
// With VELMORA_DB_ENGINE=postgresql in the environment (and libpq's PGHOST,
// PGPORT, PGUSER naming a server where that user may create databases, as
// scripts/test.sh gives them) the database is a new one on that server,
// made from a template database built once per test program, and dropped
// at the end; VELMORA_DB_NAME names it meanwhile, for this process and the
// programs it starts.
class TestDatabase {
public:
    explicit TestDatabase(bool demo = false);
    ~TestDatabase();

    // Whether the tests run against a PostgreSQL server.
    static bool onServer();

    QString folder() const { return m_dir.path(); }
    // The file beside the program (SQLite only).
    QString path() const;
    // The server's database of this test (empty with SQLite).
    QString serverDatabase() const { return m_serverDatabase; }
    // Statements on the server's maintenance database (postgres), outside
    // the program's connection: creating and dropping databases, ending the
    // sessions of the program's connection.
    static void serverAdmin(const QString& sql);
    // An empty database of its own on the server, which VELMORA_DB_NAME then
    // names (for what --init-db makes there); dropped again by dropServerDatabase.
    static QString emptyServerDatabase();
    // A statement on a server's database through a connection of its own,
    // outside every check of the program's (a database it refuses); the
    // rows it gives.
    static RowTable onServerDatabase(const QString& database, const QString& sql);
    static void dropServerDatabase(const QString& name);
    static QString adminPassword() { return QStringLiteral("Clave-Prueba-1"); }

    // Direct SQL for arranging and checking, outside the program's own classes.
    RowTable query(const QString& sql, const QVariantList& binds = {}) const;
    QVariant scalar(const QString& sql, const QVariantList& binds = {}) const;
    void exec(const QString& sql, const QVariantList& binds = {}) const;

    // SQL of the tests' own that the engines write differently: the values
    // of expression joined into one text (in the order read), an integer
    // written with leading zeros, the ISO date a number of days after a day.
    static QString joined(const QString& expression, const QString& separator = QStringLiteral(","));
    static QString padded(const QString& expression, int width);
    static QString dayAfter(const QString& isoDay, const QString& days);
    // A floating-point value written as SQLite writes it in text ("19.0", "0.35").
    static QString realText(const QVariant& value);

    // The program's tables, by name, in the schema's letter case (the
    // server keeps names in small letters), without the server's stamp.
    QStringList tables() const;
    // The engine finds the database whole, every reference held.
    bool intact() const;
    // Closed invoices written straight into the tables, not by closing them:
    // their kept sums (Cost_Sum) made from their lines, as closing makes them.
    static void sumClosedInvoices();
    // Inside a unit: references are checked at its commit, which fails
    // when one names a row that does not exist.
    void deferReferenceChecks() const;
    // Runs sql (a removal from table) although other rows still name the
    // rows it removes, as a database an earlier program left.
    void execIgnoringReferences(const QString& table, const QString& sql) const;

    // Makes every change of the event ("INSERT", "UPDATE OF State_Project")
    // to table fail while condition holds (an expression that may name the
    // row as NEW), as a refusal by the engine.
    void refuse(const QString& event, const QString& table, const QString& condition = QStringLiteral("1 = 1")) const;

    // Another program's file whose tables bear this program's twelve table
    // names, with other columns and no application id, in rollback-journal
    // mode.
    static void writeLookAlike(const QString& path);

private:
    QTemporaryDir m_dir;
    QString m_serverDatabase;
};
