#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <sys/stat.h>

#include "test_files.h"
#include "c_connections.h"
#include "database.h"
#include "database_backup.h"
#include "database_restore.h"
#include "schema.h"
#include "test_database.h"

namespace {

using TestFiles::contents;
using TestFiles::writeFile;

// Reads a copy as another program would, without touching the program's
// own connection.
QStringList column(const QString& path, const QString& sql) {
    const QString name = QStringLiteral("reader");
    QStringList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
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

const QDateTime kMorning(QDate(2026, 12, 14), QTime(8, 30, 15));

}  // namespace

// The program's own copies of its database and putting one back.
class TstDatabaseBackup : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Database::closeAll(); }

    // What another connection has not committed is not in the copy, and
    // the copy is whole and private.
    void copyWhileAnotherConnectionWritesIsConsistent() {
        TestDatabase db(true);
        const int clients = db.scalar("SELECT count(*) FROM Client").toInt();
        const QString holderName = QStringLiteral("other-writer");
        QString made, error;
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holderName);
            holder.setDatabaseName(db.path());
            QVERIFY(holder.open());
            QSqlQuery q(holder);
            QVERIFY(q.exec("BEGIN IMMEDIATE"));
            for (int i = 0; i < 2000; ++i)
                QVERIFY(q.exec(QStringLiteral("INSERT INTO Client (Name, IdDocument, Documents, Id_user) "
                                              "VALUES ('SIN CONFIRMAR %1', 0, 'X%1', 1)")
                                   .arg(i)));
            QVERIFY2(DatabaseBackup::make(kMorning, &made, &error), qPrintable(error));
            QVERIFY(q.exec("COMMIT"));
            q.finish();
            holder.close();
        }
        QSqlDatabase::removeDatabase(holderName);

        QCOMPARE(QFileInfo(made).fileName(), QStringLiteral("VELMORA_2003-2026-12-14_083015.mdb"));
        QCOMPARE(QFileInfo(made).absolutePath(), QFileInfo(db.folder() + "/backups").absoluteFilePath());
        QCOMPARE(column(made, "PRAGMA integrity_check"), QStringList{"ok"});
        QCOMPARE(column(made, "SELECT count(*) FROM Client"), QStringList{QString::number(clients)});
        QCOMPARE(column(made, "PRAGMA application_id"), QStringList{QString::number(Schema::applicationId())});
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(made).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        // Nothing half-written is left in the folder.
        QCOMPARE(QDir(db.folder() + "/backups").entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(made).fileName()});
    }

    // Only the program's copies count and go; other files stay.
    void theLastThirtyCopiesAreKept() {
        TestDatabase db;
        const QString folder = db.folder() + "/backups";
        QVERIFY(QDir().mkpath(folder));
        QStringList older;
        for (int day = 1; day <= 30; ++day) {
            older << QStringLiteral("VELMORA_2003-2026-11-%1_090000.mdb").arg(day, 2, 10, QLatin1Char('0'));
            writeFile(folder + "/" + older.last(), "old copy");
        }
        writeFile(folder + "/notas.txt", "mine");
        writeFile(folder + "/VELMORA_2003-a-mano.mdb", "mine too");

        QString made, error;
        QVERIFY2(DatabaseBackup::make(kMorning, &made, &error), qPrintable(error));
        QStringList expected = older.mid(1);
        expected << QFileInfo(made).fileName();
        QCOMPARE(DatabaseBackup::copies(), expected);
        QVERIFY(QFileInfo::exists(folder + "/notas.txt"));
        QVERIFY(QFileInfo::exists(folder + "/VELMORA_2003-a-mano.mdb"));

        // Copies within the same second take the next number, in order.
        QVERIFY(DatabaseBackup::make(kMorning, &made, &error));
        QCOMPARE(QFileInfo(made).fileName(), QStringLiteral("VELMORA_2003-2026-12-14_083015_02.mdb"));
        QCOMPARE(DatabaseBackup::copies().size(), DatabaseBackup::kept());
        QCOMPARE(DatabaseBackup::copies().last(), QFileInfo(made).fileName());
    }

    // A backup killed half-way leaves its hidden file; the next one clears
    // it away, but not the file of a backup still running.
    void leftoversOfAnInterruptedCopyAreRemoved() {
        TestDatabase db;
        const QString folder = db.folder() + "/backups";
        QVERIFY(QDir().mkpath(folder));
        QProcess done;
        done.start("true");
        QVERIFY(done.waitForStarted());
        const qint64 pid = done.processId();
        QVERIFY(done.waitForFinished());
        writeFile(folder + "/.VELMORA_2003.part-" + QString::number(pid), "half a copy");
        writeFile(folder + "/.VELMORA_2003.part-1", "a copy being made");
        QString made, error;
        QVERIFY(DatabaseBackup::make(kMorning, &made, &error));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{".VELMORA_2003.part-1", QFileInfo(made).fileName()}));
    }

    void oneDailyCopyPerDay() {
        TestDatabase db;
        QVERIFY(DatabaseBackup::daily(kMorning).isEmpty());
        QCOMPARE(DatabaseBackup::copies().size(), 1);
        QVERIFY(DatabaseBackup::daily(kMorning.addSecs(3600)).isEmpty());
        QCOMPARE(DatabaseBackup::copies().size(), 1);
        QVERIFY(DatabaseBackup::daily(kMorning.addDays(1)).isEmpty());
        QCOMPARE(DatabaseBackup::copies().size(), 2);
    }

    // A place where no copy can be made: the reason, the folder and what to
    // do, and the database as it was.
    void aCopyThatCannotBeMadeIsExplained() {
        TestDatabase db;
        writeFile(db.folder() + "/backups", "a file where the folder should be");
        const QByteArray before = contents(db.path());
        const QString text = DatabaseBackup::daily(kMorning);
        QVERIFY(text.startsWith("No se pudo hacer la copia de seguridad"));
        QVERIFY(text.contains(QDir::toNativeSeparators(db.folder() + "/backups")));
        QVERIFY(text.contains("velmora --backup"));
        QCOMPARE(db.scalar("SELECT count(*) FROM Users").toInt(), 1);
        Database::closeAll();
        QCOMPARE(contents(db.path()), before);
    }

    void restoreRefusesWhatIsNotAWholeCopy_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << "no existe";
        QTest::newRow("text file") << "text" << "no es un archivo de base de datos";
        QTest::newRow("another program's database") << "other" << "es la base de datos de otro programa";
        QTest::newRow("damaged pages") << "damaged" << "está dañada";
        QTest::newRow("cut short") << "truncated" << "está dañada";
    }

    void restoreRefusesWhatIsNotAWholeCopy() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        TestDatabase db(true);
        QString good, error;
        QVERIFY(DatabaseBackup::make(kMorning, &good, &error));
        const QString copy = db.folder() + "/copia.mdb";
        if (kind == "text") writeFile(copy, QByteArray("Nombre;Teléfono\n").repeated(50));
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
        if (kind == "damaged" || kind == "truncated") {
            QByteArray bytes = contents(good);
            QVERIFY(bytes.size() > 8 * 4096);
            if (kind == "truncated")
                bytes.truncate(bytes.size() / 2);
            else
                for (int i = 2 * 4096; i < bytes.size(); i += 97) bytes[i] = char(i * 31);
            writeFile(copy, bytes);
        }
        Database::closeAll();
        const QByteArray before = contents(db.path());
        const QStringList filesBefore = QDir(db.folder()).entryList(QDir::Files | QDir::Hidden);

        QString aside;
        QVERIFY(!DatabaseRestore::restore(copy, kMorning, &aside, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY(error.contains(QDir::toNativeSeparators(copy)));
        QVERIFY(error.contains("No se cambió nada"));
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
        db.exec("INSERT INTO Client (Name, IdDocument, Documents, Id_user) VALUES ('DESPUÉS DE LA COPIA', 0, '77', 1)");
        const int clientsNow = db.scalar("SELECT count(*) FROM Client").toInt();
        Database::closeAll();  // the program is closed while a copy is put back
        // What a restore killed half-way left goes too.
        QProcess done;
        done.start("true");
        QVERIFY(done.waitForStarted());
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
        QVERIFY(QFileInfo::exists(copy));
        QVERIFY(!QFileInfo::exists(stale));
        QVERIFY(!QFileInfo::exists(stale + "-wal"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(db.path()).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
    }
};

QTEST_GUILESS_MAIN(TstDatabaseBackup)
#include "tst_database_backup.moc"
