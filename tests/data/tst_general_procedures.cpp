/*
 * Exercises the static lookups of C_General_Procedures, which read a table for a list, count its
 * rows or find an Id from a text, and checks what they tell the user when there is nothing to
 * give. A test makes its own TestDatabase and then, where messages matter, a
 * RecordingMessageService, whose count tells a silent result from a reported one. Reads and writes
 * part ways when the database file is gone: a read shows a box and carries on, a write also asks
 * the application to end.
 */
#include <QComboBox>
#include <QFile>
#include <QtTest>

#include "c_connections.h"
#include "c_general_procedures.h"
#include "data_access.h"
#include "recording_exit.h"
#include "recording_message_service.h"
#include "test_database.h"

// The shared lookups, counts and identifier searches, and how they report.
class TstGeneralProcedures : public QObject {
    Q_OBJECT

    static void addClient(const TestDatabase& db, const QString& name, const QString& doc) {
        // Clients get their Ids in the order they are added, which the expected Ids below rely on.
        // The name and document are bound, so quotes in them need no care.
        db.exec(QStringLiteral("INSERT INTO Client (Name, IdDocument, Documents, Id_user, CreateDate) "
                               "VALUES (?, 0, ?, 1, '2026-12-13')"),
                {name, doc});
    }

private slots:
    void connectionStrings() {
        TestDatabase db;
        if (TestDatabase::onServer()) {
            // Both name the server's database, as the others name the file.
            const QString start = QStringLiteral("Provider=PostgreSQL;Data Source=") + db.serverDatabase() + ';';
            // Only the start is compared, up to the database's name; what follows it is left open.
            QVERIFY(C_Connections::StringConnect_Access_consult().startsWith(start));
            QVERIFY(C_Connections::StringConnect_Access().startsWith(start));
            return;
        }
        const QString file = C_Connections::databasePath();
        QVERIFY(file.endsWith(QStringLiteral("/VELMORA_2003.mdb")));
        // Compared to the character: this string has a space before the equals sign of its data
        // source and the next one has none.
        QCOMPARE(C_Connections::StringConnect_Access_consult(),
                 QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source =") + file);
        QCOMPARE(C_Connections::StringConnect_Access(),
                 QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file +
                     QStringLiteral(";Persist Security Info=False;Jet OLEDB:Database Password="));
    }

    void lookupsInKeyOrder() {
        TestDatabase db;
        RecordingMessageService boxes;
        const RowTable docs = C_General_Procedures::Datos_Charge("TC_Document", "Charge");
        // Field 0 is the key and field 1 the text to show.
        QCOMPARE(docs.fieldCount(), 2);
        QCOMPARE(qint64(docs.rowCount()), C_General_Procedures::Q_Combo("TC_Document"));
        // Row r holds key r, so a position chosen in a list can serve as the key.
        for (int r = 0; r < docs.rowCount(); ++r) QCOMPARE(docs.value(0, r).toLongLong(), qint64(r));
        QCOMPARE(C_General_Procedures::Datos_Charge("Users", "User").text(1, 0), QStringLiteral("ADMIN"));
        QComboBox list;
        C_General_Procedures::FillList(&list, "TC_Rolls", "Charge");
        QCOMPARE(list.count(), 4);
        // Position 3 is key 3, the last of the four roles.
        QCOMPARE(list.itemText(3), QStringLiteral("GERENTE"));
        QCOMPARE(boxes.count(), 0);
    }

    void emptyTable() {
        TestDatabase db;
        RecordingMessageService boxes;
        const RowTable rows = C_General_Procedures::Datos_Charge("Client", "Add_Doc");
        QVERIFY(rows.isEmpty());
        // An empty table gives a result without columns as well as without rows, so callers have
        // to ask isEmpty() before they reach for a field.
        QCOMPARE(rows.fieldCount(), 0);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, QStringLiteral("El cliente ingresado NO existe!!!"));
        QCOMPARE(boxes.last().title, QStringLiteral("Información!"));
        QCOMPARE(boxes.last().icon, MessageService::Exclamation);
        // Zero is a proper answer to a count: the number of boxes stays at one, left by the read
        // above.
        QCOMPARE(C_General_Procedures::Q_Combo("Client"), qint64(0));
        QCOMPARE(boxes.count(), 1);
    }

    void unknownModeOrTable() {
        TestDatabase db;
        RecordingMessageService boxes;
        // A known table with an unknown mode, then a known mode with an unknown table; each must
        // end in an empty result and one box.
        QVERIFY(C_General_Procedures::Datos_Charge("Client", "Otro").isEmpty());
        // SQL cannot bind a table's name as a value, so a text that is no table's name has to be
        // refused as it stands. The last check of the test finds Client still there.
        QVERIFY(C_General_Procedures::Datos_Charge("Client; DROP TABLE Client", "Charge").isEmpty());
        QCOMPARE(boxes.count(), 2);
        QVERIFY(boxes.last().text.startsWith(QStringLiteral("Ha ocurrido un error inesperado!\rError ")));
        QCOMPARE(boxes.last().title, QStringLiteral("VELMORA_2015"));
        QCOMPARE(boxes.last().icon, MessageService::NoIcon);
        QVERIFY(db.tables().contains(QStringLiteral("Client")));
    }

    void recoverId_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("id");
        // Client 1 "O'BRIEN" (doc 3/4"), 2 and 3 share "GÓMEZ", user 2 is "ANDRÉS".
        QTest::newRow("quote in name") << "Name" << "Client" << "O'BRIEN" << qint64(1);
        // Unescaped, the document is 3/4"' with both kinds of quote in it.
        QTest::newRow("quote in document") << "Doc" << "Client" << "3/4\"'" << qint64(1);
        // Clients 2 and 3 carry this name, and the lower Id is the one expected.
        QTest::newRow("duplicate gives first") << "Name" << "Client" << "GÓMEZ" << qint64(2);
        QTest::newRow("lower case ascii") << "Name" << "Client" << "o'brien" << qint64(1);
        // SQLite's own NOCASE folds just the 26 ASCII letters, so é matching É needs more than
        // that collation; the row above would pass without it.
        QTest::newRow("lower case accents") << "User" << "Users" << "andrés" << qint64(2);
        QTest::newRow("stored nick") << "User" << "Users" << "ADMIN" << qint64(1);
        QTest::newRow("not found") << "Name" << "Client" << "NADIE" << qint64(0);
        QTest::newRow("injection attempt") << "Name" << "Client" << "' OR '1'='1" << qint64(0);
        // Number 1 belongs to a quotation, project 1, and to an invoice, project 2. This mode
        // looks for invoices, so the answer is 2.
        QTest::newRow("invoice number") << "project" << "project" << "1" << qint64(2);
        // Number 2 exists only as a quotation, project 3, and so counts as not found.
        QTest::newRow("quotation number only") << "project" << "project" << "2" << qint64(0);
        QTest::newRow("unknown mode") << "Otro" << "Client" << "O'BRIEN" << qint64(0);
    }
    void recoverId() {
        QFETCH(QString, mode);
        QFETCH(QString, table);
        QFETCH(QString, value);
        QFETCH(qint64, id);
        // Made anew for each data row, so Ids start from 1 again.
        TestDatabase db;
        addClient(db, "O'BRIEN", "3/4\"'");
        addClient(db, QStringLiteral("GÓMEZ"), "100");
        addClient(db, QStringLiteral("GÓMEZ"), "200");
        // The new database already holds ADMIN as user 1, so this one becomes user 2.
        db.exec(QStringLiteral("INSERT INTO Users (Id_TC_Rolls, Name, Documents, Nick, Phone, Password) "
                               "VALUES (1, 'A', '5', 'ANDRÉS', '1', 'x')"));
        const QString project = QStringLiteral(
            "INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, Id_User) "
            "VALUES (?, ?, ?, 1, 1)");
        // The third value, Id_Operator, is the document's number: quotation 1, invoice 1 and
        // quotation 2 become projects 1, 2 and 3.
        db.exec(project, {QStringLiteral("Cotización"), "N/A", 1});
        db.exec(project, {QStringLiteral("Factura"), "inicial", 1});
        db.exec(project, {QStringLiteral("Cotización"), "N/A", 2});
        // Made after the rows are in, so that it counts the lookup's boxes alone.
        RecordingMessageService boxes;
        QCOMPARE(C_General_Procedures::Recover_Id(mode, table, value), id);
        // An Id of 0 means nothing was found, and exactly one box must say so. An unknown mode is
        // reported in other words, so its text is not compared.
        if (id == 0) {
            QCOMPARE(boxes.count(), 1);
            if (mode != "Otro") QCOMPARE(boxes.last().text, QStringLiteral("No se encontro id seleccionado!!!"));
        } else {
            QCOMPARE(boxes.count(), 0);
        }
    }

    void recoverMeasure() {
        TestDatabase db;
        RecordingMessageService boxes;
        // The Id is looked up instead of written down, so the test does not depend on the
        // measure's position in the table.
        const qint64 id = db.scalar(QStringLiteral("SELECT Id FROM TC_Measure WHERE Description = 'LISTÓN 2\" X 2\" X 3 M'"))
                              .toLongLong();
        QVERIFY(id > 0);
        // The lower-case ó has to match here too. The last argument is the supply the measure
        // belongs to, and the same text under supply "0" is not found.
        QCOMPARE(C_General_Procedures::Recover_Id_Detail("TC_Measure", QStringLiteral("listón 2\" x 2\" x 3 m"), "3"), id);
        QCOMPARE(C_General_Procedures::Recover_Id_Detail("TC_Measure", QStringLiteral("LISTÓN 2\" X 2\" X 3 M"), "0"),
                 qint64(0));  // another supply's measure
        // The whole list is compared: one text, from the second search, and none from the first.
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("No se encontro id seleccionado!!!")});
    }

    void configRow() {
        TestDatabase db;
        RecordingMessageService boxes;
        const RowTable config = C_General_Procedures::Config();
        // Only the end of the path is checked, since the folder before it may differ.
        QVERIFY(config.text(0, 0).endsWith(QStringLiteral("wallpaper.png")));
        QCOMPARE(config.fieldCount(), 3);
        db.exec("DELETE FROM Config");
        QVERIFY(C_General_Procedures::Config().isEmpty());
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("la configuración inicial no esta!!!")});
    }

    void beyond32767() {
        TestDatabase db;
        RecordingMessageService boxes;
        // 40000 clients go past 32767, the top of a signed 16-bit number. The recursion starts at
        // 1 and adds a row while i is below 40000, so the last is 40000; in an empty table each
        // client's Id equals its document number.
        db.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
            "INSERT INTO Client (Name, IdDocument, Documents, Id_user) SELECT 'CLIENTE ' || i, 0, i, 1 FROM n"));
        QCOMPARE(C_General_Procedures::Q_Combo("Client"), qint64(40000));
        QCOMPARE(C_General_Procedures::Recover_Id("Doc", "Client", "39999"), qint64(39999));
        // Every row has to come back, with no limit on the way.
        QCOMPARE(C_General_Procedures::Datos_Charge("Client", "Add_Name").rowCount(), 40000);
        QCOMPARE(boxes.count(), 0);
    }

    void missingFileOnRead() {
        if (TestDatabase::onServer()) QSKIP("the file beside the program");
        TestDatabase db;
        RecordingMessageService boxes;
        RecordingExit exit;
        // Opens the connection before the file is removed. On Unix an open handle goes on reading
        // a deleted file, so the loss has to be noticed by the file's path.
        QVERIFY(C_General_Procedures::Q_Combo("Users") == 1);
        QVERIFY(QFile::remove(db.path()));
        QVERIFY(C_General_Procedures::Datos_Charge("Users", "User").isEmpty());
        // The result is 0, as for a name not found; only the text of the box tells the two apart.
        QCOMPARE(C_General_Procedures::Recover_Id("User", "Users", "ADMIN"), qint64(0));
        // One box for each of the two reads.
        QCOMPARE(boxes.count(), 2);
        QVERIFY(boxes.last().text.startsWith(QStringLiteral("Ha ocurrido un error inesperado!\rError ")));
        QCOMPARE(exit.requests, 0);
        // The failed reads must not have made a new, empty file in its place.
        QVERIFY(!QFile::exists(db.path()));
    }

    void missingFileOnWriteEndsTheApplication() {
        if (TestDatabase::onServer()) QSKIP("the file beside the program");
        TestDatabase db;
        RecordingMessageService boxes;
        RecordingExit exit;
        QVERIFY(C_General_Procedures::Q_Combo("Users") == 1);  // the connection is open
        QVERIFY(QFile::remove(db.path()));
        const QString result =
            DataAccess::write(C_Connections::StringConnect_Access(),
                              QStringLiteral("UPDATE Users SET Phone = ? WHERE Id = 1"), {"1"},
                              ErrorReports::userNotFoundText());
        QVERIFY(result.isEmpty());
        // Exactly one box, with the missing file's own text and not the unknown-error one.
        QCOMPARE(boxes.texts(), QStringList{ErrorReports::missingFileText()});
        QCOMPARE(boxes.last().title, QStringLiteral("Error"));
        QCOMPARE(boxes.last().icon, MessageService::NoIcon);
        // The request is recorded, not carried out, so the test can go on to look at the disk.
        QCOMPARE(exit.requests, 1);
        QVERIFY(!QFile::exists(db.path()));  // nothing was written, nothing was created
    }
};

// In a widgets build this main makes a QApplication, which the QComboBox above cannot do without.
QTEST_MAIN(TstGeneralProcedures)
#include "tst_general_procedures.moc"
