/*
 * Sets up the database a benchmark measures and gives it side access through short-lived named
 * connections. The constructor reads the arguments, then prepare() must run before the queries: it
 * copies a file, has the server copy a database, or creates and fills a new one. From then on
 * m_serverCopy decides the route: empty means the SQLite file at path(), otherwise the PostgreSQL
 * database of that name. The destructor drops the server copy, while a file goes with the
 * temporary folder.
 */
#include "bench_database.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <cstring>

#include <QCoreApplication>

#include "c_connections.h"
#include "c_general_procedures.h"
#include "database.h"
#include "database_settings.h"
#include "database_setup.h"

namespace {

// A statement on the server's maintenance database (creating and dropping
// the benchmark's copy).
bool onMaintenance(const QString& sql) {
    // CREATE and DROP DATABASE cannot target the database they are connected to, nor run inside a
    // transaction, so each statement gets a brief connection to postgres.
    const QString name = QStringLiteral("bench-admin");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
        } else {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok) std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
            db.close();
        }
    }
    // The inner block has destroyed the query and the database handle by now; removing a
    // connection while either exists makes Qt warn that it is still in use.
    QSqlDatabase::removeDatabase(name);
    return ok;
}

}  // namespace

// For "20 --db shop.db" this gives 20 runs and the absolute path of shop.db. A count below 3, or
// text that is no number (read as 0), becomes 3. A --db without a value and other words starting
// with a dash are ignored.
BenchDatabase::BenchDatabase(int argc, char* argv[], int defaultRuns) : m_runs(defaultRuns) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--db") == 0 && i + 1 < argc)
            m_source = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
        else if (argv[i][0] != '-')
            m_runs = qMax(3, QString::fromLocal8Bit(argv[i]).toInt());
    }
}

BenchDatabase::~BenchDatabase() {
    if (m_serverCopy.isEmpty()) return;
    // The program's own connections are closed before the drop; FORCE ends sessions that others,
    // such as child processes, still hold.
    Database::closeAll();
    onMaintenance(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverCopy));
}

bool BenchDatabase::onServer() {
    // An unset variable reads as an empty string, which does not match, so the file route is the
    // default.
    return qEnvironmentVariable("VELMORA_DB_ENGINE").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
}

QString BenchDatabase::path() const { return C_Connections::databasePath(); }

bool BenchDatabase::prepare(bool demo, const Fill& fill) {
    // Comes first because path() asks C_Connections, which must already point at the scratch
    // folder.
    C_Connections::setProgramFolder(m_dir.path());
    if (onServer()) {
        if (!given()) {
            std::fprintf(stderr, "on a server the benchmark runs on a copy of a database: --db NAME\n");
            return false;
        }
        // --db was taken for a file's path; on a server it is a name.
        const QString source = QFileInfo(m_source).fileName();
        // The process id keeps simultaneous benchmarks apart: process 4711 works on
        // velmora_bench_4711. A leftover of that name is dropped before the copy is made.
        m_serverCopy = QStringLiteral("velmora_bench_%1").arg(QCoreApplication::applicationPid());
        // The copy is attempted only if the drop succeeded. PostgreSQL refuses to use a database
        // as template while other sessions are connected to it.
        if (!onMaintenance(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverCopy)) ||
            !onMaintenance(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_serverCopy, source))) {
            // Cleared so that the destructor has nothing to drop.
            m_serverCopy.clear();
            return false;
        }
        // Named for this process and the programs it starts.
        qputenv("VELMORA_DB_NAME", m_serverCopy.toUtf8());
        DatabaseSettings::reload();
        return true;
    }
    if (given()) {
        if (!QFile::copy(m_source, path())) {
            std::fprintf(stderr, "cannot copy %s into %s\n", qPrintable(m_source), qPrintable(path()));
            return false;
        }
        // QFile::copy carries over the source's permissions, so a read-only original would
        // otherwise leave a copy that cannot be written.
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        return true;
    }
    QString password = BenchDatabase::password(), error;
    if (!DatabaseSetup::create(path(), demo, &password, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    // An empty fill counts as success. It is reached for a new database only; copies return
    // earlier and are never filled.
    return !fill || fill(path());
}

bool BenchDatabase::open(QSqlDatabase& db) const {
    // The caller must have added the connection with the driver that matches this same test on
    // m_serverCopy.
    db.setDatabaseName(m_serverCopy.isEmpty() ? path() : m_serverCopy);
    return db.open();
}

bool BenchDatabase::transaction(const std::function<bool(QSqlDatabase&)>& work) const {
    const QString name = QStringLiteral("bench-fill");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            m_serverCopy.isEmpty() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), name);
        DbError error;
        if (m_serverCopy.isEmpty() ? Database::openFile(db, path(), false, &error) : open(db)) {
            db.transaction();
            // When work returns false the commit is skipped, and closing the connection discards
            // what was done.
            ok = work(db) && db.commit();
            if (!ok) std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

QList<QVariantList> BenchDatabase::rows(const QString& sql) const {
    QList<QVariantList> out;
    const QString name = QStringLiteral("bench-query");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            m_serverCopy.isEmpty() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), name);
        if (open(db)) {
            QSqlQuery q(db);
            // After a failed statement next() returns false at once, so the caller gets an empty
            // list, the same as for no rows.
            if (!q.exec(sql)) std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            while (q.next()) {
                QVariantList row;
                for (int f = 0; f < q.record().count(); ++f) row << q.value(f);
                out << row;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

QVariant BenchDatabase::value(const QString& sql) const {
    const QList<QVariantList> r = rows(sql);
    // The first column of the first row, or an invalid QVariant when there is none.
    return r.isEmpty() ? QVariant() : r.first().value(0);
}

void BenchDatabase::describe() const {
    std::printf("database %s: %lld clients, %lld providers, %lld price entries, %lld documents\n",
                given() ? qPrintable(QFileInfo(m_source).fileName()) : "made by the benchmark",
                C_General_Procedures::Q_Combo(QStringLiteral("Client")),
                C_General_Procedures::Q_Combo(QStringLiteral("Provider")),
                C_General_Procedures::Q_Combo(QStringLiteral("Suppliers_List_Prices")),
                C_General_Procedures::Q_Combo(QStringLiteral("Project")));
    std::fflush(stdout);
}

bool BenchDatabase::run(QSqlQuery& q, const QVariantList& binds) {
    // Positions count from 0 in the order of the placeholders.
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (!q.exec()) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}
