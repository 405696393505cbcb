/*
 * Tests that copies of a SQLite database are made, thinned out, refused and put back as they
 * should be. Each test builds a throwaway database, calls the backup or restore code with a time
 * derived from one fixed moment, so that file names can be predicted, and then judges the result
 * from outside: rows read through a separate read-only connection, permission bits, file bytes and
 * folder listings. The program's own connection is shared by the whole process, so the restore
 * tests close it before a copy is put back, and it is closed again after each test.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

#include "test_files.h"
#include "c_connections.h"
#include "database.h"
#include "database_backup.h"
#include "database_restore.h"
#include "database_setup.h"
#include "schema.h"
#include "test_database.h"

namespace {

using TestFiles::contents;
using TestFiles::writeFile;

// Reads a copy as another program would, without touching the program's
// own connection.
QStringList column(const QString& path, const QString& sql) {
    // Qt registers connections by name for the whole process. One name serves every call here
    // because the connection is removed again before the function returns.
    const QString name = QStringLiteral("reader");
    QStringList values;
    {
        // The inner block ends the lives of db and q before removeDatabase() runs; Qt warns that a
        // connection is still in use when a handle to it remains.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // A read-only open does not create a missing file. A wrong path therefore gives an empty
        // list, which fails the caller's comparison, instead of a new empty database that would
        // seem readable.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            // A refused statement comes back as a value beginning with "error: ", so the caller's
            // QCOMPARE prints the engine's own words beside what was expected.
            if (q.exec(sql))
                while (q.next()) values << q.value(0).toString();
            else
                values << QStringLiteral("error: ") + q.lastError().text();
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return values;
}

// The moment from which the tests derive their times. It shows up in file names as
// 2026-12-14_083015, and sixty seconds later as 2026-12-14_083115.
const QDateTime kMorning(QDate(2026, 12, 14), QTime(8, 30, 15));

}  // namespace

// The program's own copies of its database and putting one back.
class TstDatabaseBackup : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, even a failed one, so the next
    // database is not reached through a connection to a file that is already deleted.
    void cleanup() { Database::closeAll(); }

    // What another connection has not committed is not in the copy, and
    // the copy is whole and private.
    void copyWhileAnotherConnectionWritesIsConsistent() {
        TestDatabase db(true);
        // Counted before the other connection starts writing: this is the number the copy must
        // show.
        const int clients = db.scalar("SELECT count(*) FROM Client").toInt();
        const QString holderName = QStringLiteral("other-writer");
        QString made, error;
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holderName);
            holder.setDatabaseName(db.path());
            QVERIFY(holder.open());
            QSqlQuery q(holder);
            // BEGIN IMMEDIATE takes the write lock at once, so another writer is at work during
            // the whole of the copy below.
            QVERIFY(q.exec("BEGIN IMMEDIATE"));
            // If uncommitted rows got into the copy, it would show clients + 2000 instead of
            // clients.
            for (int i = 0; i < 2000; ++i)
                QVERIFY(q.exec(QStringLiteral("INSERT INTO Client (Name, IdDocument, Documents, Id_user) "
                                              "VALUES ('SIN CONFIRMAR %1', 0, 'X%1', 1)")
                                   .arg(i)));
            // The copy has to be made between the inserts and the COMMIT; moved after the COMMIT,
            // it would rightly hold the new rows and the comparison of counts would fail.
            QVERIFY2(DatabaseBackup::make(kMorning, &made, &error), qPrintable(error));
            // A successful COMMIT shows that making the copy neither ended nor spoiled the other
            // connection's transaction.
            QVERIFY(q.exec("COMMIT"));
            q.finish();
            holder.close();
        }
        QSqlDatabase::removeDatabase(holderName);

        QCOMPARE(QFileInfo(made).fileName(), QStringLiteral("VELMORA_2003-2026-12-14_083015.mdb"));
        QCOMPARE(QFileInfo(made).absolutePath(), QFileInfo(db.folder() + "/backups").absoluteFilePath());
        // The check gives the single row "ok" for a sound file and one row for each fault
        // otherwise, so comparing the whole list leaves no room for further findings.
        QCOMPARE(column(made, "PRAGMA integrity_check"), QStringList{"ok"});
        QCOMPARE(column(made, "SELECT count(*) FROM Client"), QStringList{QString::number(clients)});
        // SQLite keeps the application id in the file's header as the number that tells whose file
        // it is, and a copy must carry it along with the rows.
        QCOMPARE(column(made, "PRAGMA application_id"), QStringList{QString::number(Schema::applicationId())});
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(made).constData(), &st), 0);
        // The mask drops the bits for the file's type; 0600 is read and write for the owner and
        // nothing for anybody else.
        QCOMPARE(int(st.st_mode & 0777), 0600);
        // Nothing half-written is left in the folder.
        QCOMPARE(QDir(db.folder() + "/backups").entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(made).fileName()});
    }

    // Only the program's copies, told by their mark, count and go; whatever
    // else bears a copy's name stays, even named as the oldest of all.
    void theLastThirtyCopiesAreKept_data() {
        // The test runs once for each row, with a different decoy placed under the oldest name.
        QTest::addColumn<QString>("lookAlike");
        QTest::newRow("a text file") << "text";
        QTest::newRow("another program's database") << "other";
        QTest::newRow("a link to a copy elsewhere") << "link";
    }

    void theLastThirtyCopiesAreKept() {
        QFETCH(QString, lookAlike);
        TestDatabase db;
        const QString folder = db.folder() + "/backups";
        QString first, made, error;
        // Sixty days before 14 December is 15 October, so this copy is older than the November
        // ones below and must be the first to go.
        QVERIFY2(DatabaseBackup::make(kMorning.addDays(-60), &first, &error), qPrintable(error));
        QStringList older{QFileInfo(first).fileName()};
        // Days 1 to 29 add 29 files to the one already made, 30 in all: exactly as many as are
        // kept, so a single further copy must push one out. As byte copies they carry the first
        // one's mark.
        for (int day = 1; day < 30; ++day) {
            older << QStringLiteral("VELMORA_2003-2026-11-%1_090000.mdb").arg(day, 2, 10, QLatin1Char('0'));
            QVERIFY(QFile::copy(first, folder + "/" + older.last()));
        }
        // The names hold the date from year down to second, so alphabetical order is also order of
        // age.
        older.sort();
        writeFile(folder + "/notas.txt", "mine");
        // This name starts like a copy's but has words where the date belongs, so it must neither
        // be counted nor removed.
        writeFile(folder + "/VELMORA_2003-a-mano.mdb", "mine too");
        QTemporaryDir elsewhere;
        // January 2026 comes before every real copy. Thinning by name alone would take this file
        // first.
        const QString oldest = folder + "/VELMORA_2003-2026-01-01_000000.mdb";
        if (lookAlike == "text") writeFile(oldest, "no soy una copia");
        if (lookAlike == "other") {
            const QString name = QStringLiteral("other-program");
            {
                // A sound SQLite file, but without the program's tables or its application id, so
                // being readable as a database is not enough to count as a copy.
                QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                other.setDatabaseName(oldest);
                QVERIFY(other.open());
                QSqlQuery q(other);
                QVERIFY(q.exec("CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Text TEXT)"));
                q.finish();
                other.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
        if (lookAlike == "link") {
            // The link's target is a genuine copy, so opening it through the link would show the
            // right mark; only its being a link sets it apart.
            QVERIFY(QFile::copy(first, elsewhere.filePath("mine.mdb")));
            QVERIFY(QFile::link(elsewhere.filePath("mine.mdb"), oldest));
        }
        // Reading by path follows a link, so in the "link" case these are the target's bytes, and
        // comparing them later shows that both the link and its target survived.
        const QByteArray lookAlikeBytes = contents(oldest);
        QCOMPARE(DatabaseBackup::copies(), older);

        QVERIFY2(DatabaseBackup::make(kMorning, &made, &error), qPrintable(error));
        // The new copy makes 31, so the oldest entry, the October one, drops out and the new name
        // goes to the end: 30 again.
        QStringList expected = older.mid(1);
        expected << QFileInfo(made).fileName();
        QCOMPARE(DatabaseBackup::copies(), expected);
        QVERIFY(!QFileInfo::exists(first));
        QVERIFY(QFileInfo::exists(folder + "/notas.txt"));
        QVERIFY(QFileInfo::exists(folder + "/VELMORA_2003-a-mano.mdb"));
        QCOMPARE(contents(oldest), lookAlikeBytes);
        if (lookAlike == "link") QVERIFY(QFileInfo::exists(elsewhere.filePath("mine.mdb")));

        // Copies within the same second take the next number, in order.
        QVERIFY(DatabaseBackup::make(kMorning, &made, &error));
        // The plain name is taken by the copy made just before with the same time, so this one
        // gets _02.
        QCOMPARE(QFileInfo(made).fileName(), QStringLiteral("VELMORA_2003-2026-12-14_083015_02.mdb"));
        QCOMPARE(DatabaseBackup::copies().size(), DatabaseBackup::kept());
        // The order holds within one second too: '.' sorts before '_', so 083015.mdb comes ahead
        // of 083015_02.mdb.
        QCOMPARE(DatabaseBackup::copies().last(), QFileInfo(made).fileName());
        QCOMPARE(contents(oldest), lookAlikeBytes);
    }

    // A backup killed half-way leaves its hidden file, and the engine's
    // journal beside it; the next one clears them away, but not the files
    // of a backup still running.
    void leftoversOfAnInterruptedCopyAreRemoved() {
        TestDatabase db;
        const QString folder = db.folder() + "/backups";
        // No copy has been made yet in this test, so the folder has to be created before the
        // leftovers can be put in it.
        QVERIFY(QDir().mkpath(folder));
        QProcess done;
        // A command that ends at once supplies the number of a process that did exist and is gone.
        done.start("true");
        QVERIFY(done.waitForStarted());
        // Read before waitForFinished(), because QProcess gives 0 as the number once the process
        // has ended.
        const QString pid = QString::number(done.processId());
        QVERIFY(done.waitForFinished());
        // The empty suffix stands for the unfinished copy itself, the others for the files SQLite
        // keeps beside a database.
        for (const QString suffix : {"", "-journal", "-wal", "-shm"})
            writeFile(folder + "/.VELMORA_2003.part-" + pid + suffix, "half a copy");
        // Process 1 runs for as long as the system does, so files with its number pass for those
        // of a backup still at work.
        const QStringList running = {".VELMORA_2003.part-1", ".VELMORA_2003.part-1-journal"};
        for (const QString& name : running) writeFile(folder + "/" + name, "a copy being made");
        // Not a process number: not a leftover.
        writeFile(folder + "/.VELMORA_2003.part-x-journal", "mine");
        QString made, error;
        QVERIFY(DatabaseBackup::make(kMorning, &made, &error));
        // Hidden files must be listed, as the working names begin with a dot. They also sort
        // before the finished copy, which starts with a letter.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{".VELMORA_2003.part-1", ".VELMORA_2003.part-1-journal", ".VELMORA_2003.part-x-journal",
                              QFileInfo(made).fileName()}));
    }

    // The day's copy made on a thread of its own while the program's own
    // connection is in the middle of a change: the copy holds what was
    // committed, and the change goes on to its commit.
    void dailyCopyOnAnotherThreadHoldsOnlyCommittedWork() {
        TestDatabase db(true);
        const QString connection = C_Connections::StringConnect_Access();
        DbError error;
        QVERIFY(Database::connect(connection, &error));
        const int clients = db.scalar("SELECT count(*) FROM Client").toInt();
        // The task is built on this thread and only called on the other. A Qt database connection
        // may be used only by the thread that created it, so the task cannot borrow the one opened
        // above.
        const std::function<QString()> task = DatabaseBackup::dailyTask(kMorning);

        // The transaction stays open until the thread has finished, which puts the program's own
        // connection in the middle of a change during the copy.
        QVERIFY(Database::connection().transaction());
        QVERIFY(Database::exec(connection,
                               "INSERT INTO Client (Name, IdDocument, Documents, Id_user) VALUES ('A MEDIAS', 0, 'M1', 1)",
                               {}, nullptr, &error));
        // An empty text means success, so the variable starts with words in it: a task that never
        // ran cannot pass for one that went well.
        QString failure = QStringLiteral("not run");
        // The lambda holds failure and task by reference; both are declared earlier and so outlive
        // the thread object.
        std::unique_ptr<QThread> thread(QThread::create([&] { failure = task(); }));
        thread->start();
        // Waiting also gives the order: failure is read only after the other thread has finished
        // writing it.
        QVERIFY(thread->wait(30000));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(Database::connection().commit());

        const QStringList copies = DatabaseBackup::copies();
        QCOMPARE(copies.size(), 1);
        const QString copy = db.folder() + "/backups/" + copies.first();
        QCOMPARE(column(copy, "PRAGMA integrity_check"), QStringList{"ok"});
        // The copy lacks the row that was still uncommitted, while the live database, read next,
        // has clients + 1 after the commit.
        QCOMPARE(column(copy, "SELECT count(*) FROM Client"), QStringList{QString::number(clients)});
        QCOMPARE(db.scalar("SELECT count(*) FROM Client").toInt(), clients + 1);
        // The day has its copy: the task finds it and makes no other.
        QVERIFY(DatabaseBackup::dailyTask(kMorning.addSecs(60))().isEmpty());
        QCOMPARE(DatabaseBackup::copies(), copies);
    }

    // What counts is the calendar date of the time passed in: 08:30:15 plus 3600 seconds is
    // 09:30:15 on the same date, so there is still one copy, and the next date brings the second.
    void oneDailyCopyPerDay() {
        TestDatabase db;
        QVERIFY(DatabaseBackup::daily(kMorning).isEmpty());
        QCOMPARE(DatabaseBackup::copies().size(), 1);
        QVERIFY(DatabaseBackup::daily(kMorning.addSecs(3600)).isEmpty());
        QCOMPARE(DatabaseBackup::copies().size(), 1);
        QVERIFY(DatabaseBackup::daily(kMorning.addDays(1)).isEmpty());
        QCOMPARE(DatabaseBackup::copies().size(), 2);
    }

    // A place where no copy can be made, or that the program must not trust
    // with its copies: the reason, the folder and what to do, said once by
    // the day's copy, which stops nothing; the database, and whatever the
    // place points to, as they were.
    void aCopyThatCannotBeMadeIsExplained_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file where the folder should be") << "file" << "hay un archivo con ese nombre";
        QTest::newRow("a link to another folder") << "link" << "es un enlace simbólico";
        QTest::newRow("a folder of another user") << "owner" << "pertenece a otro usuario";
    }

    void aCopyThatCannotBeMadeIsExplained() {
        QFETCH(QString, place);
        QFETCH(QString, reason);
        TestDatabase db;
        const QString folder = db.folder() + "/backups";
        QTemporaryDir elsewhere;
        if (place == "file") writeFile(folder, "a file where the folder should be");
        if (place == "link") {
            // Someone else's folder, holding a file named as a copy would be.
            writeFile(elsewhere.filePath("VELMORA_2003-2026-01-01_000000.mdb"), "not a copy");
            // With the January file this makes 32 names shaped like copies, more than the thirty
            // that are kept, so a thinning that followed the link would delete some of them.
            for (int day = 1; day <= 31; ++day)
                writeFile(elsewhere.filePath(QStringLiteral("VELMORA_2003-2026-10-%1_000000.mdb").arg(day, 2, 10, QChar('0'))),
                          "not a copy either");
            QVERIFY(QFile::link(elsewhere.path(), folder));
        }
        if (place == "owner") {
            // QSKIP leaves out this data row only; the other two run for any user.
            if (::geteuid() != 0) QSKIP("only a privileged user can give a folder to another user");
            QVERIFY(QDir().mkdir(folder));
            // Root could write into the folder all the same, so the refusal has to come from a
            // look at who owns it and not from a failed write.
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        }
        // Taken before the attempt. Only the "link" row puts files here; for the other two the
        // list is empty and has to stay so.
        const QStringList elsewhereBefore = QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden);
        const QByteArray before = contents(db.path());

        // The failure comes back as a text, without a file name or an error flag beside it, so the
        // message alone must carry the cause, the folder and the command.
        const QString text = DatabaseBackup::daily(kMorning);
        QVERIFY2(text.startsWith("No se pudo hacer la copia de seguridad"), qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
        QVERIFY(text.contains(QDir::toNativeSeparators(folder)));
        QVERIFY(text.contains("velmora --backup"));
        QVERIFY(!text.contains('\n'));
        // In the "link" case nothing is listed either, although 32 fitting names lie behind the
        // link.
        QVERIFY(DatabaseBackup::copies().isEmpty());
        QCOMPARE(db.scalar("SELECT count(*) FROM Users").toInt(), 1);
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), elsewhereBefore);
        if (place == "owner") QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
        // Closing comes before the comparison because SQLite may write its pending work into the
        // file when the last connection goes; such a change would count as well.
        Database::closeAll();
        QCOMPARE(contents(db.path()), before);
    }

    void restoreRefusesWhatIsNotAWholeCopy_data() {
        // The kind decides how the test below builds the file, and the reason is a piece of the
        // message expected for it. For "missing" no file is written at all.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << "no existe";
        QTest::newRow("text file") << "text" << "no es un archivo de base de datos";
        QTest::newRow("another program's database") << "other" << "es la base de datos de otro programa";
        QTest::newRow("our table names, other columns") << "look-alike" << "es la base de datos de otro programa";
        QTest::newRow("damaged pages") << "damaged" << "está dañada";
        QTest::newRow("cut short") << "truncated" << "está dañada";
        // More faults than the check lists, a line each: the first is named
        // (which page comes first depends on the tables' layout).
        QTest::newRow("pages of a table overwritten") << "many faults"
                                                      << "está dañada: la comprobación de integridad encontró 100 "
                                                         "problemas o más (el primero: ";
        // Compacting would rebuild the index and hide the fault: the copy
        // itself is checked first.
        QTest::newRow("an index out of step") << "index" << "está dañada: la comprobación de integridad encontró";
    }

    void restoreRefusesWhatIsNotAWholeCopy() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        TestDatabase db(true);
        // Three thousand clients with long names spread the table over many pages. Phone takes
        // only the seven values 0 to 6, so an index by Phone has a quite different order from one
        // by Name.
        if (kind == "index" || kind == "many faults")
            db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                    "INSERT INTO Client (Name, IdDocument, Documents, Phone, Id_user) "
                    "SELECT 'CLIENTE ' || i || ' ' || hex(zeroblob(30)), 0, 100000 + i, i % 7, 1 FROM n");
        QString good, error;
        QVERIFY(DatabaseBackup::make(kMorning, &good, &error));
        const QString copy = db.folder() + "/copia.mdb";
        if (kind == "text") writeFile(copy, QByteArray("Nombre;Teléfono\n").repeated(50));
        if (kind == "look-alike") TestDatabase::writeLookAlike(copy);
        if (kind == "index") {
            QVERIFY(QFile::copy(good, copy));
            const QString name = QStringLiteral("index-changer");
            {
                QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                other.setDatabaseName(copy);
                QVERIFY(other.open());
                QSqlQuery q(other);
                // This setting lets the next statement rewrite the stored definition of the index.
                // Its pages stay in Name order while the definition now says Phone, so the file
                // opens normally and only a check of the contents finds the mismatch.
                QVERIFY(q.exec("PRAGMA writable_schema = ON"));
                QVERIFY(q.exec("UPDATE sqlite_master SET sql = 'CREATE INDEX IX_Client_Name ON Client (Phone)' "
                               "WHERE name = 'IX_Client_Name'"));
                q.finish();
                other.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
        if (kind == "other") {
            const QString name = QStringLiteral("other-program");
            {
                QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                other.setDatabaseName(copy);
                QVERIFY(other.open());
                QSqlQuery q(other);
                QVERIFY(q.exec("CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Text TEXT)"));
                q.finish();
                other.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
        if (kind == "damaged" || kind == "truncated" || kind == "many faults") {
            QByteArray bytes = contents(good);
            // The file must be long enough for the damage to reach real pages while its beginning,
            // which marks it as a database, stays whole.
            QVERIFY(bytes.size() > 8 * 4096);
            if (kind == "truncated")
                bytes.truncate(bytes.size() / 2);
            else
                // From the second page on, or (many faults) from the middle,
                // where the clients' pages lie.
                for (int i = kind == "damaged" ? 2 * 4096 : bytes.size() / 4096 / 2 * 4096; i < bytes.size(); i += 97)
                    bytes[i] = char(i * 31);
            writeFile(copy, bytes);
        }
        Database::closeAll();
        const QByteArray before = contents(db.path());
        const QStringList filesBefore = QDir(db.folder()).entryList(QDir::Files | QDir::Hidden);

        QString aside;
        QStringList details;
        QVERIFY(!DatabaseRestore::restore(copy, kMorning, &aside, &error, &details));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY(error.contains(QDir::toNativeSeparators(copy)));
        QVERIFY(error.contains("No se cambió nada"));
        // One line, whatever the check found; its findings come apart.
        QVERIFY2(!error.contains('\n'), qPrintable(error));
        if (kind == "many faults") {
            // SQLite's integrity check stops after 100 findings unless told otherwise, which is
            // why the message says "100 or more".
            QCOMPARE(details.size(), 100);
            // The message names the first finding, as the engine wrote it.
            QVERIFY2(!details.first().isEmpty() && error.contains(QStringLiteral("(el primero: ") + details.first()),
                     qPrintable(details.first()));
        }
        if (kind == "index") QVERIFY2(details.first().contains("IX_Client_Name"), qPrintable(details.value(0)));
        // An empty name means that the current database was never moved out of the way.
        QVERIFY(aside.isEmpty());
        QCOMPARE(contents(db.path()), before);
        QCOMPARE(QDir(db.folder()).entryList(QDir::Files | QDir::Hidden), filesBefore);
    }

    // The copy takes the database's place; what was there is kept aside,
    // whole, with the changes made since the copy.
    void restoreOfAGoodCopyKeepsTheCurrentFileAside() {
        TestDatabase db(true);
        QString copy, error;
        QVERIFY(DatabaseBackup::make(kMorning, &copy, &error));
        // Added after the copy was made, this row tells the two files apart: the one set aside has
        // clientsNow clients, the restored one clientsNow - 1.
        db.exec("INSERT INTO Client (Name, IdDocument, Documents, Id_user) VALUES ('DESPUÉS DE LA COPIA', 0, '77', 1)");
        const int clientsNow = db.scalar("SELECT count(*) FROM Client").toInt();
        Database::closeAll();  // the program is closed while a copy is put back
        // What a restore killed half-way left goes too.
        QProcess done;
        done.start("true");
        QVERIFY(done.waitForStarted());
        // The working file is named after the process that made it; a finished process's number
        // marks it as abandoned.
        const QString stale = db.path() + ".restore-" + QString::number(done.processId());
        QVERIFY(done.waitForFinished());
        writeFile(stale, "half a copy");
        writeFile(stale + "-wal", "its work file");

        QString aside;
        QVERIFY2(DatabaseRestore::restore(copy, kMorning.addSecs(60), &aside, &error), qPrintable(error));
        QCOMPARE(aside, db.path() + ".antes-2026-12-14_083115");
        QCOMPARE(column(aside, "SELECT count(*) FROM Client"), QStringList{QString::number(clientsNow)});
        QCOMPARE(column(aside, "PRAGMA integrity_check"), QStringList{"ok"});
        QCOMPARE(db.scalar("SELECT count(*) FROM Client").toInt(), clientsNow - 1);
        QCOMPARE(db.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        // The copy is read and not moved, so it can be put back again.
        QVERIFY(QFileInfo::exists(copy));
        QVERIFY(!QFileInfo::exists(stale));
        QVERIFY(!QFileInfo::exists(stale + "-wal"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(db.path()).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
    }

    // A copy swollen to gigabytes (a sparse file costs no disk) comes back
    // at the size of what it holds.
    void restoreCompactsTheCopy() {
        TestDatabase db(true);
        QString copy, error;
        QVERIFY(DatabaseBackup::make(kMorning, &copy, &error));
        const qint64 size = QFileInfo(copy).size();
        const int clients = db.scalar("SELECT count(*) FROM Client").toInt();
        QFile padded(copy);
        // The first factor is 64 bits wide because the product, 6442450944, does not fit in a
        // 32-bit int.
        QVERIFY(padded.resize(qint64(6) * 1024 * 1024 * 1024));
        Database::closeAll();

        QString aside;
        QVERIFY2(DatabaseRestore::restore(copy, kMorning.addSecs(60), &aside, &error), qPrintable(error));
        QVERIFY2(QFileInfo(db.path()).size() <= size, qPrintable(QString::number(QFileInfo(db.path()).size())));
        QCOMPARE(db.scalar("SELECT count(*) FROM Client").toInt(), clients);
        QCOMPARE(db.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    }

    // No room for the copy beside the database: the disk is named as full,
    // with its folder, and nothing changes. A small file system filled to
    // the brim, where one can be mounted (as root).
    void restoreOnAFullDiskSaysSo() {
        QTemporaryDir dir;
        const QString place = dir.filePath("disco");
        QVERIFY(QDir().mkdir(place));
        // The user is checked first, so mount is not even tried without the rights for it.
        if (::geteuid() != 0 ||
            QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=4m,mode=0700", "tmpfs", place}) != 0)
            QSKIP("no small file system can be mounted here");
        // Connections are closed before umount, since an open file keeps a file system busy. The
        // guard is declared after dir, so it runs before the temporary folder is deleted.
        const auto unmount = qScopeGuard([&] {
            Database::closeAll();
            C_Connections::setProgramFolder(QString());
            QProcess::execute("umount", {place});
        });
        TestDatabase source(true);
        QString copy, error;
        QVERIFY(DatabaseBackup::make(kMorning, &copy, &error));
        // Kept in the outer folder, not on the small file system, so filling that one cannot touch
        // the copy.
        const QString kept = dir.filePath("copia.mdb");
        QVERIFY(QFile::copy(copy, kept));
        Database::closeAll();

        C_Connections::setProgramFolder(place);
        QString password = "x";
        QVERIFY2(DatabaseSetup::create(C_Connections::databasePath(), false, &password, &error), qPrintable(error));
        {
            QFile filler(place + "/relleno");
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(64 * 1024, 'x');
            // QFile buffers its writes, so the flush is what brings a full disk to light. With 64
            // KiB blocks, a space of 4 MiB is used up within 64 rounds.
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        // Taken after the filler is written, so the listing includes it and any difference can
        // only come from the restore.
        const QByteArray before = contents(C_Connections::databasePath());
        const QStringList filesBefore = QDir(place).entryList(QDir::Files | QDir::Hidden);

        QString aside;
        QVERIFY(!DatabaseRestore::restore(kept, kMorning, &aside, &error));
        QVERIFY2(error.contains("el disco está lleno en la carpeta " + QDir::toNativeSeparators(place)),
                 qPrintable(error));
        QVERIFY(error.contains("No se cambió nada"));
        // Qt's default text when no error was recorded; the message has to give the real cause
        // instead.
        QVERIFY(!error.contains("Unknown error"));
        QCOMPARE(contents(C_Connections::databasePath()), before);
        QCOMPARE(QDir(place).entryList(QDir::Files | QDir::Hidden), filesBefore);
    }
};

// The tests need only an event loop and no window, so this main also runs without a display.
QTEST_GUILESS_MAIN(TstDatabaseBackup)
#include "tst_database_backup.moc"
