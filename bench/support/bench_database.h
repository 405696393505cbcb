#pragma once

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QTemporaryDir>
#include <functional>

// The database a benchmark runs on, in a scratch program folder: a copy of
// the file given with --db (a generated workshop of N years; the original is
// never written), or else a new database that the benchmark fills itself.
// Arguments: [runs] [--db FILE].
//
// With a server in the settings (VELMORA_DB_ENGINE=postgresql and libpq's
// PGHOST, PGPORT, PGUSER) --db names the server's database of the workshop
// instead: a copy of it is made on the server for the benchmark (CREATE
// DATABASE ... TEMPLATE) and dropped at the end.
class BenchDatabase {
public:
    BenchDatabase(int argc, char* argv[], int defaultRuns);
    ~BenchDatabase();

    int runs() const { return m_runs; }
    bool given() const { return !m_source.isEmpty(); }
    QString folder() const { return m_dir.path(); }
    QString path() const;
    // The first user's password of the databases benchmarks make; bench/run.sh
    // generates its files with it.
    static QString password() { return QStringLiteral("Bench-Clave-1"); }

    // Points the program at the scratch folder and puts the database there:
    // the given file copied, or a new one (with the sample data when demo)
    // passed to fill. False after a message on the error output.
    using Fill = std::function<bool(const QString& path)>;
    bool prepare(bool demo, const Fill& fill = {});
    // Whether the benchmark runs on a server's database.
    static bool onServer();
    // Statements on the database outside the program's classes, in one
    // transaction, through a connection of their own.
    bool transaction(const std::function<bool(QSqlDatabase&)>& work) const;
    // Rows of a statement on the database, for choosing what to measure.
    QList<QVariantList> rows(const QString& sql) const;
    QVariant value(const QString& sql) const;
    // Runs a prepared statement with its values bound by position; false
    // after the engine's message on the error output.
    static bool run(QSqlQuery& q, const QVariantList& binds);
    // One line saying what the database holds.
    void describe() const;

private:
    // A connection of its own to the database, opened for name.
    bool open(QSqlDatabase& db) const;

    QTemporaryDir m_dir;
    QString m_source;
    QString m_serverCopy;  // the server's copy the benchmark runs on
    int m_runs;
};
