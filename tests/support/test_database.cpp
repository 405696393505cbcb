/*
 * Gives each test its own database, on SQLite as a copied file and on PostgreSQL as a database
 * cloned from a template. The first test of a kind, demo or plain, pays for building the template
 * and later ones only copy it. Program folder, database name and open connections are shared by
 * the whole process, so the constructor closes connections before it points the program at the new
 * copy, and the destructor closes them again before dropping it. Helpers that run SQL end the test
 * program with qFatal on failure, and the ones that build SQL text hide the differences between
 * the two engines.
 */
#include "test_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <QCoreApplication>
#include <QThread>

#include "c_connections.h"
#include "cost_sums.h"
#include "database.h"
#include "database_settings.h"
#include "database_setup.h"
#include "schema.h"
#include "sql_dialect.h"

namespace {

const char kAdminConnection[] = "velmora-test-admin";

// Opened on first use and kept for later statements. It connects to a database other than the ones
// under test, because PostgreSQL does not drop the database a session is connected to.
QSqlDatabase adminConnection() {
    if (QSqlDatabase::contains(QLatin1String(kAdminConnection)))
        return QSqlDatabase::database(QLatin1String(kAdminConnection));
    // libpq's own environment (PGHOST, PGPORT, PGUSER) names the server.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QLatin1String(kAdminConnection));
    db.setDatabaseName(qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres")));
    if (db.open()) QSqlQuery(db).exec(QStringLiteral("SET client_min_messages = warning"));
    else
        qFatal("test database: no PostgreSQL server for the tests (%s). Run scripts/test.sh, which starts one, "
               "or set PGHOST, PGPORT and PGUSER.",
               qPrintable(db.lastError().text()));
    return db;
}

// The server's databases of this process, named after it.
QString serverName(const QString& what) {
    // With process id 4711, "t3" gives velmora_t3_4711, so test programs running side by side do
    // not collide. Callers pass lower-case words: the server folds unquoted names in SQL to lower
    // case, but not the name given when connecting.
    return QStringLiteral("velmora_%1_%2").arg(what).arg(QCoreApplication::applicationPid());
}

// The environment belongs to the whole process, so the latest call decides. The variable has to be
// set before reload() for the new name to be seen.
void useServerDatabase(const QString& name) {
    qputenv("VELMORA_DB_NAME", name.toUtf8());
    DatabaseSettings::reload();
}

QStringList& templates() {
    static QStringList names;
    return names;
}

// Runs when the application object is destroyed. The admin connection goes last because the drops
// need it, and it is closed through a temporary so that no copy of it is alive when
// removeDatabase() runs.
void dropTemplates() {
    for (const QString& name : templates())
        TestDatabase::serverAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    templates().clear();
    if (QSqlDatabase::contains(QLatin1String(kAdminConnection))) {
        QSqlDatabase::database(QLatin1String(kAdminConnection)).close();
        QSqlDatabase::removeDatabase(QLatin1String(kAdminConnection));
    }
}

// The server's template of each kind, built once per test program.
QString serverTemplate(bool demo) {
    static QString made[2];
    QString& name = made[demo ? 1 : 0];
    if (name.isEmpty()) {
        const QString wanted = serverName(demo ? QStringLiteral("demo") : QStringLiteral("plain"));
        TestDatabase::serverAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(wanted));
        TestDatabase::serverAdmin(QStringLiteral("CREATE DATABASE %1").arg(wanted));
        // The list is empty only before the first template, so the clean-up is registered once
        // even when both kinds are built.
        if (templates().isEmpty()) qAddPostRoutine(dropTemplates);
        templates() << wanted;
        // Setup works on the configured database, so the template is made current while it is
        // filled. The constructor switches to the copy afterwards.
        useServerDatabase(wanted);
        QString password = TestDatabase::adminPassword();
        QString error;
        if (!DatabaseSetup::createConfigured(demo, &password, &error, DatabaseSetup::Fill(), nullptr))
            qFatal("test database: %s", qPrintable(error));
        // Remembered only after the build succeeded; a name that is not empty therefore means a
        // finished template.
        name = wanted;
    }
    return name;
}

// Building a database hashes its users' passwords, which takes most of a
// test case's time: each test program builds each kind once and every test
// database starts as a copy of it.
QString templateFile(bool demo) {
    // Static, so the folder and the built files last as long as the test program and are removed
    // when it ends.
    static QTemporaryDir folder;
    static QString made[2];
    QString& path = made[demo ? 1 : 0];
    if (path.isEmpty()) {
        if (!folder.isValid()) qFatal("test database: no temporary folder");
        const QString file = folder.filePath(demo ? QStringLiteral("demo.mdb") : QStringLiteral("plain.mdb"));
        QString password = TestDatabase::adminPassword();
        QString error;
        if (!DatabaseSetup::create(file, demo, &password, &error)) qFatal("test database: %s", qPrintable(error));
        path = file;
    }
    return path;
}

}  // namespace

// Read afresh on each call. An unset variable compares as an empty string and so selects SQLite.
bool TestDatabase::onServer() {
    return qEnvironmentVariable("VELMORA_DB_ENGINE").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
}

void TestDatabase::serverAdmin(const QString& sql) {
    QSqlDatabase db = adminConnection();
    // A database just left by its last session may still count it for a
    // moment, which a new database made from it does not allow; the
    // server's own workers (not this user's to end) leave it soon after.
    for (int attempt = 0;; ++attempt) {
        QSqlQuery q(db);
        if (q.exec(sql)) return;
        const QString state = q.lastError().nativeErrorCode();
        // The two states are PostgreSQL's "object in use" and "insufficient privilege". Up to 100
        // pauses of 50 ms give the other sessions about five seconds to leave; any other error is
        // fatal at once.
        if (attempt < 100 && (state == QLatin1String("55006") || state == QLatin1String("42501"))) {
            QThread::msleep(50);
            continue;
        }
        qFatal("test server statement failed: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
}

// Stays the configured database after the return, without tables. The destructor does not know of
// it, so the caller drops it with dropServerDatabase().
QString TestDatabase::emptyServerDatabase() {
    static int made = 0;
    const QString name = serverName(QStringLiteral("e%1").arg(++made));
    serverAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    serverAdmin(QStringLiteral("CREATE DATABASE %1").arg(name));
    useServerDatabase(name);
    return name;
}

// Uses a connection of its own, so any database on the server can be looked at without changing
// the configured one.
RowTable TestDatabase::onServerDatabase(const QString& database, const QString& sql) {
    RowTable out;
    const QString name = QStringLiteral("velmora-test-raw");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setDatabaseName(database);
        if (!db.open()) qFatal("test server: %s: %s", qPrintable(database), qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        if (!q.exec(sql)) qFatal("test server statement failed: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        const int fields = q.record().count();
        // Sized from the statement's record, so a result without rows still has its columns.
        out = RowTable(fields);
        while (q.next()) {
            QVector<QVariant> row(fields);
            for (int f = 0; f < fields; ++f) row[f] = q.value(f);
            out.appendRow(std::move(row));
        }
        q.finish();
        db.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery left on a connection being removed, which is why both
    // live in the inner block.
    QSqlDatabase::removeDatabase(name);
    return out;
}

// The program's own sessions are closed first, so that FORCE does not cut them off under their
// users.
void TestDatabase::dropServerDatabase(const QString& name) {
    Database::closeAll();
    serverAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

TestDatabase::TestDatabase(bool demo) {
    // Connections to the previous test's database must not outlive the change of folder and name
    // below.
    Database::closeAll();
    C_Connections::setProgramFolder(m_dir.path());
    if (onServer()) {
        static int made = 0;
        const QString from = serverTemplate(demo);
        // The counter gives every test database of this process a new name: t1, t2 and so on.
        m_serverDatabase = serverName(QStringLiteral("t%1").arg(++made));
        serverAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDatabase));
        serverAdmin(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY = FILE_COPY").arg(m_serverDatabase, from));
        useServerDatabase(m_serverDatabase);
        exec(QStringLiteral("UPDATE Config SET WallPaper = ? WHERE Id = 1"),
             {QDir::toNativeSeparators(m_dir.path() + QLatin1Char('/') + DatabaseSetup::wallpaperFileName())});
        Database::closeAll();
        return;
    }
    const QString source = templateFile(demo);
    // A database left in write-ahead mode may keep rows in its -wal file.
    for (const char* suffix : {"", "-wal"}) {
        // The log is copied under the matching name because SQLite looks for it at the database's
        // own path plus -wal. A source without a log is simply passed over.
        const QString from = source + QLatin1String(suffix);
        if (QFileInfo::exists(from) && !QFile::copy(from, path() + QLatin1String(suffix)))
            qFatal("test database: cannot copy %s", qPrintable(from));
    }
    // The configuration names the wallpaper beside the database, as setup does.
    exec(QStringLiteral("UPDATE Config SET WallPaper = ? WHERE Id = 1"),
         {QDir::toNativeSeparators(QFileInfo(path()).absolutePath() + QLatin1Char('/') +
                                   DatabaseSetup::wallpaperFileName())});
    // The test starts with no connection left over from this preparation.
    Database::closeAll();
}

// On SQLite m_serverDatabase stays empty and there is nothing to drop on a server. The program
// folder is reset last, after everything that used the database.
TestDatabase::~TestDatabase() {
    Database::closeAll();
    if (!m_serverDatabase.isEmpty())
        serverAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDatabase));
    C_Connections::setProgramFolder(QString());
}

QString TestDatabase::path() const { return C_Connections::databasePath(); }

RowTable TestDatabase::query(const QString& sql, const QVariantList& binds) const {
    DbError error;
    RowTable out;
    if (!Database::select(C_Connections::StringConnect_Access(), sql, binds, &out, &error))
        qFatal("test query failed: %s: %s", qPrintable(sql), qPrintable(error.description));
    return out;
}

QVariant TestDatabase::scalar(const QString& sql, const QVariantList& binds) const {
    return query(sql, binds).value(0, 0);
}

// Both arguments are pasted into the SQL as they are, so the separator must not hold a bare single
// quote. The cast is there because string_agg takes text, while group_concat converts numbers
// itself.
QString TestDatabase::joined(const QString& expression, const QString& separator) {
    if (onServer()) return QStringLiteral("string_agg(CAST(%1 AS TEXT), '%2')").arg(expression, separator);
    return QStringLiteral("group_concat(%1, '%2')").arg(expression, separator);
}

// With width 5 the value 42 becomes 00042 on both engines. The width must cover the longest value:
// lpad cuts a longer one, printf does not.
QString TestDatabase::padded(const QString& expression, int width) {
    if (onServer()) return QStringLiteral("lpad(CAST(%1 AS TEXT), %2, '0')").arg(expression).arg(width);
    return QStringLiteral("printf('%") + QString::number(width).prepend(QLatin1Char('0')) +
           QStringLiteral("d', ") + expression + QLatin1Char(')');
}

// days is an SQL expression, not just a number, so a column can supply it; hence the parentheses.
// For 3, SQLite gets the modifier '+3 days', and the server adds the whole number to the date.
QString TestDatabase::dayAfter(const QString& isoDay, const QString& days) {
    if (onServer()) return QStringLiteral("to_char(DATE '%1' + (%2), 'YYYY-MM-DD')").arg(isoDay, days);
    return QStringLiteral("date('%1', '+' || (%2) || ' days')").arg(isoDay, days);
}

// Writes a number the same way whichever engine returned it: 5 gives "5.0", 2.5 stays "2.5", and
// 1e20 gives "1e+20" with nothing added. Fifteen digits hide binary rounding, so 0.1 + 0.2 reads
// "0.3". Null gives a null string.
QString TestDatabase::realText(const QVariant& value) {
    if (value.isNull()) return QString();
    const double v = value.toDouble();
    QString text = QString::number(v, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
    return text;
}

QStringList TestDatabase::tables() const {
    QStringList names;
    if (onServer()) {
        QStringList known;
        for (const auto& table : Schema::layout(Schema::version())) known << table.first;
        // The server stores unquoted names in lower case, so the version table's name is lowered
        // before it is compared.
        const RowTable rows = query(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                                                   "table_schema = current_schema() AND table_name <> ?"),
                                    {SqlDialect::versionTable().toLower()});
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QString name = rows.text(0, r);
            // Restores the layout's spelling, so that the list reads alike on both engines; a
            // table the layout does not know keeps the server's name.
            const auto it = std::find_if(known.begin(), known.end(),
                                         [&](const QString& k) { return k.compare(name, Qt::CaseInsensitive) == 0; });
            names << (it == known.end() ? name : *it);
        }
    } else {
        const RowTable rows = query(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
        for (int r = 0; r < rows.rowCount(); ++r) names << rows.text(0, r);
    }
    // Sorted after the respelling, because the order depends on upper and lower case.
    names.sort();
    return names;
}

bool TestDatabase::intact() const {
    // The server checks every reference as it is written and keeps its own
    // files whole; SQLite is asked.
    if (onServer()) return true;
    // integrity_check answers a single "ok" when it finds nothing, and foreign_key_check returns
    // one row per broken reference, so no rows means none.
    return scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok") &&
           query(QStringLiteral("PRAGMA foreign_key_check")).isEmpty();
}

void TestDatabase::deferReferenceChecks() const {
    if (!onServer()) {
        // SQLite switches this off again at the next commit or rollback, so it has to be called
        // inside the transaction it is meant for.
        exec(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
        return;
    }
    // The server's references are checked as rows are written: a check of
    // the same kind, made at the commit, stands in for them.
    exec(QStringLiteral("CREATE FUNCTION check_client_user() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF "
                        "NEW.Id_user IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Users WHERE Id = NEW.Id_user) THEN "
                        "RAISE EXCEPTION 'missing user' USING ERRCODE = 'foreign_key_violation'; END IF; RETURN NULL; "
                        "END $$"));
    exec(QStringLiteral("ALTER TABLE Client DROP CONSTRAINT client_id_user_fkey"));
    // Lets a Client row be written before its user, provided the user exists by the commit.
    exec(QStringLiteral("CREATE CONSTRAINT TRIGGER check_client_user AFTER INSERT ON Client DEFERRABLE INITIALLY "
                        "DEFERRED FOR EACH ROW EXECUTE FUNCTION check_client_user()"));
}

void TestDatabase::sumClosedInvoices() {
    DbError error;
    if (!Database::connect(C_Connections::StringConnect_Access(), &error))
        qFatal("test database: %s", qPrintable(error.description));
    // The rebuild works on the connection itself, so connect() has to come first.
    QSqlDatabase db = Database::connection();
    QString failure;
    if (!CostSums::rebuild(db, &failure)) qFatal("test database: the kept sums: %s", qPrintable(failure));
}

void TestDatabase::execIgnoringReferences(const QString& table, const QString& sql) const {
    if (!onServer()) {
        exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        exec(sql);
        exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        return;
    }
    // Finds the foreign keys of other tables, or of the table itself, that point at it: conrelid
    // is the table holding the key, confrelid the one referred to. Once dropped they stay away for
    // the rest of this database's life, whereas SQLite's checks come back after the statement.
    const RowTable refs = query(QStringLiteral("SELECT conrelid::regclass::text, conname FROM pg_constraint WHERE "
                                               "contype = 'f' AND confrelid = to_regclass(lower(?))"),
                                {table});
    for (int r = 0; r < refs.rowCount(); ++r)
        exec(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(refs.text(0, r), refs.text(1, r)));
    exec(sql);
}

// Makes a chosen change fail, to try how the program copes with it. The condition is pasted in
// unquoted and must be valid on the engine in use, such as NEW.Id = 3. Call it once per database:
// the trigger and its function have fixed names.
void TestDatabase::refuse(const QString& event, const QString& table, const QString& condition) const {
    if (onServer()) {
        exec(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_change() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF %1 "
                            "THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$")
                 .arg(condition));
        exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION refuse_change()")
                 .arg(event, table));
        return;
    }
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 WHEN %3 BEGIN SELECT RAISE(ABORT, 'refused'); END")
             .arg(event, table, condition));
}

void TestDatabase::exec(const QString& sql, const QVariantList& binds) const {
    // Statements with binds always take the prepared path below, on either engine.
    if (onServer() && binds.isEmpty()) {
        // The server prepares only statements on rows: others run as they are.
        DbError error;
        if (!Database::connect(C_Connections::StringConnect_Access(), &error))
            qFatal("test statement failed: %s: %s", qPrintable(sql), qPrintable(error.description));
        QSqlQuery q(Database::connection());
        if (!q.exec(sql)) qFatal("test statement failed: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return;
    }
    DbError error;
    if (!Database::exec(C_Connections::StringConnect_Access(), sql, binds, nullptr, &error))
        qFatal("test statement failed: %s: %s", qPrintable(sql), qPrintable(error.description));
}

// Writes an SQLite file that has the program's table names but only the columns Id and Data, with
// one row in each table.
void TestDatabase::writeLookAlike(const QString& path) {
    const QString name = QStringLiteral("look-alike");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) qFatal("look-alike: cannot open %s", qPrintable(path));
        QSqlQuery q(db);
        // Comes first so that all later writes end up in the one file, with no -wal file beside
        // it.
        QStringList statements{QStringLiteral("PRAGMA journal_mode=DELETE")};
        for (const QString& table : Schema::tableNames())
            statements << QStringLiteral("CREATE TABLE %1 (Id INTEGER PRIMARY KEY, Data TEXT)").arg(table)
                       << QStringLiteral("INSERT INTO %1 (Data) VALUES ('ajeno')").arg(table);
        for (const QString& sql : statements)
            if (!q.exec(sql)) qFatal("look-alike: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        // The query is finished before the close, and both objects leave scope before the
        // connection is removed.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
