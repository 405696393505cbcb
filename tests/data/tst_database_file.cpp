/*
 * Checks how a SQLite database file is recognised, upgraded, created and kept sound when space
 * runs out. The upgrade tests start from a file of the present layout, undo parts of it with SQL
 * sent through runOn, lower user_version, and let the next query reopen the file, which is when
 * the upgrade happens; everyRow gives a text picture of the rows before and after. The program's
 * shared connection is closed before either helper opens the file, so they work on what is stored.
 * Message boxes and exit requests are recorded instead of carried out, so a count of zero boxes
 * means that an upgrade went through silently.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

#include "test_files.h"
#include "c_connections.h"
#include "c_general_procedures.h"
#include "data_access.h"
#include "database.h"
#include "database_file.h"
#include "database_setup.h"
#include "folded_text.h"
#include "nick_key.h"
#include "password_hash.h"
#include "recording_exit.h"
#include "recording_message_service.h"
#include "schema.h"
#include "test_database.h"

namespace {

using TestFiles::contents;
using TestFiles::writeFile;

// Runs statements on a file through a connection of its own, as another
// program (or an older version of this one) would.
void runOn(const QString& path, const QStringList& statements) {
    // The name is free again after each call, because the connection is removed at the end.
    const QString name = QStringLiteral("other-program");
    {
        // The handle and the query must be gone before removeDatabase(), hence the block of their
        // own.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // The statements run one by one in the order given, and callers rely on it: an index has
        // to be dropped before the column it covers. On a failure the check prints the statement
        // with the engine's message.
        for (const QString& sql : statements) QVERIFY2(q.exec(sql), qPrintable(sql + ": " + q.lastError().text()));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Every row of every table, read through a connection of its own, without
// the columns left out ("Column" in every table, or "Table.Column").
QStringList everyRow(const QString& path, const QStringList& leftOut = {}) {
    const QString name = QStringLiteral("row-reader");
    QStringList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            // The tables are those Schema::tableNames() lists; one outside that list takes no part
            // in the comparison, so tests about a new table count its rows separately.
            for (const QString& table : Schema::tableNames()) {
                // Ordering by the first column gives the same sequence on each reading. An error
                // goes into the list as text, so a table that cannot be read shows up as a
                // difference.
                if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table))) out << q.lastError().text();
                while (q.next()) {
                    QStringList cells;
                    const QSqlRecord record = q.record();
                    // Each cell carries its column's name, as in "TC_OperatingValues:
                    // Id=1|IVA=16|Winner=0.35|Labor=0.3". A column that an upgrade adds would
                    // change every line of its table, so callers name such columns in leftOut.
                    for (int c = 0; c < record.count(); ++c)
                        if (!leftOut.contains(record.fieldName(c)) &&
                            !leftOut.contains(table + QLatin1Char('.') + record.fieldName(c)))
                            cells << record.fieldName(c) + "=" + q.value(c).toString();
                    // A NULL and an empty text look the same in this picture; tests that depend on
                    // NULL ask for it in SQL.
                    out << table + ": " + cells.join(QLatin1Char('|'));
                }
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

// Hidden files are included so that no working file goes unnoticed; the engine's -wal and -shm
// files show up here too.
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

// Gives -1 when the file cannot be examined, a value no permission bits can have, so a missing
// file never compares equal to 0600.
int permissions(const QString& path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

}  // namespace

// The database file: recognised before anything is written into it, made
// whole or not at all, readable by its owner only.
class TstDatabaseFile : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        // Connections go first, then the program folder, which is also shared by the process and
        // would otherwise still point at a temporary folder that no longer exists.
        Database::closeAll();
        C_Connections::setProgramFolder(QString());
    }

    void otherFilesAreRefusedUntouched_data() {
        // The kind selects how the file is prepared and the reason is the piece of the error text
        // expected for it.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty file") << "empty" << "está vacío";
        QTest::newRow("text file") << "text" << "no es un archivo de base de datos";
        QTest::newRow("another program's database") << "other" << "es la base de datos de otro programa";
        QTest::newRow("another application id") << "other-id" << "es la base de datos de otro programa";
        QTest::newRow("a newer version of ours") << "newer" << "versión más reciente";
        // Taken once for a file of the first releases and switched to WAL.
        QTest::newRow("our table names, other columns") << "look-alike"
                                                        << "es la base de datos de otro programa (a la tabla Client "
                                                           "le faltan las columnas Name, IdDocument";
        QTest::newRow("ours, a column gone") << "column gone" << "a la tabla Users le falta la columna Nick";
    }

    void otherFilesAreRefusedUntouched() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        C_Connections::setProgramFolder(dir.path());
        const QString path = C_Connections::databasePath();
        // Whatever the kind, the file lies where the program looks for its database, so it is met
        // in the normal way of opening.
        if (kind == "empty") writeFile(path, {});
        if (kind == "text") writeFile(path, QByteArray("Nombre;Teléfono\nANA;123\n").repeated(20));
        if (kind == "other")
            runOn(path, {"PRAGMA journal_mode=DELETE", "CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Text TEXT)",
                         "INSERT INTO Notes (Text) VALUES ('hola')"});
        if (kind == "other-id") {
            // Our very tables, but the file says it belongs to someone else.
            QString password = "x", error;
            QVERIFY(DatabaseSetup::create(path, false, &password, &error));
            runOn(path, {"PRAGMA application_id = 1234"});
        }
        if (kind == "newer") {
            QString password = "x", error;
            QVERIFY(DatabaseSetup::create(path, false, &password, &error));
            // One above the present version: the tables are right and the stamp alone makes the
            // file too new.
            runOn(path, {QStringLiteral("PRAGMA user_version = %1").arg(Schema::version() + 1)});
        }
        if (kind == "look-alike") TestDatabase::writeLookAlike(path);
        if (kind == "column gone") {
            QString password = "x", error;
            QVERIFY(DatabaseSetup::create(path, false, &password, &error));
            // SQLite refuses to drop a column that an index uses, so the index goes first.
            runOn(path, {"DROP INDEX IX_Users_Nick", "ALTER TABLE Users DROP COLUMN Nick"});
        }
        // Both pictures are taken when the file is ready and before the program first touches it.
        const QByteArray before = contents(path);
        const QStringList filesBefore = filesIn(dir.path());

        RecordingMessageService boxes;
        RecordingExit exit;
        DbError error;
        // The refusal has a kind of its own, Unusable, and its text names both the file and the
        // fact that it was not changed.
        QVERIFY(!Database::connect(C_Connections::StringConnect_Access(), &error));
        QCOMPARE(error.kind, DbError::Unusable);
        QVERIFY2(error.description.contains(reason), qPrintable(error.description));
        QVERIFY(error.description.contains(QDir::toNativeSeparators(path)));
        QVERIFY(error.description.contains("No se ha modificado"));

        // Every read and write says the same, once, and leaves the file be.
        QCOMPARE(C_General_Procedures::Q_Combo("Users"), 0);
        QCOMPARE(boxes.texts(), QStringList{error.description});
        QVERIFY(DataAccess::write(C_Connections::StringConnect_Access(), "DELETE FROM Users", {},
                                  ErrorReports::userNotFoundText())
                    .isEmpty());
        // One box for the read and one for the write make two: a failing call reports once, and a
        // later call reports again.
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.last().text, error.description);
        QCOMPARE(boxes.last().title, QStringLiteral("Error"));
        // An unusable file is reported without asking the program to end.
        QCOMPARE(exit.requests, 0);

        Database::closeAll();
        QCOMPARE(contents(path), before);
        QCOMPARE(filesIn(dir.path()), filesBefore);
    }

    // A file of the program's first releases has our tables but no stamp
    // and no nick keys: it is taken as ours and brought up to date.
    void fileMadeBeforeTheStampIsBroughtUpToDate() {
        TestDatabase db(true);
        // The program's connection is closed before another one changes the file's tables.
        Database::closeAll();
        // Zero is what SQLite reports for both stamps when they were never set. The two added
        // users clash with existing ones once folded: "admin" with ADMIN, and "ANDRES" with
        // ANDRÉS.
        runOn(db.path(), {"DROP INDEX UX_Users_NickKey", "ALTER TABLE Users DROP COLUMN NickKey",
                          "PRAGMA application_id = 0", "PRAGMA user_version = 0",
                          // What the old user screen let through.
                          "INSERT INTO Users (Id_TC_Rolls, Name, Nick, Password) VALUES (1, 'OTRO', 'admin', 'x')",
                          "INSERT INTO Users (Id_TC_Rolls, Name, Nick, Password) VALUES (1, 'OTRA', 'ANDRES', 'x')"});

        RecordingMessageService boxes;
        // The connection is closed at this point, so this query opens the file anew and the
        // upgrade has already run when the value comes back.
        QCOMPARE(db.scalar("PRAGMA application_id").toLongLong(), qint64(Schema::applicationId()));
        QCOMPARE(db.scalar("PRAGMA user_version").toInt(), Schema::version());
        QCOMPARE(boxes.count(), 0);
        // The oldest of the users sharing a nick keeps it; the others get
        // theirs when their nick is changed.
        const RowTable keys = db.query("SELECT Nick, NickKey FROM Users ORDER BY Id");
        QStringList pairs;
        for (int r = 0; r < keys.rowCount(); ++r) pairs << keys.text(0, r) + "=" + keys.text(1, r);
        QCOMPARE(pairs, (QStringList{"ADMIN=ADMIN", "VENDEDOR=VENDEDOR", "CONSULTA=CONSULTA", "ANDRÉS=ANDRES",
                                     "admin=", "ANDRES="}));
        // The unique index can exist beside those two users because SQLite treats NULLs in a
        // unique index as different from one another.
        QVERIFY(db.query("SELECT 1 FROM sqlite_master WHERE name = 'UX_Users_NickKey'").rowCount() == 1);

        // The stamp reached the file's own header: the next start recognises it.
        Database::closeAll();
        // Inspected with the connection closed, so the answer rests on what is stored in the file.
        QCOMPARE(DatabaseFile::inspect(db.path()).kind, DbError::None);
        // SQLite keeps the application id in four bytes at offset 68 of the header, most
        // significant byte first. Reading 72 bytes just covers them, and here they spell VELM.
        const QByteArray header = contents(db.path()).left(72);
        QCOMPARE(header.mid(68, 4), QByteArray("VELM"));
    }

    // Files of the version before hold no number index; those where the
    // earlier program stored a number twice still open, with a plain index.
    void numberIndexOnAnOlderFile_data() {
        // The first invoice always has number 1, so a second number of 2 allows a unique index
        // while a second number of 1 rules it out.
        QTest::addColumn<int>("secondNumber");
        QTest::addColumn<QString>("index");
        QTest::newRow("numbers apart") << 2 << "UX_Project_Number";
        QTest::newRow("a number twice") << 1 << "IX_Project_Number";
    }
    void numberIndexOnAnOlderFile() {
        QFETCH(int, secondNumber);
        QFETCH(QString, index);
        TestDatabase db(true);
        Database::closeAll();
        // Without the unique index both rows can be stored even when their numbers are equal.
        runOn(db.path(), {"DROP INDEX UX_Project_Number", "PRAGMA user_version = 1",
                          "INSERT INTO Project (CampoType_Operator, Id_Operator, Id_Client) VALUES ('Factura', 1, 1)",
                          QStringLiteral("INSERT INTO Project (CampoType_Operator, Id_Operator, Id_Client) "
                                         "VALUES ('Factura', %1, 1)")
                              .arg(secondNumber)});
        RecordingMessageService boxes;
        QCOMPARE(db.scalar("PRAGMA user_version").toInt(), Schema::version());
        QCOMPARE(boxes.count(), 0);
        // The repeated number costs no row: both invoices are still there, and the kind of index
        // is what gives way.
        QCOMPARE(db.scalar("SELECT count(*) FROM Project").toInt(), 2);
        QCOMPARE(db.scalar("SELECT name FROM sqlite_master WHERE tbl_name = 'Project' AND name LIKE '%Number'")
                     .toString(),
                 index);
    }

    // A file of version 10 gains the price history, its index and the
    // import mappings, empty; its rows stay as they were.
    void priceHistoryOnAnOlderFile() {
        TestDatabase db(true);
        Database::closeAll();
        runOn(db.path(), {"DROP TABLE Price_History", "DROP TABLE Import_Mapping", "PRAGMA user_version = 10"});
        // Taken after the tables are dropped and before the program opens the file, so it shows
        // the older file and not the new one.
        const QStringList before = everyRow(db.path());
        RecordingMessageService boxes;
        QCOMPARE(db.scalar("PRAGMA user_version").toInt(), Schema::version());
        QCOMPARE(boxes.count(), 0);
        // Three names are expected, two tables and one index. The index went when its table was
        // dropped, so the upgrade has to make it again.
        QCOMPARE(db.scalar("SELECT count(*) FROM sqlite_master WHERE name IN ('Price_History', "
                           "'IX_Price_History_Entry', 'Import_Mapping')")
                     .toInt(),
                 3);
        // The sum of two counts is 0 only if both tables are empty.
        QCOMPARE(db.scalar("SELECT count(*) FROM Price_History").toInt() +
                     db.scalar("SELECT count(*) FROM Import_Mapping").toInt(),
                 0);
        Database::closeAll();
        QCOMPARE(everyRow(db.path()), before);
    }

    // A file of version 12 gains the day of each reconciliation, unknown
    // (NULL) for the invoices it closed before; nothing else changes.
    void reconcileDateOnAnOlderFile() {
        TestDatabase db(true);
        // A closed invoice from before the column existed: the upgrade cannot know its day and
        // must not invent one from CreateDate.
        db.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, CreateDate) "
                "VALUES ('Factura', 'Cancelado', 1, 1, '2026-03-04')");
        Database::closeAll();
        runOn(db.path(), {"DROP INDEX IX_Project_Reconciled", "ALTER TABLE Project DROP COLUMN Reconcile_Date",
                          "PRAGMA user_version = 12"});
        RecordingMessageService boxes;
        QCOMPARE(db.scalar("PRAGMA user_version").toInt(), Schema::version());
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(db.scalar("SELECT count(*) FROM Project WHERE State_Project = 'Cancelado' AND "
                           "Reconcile_Date IS NULL")
                     .toInt(),
                 1);
    }

    // A file of version 13 gains the board formats, those of its board
    // measures read from their names, and the cutting settings at their
    // defaults; its rows stay as they were.
    void boardFormatsOnAnOlderFile() {
        TestDatabase db(true);
        // The fresh database supplies the number to compare with, so the test does not depend on
        // the exact size of the list, only on its having at least ten.
        const int formats = db.scalar("SELECT count(*) FROM Board_Format").toInt();
        QVERIFY(formats >= 10);
        Database::closeAll();
        // The renamed measure has no figures left in its description, so no format can be read
        // from it and the upgraded file must end with one fewer.
        runOn(db.path(), {"DROP TABLE Board_Format", "ALTER TABLE Workshop DROP COLUMN Kerf",
                          "ALTER TABLE Workshop DROP COLUMN BandingExtra",
                          "UPDATE TC_Measure SET Description = 'LAMINA ESPECIAL' WHERE Id = 0",
                          "PRAGMA user_version = 13"});
        const QStringList before = everyRow(db.path());
        RecordingMessageService boxes;
        QCOMPARE(db.scalar("PRAGMA user_version").toInt(), Schema::version());
        QCOMPARE(boxes.count(), 0);
        // The two settings were dropped with their columns, so these values can only come from the
        // upgrade's defaults.
        QCOMPARE(db.scalar("SELECT Kerf || '/' || BandingExtra FROM Workshop WHERE Id = 1").toString(),
                 QStringLiteral("4/30"));
        // Every board measure but the one renamed past reading.
        QCOMPARE(db.scalar("SELECT count(*) FROM Board_Format").toInt(), formats - 1);
        // The description gives metres and the format millimetres: 2.44 M becomes length 2440,
        // 1.22 M becomes width 1220, and 9 MM is the thickness. The longer side is the length
        // although the text names it second.
        QCOMPARE(db.scalar("SELECT Length || 'x' || Width || 'x' || Thickness || '/' || Grain FROM Board_Format "
                           "WHERE Id_TC_Measure = (SELECT Id FROM TC_Measure WHERE Id_TC_Inputs = 2 AND "
                           "Description = '9 MM 1.22 X 2.44 M')")
                     .toString(),
                 QStringLiteral("2440x1220x9/1"));
        Database::closeAll();
        QCOMPARE(everyRow(db.path()), before);
    }

    // A file of version 15 gains each document's receipts' sum (annulled
    // receipts left out, 0 where there are none) and the index of what
    // invoices owe; nothing else changes.
    void receivedOnAnOlderFile() {
        TestDatabase db(true);
        // Two open invoices and a closed one, in a table that was empty, so they get the ids 1 to
        // 3 that the receipts below refer to.
        db.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, CreateDate, "
                "VR_Total, VR_Abono) VALUES ('Factura', 'inicial', 1, 1, '2026-03-04', 1000, 200), "
                "('Factura', 'Cancelado', 2, 2, '2026-03-05', 500, 100), "
                "('Factura', 'inicial', 3, 2, '2026-03-06', 300, 0)");
        db.exec("INSERT INTO Receipt (Id_Operator, Id_Project, Id_Client, CreateDate, Amount, Method, Annul_Date) "
                "VALUES (1, 1, 1, '2026-03-10', 300, 'efectivo', NULL), (2, 1, 1, '2026-03-11', 100, 'efectivo', "
                "NULL), (3, 2, 2, '2026-03-12', 400, 'efectivo', NULL), (4, 1, 1, '2026-03-13', 50, 'efectivo', "
                "'2026-03-14')");
        Database::closeAll();
        runOn(db.path(), {"DROP INDEX IX_Project_Owing", "ALTER TABLE Project DROP COLUMN VR_Received",
                          "PRAGMA user_version = 15"});
        // The column is left out with its table's name in front, so a column so named in any other
        // table would still be compared.
        const QStringList before = everyRow(db.path(), {"Project.VR_Received"});
        RecordingMessageService boxes;
        QCOMPARE(db.scalar("PRAGMA user_version").toInt(), Schema::version());
        QCOMPARE(boxes.count(), 0);
        // Invoice 1 has 300 + 100, its receipt of 50 being annulled; invoice 2 has 400; invoice 3
        // has none and gets 0. The down payments in VR_Abono, 200 and 100, are not part of the
        // sums.
        QCOMPARE(db.scalar("SELECT group_concat(VR_Received, '/') FROM (SELECT VR_Received FROM Project ORDER BY "
                           "Id)")
                     .toString(),
                 QStringLiteral("400/400/0"));
        QCOMPARE(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'IX_Project_Owing'").toInt(), 1);
        Database::closeAll();
        QCOMPARE(everyRow(db.path(), {"Project.VR_Received"}), before);
    }

    // A file of version 16 gains the closed invoices' sums per material and
    // provider, made from their reconciled lines (an open invoice's and a
    // line without its real cost left out); nothing else changes.
    void costSumsOnAnOlderFile() {
        TestDatabase db(true);
        // Any existing price entry will do; the lowest id is one that is certain to exist, and it
        // decides the material its lines are summed under.
        const qint64 entry = db.scalar("SELECT min(Id) FROM Suppliers_List_Prices").toLongLong();
        db.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, CreateDate, "
                "Reconcile_Date) VALUES ('Factura', 'Cancelado', 1, 1, '2026-03-04', '2026-03-20'), "
                "('Factura', 'inicial', 2, 1, '2026-03-05', NULL)");
        // Of the five lines three should count: two with the price entry and one without it. The
        // fourth has no real cost, and the fifth belongs to the open invoice.
        db.exec("INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, VR_Unit, "
                "VR_Total, Vr_FactProvider, Id_Price) VALUES (1, 'Factura', 'A', 'B', 1, 100, 100, 120.5, ?), "
                "(1, 'Factura', 'A', 'B', 2, 100, 200, 180, ?), (1, 'Factura', 'C', 'D', 1, 50, 50, 40, NULL), "
                "(1, 'Factura', 'A', 'B', 1, 100, 100, NULL, ?), (2, 'Factura', 'A', 'B', 1, 100, 100, 90, ?)",
                {entry, entry, entry, entry});
        Database::closeAll();
        runOn(db.path(), {"DROP TABLE Cost_Sum", "DROP INDEX IX_Project_Reconciled", "PRAGMA user_version = 16"});
        const QStringList before = everyRow(db.path());
        RecordingMessageService boxes;
        QCOMPARE(db.scalar("PRAGMA user_version").toInt(), Schema::version());
        QCOMPARE(boxes.count(), 0);
        // Amounts are summed in hundredths. The two priced lines give 100 + 200 = 300, stored as
        // 30000, against 120.5 + 180 = 300.5, stored as 30050. The line without an entry gives
        // 5000 and 4000 under no material, and the sort on IS NULL puts it last.
        QCOMPARE(db.scalar("SELECT group_concat(Sums, ' / ') FROM (SELECT Id_Project || ':' || "
                           "coalesce(Id_TC_Measure, '-') || ':' || Lines || ':' || Invoiced || ':' || Bought AS Sums "
                           "FROM Cost_Sum ORDER BY Id_TC_Measure IS NULL, Id)")
                     .toString(),
                 QStringLiteral("1:%1:2:30000:30050 / 1:-:1:5000:4000")
                     .arg(db.scalar("SELECT Id_TC_Measure FROM Suppliers_List_Prices WHERE Id = ?", {entry})
                              .toLongLong()));
        // This index was dropped along with the table, so finding it shows that the upgrade puts
        // back both.
        QCOMPARE(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'IX_Project_Reconciled'").toInt(), 1);
        Database::closeAll();
        QCOMPARE(everyRow(db.path()), before);
    }

    // A file of version 17: the closed invoices' sums are added up per
    // material, and the lines' index by price entry and real cost goes; no
    // other row changes.
    void materialTotalsOnAnOlderFile() {
        TestDatabase db(true);
        // Two entries of different measures.
        const RowTable entries = db.query(
            "SELECT Id, Id_TC_Inputs, Id_TC_Measure FROM Suppliers_List_Prices WHERE Id = (SELECT min(Id) FROM "
            "Suppliers_List_Prices) OR Id = (SELECT min(Id) FROM Suppliers_List_Prices WHERE Id_TC_Measure <> "
            "(SELECT Id_TC_Measure FROM Suppliers_List_Prices ORDER BY Id LIMIT 1)) ORDER BY Id");
        // The query takes the entry with the lowest id and the first one whose measure differs
        // from it; with only one row found, the separate totals below would prove nothing.
        QCOMPARE(entries.rowCount(), 2);
        db.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, CreateDate, "
                "Reconcile_Date) VALUES ('Factura', 'Cancelado', 1, 1, '2026-03-04', '2026-03-20'), "
                "('Factura', 'Cancelado', 2, 1, '2026-03-05', '2026-03-21')");
        // The first entry is used in both invoices, so its total has to be gathered across them.
        // The last line has no entry and so belongs to no material.
        db.exec("INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, VR_Unit, "
                "VR_Total, Vr_FactProvider, Id_Price) VALUES (1, 'Factura', 'A', 'B', 1, 100, 100, 120.5, ?), "
                "(2, 'Factura', 'A', 'B', 2, 100, 200, 180, ?), (2, 'Factura', 'C', 'D', 1, 50, 50, 40, ?), "
                "(2, 'Factura', 'E', 'F', 1, 70, 70, 60, NULL)",
                {entries.value(0, 0), entries.value(0, 0), entries.value(0, 1)});
        // The file set back to version 17 keeps its sums per invoice and loses only the totals per
        // material, so those sums have to be in place before the connection is closed.
        TestDatabase::sumClosedInvoices();
        Database::closeAll();
        runOn(db.path(), {"DROP TABLE Cost_Material",
                          "CREATE INDEX IX_Detail_Price ON Project_Detail (Id_Price, Vr_FactProvider, VR_Total, "
                          "Id_Project)",
                          "PRAGMA user_version = 17"});
        const QStringList before = everyRow(db.path());
        RecordingMessageService boxes;
        QCOMPARE(db.scalar("PRAGMA user_version").toInt(), Schema::version());
        QCOMPARE(boxes.count(), 0);
        // The old index is created again above, so its absence now is the work of the upgrade.
        QCOMPARE(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'IX_Detail_Price'").toInt(), 0);
        // The first entry's material has two lines, 100 + 200 invoiced and 120.5 + 180 bought,
        // giving 30000 and 30050 in hundredths; the second has one line with 5000 and 4000. The
        // line without an entry appears in neither.
        QCOMPARE(db.scalar("SELECT group_concat(Totals, ' / ') FROM (SELECT Id_TC_Inputs || ':' || Id_TC_Measure || "
                           "':' || Lines || ':' || Invoiced || ':' || Bought AS Totals FROM Cost_Material "
                           "ORDER BY Id_TC_Inputs, Id_TC_Measure)")
                     .toString(),
                 QStringLiteral("%1:%2:2:30000:30050 / %3:%4:1:5000:4000")
                     .arg(entries.text(1, 0), entries.text(2, 0), entries.text(1, 1), entries.text(2, 1)));
        Database::closeAll();
        QCOMPARE(everyRow(db.path()), before);
    }

    // A file of version 6 gains the workshop's row: named by the
    // configuration's head, signed by its foot, its material lines shown.
    void workshopOnAnOlderFile() {
        TestDatabase db(true);
        Database::closeAll();
        // The texts are changed after the table is dropped, so the new row can only have taken
        // them from Config at the time of the upgrade.
        runOn(db.path(), {"DROP TABLE Workshop", "PRAGMA user_version = 6",
                          "UPDATE Config SET Head = 'TALLER VIEJO', Foot = 'Hasta pronto' WHERE Id = 1"});
        RecordingMessageService boxes;
        QCOMPARE(db.scalar("PRAGMA user_version").toInt(), Schema::version());
        QCOMPARE(boxes.count(), 0);
        // One text checks it all: a single row, its name, its foot, the flag for material lines,
        // and "-" in place of a tax number that is NULL.
        QCOMPARE(db.scalar("SELECT count(*) || '/' || Name || '/' || Foot || '/' || ShowMaterials || '/' || "
                           "coalesce(Nit, '-') FROM Workshop WHERE Id = 1")
                     .toString(),
                 QStringLiteral("1/TALLER VIEJO/Hasta pronto/1/-"));
    }

    // A file of the version before: its lines gain the price-entry key (NULL
    // for all of them) and every row of every table stays as it was.
    void fileOfTheVersionBeforeKeepsEveryRow() {
        TestDatabase db(true);
        db.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, CreateDate, "
                "VR_Total) VALUES ('Factura', 'Cancelado', 1, 2, '2026-03-04', 1190)");
        db.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, CreateDate, "
                "VR_Total) VALUES ('Venta', 'Cancelado', 1, 1, '2026-03-05', 450)");
        // The lines mix full and empty columns and belong to two kinds of document, so a step that
        // filled in gaps or treated one kind differently would alter the picture.
        db.exec("INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, VR_Unit, "
                "VR_Total, NumberProviderFact, Vr_FactProvider, Winner_Loser) VALUES "
                "(1, 'Factura', 'MDF CRUDO 15 MM', '15 MM 1.83 X 2.44 M', 2, 500, 1000, '4711', 1100.5, -100.5), "
                "(1, 'Factura', 'LACA', 'GALÓN', 1, 190, 190, NULL, NULL, NULL), "
                "(2, 'Venta', 'N/A', 'N/A', 1, 450, 450, NULL, NULL, NULL)");
        Database::closeAll();
        runOn(db.path(), {"DROP INDEX IX_Project_Closed", "ALTER TABLE Project_Detail DROP COLUMN Id_Price",
                          "PRAGMA user_version = 2"});
        const QStringList before = everyRow(db.path());
        // A guard for the comparison at the end: two pictures without these lines would also be
        // equal.
        QCOMPARE(before.filter("Project_Detail: ").size(), 3);

        RecordingMessageService boxes;
        QCOMPARE(db.scalar("PRAGMA user_version").toInt(), Schema::version());
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(db.scalar("SELECT count(*) FROM Project_Detail WHERE Id_Price IS NULL").toInt(), 3);
        QCOMPARE(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'IX_Project_Closed'").toInt(), 1);
        Database::closeAll();
        // Named without a table, the column is left out wherever it occurs. The earlier picture
        // was taken while it did not exist, so both describe the same columns.
        QCOMPARE(everyRow(db.path(), {QStringLiteral("Id_Price")}), before);
    }

    // A file of version 3: the rates row gains its author and date (empty:
    // nobody changed it through the program yet) and the history of changes
    // starts empty; every row of every table stays as it was. A file whose
    // tables are newer than its stamp is brought up to date too.
    void fileOfVersionThreeKeepsEveryRow_data() {
        QTest::addColumn<bool>("tablesOfVersionThree");
        QTest::newRow("tables of version 3") << true;
        QTest::newRow("tables newer than the stamp") << false;
    }
    void fileOfVersionThreeKeepsEveryRow() {
        QFETCH(bool, tablesOfVersionThree);
        TestDatabase db(true);
        // Values chosen by the test and looked for literally below, so an upgrade that filled the
        // row afresh with others would be noticed.
        db.exec("UPDATE TC_OperatingValues SET IVA = 16, Winner = 0.35, Labor = 0.3");
        db.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, CreateDate, "
                "VR_Total) VALUES ('Cotización', 'N/A', 1, 3, '2026-03-04', 1190)");
        db.exec("INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, VR_Unit, "
                "VR_Total, Id_Price) VALUES (1, 'Cotización', 'MDF CRUDO 15 MM', '15 MM 1.83 X 2.44 M', 2, 500, "
                "1000, 1)");
        Database::closeAll();
        QStringList steps = {"PRAGMA user_version = 3"};
        // The table is rebuilt with the four older columns by copying, dropping and renaming. In
        // the other data row only the stamp is lowered, so the upgrade meets columns and a table
        // that are already there and must not add them again.
        if (tablesOfVersionThree)
            steps << "DROP TABLE OperatingValues_History"
                  << "CREATE TABLE Rates3 (Id INTEGER PRIMARY KEY, IVA REAL NOT NULL, Winner REAL NOT NULL, "
                     "Labor REAL NOT NULL)"
                  << "INSERT INTO Rates3 SELECT Id, IVA, Winner, Labor FROM TC_OperatingValues"
                  << "DROP TABLE TC_OperatingValues" << "ALTER TABLE Rates3 RENAME TO TC_OperatingValues";
        runOn(db.path(), steps);
        const QStringList stamps = {"TC_OperatingValues.Id_User", "TC_OperatingValues.CreateDate"};
        const QStringList before = everyRow(db.path(), stamps);
        // Shows that the rates row is in the picture and has exactly the older columns, so the
        // comparison at the end has something to protect.
        QVERIFY(before.contains("TC_OperatingValues: Id=1|IVA=16|Winner=0.35|Labor=0.3"));

        RecordingMessageService boxes;
        QCOMPARE(db.scalar("PRAGMA user_version").toInt(), Schema::version());
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(db.scalar("SELECT count(*) FROM OperatingValues_History").toInt(), 0);
        // One row with both columns NULL: the author and the date are left unknown and not filled
        // with the time of the upgrade.
        QCOMPARE(db.query("SELECT Id_User, CreateDate FROM TC_OperatingValues WHERE Id_User IS NULL AND CreateDate "
                          "IS NULL")
                     .rowCount(),
                 1);
        Database::closeAll();
        QCOMPARE(everyRow(db.path(), stamps), before);
    }

    // What the layout check asks of a file of this version is what a new
    // database holds: a step that adds a column or a table says so there.
    void aNewDatabaseHoldsTheLayoutOfItsVersion() {
        TestDatabase db;
        // Returns the first column of a result as a list, enough for both the table names and the
        // column names.
        const auto firstField = [&](const QString& sql, const QVariantList& binds) {
            QStringList out;
            const RowTable rows = db.query(sql, binds);
            for (int r = 0; r < rows.rowCount(); ++r) out << rows.text(0, r);
            return out;
        };
        QStringList made, asked;
        for (const QString& table :
             firstField("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'", {}))
            for (const QString& column : firstField("SELECT name FROM pragma_table_info(?)", {table}))
                made << table + "." + column;
        for (const auto& table : Schema::layout(Schema::version()))
            for (const QString& column : table.second) asked << table.first + "." + column;
        // The engine and the layout list their names in different orders, so both lists are sorted
        // first. Letter case is ignored because SQLite ignores it in names.
        made.sort(Qt::CaseInsensitive);
        asked.sort(Qt::CaseInsensitive);
        // Equality works in both directions: a column that only the database has fails the test
        // just as one that only the layout asks for.
        QCOMPARE(asked.join(' ').toLower(), made.join(' ').toLower());
    }

    // The failed logins' table comes with version 5; a file that already
    // has it (its steps made in another order) keeps it and its rows.
    void loginFailuresStepAddsOnlyWhatIsMissing_data() {
        QTest::addColumn<bool>("present");
        QTest::newRow("table missing") << false;
        QTest::newRow("table already there") << true;
    }
    void loginFailuresStepAddsOnlyWhatIsMissing() {
        QFETCH(bool, present);
        TestDatabase db(true);
        // Stored before the file is set back, so that in the second data row there is something an
        // upgrade could lose.
        db.exec("INSERT INTO LoginFailures (NickKey, Failures, LastFailure) VALUES ('ADMIN', 4, 1000)");
        Database::closeAll();
        // When the table is to stay, SELECT 1 takes the place of the DROP and changes nothing. The
        // stamp says 3 in both rows, so the step for version 5 runs either way.
        runOn(db.path(), {present ? "SELECT 1" : "DROP TABLE LoginFailures", "PRAGMA user_version = 3"});
        const QStringList before = everyRow(db.path());
        RecordingMessageService boxes;
        QCOMPARE(db.scalar("PRAGMA user_version").toInt(), Schema::version());
        QCOMPARE(boxes.count(), 0);
        // The old row is still counted when the table was there; a table made by the upgrade
        // starts at 0.
        QCOMPARE(db.scalar("SELECT count(*) FROM LoginFailures").toInt(), present ? 1 : 0);
        Database::closeAll();
        QCOMPARE(everyRow(db.path()), before);
    }

    // A file of version 4 (or 5): clients and providers gain the key their
    // names are searched by, folded by the program (accents and letter case
    // aside), also where the column is there but a row has no key yet; the
    // open invoices' and the offers' indexes take the place of the ones they
    // begin with; every row of every table stays as it was.
    void fileOfVersionFourGainsNameKeys_data() {
        QTest::addColumn<bool>("columnsPresent");
        QTest::newRow("tables of version 4") << false;
        QTest::newRow("keys missing from some rows") << true;
    }
    void fileOfVersionFourGainsNameKeys() {
        QFETCH(bool, columnsPresent);
        TestDatabase db(true);
        // The name holds an eñe, an acute accent and a diaeresis, in both capital and small
        // letters, so one row tries all the folding.
        db.exec("INSERT INTO Client (Name, IdDocument, Documents, Id_user) VALUES ('Ñandú Peña Güiza', 0, '77', 1)");
        Database::closeAll();
        // The two newer indexes give way to the older ones they replaced, which the upgrade then
        // has to remove.
        QStringList steps = {"PRAGMA user_version = 4", "DROP INDEX IX_Project_Open",
                             "CREATE INDEX IX_Project_Type ON Project (CampoType_Operator, State_Project)",
                             "DROP INDEX IX_Prices_Offer",
                             "CREATE INDEX IX_Prices_Supply ON Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure)"};
        // In this data row the first two clients keep their keys and the later ones lose theirs,
        // so a step that looked only for a missing column would leave gaps.
        if (columnsPresent) steps << "UPDATE Client SET NameKey = NULL WHERE Id > 2";
        else steps << "ALTER TABLE Client DROP COLUMN NameKey" << "ALTER TABLE Provider DROP COLUMN NameKey";
        runOn(db.path(), steps);
        const QStringList before = everyRow(db.path(), {QStringLiteral("NameKey")});

        RecordingMessageService boxes;
        QCOMPARE(db.scalar("PRAGMA user_version").toInt(), Schema::version());
        QCOMPARE(boxes.count(), 0);
        for (const char* table : {"Client", "Provider"}) {
            const RowTable keys = db.query(QStringLiteral("SELECT Name, NameKey FROM %1").arg(table));
            QVERIFY(keys.rowCount() > 0);
            // Each key is compared with the program's own folding. SQLite's built-in lower()
            // changes only plain ASCII letters, so SQL alone would not give these values.
            for (int r = 0; r < keys.rowCount(); ++r) QCOMPARE(keys.text(1, r), FoldedText::of(keys.text(0, r)));
        }
        // Here the eñe becomes a plain n, unlike in a nick key, where it remains a letter of its
        // own.
        QCOMPARE(db.scalar("SELECT NameKey FROM Client WHERE Documents = '77'").toString(),
                 QStringLiteral("nandu pena guiza"));
        // All four names are asked for and only the two newer ones may come back, so this checks
        // the additions and the removals together.
        QCOMPARE(db.scalar("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE name IN "
                           "('IX_Project_Open', 'IX_Project_Type', 'IX_Prices_Offer', 'IX_Prices_Supply') ORDER BY name)")
                     .toString(),
                 QStringLiteral("IX_Prices_Offer,IX_Project_Open"));
        Database::closeAll();
        QCOMPARE(everyRow(db.path(), {QStringLiteral("NameKey")}), before);
    }

    // A file of version 6: Project gains the quotation's key and the
    // annulment's who, when and why, all empty, and the indexes the
    // documents' list reads by; every row of every table stays as it was.
    void fileOfVersionSixGainsDocumentColumns() {
        TestDatabase db(true);
        db.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, Description, "
                "CreateDate, TimeOfManufacture, VR_Total, VR_Abono, VR_Saldo, Id_User) VALUES "
                "('Factura', 'inicial', 1, 2, 'COCINA', '2026-03-04', 12, 1190, 500, 690, 1), "
                "('Cotización', 'N/A', 1, 3, 'CLOSET', '2026-03-05', 8, 2380, 0, 0, 1)");
        // This line points to document 1. Rebuilding the table below copies the ids with the rows,
        // so the reference still fits afterwards.
        db.exec("INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, VR_Unit, "
                "VR_Total, Id_Price) VALUES (1, 'Factura', 'MDF', 'UNIDAD', 2, 500, 1000, 1)");
        Database::closeAll();
        // The table as version 6 made it, its rows kept.
        runOn(db.path(),
              {"PRAGMA user_version = 6",
               "CREATE TABLE Project6 (Id INTEGER PRIMARY KEY AUTOINCREMENT, CampoType_Operator TEXT COLLATE NOCASE, "
               "State_Project TEXT COLLATE NOCASE, Id_Operator INTEGER, Id_Client INTEGER NOT NULL REFERENCES "
               "Client(Id), Description TEXT, CreateDate TEXT, TimeOfManufacture INTEGER, VR_Inputs INTEGER, "
               "VR_Labor INTEGER, VR_Winner INTEGER, VR_Subtotal INTEGER, VR_Iva INTEGER, VR_Total INTEGER, "
               "VR_Abono INTEGER, VR_Saldo INTEGER, Id_User INTEGER REFERENCES Users(Id))",
               "INSERT INTO Project6 SELECT Id, CampoType_Operator, State_Project, Id_Operator, Id_Client, "
               "Description, CreateDate, TimeOfManufacture, VR_Inputs, VR_Labor, VR_Winner, VR_Subtotal, VR_Iva, "
               "VR_Total, VR_Abono, VR_Saldo, Id_User FROM Project",
               "DROP TABLE Project", "ALTER TABLE Project6 RENAME TO Project",
               "CREATE UNIQUE INDEX UX_Project_Number ON Project (CampoType_Operator, Id_Operator)"});
        // With the reconciliation's day and the receipts' sum, which later steps add.
        const QStringList added = {"Id_Quotation", "Annul_User", "Annul_Date", "Annul_Reason", "Reconcile_Date",
                                   "VR_Received"};
        const QStringList before = everyRow(db.path(), added);
        // With two documents and one line stored, the picture must have more than two entries; an
        // empty one would make the final comparison worthless.
        QVERIFY(before.size() > 2);

        RecordingMessageService boxes;
        QCOMPARE(db.scalar("PRAGMA user_version").toInt(), Schema::version());
        QCOMPARE(boxes.count(), 0);
        // Both documents must have all four columns empty: an older document was neither annulled
        // nor made from a known quotation.
        QCOMPARE(db.scalar("SELECT count(*) FROM Project WHERE Id_Quotation IS NULL AND Annul_User IS NULL AND "
                           "Annul_Date IS NULL AND Annul_Reason IS NULL")
                     .toInt(),
                 2);
        QCOMPARE(db.scalar("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE name IN "
                           "('IX_Project_Date', 'IX_Project_Quotation') ORDER BY name)")
                     .toString(),
                 QStringLiteral("IX_Project_Date,IX_Project_Quotation"));
        Database::closeAll();
        QCOMPARE(everyRow(db.path(), added), before);
    }

    void nickKeys_data() {
        // The rows show the rules together: letters become capitals, accents and the diaeresis
        // fall away, the tilde of the eñe stays, and blanks are trimmed at the ends and reduced to
        // one inside.
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("key");
        QTest::newRow("letter case") << "admin" << "ADMIN";
        QTest::newRow("accent") << "Admín" << "ADMIN";
        QTest::newRow("accented capital") << "ANDRÉS" << "ANDRES";
        QTest::newRow("diaeresis") << "Güiza" << "GUIZA";
        QTest::newRow("eñe is a letter of its own") << "Peña" << "PEÑA";
        // U+0303 is the combining tilde, so this is the same word typed as N plus a mark. It must
        // give the key of the single letter, or two users could share one visible nick.
        QTest::newRow("eñe already decomposed") << QString("PEN") + QChar(0x0303) + "A" << "PEÑA";
        QTest::newRow("blanks") << "  juan   carlos " << "JUAN CARLOS";
    }

    void nickKeys() {
        QFETCH(QString, nick);
        QFETCH(QString, key);
        QCOMPARE(NickKey::of(nick), key);
    }

    void theDatabaseRefusesASecondNickKey() {
        TestDatabase db;
        RecordingMessageService boxes;
        // The nick itself differs from the existing ADMIN by its accent, but both fold to the key
        // ADMIN. The statement goes straight to the database, so the refusal comes from there and
        // not from a check in a form.
        QVERIFY(DataAccess::write(C_Connections::StringConnect_Access(),
                                  "INSERT INTO Users (Id_TC_Rolls, Name, Nick, Password, NickKey) VALUES (1, 'B', "
                                  "'ADMÍN', 'x', ?)",
                                  {NickKey::of("ADMÍN")}, ErrorReports::userNotFoundText())
                    .isEmpty());
        QVERIFY(boxes.last().text.contains("UNIQUE"));
        // The refused row left nothing behind: the single first user is still alone.
        QCOMPARE(db.scalar("SELECT count(*) FROM Users").toInt(), 1);
    }

    void newDatabaseIsStampedAndPrivate() {
        TestDatabase db(true);
        // Checked first on the main file; the queries that follow hold a connection open, which
        // the engine's side files further down depend on.
        QCOMPARE(permissions(db.path()), 0600);
        QCOMPARE(db.scalar("PRAGMA application_id").toLongLong(), qint64(Schema::applicationId()));
        QCOMPARE(db.scalar("PRAGMA user_version").toInt(), Schema::version());
        // The engine's working files, made by the open connection, are as private.
        for (const char* suffix : {"-wal", "-shm"}) {
            QVERIFY(QFileInfo::exists(db.path() + suffix));
            QCOMPARE(permissions(db.path() + suffix), 0600);
        }
        // A new file must give each user a key from the start, since a user without one would
        // escape the unique index.
        QCOMPARE(db.scalar("SELECT count(*) FROM Users WHERE NickKey IS NULL").toInt(), 0);
    }

    void demoUsersHaveHashesOfTheirOwn() {
        TestDatabase db(true);
        const RowTable users = db.query("SELECT Password FROM Users");
        QCOMPARE(users.rowCount(), 4);
        // All four users have the same password. Each hash includes a random salt of its own, so
        // the set must still end up with four different texts.
        QSet<QString> hashes;
        for (int r = 0; r < users.rowCount(); ++r) {
            hashes.insert(users.text(0, r));
            QVERIFY(PasswordHash::verify(users.text(0, r), TestDatabase::adminPassword()));
            QVERIFY(!PasswordHash::needsRehash(users.text(0, r)));
            // The start of the hash records its cost: m is the memory in KiB, so 7168 is 7 MiB, t
            // the number of passes and p the parallelism. Verification reads these from the text,
            // which is why changing them does not lock out older hashes.
            QVERIFY(users.text(0, r).startsWith("$argon2id$v=19$m=7168,t=5,p=1$"));
        }
        QCOMPARE(hashes.size(), 4);
    }

    void hashesOfOtherSettingsStillVerifyAndAskToBeRenewed() {
        // Made with libsodium's interactive settings (64 MiB, two passes).
        const QString old = QStringLiteral(
            "$argon2id$v=19$m=65536,t=2,p=1$OFHc6Dp/JEVNVuixmsR8gw$Zd1nNpur5CSdq8plT+q3NRQPzta+uLRcYz3Vq7E+Xc0");
        QVERIFY(PasswordHash::verify(old, "Clave-Vieja-1"));
        // The same words with other letter case must fail: nicks are folded before they are
        // compared, passwords are not.
        QVERIFY(!PasswordHash::verify(old, "clave-vieja-1"));
        QVERIFY(PasswordHash::needsRehash(old));
        // A text that is no hash at all also counts as due for renewal.
        QVERIFY(PasswordHash::needsRehash("texto plano"));
        QVERIFY(!PasswordHash::needsRehash(PasswordHash::hash("Clave-Nueva-1")));
    }

    // What a killed creation left (its process gone) is cleared away and
    // never taken for the database.
    void leftoversOfAnInterruptedCreationAreRemoved() {
        QTemporaryDir dir;
        const QString path = dir.filePath(C_Connections::databaseFileName());
        QProcess done;
        done.start("true");
        QVERIFY(done.waitForStarted());
        // Taken while the process object still knows it; after the end QProcess reports 0.
        const qint64 pid = done.processId();
        QVERIFY(done.waitForFinished());
        const QString gone = path + ".init-" + QString::number(pid);
        // The name this very process will use for its own half-built file. Process numbers are
        // used again by the system, so a file may already be lying there and has to be replaced,
        // not continued.
        const QString mine = DatabaseFile::temporaryName(path);
        // A half-built file of this very build: a table and nothing more.
        runOn(gone, {"CREATE TABLE TC_Document (Id INTEGER PRIMARY KEY, Description TEXT)"});
        writeFile(gone + "-wal", "partial");
        writeFile(mine, "left by an earlier process with this number");
        // A creation still running elsewhere keeps its file.
        const QString running = path + ".init-1";
        // Number 1 belongs to a process that is always running, so this file stands for a creation
        // in progress.
        writeFile(running, "busy");

        QString password = "x", error;
        QVERIFY2(DatabaseSetup::create(path, false, &password, &error), qPrintable(error));
        // Only the finished database and the busy file remain. The database's name is the
        // beginning of the other, so it sorts first.
        QCOMPARE(filesIn(dir.path()), (QStringList{C_Connections::databaseFileName(), QFileInfo(running).fileName()}));
        C_Connections::setProgramFolder(dir.path());
        DbError e;
        QVERIFY(Database::connect(C_Connections::StringConnect_Access(), &e));
        RecordingMessageService boxes;
        // The half-built file had no Users table, so finding one user shows that the database was
        // made afresh.
        QCOMPARE(C_General_Procedures::Q_Combo("Users"), 1);
        QCOMPARE(boxes.count(), 0);
    }
    // A change that finds no room is refused with what to do; everything
    // stored before stays, and once there is room the same change is stored.
    // The small file system is a real one where it can be mounted (as root);
    // the size limit of the file stands for it everywhere.
    void fullDiskKeepsWhatIsStored_data() {
        // The two rows reach the same refusal in different ways: a page limit set on the
        // connection, or a file system that is really full.
        QTest::addColumn<bool>("fileSystem");
        QTest::newRow("size limit of the file") << false;
        QTest::newRow("small file system") << true;
    }

    void fullDiskKeepsWhatIsStored() {
        QFETCH(bool, fileSystem);
        QTemporaryDir dir;
        QString place = dir.path();
        if (fileSystem) {
            place = dir.filePath("disco");
            QVERIFY(QDir().mkdir(place));
            if (::geteuid() != 0 ||
                QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=768k,mode=0700", "tmpfs", place}) != 0)
                QSKIP("no small file system can be mounted here");
        }
        // The guard is set only after a successful mount, so a skipped row has nothing to undo.
        // Connections are closed first because an open file would keep the file system busy.
        const auto unmount = qScopeGuard([&] {
            Database::closeAll();
            if (fileSystem) QProcess::execute("umount", {place});
        });
        QString password = "x", error;
        C_Connections::setProgramFolder(place);
        const QString path = C_Connections::databasePath();
        QVERIFY2(DatabaseSetup::create(path, false, &password, &error), qPrintable(error));
        const QString connection = C_Connections::StringConnect_Access();
        DbError dbError;
        QVERIFY(Database::connect(connection, &dbError));
        // SQLite does not store max_page_count in the file; it holds for one connection, so it is
        // set on the program's own. With 60 pages in use, an extra 100 sets the limit at 160, and
        // going beyond it gives the engine's "full" error.
        const auto setLimit = [&](qint64 extraPages) {
            QSqlQuery q(Database::connection());
            QVERIFY(q.exec("PRAGMA page_count") && q.next());
            const qint64 pages = q.value(0).toLongLong();
            QVERIFY(q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + extraPages)));
        };
        if (!fileSystem) setLimit(100);

        RecordingMessageService boxes;
        RecordingExit exit;
        int number = 0;
        // Fifty clients with names of 2000 characters make about 100000 characters for each
        // transaction, so space runs out after a modest number of rounds. Returning false from the
        // inner function gives up the whole unit, and the counter goes on even then, so no number
        // is used twice.
        const auto storeFifty = [&] {
            return DataAccess::transaction(connection, [&] {
                for (int i = 0; i < 50; ++i, ++number)
                    if (DataAccess::write(connection,
                                          "INSERT INTO Client (Name, IdDocument, Documents, Id_user) VALUES (?, 0, ?, 1)",
                                          {QString(2000, QChar('X')) + QString::number(number), QString::number(number)},
                                          ErrorReports::userNotFoundText()) != DataAccess::ok())
                        return false;
                return true;
            });
        };
        int stored = 0;
        QString result;
        // The bound of 400 keeps the loop from running for ever should nothing be refused; the
        // checks after it would then report the failure.
        for (int unit = 0; unit < 400; ++unit) {
            result = storeFifty();
            if (result != DataAccess::ok()) break;
            // Only complete units are counted, so stored is what the table should hold exactly.
            stored += 50;
        }
        // An empty result means a refused unit. The next check makes sure that some units went in
        // before it, so there is stored work to protect.
        QVERIFY(result.isEmpty());
        QVERIFY(stored > 0);
        // Exactly one box: the statement that failed speaks, and the transaction given up because
        // of it adds nothing.
        QCOMPARE(boxes.texts(), QStringList{DatabaseFile::diskFullText(path)});
        QCOMPARE(boxes.last().title, QStringLiteral("Error"));
        QVERIFY(boxes.last().text.contains(QDir::toNativeSeparators(path)));
        QCOMPARE(exit.requests, 0);

        RowTable rows;
        // Read through the same connection that met the error, which shows that it is still
        // usable. Any row left from the failed unit would make the count higher than stored.
        QVERIFY(Database::select(connection, "SELECT count(*) FROM Client", {}, &rows, &dbError));
        QCOMPARE(rows.value(0, 0).toInt(), stored);
        // The rows must be sound as well as complete: running out of space in the middle of a
        // write may not damage the file.
        QVERIFY(Database::select(connection, "PRAGMA integrity_check", {}, &rows, &dbError));
        QCOMPARE(rows.text(0, 0), QStringLiteral("ok"));

        // Room made: the change goes in.
        if (fileSystem)
            QCOMPARE(QProcess::execute("mount", {"-o", "remount,size=8m", place}), 0);
        else
            setLimit(1000);
        // The same function on the same connection now succeeds, without reopening the file or
        // starting again.
        QCOMPARE(storeFifty(), DataAccess::ok());
        QVERIFY(Database::select(connection, "SELECT count(*) FROM Client", {}, &rows, &dbError));
        QCOMPARE(rows.value(0, 0).toInt(), stored + 50);
        // Still the one box from the refusal, so the later success was silent.
        QCOMPARE(boxes.count(), 1);
    }
};

// Unlike the guiless variant, this main sets up a graphical application object when Qt's GUI
// modules are linked in.
QTEST_MAIN(TstDatabaseFile)
#include "tst_database_file.moc"
