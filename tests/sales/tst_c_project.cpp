/*
 * Checks how projects and their detail lines are numbered, stored, listed and closed through
 * C_Project, and lastly how the operating rates are read. Each test makes its own Fixture, so its
 * project count starts at zero and no test leans on another's rows. Documents are built by
 * document() and go in through Store_Project, which answers with the key; the tests then read the
 * rows back, through the class or with plain SQL. A refusal shows as a zero key or an empty text,
 * in several cases with a message kept by the recording service.
 */
#include <QtTest>

#include "c_operativeval.h"
#include "c_project.h"
#include "formats.h"
#include "data_access.h"
#include "screen_test.h"

using namespace ScreenTest;

namespace {

// The amounts agree with each other, 900 less the deposit of 400 leaving 500, but they do not
// follow from the lines passed in. Client 1 has to exist in the test database, since a document
// for an unknown client is not stored.
C_Project::Document document(const QString& type, qint64 number, const QList<C_Project::Line>& lines = {}) {
    C_Project::Document d;
    d.CampoType_Operator = type;
    d.Id_Operator = number;
    d.Id_Client = 1;
    d.Description = QStringLiteral("COCINA");
    d.CreateDate = QStringLiteral("2026-12-13");
    d.TimeOfManufacture = 15;
    d.VR_Inputs = 750;
    d.VR_Total = 900;
    d.VR_Abono = 400;
    d.VR_Saldo = 500;
    d.Id_User = 1;
    d.lines = lines;
    return d;
}

struct Fixture {
    // Members are built in the order declared and destroyed in reverse, so the message recorder is
    // in place before the database opens and outlives it. Keep it first.
    RecordingMessageService messages;
    TestDatabase db{true};
    qint64 projects() { return db.scalar("SELECT count(*) FROM Project").toLongLong(); }
};

}  // namespace

class tst_C_Project : public QObject {
    Q_OBJECT
private slots:
    void stateFollowsTheType_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("state");
        QTest::newRow("quotation") << QStringLiteral("Cotización") << QStringLiteral("N/A");
        QTest::newRow("invoice") << QStringLiteral("Factura") << QStringLiteral("inicial");
        QTest::newRow("quick sale") << QStringLiteral("Venta") << QStringLiteral("Cancelado");
        // Without its accent the type is a different one: it is still stored, but with an empty
        // state, like any type outside the three known ones.
        QTest::newRow("unaccented") << QStringLiteral("Cotizacion") << QString();
        QTest::newRow("other") << QStringLiteral("Pedido") << QString();
    }
    void stateFollowsTheType() {
        QFETCH(QString, type);
        QFETCH(QString, state);
        Fixture f;
        // The eight amounts are all different so that a value bound to the wrong column shows: the
        // first, 1, must come back in VR_Inputs and the last, 8, in VR_Saldo.
        QCOMPARE(C_Project::Add_Project(type, 1, 1, "X", "2026-12-13", 0, 1, 2, 3, 4, 5, 6, 7, 8, 1),
                 DataAccess::ok());
        const RowTable row = f.db.query(
            "SELECT CampoType_Operator, State_Project, Id_Operator, VR_Inputs, VR_Saldo, Id_User FROM Project");
        // RowTable takes the column first and the row second, so (1, 0) is the state of the first
        // row.
        QCOMPARE(row.text(0, 0), type);
        QCOMPARE(row.text(1, 0), state);
        QCOMPARE(row.value(3, 0).toLongLong(), 1);
        QCOMPARE(row.value(4, 0).toLongLong(), 8);
    }

    // Each type counts on its own; accents and letter case are part of the type.
    void numberingPerType() {
        Fixture f;
        QCOMPARE(C_Project::Q_Project(C_Project::invoice()), 0);
        for (int i = 1; i <= 9; ++i) QVERIFY(C_Project::Store_Project(document(C_Project::quotation(), i)) > 0);
        for (int i = 1; i <= 4; ++i) QVERIFY(C_Project::Store_Project(document(C_Project::invoice(), i)) > 0);
        QCOMPARE(C_Project::Q_Project(C_Project::invoice()), 4);
        QCOMPARE(C_Project::Q_Project(C_Project::quotation()), 9);
        QCOMPARE(C_Project::Q_Project(QStringLiteral("COTIZACIÓN")), 0);
        QCOMPARE(C_Project::Q_Project(C_Project::sale()), 0);
        // Asking for the count of a type with no projects is an ordinary answer of 0 and must not
        // bring up a message.
        QCOMPARE(f.messages.count(), 0);
    }

    // The key of the stored project comes back, even when projects of another
    // type have higher keys; lines keep their order and their texts as typed.
    void storeReturnsTheKeyAndKeepsTheLines() {
        Fixture f;
        const qint64 invoice = C_Project::Store_Project(document(C_Project::invoice(), 1));
        QVERIFY(C_Project::Store_Project(document(C_Project::quotation(), 1)) > invoice);
        // The texts carry inch marks, an apostrophe and a piece of SQL, which must arrive as data.
        // The last line needs 64 bits: 2 × 5,000,000,000 = 10,000,000,000, while 32 unsigned bits
        // end at 4,294,967,295.
        const QList<C_Project::Line> lines = {
            {QStringLiteral("TABLA PINO 1\" X 10\""), QStringLiteral("3/4\""), 3, 250, 750},
            {QStringLiteral("HOTEL CASA O'NEIL; DROP TABLE Project"), QStringLiteral("UNIDAD"), 1, 99, 99},
            {QStringLiteral("LACA"), QStringLiteral("GALÓN"), 2, 5000000000, 10000000000},
        };
        const qint64 key = C_Project::Store_Project(document(C_Project::invoice(), 2, lines));
        QVERIFY(key > 0);
        QCOMPARE(C_Project::Recover_IDProject(C_Project::invoice()), key);
        QCOMPARE(C_Project::Recover_IDProject(C_Project::sale()), 0);

        QCOMPARE(C_Project::Q_SearchDetailsProject(key), 3);
        const RowTable rows = C_Project::SearchDetailsProject(key);
        const RowTable ids = C_Project::SearchDetailsProject_ID(key);
        QCOMPARE(rows.rowCount(), 3);
        QCOMPARE(ids.rowCount(), 3);
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(rows.text(0, r), lines[r].Description);
            QCOMPARE(rows.text(1, r), lines[r].Measure);
            QCOMPARE(rows.value(4, r).toLongLong(), lines[r].VR_Total);
            // Row r of one is the line whose key is row r of the other.
            QCOMPARE(f.db.scalar("SELECT Description FROM Project_Detail WHERE id = ?", {ids.value(0, r)}).toString(),
                     lines[r].Description);
        }
        // Detail lines carry the type of their project as well. The count is 3 because the first
        // invoice and the quotation were stored without lines.
        QCOMPARE(f.db.scalar("SELECT count(*) FROM Project_Detail WHERE CampoType = ?", {C_Project::invoice()}),
                 QVariant(qint64(3)));
    }

    // A line that cannot be stored leaves nothing behind: no project without its lines.
    void storeIsAllOrNothing() {
        Fixture f;
        // The refusal matches the second line alone. The first would be accepted by itself, so
        // finding neither it nor the project afterwards shows that the whole store was undone.
        f.db.refuse("INSERT", "Project_Detail", "NEW.Description = 'FALLA'");
        const QList<C_Project::Line> lines = {{"MDF", "15 MM", 1, 10, 10}, {"FALLA", "15 MM", 1, 10, 10}};
        QCOMPARE(C_Project::Store_Project(document(C_Project::invoice(), 1, lines)), 0);
        QCOMPARE(f.projects(), 0);
        QCOMPARE(f.db.scalar("SELECT count(*) FROM Project_Detail").toLongLong(), 0);
        QCOMPARE(f.messages.last().title, QStringLiteral("Error"));

        // A client that does not exist stores nothing either.
        C_Project::Document d = document(C_Project::invoice(), 1);
        d.Id_Client = 999;
        QCOMPARE(C_Project::Store_Project(d), 0);
        QCOMPARE(f.projects(), 0);
        // The store works again afterwards.
        QVERIFY(C_Project::Store_Project(document(C_Project::invoice(), 1)) > 0);
    }

    // A number already stored for the type gives way to the next free one;
    // other types keep their own numbers, and the index refuses a repeat.
    void numberTakenAgain() {
        Fixture f;
        qint64 number = 0;
        QVERIFY(C_Project::Store_Project(document(C_Project::invoice(), 1), &number) > 0);
        QCOMPARE(number, 1);
        QVERIFY(C_Project::Store_Project(document(C_Project::invoice(), 5), &number) > 0);
        QCOMPARE(number, 5);
        // With 1 and 5 stored, asking for 1 again gives 6: the next number follows the highest one
        // and does not fill the gap at 2. The caller learns the number really used through the
        // second argument.
        QVERIFY(C_Project::Store_Project(document(C_Project::invoice(), 1), &number) > 0);
        QCOMPARE(number, 6);
        QVERIFY(C_Project::Store_Project(document(C_Project::quotation(), 1), &number) > 0);
        QCOMPARE(number, 1);
        // Add_Project does not renumber as Store_Project does: the repeated 5 is refused with an
        // empty result, and the count stays at three invoices and one quotation.
        QVERIFY(C_Project::Add_Project(C_Project::invoice(), 5, 1, "X", "2026-12-13", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1)
                    .isEmpty());
        QCOMPARE(f.projects(), 4);
    }

    void openInvoicesAndTheirClosing() {
        Fixture f;
        // Invoice 2 is stored before invoice 1, so finding number 1 in the first row below cannot
        // come from the order of storing.
        const qint64 second = C_Project::Store_Project(document(C_Project::invoice(), 2));
        C_Project::Store_Project(document(C_Project::invoice(), 1));
        C_Project::Store_Project(document(C_Project::quotation(), 3));
        QCOMPARE(C_Project::Q_Charge_GProject(), 2);
        RowTable open = C_Project::Charge_GProject();
        QCOMPARE(open.rowCount(), 2);
        QCOMPARE(open.value(0, 0).toLongLong(), 1);
        QCOMPARE(open.text(1, 0), QStringLiteral("CARLOS ALBERTO RUIZ"));
        QCOMPARE(open.value(2, 0).toLongLong(), 900);
        // Column 2 means something else here: the open list gives the total of 900 there, this
        // search the balance of 500. The search takes the invoice number as text.
        QCOMPARE(C_Project::DateProjectDetail("2").value(2, 0).toLongLong(), 500);
        // Only invoices are searched by number.
        QVERIFY(C_Project::DateProjectDetail("3").isEmpty());
        QCOMPARE(f.messages.last().text, QStringLiteral("El insumo NO existe!!!"));

        // Closing goes by the project's key, not by its number. Invoice 2 then leaves the open
        // list and invoice 1 stays; a key that does not exist gives an empty result.
        QCOMPARE(C_Project::Update_Project(second), DataAccess::ok());
        QCOMPARE(C_Project::Q_Charge_GProject(), 1);
        QCOMPARE(C_Project::Charge_GProject().value(0, 0).toLongLong(), 1);
        QVERIFY(C_Project::Update_Project(9999).isEmpty());
    }

    void reconcileALine() {
        Fixture f;
        const qint64 key = C_Project::Store_Project(document(C_Project::invoice(), 1, {{"MDF", "15 MM", 2, 100, 200}}));
        const qint64 line = C_Project::SearchDetailsProject_ID(key).value(0, 0).toLongLong();
        // The billed value and the difference are handed over as texts, and the difference is
        // worked out by the caller: 200 quoted less 180 billed is 20.
        QCOMPARE(C_Project::Update_DatailProject(line, "FV-'12", "180", "20"), DataAccess::ok());
        const RowTable row = f.db.query(
            "SELECT NumberProviderFact, Vr_FactProvider, Winner_Loser FROM Project_Detail WHERE id = ?", {line});
        QCOMPARE(row.text(0, 0), QStringLiteral("FV-'12"));
        QCOMPARE(row.value(1, 0).toDouble(), 180.0);
        QCOMPARE(row.value(2, 0).toDouble(), 20.0);
        // The database holds a single line, so the next key belongs to none and the update must
        // report failure, not pass quietly with no row changed.
        QVERIFY(C_Project::Update_DatailProject(line + 1, "X", "1", "1").isEmpty());
    }

    // An invoice of any length is closed whole: every line gets its own
    // figures, whatever block of the write it falls in; a line gone
    // meanwhile closes nothing and writes no line.
    void reconcileAWholeInvoice_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("gone");  // the line removed before closing, or -1
        QTest::newRow("one line") << 1 << -1;
        // The sizes sit around a block of 50 lines: 50 fills one, 51 leaves a single line for a
        // second, 200 fills four. With 120 lines, split 50, 50 and 20, index 110 falls in the
        // third block and index 3 in the first.
        QTest::newRow("a block to the last line") << 50 << -1;
        QTest::newRow("one line past a block") << 51 << -1;
        QTest::newRow("two hundred lines") << 200 << -1;
        QTest::newRow("a line gone in the last block") << 120 << 110;
        QTest::newRow("a line gone in the first block") << 120 << 3;
    }
    void reconcileAWholeInvoice() {
        QFETCH(int, lines);
        QFETCH(int, gone);
        Fixture f;
        QList<C_Project::Line> items;
        // Every line has its own text and total, and the entries below their own invoice number
        // and value, so figures written to a neighbouring line would be noticed.
        for (int i = 0; i < lines; ++i)
            items << C_Project::Line{QStringLiteral("PIEZA %1").arg(i), "UNIDAD", 1, double(100 + i), qint64(100 + i)};
        const qint64 key = C_Project::Store_Project(document(C_Project::invoice(), 1, items));
        const RowTable ids = C_Project::SearchDetailsProject_ID(key);
        QCOMPARE(ids.rowCount(), lines);
        QList<C_Project::Reconciliation> entries;
        for (int i = 0; i < lines; ++i)
            entries.append({ids.value(0, i).toLongLong(), QStringLiteral("FV-%1").arg(i), QString::number(90 + i),
                            QStringLiteral("10")});
        // The line is removed after its key was read, so the entries still name it, as when
        // someone else deletes it while the invoice is being reconciled.
        if (gone >= 0) f.db.exec("DELETE FROM Project_Detail WHERE id = ?", {ids.value(0, gone)});

        const QString result = C_Project::Reconcile_Project(key, entries);
        const RowTable stored = f.db.query(
            "SELECT id, NumberProviderFact, Vr_FactProvider, Winner_Loser FROM Project_Detail WHERE Id_Project = ? "
            "ORDER BY id",
            {key});
        const QString state = f.db.scalar("SELECT State_Project FROM Project WHERE Id = ?", {key}).toString();
        const QVariant reconciled = f.db.scalar("SELECT Reconcile_Date FROM Project WHERE Id = ?", {key});
        if (gone >= 0) {
            QVERIFY(result.isEmpty());
            QCOMPARE(state, C_Project::stateFor(C_Project::invoice()));
            QVERIFY(reconciled.isNull());
            // With index 110 gone, the first hundred lines could all have been written without
            // trouble. A count of 0 shows that nothing is kept from them either, so a failed
            // closing can simply be tried again.
            QCOMPARE(f.db.scalar("SELECT count(*) FROM Project_Detail WHERE Id_Project = ? AND "
                                 "Vr_FactProvider IS NOT NULL",
                                 {key})
                         .toLongLong(),
                     0);
            QCOMPARE(f.messages.count(), 1);
            return;
        }
        QCOMPARE(result, DataAccess::ok());
        QCOMPARE(state, C_Project::closed());
        // The day of the reconciliation, which the cost report prices the lines on.
        QCOMPARE(reconciled.toString(), Formats::todayIso());
        QCOMPARE(stored.rowCount(), lines);
        for (int i = 0; i < lines; ++i) {
            QCOMPARE(stored.value(0, i), ids.value(0, i));
            QCOMPARE(stored.text(1, i), QStringLiteral("FV-%1").arg(i));
            QCOMPARE(stored.value(2, i).toDouble(), double(90 + i));
            QCOMPARE(stored.value(3, i).toDouble(), 10.0);
        }
        QCOMPARE(f.messages.count(), 0);
    }

    void operatingRates() {
        Fixture f;
        const RowTable rates = C_OperativeVal::SearchValuesOperatives();
        QCOMPARE(rates.rowCount(), 1);
        // The rates use two scales: 19.0 is a percentage, while 0.5 and 0.25 are fractions. In the
        // invoice screen's worked example 216049 bears a VAT of 41049, and materials of 123457
        // give 61728 and 30864.
        QCOMPARE(rates.value(1, 0).toDouble(), 19.0);
        QCOMPARE(rates.value(2, 0).toDouble(), 0.5);
        QCOMPARE(rates.value(3, 0).toDouble(), 0.25);
        // Without the rates row the caller gets an empty table and a message, not default rates,
        // so it has to check for emptiness before calculating.
        f.db.exec("DELETE FROM TC_OperatingValues");
        QVERIFY(C_OperativeVal::SearchValuesOperatives().isEmpty());
        QCOMPARE(f.messages.last().text, QStringLiteral("El insumo NO existe!!!"));
        QCOMPARE(f.messages.last().title, QStringLiteral("Información!"));
    }
};

QTEST_MAIN(tst_C_Project)
#include "tst_c_project.moc"
