/*
 * Runs SQL against databases made for the test and checks a new one's tables and first rows, how
 * passwords are kept, that creating and opening leave the disk as it was when they refuse, and
 * what a failed write tells the user. The rows that db reads are those reached through
 * C_Connections' connection string, so DataAccess, Transaction and TestDatabase meet in one
 * database. The recording services stand in for message boxes and program exit, and are made
 * before the calls they are to catch.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "c_connections.h"
#include "data_access.h"
#include "database.h"
#include "database_setup.h"
#include "password_hash.h"
#include "recording_exit.h"
#include "recording_message_service.h"
#include "test_database.h"
#include "transaction.h"

// The database file: how it is made, what it holds, how writes fail.
class TstDatabaseStore : public QObject {
    Q_OBJECT

    static QString write(const QString& sql, const QVariantList& binds = {},
                         DataAccess::RowRule rule = DataAccess::AnyRows) {
        // Fixes the connection and the not-found text for the tests below. The result is "OK" when
        // the statement ran and empty when it failed, with the reason in the last box.
        return DataAccess::write(C_Connections::StringConnect_Access(), sql, binds, ErrorReports::userNotFoundText(),
                                 rule);
    }

private slots:
    void newDatabaseHoldsTheTablesAndInitialRows() {
        TestDatabase db(true);
        // The whole list is compared, order included, so a table added to the schema has to be
        // added here too, in its alphabetical place.
        QCOMPARE(db.tables(), (QStringList{"Board_Format", "Client", "Config", "Cost_Material", "Cost_Sum", "Cut_List", "Cut_Material", "Cut_Part", "DocumentNumbering", "Import_Mapping", "LoginFailures",
                                           "OperatingValues_History", "Price_History", "Project", "Project_Detail",
                                           "Provider", "Receipt", "Suppliers_List_Prices", "TC_Document", "TC_Inputs",
                                           "TC_Measure", "TC_OperatingValues", "TC_Rolls", "Users", "Workshop"}));
        // List positions are the keys of the lookup tables: 0, 1, 2 ... without gaps.
        for (const char* lookup : {"TC_Document", "TC_Rolls", "TC_Inputs"}) {
            const QString t = QString::fromLatin1(lookup);
            // Ids do not repeat, so a lowest key of 0 and a highest key one below the row count
            // leave no room for a gap: keys 0 to 3 give 3 + 1 = 4 rows.
            QCOMPARE(db.scalar("SELECT min(Id) FROM " + t).toInt(), 0);
            QCOMPARE(db.scalar("SELECT max(Id) + 1 FROM " + t).toInt(), db.scalar("SELECT count(*) FROM " + t).toInt());
        }
        QStringList aliases;
        const RowTable roles = db.query("SELECT Alias FROM TC_Rolls ORDER BY Id");
        for (int r = 0; r < roles.rowCount(); ++r) aliases << roles.text(0, r);
        QVERIFY(aliases.contains("ADM") && aliases.contains("OPE") && aliases.contains("CON"));
        // The fourth alias is GER, reached through user 1 further down.
        QCOMPARE(aliases.size(), 4);
        const RowTable rates = db.query("SELECT IVA, Winner, Labor FROM TC_OperatingValues WHERE Id = 1");
        // The three numbers are joined as text, so one comparison covers them and a failure shows
        // all of them.
        QCOMPARE(TestDatabase::realText(rates.value(0, 0)) + '/' + TestDatabase::realText(rates.value(1, 0)) + '/' +
                     TestDatabase::realText(rates.value(2, 0)),
                 QStringLiteral("19.0/0.5/0.25"));
        // The workshop's one row heads the printed documents, materials shown.
        QCOMPARE(db.scalar("SELECT (SELECT count(*) FROM Workshop) || '/' || Name || '/' || City || '/' || ShowMaterials "
                           "FROM Workshop").toString(),
                 QStringLiteral("1/CARPINTERÍA Y EBANISTERÍA VELMORA/Bogotá D.C./1"));
        // The first user sees every menu: its role's alias is none of the three.
        QCOMPARE(db.scalar("SELECT Alias FROM TC_Rolls JOIN Users ON TC_Rolls.Id = Users.Id_TC_Rolls WHERE Users.Id = 1")
                     .toString(),
                 QStringLiteral("GER"));
        // A lower bound instead of the exact count, so the list of prices can grow without
        // touching the test.
        QVERIFY(db.scalar("SELECT count(*) FROM Suppliers_List_Prices").toInt() > 10);
        QVERIFY(db.intact());
    }

    // Looks at the stored column first, then at how verify() judges it, and last at the raw bytes
    // of the file.
    void passwordsAreNeverStoredInTheClear() {
        TestDatabase db(true);
        const RowTable users = db.query("SELECT Password FROM Users");
        // Without this an empty table would pass, since the loop below would have nothing to
        // check.
        QVERIFY(users.rowCount() >= 2);
        for (int r = 0; r < users.rowCount(); ++r) {
            // An Argon2id hash in its usual text form begins with this mark and carries its own
            // salt and cost values, so verify() needs nothing but the text and the password.
            QVERIFY(users.text(0, r).startsWith(QStringLiteral("$argon2id$")));
            QVERIFY(!users.text(0, r).contains(TestDatabase::adminPassword()));
        }
        const QString stored = users.text(0, 0);
        QVERIFY(PasswordHash::verify(stored, TestDatabase::adminPassword()));
        // Letter case counts in a password. The check needs an administrator password with at
        // least one lower-case letter, or toUpper() would give back the same text.
        QVERIFY(!PasswordHash::verify(stored, TestDatabase::adminPassword().toUpper()));
        QVERIFY(!PasswordHash::verify(stored, QString()));
        if (TestDatabase::onServer()) return;  // no file of the program's to read
        QFile file(db.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole file is searched, not just Users, so a copy in another table or in a page left
        // behind by a deleted row would be found as well.
        QVERIFY(!file.readAll().contains(TestDatabase::adminPassword().toUtf8()));
    }

    void setupRefusesToOverwriteAndMakesAPassword() {
        QTemporaryDir dir;
        const QString path = dir.filePath("VELMORA_2003.mdb");
        QString password, error;
        QVERIFY(DatabaseSetup::create(path, false, &password, &error));
        // The password comes back through the pointer, since the database keeps only its hash;
        // this is where the caller learns it.
        QCOMPARE(password.size(), 12);
        // The lambda's QFile closes when it returns, so the file is not held open while create()
        // runs again.
        const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        QString other;
        // The second call passes the other value of the flag and is refused all the same; the
        // bytes compared below show that it left the file untouched.
        QVERIFY(!DatabaseSetup::create(path, true, &other, &error));
        QVERIFY(error.contains(QStringLiteral("ya existe")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void openingNeverCreatesTheFile() {
        if (TestDatabase::onServer()) QSKIP("the file beside the program");
        QTemporaryDir dir;
        C_Connections::setProgramFolder(dir.path());
        RecordingMessageService boxes;
        DbError error;
        // An ordinary SQLite open makes a missing file, and a wrong folder would then look like an
        // empty database. The failure has to be MissingFile and the folder has to stay empty.
        QVERIFY(!Database::connect(C_Connections::StringConnect_Access(), &error));
        QCOMPARE(error.kind, DbError::MissingFile);
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        C_Connections::setProgramFolder(QString());
    }

    void writesReportTheirFailures() {
        TestDatabase db;
        RecordingMessageService boxes;
        RecordingExit exit;
        // The first client gets Id 1, and the project below points to it. Document type 0 and user
        // 1 are rows a new database already holds.
        db.exec("INSERT INTO Client (Name, IdDocument, Documents, Id_user) VALUES ('ANA', 0, '1', 1)");
        db.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, Id_User) "
                "VALUES ('Factura', 'inicial', 1, 1, 1)");

        // A client that a document still names stays.
        QVERIFY(write("delete from Client WHERE Client.Id = ?", {1}).isEmpty());
        QCOMPARE(db.scalar("SELECT count(*) FROM Client").toInt(), 1);
        // This failure and the next both break a foreign key, but the words follow the direction:
        // deleting a row that others name says it is in use, adding a row that names nobody says
        // the record does not exist.
        QVERIFY(boxes.last().text.contains(QStringLiteral("en uso")));
        QCOMPARE(boxes.last().title, QStringLiteral("Error"));

        // A row naming a record that does not exist is refused.
        QVERIFY(write("INSERT INTO Client (Name, IdDocument, Documents, Id_user) VALUES ('X', 99, '2', 1)").isEmpty());
        QVERIFY(boxes.last().text.contains(QStringLiteral("no existen")));

        // A change that finds no row is the not-found case when a row is required.
        QCOMPARE(write("UPDATE Client SET Phone = ? WHERE Id = ?", {"1", 42}), QStringLiteral("OK"));
        QVERIFY(write("UPDATE Client SET Phone = ? WHERE Id = ?", {"1", 42}, DataAccess::AtLeastOneRow).isEmpty());
        QCOMPARE(boxes.last().text, ErrorReports::userNotFoundText());

        // Any other failure names the engine's code and description.
        QVERIFY(write("UPDATE Nothing SET x = 1").isEmpty());
        QVERIFY(boxes.last().text.startsWith(QStringLiteral("Se ha producido un error desconocido.\r\nCódigo del error: ")));
        // None of the failures above may ask the program to end.
        QCOMPARE(exit.requests, 0);

        // Quotes are data, not SQL.
        QCOMPARE(write("UPDATE Client SET Name = ? WHERE Id = 1", {"O'BRIEN 3/4\""}), QStringLiteral("OK"));
        // Read back character by character: the apostrophe and the double quote arrive as they
        // were bound.
        QCOMPARE(db.scalar("SELECT Name FROM Client WHERE Id = 1").toString(), QStringLiteral("O'BRIEN 3/4\""));
    }

    void transactionRollsBackUnlessCommitted() {
        TestDatabase db;
        RecordingMessageService boxes;
        {
            // The inner braces matter: the transaction ends when tx is destroyed, so the count has
            // to be read after the block.
            Transaction tx(C_Connections::StringConnect_Access());
            QVERIFY(tx.begin());
            // write() is given no transaction. It takes part because it uses the same connection
            // string, and its "OK" means that the statement ran, not that the row will stay.
            QCOMPARE(write("INSERT INTO Client (Name, IdDocument, Documents, Id_user) VALUES ('A', 0, '1', 1)"),
                     QStringLiteral("OK"));
        }
        // The insert had succeeded, so zero rows here can only come from the rollback.
        QCOMPARE(db.scalar("SELECT count(*) FROM Client").toInt(), 0);
        {
            Transaction tx(C_Connections::StringConnect_Access());
            QVERIFY(tx.begin());
            QCOMPARE(write("INSERT INTO Client (Name, IdDocument, Documents, Id_user) VALUES ('A', 0, '1', 1)"),
                     QStringLiteral("OK"));
            // The one difference from the first block; after it the destructor has nothing left to
            // undo.
            QVERIFY(tx.commit());
        }
        QCOMPARE(db.scalar("SELECT count(*) FROM Client").toInt(), 1);
    }
};

QTEST_MAIN(TstDatabaseStore)
#include "tst_database_store.moc"
