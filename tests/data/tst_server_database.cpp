/*
 * Runs the program's database layer against a live PostgreSQL server: creating, refusing and
 * upgrading databases, losing the connection, asking for a password, copying and restoring, and
 * numbering documents from several processes at once. A typical test makes a TestDatabase,
 * prepares a situation with SQL or with Environment, closes the connections so that the next
 * access opens a new one, and compares the stored rows and the messages caught by
 * RecordingMessageService. Settings, session password, password prompt and program folder belong
 * to the whole process, so what a test changes there has to be given back before the next test.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "c_connections.h"
#include "c_project.h"
#include "crash_harness.h"
#include "data_access.h"
#include "database.h"
#include "database_backup.h"
#include "database_restore.h"
#include "database_settings.h"
#include "database_setup.h"
#include "error_reports.h"
#include "recording_exit.h"
#include "recording_message_service.h"
#include "scale_data.h"
#include "schema.h"
#include "server_database.h"
#include "test_database.h"
#include "test_files.h"

// What only a PostgreSQL server has: an administrator's database to fill or
// refuse, a connection that can be lost and found again, a password asked
// for, several terminals numbering documents at the same moment.
class TstServerDatabase : public QObject {
    Q_OBJECT

    // Environment variables set for one test and given back after it.
    class Environment {
    public:
        // The old value is saved at the first change only, so a variable set several times, as
        // PGPASSFILE is in the password test, still goes back to what it was before the test. The
        // reload makes DatabaseSettings take up the new value.
        void set(const char* name, const QByteArray& value) {
            // "\x01" stands for a variable that was not set. An empty value cannot serve for that,
            // because a variable set to nothing has to come back empty and not be removed.
            if (!m_saved.contains(name)) m_saved.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : "\x01");
            qputenv(name, value);
            DatabaseSettings::reload();
        }
        // Runs also when a failed check leaves the test early. The settings are reloaded once,
        // after the last variable is back, so that they never follow a half-restored environment.
        ~Environment() {
            for (auto it = m_saved.begin(); it != m_saved.end(); ++it) {
                if (it.value() == "\x01")
                    qunsetenv(it.key().constData());
                else
                    qputenv(it.key().constData(), it.value());
            }
            DatabaseSettings::reload();
        }

    private:
        QHash<QByteArray, QByteArray> m_saved;
    };

    static QString conn() { return C_Connections::StringConnect_Access(); }

    // Builds an invoice in memory with one unit at 1000 for each text: {"MDF", "LACA"} gives two
    // lines and totals of 2000. Id_Operator comes from a query, so this needs a database that
    // answers; unreachableServerIsNamed builds its document before it changes the settings for
    // that reason.
    static C_Project::Document invoice(const QStringList& lines) {
        C_Project::Document d;
        d.CampoType_Operator = C_Project::invoice();
        d.Id_Operator = C_Project::Q_Project(C_Project::invoice()) + 1;
        d.Id_Client = 1;
        d.Description = QStringLiteral("MUEBLE DE COCINA");
        d.CreateDate = QStringLiteral("2026-12-14");
        d.Id_User = 1;
        for (const QString& text : lines) {
            d.lines << C_Project::Line{text, QStringLiteral("UNIDAD"), 1, 1000, 1000};
            d.VR_Inputs += 1000;
        }
        // No labour, margin or tax is set, so both totals are simply the sum of the lines.
        d.VR_Subtotal = d.VR_Total = d.VR_Inputs;
        return d;
    }

    // The tables of a server's database, read outside the program.
    static QStringList tablesOf(const QString& database) {
        // current_schema() keeps the server's own catalogue tables out, and the fixed order lets a
        // list taken before an action be compared directly with one taken after it.
        const RowTable rows = TestDatabase::onServerDatabase(
            database, QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                     "current_schema() ORDER BY table_name"));
        QStringList names;
        for (int r = 0; r < rows.rowCount(); ++r) names << rows.text(0, r);
        return names;
    }

    // Only the beginning of the message. The advice that follows it is looked for separately, so
    // that each missing part fails in its own check.
    static QString lostText(const TestDatabase& db) {
        return QStringLiteral("Se perdió la conexión con la base de datos %1 en el servidor local")
            .arg(db.serverDatabase());
    }

private slots:
    void initTestCase() {
        // A skip in initTestCase skips every test of the class, so the others need not ask for a
        // server again.
        if (!TestDatabase::onServer()) QSKIP("a PostgreSQL server (scripts/test.sh starts one)");
    }

    // --init-db fills the administrator's empty database, keys counting on
    // after the rows written with theirs; a database holding tables is
    // never written.
    void initDbFillsOnlyAnEmptyDatabase() {
        QTemporaryDir dir;
        C_Connections::setProgramFolder(dir.path());
        const QString name = TestDatabase::emptyServerDatabase();
        // Declared after dir, so it runs before the folder is deleted, and it runs too when a
        // check fails halfway.
        const auto drop = qScopeGuard([&] {
            TestDatabase::dropServerDatabase(name);
            C_Connections::setProgramFolder(QString());
        });
        QString password = TestDatabase::adminPassword(), error, place;
        QVERIFY2(DatabaseSetup::createConfigured(
                     false, &password, &error,
                     [](QSqlDatabase& db, const QString& pw, QString* e) {
                         return ScaleData::insert(db, 0.02, ScaleData::defaultSeed(), pw, e);
                     },
                     &place),
                 qPrintable(error));
        QVERIFY2(place.startsWith(name + QStringLiteral(" en el servidor local")), qPrintable(place));
        RecordingMessageService messages;
        const qint64 clients = DataAccess::readNumber(conn(), QStringLiteral("SELECT count(*) FROM Client"), {}, {});
        // At 2000 clients a year, a scale of 0.02 gives about 40, comfortably over the limit.
        QVERIFY(clients > 10);
        // The statement gives no Id, so the server's sequence has to supply it. PostgreSQL does
        // not advance a sequence for rows written with explicit keys; if the fill left it behind,
        // this insert would meet a key already taken. With 40 clients the new key must be 41.
        const qint64 key = DataAccess::insert(conn(),
                                              QStringLiteral("INSERT INTO Client (Name, IdDocument, Documents, "
                                                             "Id_user) VALUES ('NUEVO', 0, '1', 1)"),
                                              {}, {});
        QCOMPARE(key, DataAccess::readNumber(conn(), QStringLiteral("SELECT max(Id) FROM Client"), {}, {}));
        QCOMPARE(key, clients + 1);

        Database::closeAll();
        QString other = password;
        // The first argument is true here and was false above, and the refusal holds all the same.
        // No fill is given because the call must stop before it would need one.
        QVERIFY(!DatabaseSetup::createConfigured(true, &other, &error, DatabaseSetup::Fill(), nullptr));
        QVERIFY2(error.contains(QStringLiteral("ya tiene tablas; no se sobrescribe")), qPrintable(error));
        // The filled rows plus the one inserted above are all still there, so the refused call
        // neither emptied nor refilled the table.
        QCOMPARE(DataAccess::readNumber(conn(), QStringLiteral("SELECT count(*) FROM Client"), {}, {}), clients + 1);
        QCOMPARE(messages.count(), 0);
    }

    // The program's own command, as the administrator runs it.
    void initDbCommand() {
        QTemporaryDir dir;
        const QString name = TestDatabase::emptyServerDatabase();
        const auto drop = qScopeGuard([&] { TestDatabase::dropServerDatabase(name); });
        QProcess program;
        // The child gets a copy of this process's environment, so it finds the same server and
        // database as the test. The password is added to it because nobody is there to type one.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMORA_ADMIN_PASSWORD"), TestDatabase::adminPassword());
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(VELMORA_PROGRAM), {QStringLiteral("--init-db"), QStringLiteral("--demo")});
        // Two minutes at most for the whole command. If it never ends, the test fails here instead
        // of hanging.
        QVERIFY(program.waitForFinished(120000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(QString::fromUtf8(program.readAllStandardOutput())
                     .startsWith(QStringLiteral("Base de datos creada: %1 en el servidor local").arg(name)),
                 qPrintable(program.readAllStandardError()));
        C_Connections::setProgramFolder(dir.path());
        RecordingMessageService messages;
        // Read through the test's own connection, after the command has ended, so the count shows
        // what was really committed and not just what the command printed.
        QCOMPARE(DataAccess::readNumber(conn(), QStringLiteral("SELECT count(*) FROM Project WHERE "
                                                               "CampoType_Operator = 'Factura'"),
                                        {}, {}),
                 36);
        QCOMPARE(messages.count(), 0);
        C_Connections::setProgramFolder(QString());
    }

    // A database the program cannot use is named with what to do, and
    // nothing is written into it.
    void refusedAtOpening_data() {
        // kind selects the situation that refusedAtOpening prepares, and words is the part of the
        // message that must appear in it. A new kind needs a branch there, because an unknown one
        // is treated as "absent".
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("words");
        QTest::newRow("empty") << "empty"
                               << "está vacía: todavía no tiene las tablas del programa. Créelas con «velmora "
                                  "--init-db»";
        QTest::newRow("another program's") << "foreign"
                                           << "no es una base de datos de POS Velmora: sus tablas no llevan la "
                                              "marca del programa. No se ha modificado.";
        QTest::newRow("a newer program's") << "newer" << "es de una versión más reciente de POS Velmora (datos de "
                                                        "la versión 99";
        QTest::newRow("a table missing") << "missing table"
                                         << "no tiene las tablas de su versión (le falta la tabla Receipt)";
        QTest::newRow("no such database") << "absent" << "no existe en el servidor local";
    }
    void refusedAtOpening() {
        QFETCH(QString, kind);
        QFETCH(QString, words);
        TestDatabase db;
        // Declared after db and therefore destroyed before it, so the environment is back to
        // normal when db is cleaned up.
        Environment env;
        QString other;
        // These two kinds need a database without the program's tables, so they get one of their
        // own. The other kinds change db or point away from it.
        if (kind == QLatin1String("empty") || kind == QLatin1String("foreign")) {
            other = TestDatabase::emptyServerDatabase();
            // One of the tables is called Users, like one of the program's. A familiar table name
            // must not be enough to accept the database when the program's mark is missing.
            if (kind == QLatin1String("foreign"))
                TestDatabase::onServerDatabase(other, QStringLiteral("CREATE TABLE Clientes (Id INTEGER PRIMARY KEY, "
                                                                     "Nombre TEXT); CREATE TABLE Users (Id INTEGER "
                                                                     "PRIMARY KEY, Nick TEXT)"));
        } else if (kind == QLatin1String("newer")) {
            db.exec(QStringLiteral("UPDATE Velmora_Schema SET Version = 99"));
        } else if (kind == QLatin1String("missing table")) {
            db.exec(QStringLiteral("DROP TABLE Receipt"));
        } else {
            env.set("VELMORA_DB_NAME", "velmora_no_such_database");
        }
        const auto drop = qScopeGuard([&] {
            if (!other.isEmpty()) TestDatabase::dropServerDatabase(other);
        });
        // The checks under test are made when a connection is opened, so one left over from the
        // preparation must not be reused.
        Database::closeAll();
        const QString database = other.isEmpty() ? db.serverDatabase() : other;
        // Taken before the attempt and compared after it. A database that does not exist has no
        // tables to read, so "absent" skips both readings.
        const QStringList tables = kind == QLatin1String("absent") ? QStringList() : tablesOf(database);

        RecordingMessageService messages;
        DbError error;
        QVERIFY(!Database::probe(conn(), &error));
        QCOMPARE(error.kind, DbError::Unusable);
        // probe() only fills in the error and shows nothing; the message comes from this call. The
        // count of one below would reveal a second message from either.
        ErrorReports::openError(error);
        QCOMPARE(messages.count(), 1);
        QVERIFY2(messages.last().text.contains(words), qPrintable(messages.last().text));
        QVERIFY(messages.last().text.contains(DatabaseSettings::current().serverName()));
        if (kind != QLatin1String("absent")) QCOMPARE(tablesOf(database), tables);
        // The list of tables would not show a changed version, so the mark itself is read again:
        // it must still be 99, not lowered to the program's own version.
        if (kind == QLatin1String("newer"))
            QCOMPARE(TestDatabase::onServerDatabase(database, QStringLiteral("SELECT Version FROM Velmora_Schema"))
                         .value(0, 0)
                         .toInt(),
                     99);
    }

    // A database of an older version is brought up to this one when first
    // opened; a second terminal opening it then finds nothing left to do.
    void olderDatabaseBroughtUpToDate() {
        TestDatabase db(true);
        // From here the current schema is taken back to version 10 by hand: what later steps
        // create is dropped, and the index that a later step drops is put back. A new schema step
        // needs its reverse here as well, or the upgrade would meet a database that already has
        // the change.
        db.exec(QStringLiteral("DROP TABLE DocumentNumbering"));
        // And what the steps since have added.
        db.exec(QStringLiteral("DROP TABLE Cost_Sum"));
        db.exec(QStringLiteral("DROP INDEX IX_Project_Reconciled"));
        db.exec(QStringLiteral("DROP INDEX IX_Project_Owing"));
        db.exec(QStringLiteral("ALTER TABLE Project DROP COLUMN VR_Received"));
        db.exec(QStringLiteral("DROP TABLE Cost_Material"));
        db.exec(QStringLiteral("CREATE INDEX IX_Detail_Price ON Project_Detail (Id_Price, Vr_FactProvider, VR_Total, "
                               "Id_Project)"));
        // Set last, when the tables match it. The version decides which steps run, so only those
        // after 10 are tried.
        db.exec(QStringLiteral("UPDATE Velmora_Schema SET Version = 10"));
        Database::closeAll();
        RecordingMessageService messages;
        DbError error;
        QVERIFY2(Database::probe(conn(), &error), qPrintable(error.description));
        QCOMPARE(db.scalar(QStringLiteral("SELECT Version FROM Velmora_Schema")).toInt(), Schema::version());
        QVERIFY(db.tables().contains(QStringLiteral("DocumentNumbering")));
        QVERIFY(db.tables().contains(QStringLiteral("Cost_Sum")));
        // PostgreSQL folds unquoted names to lower case, so the catalogue lists IX_Project_Owing
        // as ix_project_owing and the search has to use small letters.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname IN "
                                          "('ix_project_owing', 'ix_project_reconciled')"))
                     .toInt(),
                 2);
        QVERIFY(db.tables().contains(QStringLiteral("Cost_Material")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname = 'ix_detail_price'"))
                     .toInt(),
                 0);
        // Saving an invoice shows that the upgraded tables work together and not merely that they
        // exist.
        QVERIFY(C_Project::Store_Project(invoice({QStringLiteral("MDF")})) > 0);
        // The restored column must hold 0 in every row, old or new. A NULL is not equal to 0, so a
        // single one would make the first count smaller than the second.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Project WHERE VR_Received = 0")).toInt(),
                 db.scalar(QStringLiteral("SELECT count(*) FROM Project")).toInt());
        QCOMPARE(messages.count(), 0);
    }

    // The server restarted in the middle of a save: one message naming the
    // database and what to do, nothing of the document stored, and the next
    // action works on a new connection.
    void lostInTheMiddleOfASave() {
        TestDatabase db(true);
        RecordingMessageService messages;
        RecordingExit exits;
        // The line "CORTE" ends the session that stores it, as a restart would.
        db.exec(QStringLiteral("CREATE FUNCTION cut() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF "
                               "NEW.Description = 'CORTE' THEN PERFORM pg_terminate_backend(pg_backend_pid()); "
                               "END IF; RETURN NEW; END $$"));
        // The trigger fires row by row, so lines ahead of "CORTE" may already be written in the
        // open transaction when the session ends. The counts taken next are what the server's
        // rollback has to bring back.
        db.exec(QStringLiteral("CREATE TRIGGER cut BEFORE INSERT ON Project_Detail FOR EACH ROW EXECUTE FUNCTION "
                               "cut()"));
        const qint64 projects = db.scalar(QStringLiteral("SELECT count(*) FROM Project")).toLongLong();
        const qint64 lines = db.scalar(QStringLiteral("SELECT count(*) FROM Project_Detail")).toLongLong();

        // 0 is the answer of a failed save; a stored document gives a key above 0.
        QCOMPARE(C_Project::Store_Project(invoice({"MDF", "TRIPLEX", "CORTE", "LACA"})), qint64(0));
        QCOMPARE(messages.count(), 1);
        QVERIFY2(messages.last().text.startsWith(lostText(db)), qPrintable(messages.last().text));
        QVERIFY(messages.last().text.contains(QStringLiteral("nada de ello quedó guardado a medias")));
        QVERIFY(messages.last().text.contains(QStringLiteral("el programa se vuelve a conectar solo")));
        // Losing the server must not make the program ask to close.
        QCOMPARE(exits.requests, 0);

        // The next action reconnects, without a further message.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Project")).toLongLong(), projects);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Project_Detail")).toLongLong(), lines);
        qint64 number = 0;
        // The trigger is still in place but lets these texts through, so the save succeeds and
        // adds exactly two lines.
        QVERIFY(C_Project::Store_Project(invoice({"MDF", "LACA"}), &number) > 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Project_Detail")).toLongLong(), lines + 2);
        // Still the one message from the failed save: reconnecting and saving again happen in
        // silence.
        QCOMPARE(messages.count(), 1);
    }

    // A session ended while the program waited (the server restarted between
    // two actions): the next read or save finds a new connection by itself.
    void lostWhileIdleIsFoundAgain() {
        TestDatabase db(true);
        RecordingMessageService messages;
        qint64 number = 0;
        QVERIFY(C_Project::Store_Project(invoice({"MDF"}), &number) > 0);
        // The number of the server process identifies the session, so a different one later proves
        // that a new connection was made.
        const qint64 pid = db.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        // Sent over a separate administrative connection. The second argument makes the server
        // wait up to 10000 ms for the session to end, so that the next statement cannot still
        // reach the old one.
        TestDatabase::serverAdmin(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid));
        QCOMPARE(C_Project::Q_Project(C_Project::invoice()), number);
        QVERIFY(db.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong() != pid);

        // The new session is ended in its turn, this time ahead of a save. The number must follow
        // the first invoice's directly, which shows that the cut neither used up a number nor
        // stored a document twice.
        const qint64 again = db.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        TestDatabase::serverAdmin(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(again));
        qint64 next = 0;
        QVERIFY(C_Project::Store_Project(invoice({"MDF"}), &next) > 0);
        QCOMPARE(next, number + 1);
        QCOMPARE(messages.count(), 0);
    }

    // The program's sessions name themselves and compile no query: compiling
    // one of its reports cost more than the compiled plan saved.
    void sessionSettings() {
        TestDatabase db(true);
        // Asked of the session itself, because the server's own default for jit may be on and the
        // program has to switch it off for its connections.
        QCOMPARE(db.scalar(QStringLiteral("SELECT current_setting('jit')")).toString(), QStringLiteral("off"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT current_setting('application_name')")).toString(), QStringLiteral("velmora"));
    }

    // A server nobody answers at: the message names it and says what to do.
    void unreachableServerIsNamed() {
        TestDatabase db(true);
        const C_Project::Document document = invoice({"MDF"});
        Environment env;
        env.set("VELMORA_DB_HOST", "127.0.0.1");
        // Nothing is expected to listen on port 1 of the local machine, so the attempt is refused
        // at once instead of waiting for a timeout.
        env.set("VELMORA_DB_PORT", "1");
        // Without this an open connection to the real server would go on working despite the
        // changed settings.
        Database::closeAll();
        RecordingMessageService messages;
        RecordingExit exits;
        DbError error;
        QVERIFY(!Database::probe(conn(), &error));
        QCOMPARE(error.kind, DbError::Unreachable);
        ErrorReports::openError(error);
        QCOMPARE(messages.count(), 1);
        QVERIFY2(messages.last().text.startsWith(
                     QStringLiteral("No se pudo conectar con el servidor 127.0.0.1 (puerto 1) para abrir la base de "
                                    "datos «%1»")
                         .arg(db.serverDatabase())),
                 qPrintable(messages.last().text));
        QVERIFY(messages.last().text.contains(QStringLiteral("Revise que el servidor esté encendido")));
        // A save is refused the same way, and the program goes on.
        QCOMPARE(C_Project::Store_Project(document), qint64(0));
        // The save reports its failure itself, without a call to openError, and that is the second
        // message.
        QCOMPARE(messages.count(), 2);
        QCOMPARE(exits.requests, 0);
    }

    // Without ~/.pgpass the password is asked for (again when refused) and
    // kept for the run; with it, nothing is asked; with neither, the
    // message says where to write it.
    void passwordAskedOnlyWhenLibpqHasNone() {
        const QByteArray host = qgetenv("VELMORA_TEST_PG_TCP");
        const QByteArray right = qgetenv("VELMORA_TEST_PG_PASSWORD");
        if (host.isEmpty() || right.isEmpty()) QSKIP("a server that asks for passwords (scripts/test.sh)");
        TestDatabase db;
        QTemporaryDir dir;
        Environment env;
        env.set("VELMORA_DB_HOST", host);
        env.set("VELMORA_DB_PORT", qgetenv("PGPORT"));
        // Points at a file that does not exist, so that libpq does not find a password in the
        // ~/.pgpass of whoever runs the test.
        env.set("PGPASSFILE", dir.filePath(QStringLiteral("none")).toUtf8());
        // The prompt set below captures local variables by reference, so it must be removed before
        // the test ends. The guard is declared after env and runs before it, which closes the
        // connections made with these settings before the environment changes back.
        const auto forget = qScopeGuard([] {
            ServerDatabase::setPasswordPrompt({});
            DatabaseSettings::setSessionPassword(QString());
            Database::closeAll();
        });
        Database::closeAll();
        // A password kept from earlier in the run would be used without asking, and the prompt
        // would never be called.
        DatabaseSettings::setSessionPassword(QString());
        QStringList asked;
        // Answers wrongly the first time and correctly from then on. The call is noted before the
        // answer is chosen, so a size of 1 means the first call. The second call must arrive with
        // again set, because the server refused "mala".
        ServerDatabase::setPasswordPrompt([&](const DatabaseSettings& s, bool again, QString* password) {
            asked << (again ? QStringLiteral("again") : QStringLiteral("first")) + QLatin1Char(' ') + s.database;
            *password = asked.size() == 1 ? QStringLiteral("mala") : QString::fromUtf8(right);
            return true;
        });
        RecordingMessageService messages;
        DbError error;
        QVERIFY2(Database::probe(conn(), &error), qPrintable(error.description));
        QCOMPARE(asked, (QStringList{"first " + db.serverDatabase(), "again " + db.serverDatabase()}));
        Database::closeAll();
        // A new connection with the prompt still in place: if the password had not been kept,
        // asked would grow to three entries.
        QVERIFY(Database::probe(conn(), &error));
        QCOMPARE(asked.size(), 2);  // kept for the run

        // The user's own password file: nothing asked.
        DatabaseSettings::setSessionPassword(QString());
        const QString passFile = dir.filePath(QStringLiteral("pgpass"));
        // The format libpq reads is host:port:database:user:password, and the asterisk matches any
        // database name.
        TestFiles::writeFile(passFile, host + ":" + qgetenv("PGPORT") + ":*:" + qgetenv("PGUSER") + ":" + right + "\n");
        // libpq ignores a password file that the group or others can read, so the permissions have
        // to be narrowed before the connection is tried.
        QFile::setPermissions(passFile, QFile::ReadOwner | QFile::WriteOwner);
        env.set("PGPASSFILE", passFile.toUtf8());
        Database::closeAll();
        QVERIFY2(Database::probe(conn(), &error), qPrintable(error.description));
        // The prompt is still set and the session password was cleared, so an unchanged count
        // means the password came from the file.
        QCOMPARE(asked.size(), 2);

        // Neither: refused, saying where the password goes.
        env.set("PGPASSFILE", dir.filePath(QStringLiteral("none")).toUtf8());
        // The last of the three sources goes: the session password was cleared above, and the
        // password file is missing again.
        ServerDatabase::setPasswordPrompt({});
        Database::closeAll();
        QVERIFY(!Database::probe(conn(), &error));
        // Unusable and not Unreachable: the server did answer, so advice to check whether it is
        // running would mislead.
        QCOMPARE(error.kind, DbError::Unusable);
        QVERIFY2(error.description.contains(QStringLiteral("~/.pgpass")), qPrintable(error.description));
        QCOMPARE(messages.count(), 0);
    }

    // The server's copies are PostgreSQL's own (pg_dump, custom format), in
    // the backups folder with the file's names and the same number kept;
    // only files that carry the program's mark count, once a day at start.
    void copiesByTheServersOwnTool() {
        TestDatabase db(true);
        RecordingMessageService messages;
        // A fixed moment makes the file name predictable: 08:30:15 on 14 December becomes
        // 2026-12-14_083015.
        const QDateTime when(QDate(2026, 12, 14), QTime(8, 30, 15));
        QString made, error;
        QVERIFY2(DatabaseBackup::make(when, &made, &error), qPrintable(error));
        QCOMPARE(made, db.folder() + QStringLiteral("/backups/VELMORA_2003-2026-12-14_083015.dump"));
        // Private to the user: the file 0600, the folder 0700.
        QCOMPARE(QFileInfo(made).permissions() & 0x0FFF, QFile::ReadUser | QFile::WriteUser);
        // Qt reports the owner's rights twice, as Owner and as User bits. The mask 0x0FFF drops
        // the Owner bits and keeps user, group and others, so access for anyone else would fail
        // the comparison.
        QCOMPARE(QFileInfo(db.folder() + QStringLiteral("/backups")).permissions() & 0x0FFF,
                 QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        // These are the first bytes of every pg_dump archive in custom format.
        QVERIFY(TestFiles::contents(made).startsWith("PGDMP"));

        // Thirty older copies and a stranger named like one.
        const QString folder = db.folder() + QStringLiteral("/backups/");
        QStringList older;
        // Byte copies of a real dump, so they carry the program's mark and count as copies. The
        // October file written after them has only a fitting name.
        for (int day = 1; day <= 30; ++day) {
            older << QStringLiteral("VELMORA_2003-2026-11-%1_080000.dump").arg(day, 2, 10, QLatin1Char('0'));
            QVERIFY(QFile::copy(made, folder + older.last()));
        }
        TestFiles::writeFile(folder + QStringLiteral("VELMORA_2003-2026-10-01_080000.dump"), "no es una copia");
        QVERIFY(DatabaseBackup::daily(when).isEmpty());  // one of the day is there
        QString second;
        QVERIFY2(DatabaseBackup::make(when.addSecs(60), &second, &error), qPrintable(error));
        // The thirty November copies and the two of 14 December make 32, and thirty are kept. The
        // two oldest go, so the list starts at 3 November: 28 + 2 = 30.
        QStringList expected = older.mid(2);
        expected << QStringLiteral("VELMORA_2003-2026-12-14_083015.dump")
                 << QStringLiteral("VELMORA_2003-2026-12-14_083115.dump");
        QCOMPARE(DatabaseBackup::copies(), expected);
        // It has the oldest date in its name, yet it is neither counted nor deleted, since it does
        // not carry the mark.
        QVERIFY(QFile::exists(folder + QStringLiteral("VELMORA_2003-2026-10-01_080000.dump")));
        QCOMPARE(DatabaseBackup::daily(when.addDays(1)), QString());
        // The number stays at the limit after the next day's call as well.
        QCOMPARE(DatabaseBackup::copies().size(), DatabaseBackup::kept());
        QCOMPARE(messages.count(), 0);
    }

    // A copy goes back only into an empty database, whole (the keys count
    // on from where they stood); a database holding anything, or a file
    // that is no copy of the program's, is refused and nothing changes.
    void restoreOnlyIntoAnEmptyDatabase() {
        TestDatabase db(true);
        RecordingMessageService messages;
        qint64 number = 0;
        // Stored before the copy is made, so that the copy has a last invoice number to go on
        // from.
        QVERIFY(C_Project::Store_Project(invoice({"MDF", "LACA"}), &number) > 0);
        QString made, error, aside;
        QVERIFY2(DatabaseBackup::make(QDateTime::currentDateTime(), &made, &error), qPrintable(error));
        const qint64 projects = db.scalar(QStringLiteral("SELECT count(*) FROM Project")).toLongLong();

        // Into the database it came from: refused, untouched.
        QVERIFY(!DatabaseRestore::restore(made, QDateTime::currentDateTime(), &aside, &error));
        QVERIFY2(error.contains(QStringLiteral("esa base de datos no está vacía")), qPrintable(error));
        QVERIFY(error.contains(QStringLiteral("No se cambió nada.")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Project")).toLongLong(), projects);

        // A file that is no copy of the program's.
        const QString stranger = db.folder() + QStringLiteral("/otra.dump");
        // Starts with the same letters as a real archive, so looking at the first bytes is not
        // enough to refuse it.
        TestFiles::writeFile(stranger, "PGDMP y nada más");
        // restore() is given no target and works on the configured database. Making the empty one
        // switches to it, so both attempts that follow go there and not to the database the copy
        // came from.
        const QString empty = TestDatabase::emptyServerDatabase();
        const auto drop = qScopeGuard([&] { TestDatabase::dropServerDatabase(empty); });
        QVERIFY(!DatabaseRestore::restore(stranger, QDateTime::currentDateTime(), &aside, &error));
        QVERIFY2(error.contains(QStringLiteral("no es una copia de la base de datos de POS Velmora")),
                 qPrintable(error));
        // The refusal must come before anything is written: a half-restored database would no
        // longer be empty and would be refused at the next attempt.
        QVERIFY(tablesOf(empty).isEmpty());

        // Into an empty one: whole, and the program works on it.
        QStringList details;
        // details is joined to the error only for the text shown when the check fails.
        QVERIFY2(DatabaseRestore::restore(made, QDateTime::currentDateTime(), &aside, &error, &details),
                 qPrintable(error + details.join('\n')));
        // The target held nothing, so there was nothing to put aside.
        QVERIFY(aside.isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Project")).toLongLong(), projects);
        qint64 next = 0;
        QVERIFY(C_Project::Store_Project(invoice({"MDF"}), &next) > 0);
        // The next number follows the invoice stored before the copy, so the numbering came back
        // along with the rows.
        QCOMPARE(next, number + 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Project")).toLongLong(), projects + 1);
        QCOMPARE(messages.count(), 0);
    }

    // Terminals saving quotations' kin at the same moment: invoices from
    // three, quick sales from two. Every number is taken once, no save
    // fails for another's, and every document is whole.
    void severalTerminalsSavingAtOnce() {
        TestDatabase db(true);
        const qint64 invoices = C_Project::Q_Project(C_Project::invoice());
        // The test's own connection is closed before the writers start; each writer is a separate
        // process with connections of its own.
        Database::closeAll();
        QList<QProcess*> writers;
        const QList<QPair<QString, int>> runs = {{"invoice", 6}, {"invoice", 6}, {"invoice", 6}, {"sale", 12},
                                                 {"sale", 12}};
        // All writers are started before any is waited for. Waiting inside this loop would run
        // them one after another, and they would never compete for a number.
        for (const auto& run : runs) {
            auto* p = new QProcess(this);
            p->start(CrashHarness::childProgram(), {db.folder(), run.first, QString::number(run.second)});
            writers << p;
        }
        for (QProcess* p : writers) {
            // Up to five minutes for each writer, as they hold one another up while saving.
            QVERIFY(p->waitForFinished(300000));
            QCOMPARE(p->exitCode(), 0);
            // Anything on standard error counts as a failure, even when the exit code is 0.
            const QByteArray failures = p->readAllStandardError();
            QVERIFY2(failures.isEmpty(), failures.constData());
        }
        // Three writers with 6 invoices add 18 to those already there, and two with 12 sales make
        // 24. Rows, different numbers and highest number must all equal the same count: 24 sales
        // with 24 different numbers up to 24 leave no room for a repeat or a gap.
        for (const auto& [type, count] : QList<QPair<QString, qint64>>{{C_Project::invoice(), invoices + 18},
                                                                        {C_Project::sale(), 24}}) {
            QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Project WHERE CampoType_Operator = ?"), {type})
                         .toLongLong(),
                     count);
            QCOMPARE(db.scalar(QStringLiteral("SELECT count(DISTINCT Id_Operator) FROM Project WHERE "
                                              "CampoType_Operator = ?"),
                               {type})
                         .toLongLong(),
                     count);
            QCOMPARE(db.scalar(QStringLiteral("SELECT max(Id_Operator) FROM Project WHERE CampoType_Operator = ?"),
                               {type})
                         .toLongLong(),
                     count);
        }
        // Whole: the writers' invoices have their 200 lines, each sale its one.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Project p WHERE p.Id_Operator > ? AND "
                                          "p.CampoType_Operator = 'Factura' AND (SELECT count(*) FROM Project_Detail "
                                          "d WHERE d.Id_Project = p.Id) <> 200"),
                           {invoices})
                     .toLongLong(),
                 0);
        // The invoice check above looks only at numbers beyond the starting one, because earlier
        // invoices may have any number of lines. Sales need no such limit: the counts have shown
        // that all 24 came from the writers.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Project p WHERE p.CampoType_Operator = 'Venta' AND "
                                          "(SELECT count(*) FROM Project_Detail d WHERE d.Id_Project = p.Id) <> 1"))
                     .toLongLong(),
                 0);
    }
};

QTEST_MAIN(TstServerDatabase)
#include "tst_server_database.moc"
