/*
 * Checks the C_List_Price calls that read, count, add and change suppliers' price entries, against
 * a TestDatabase made anew for each run. Views are compared with their matching count calls, and
 * writes are verified by querying the tables besides checking the returned "OK". A failure shows
 * in two places: the returned text or table, which is empty, and the messages gathered by
 * RecordingMessageService. Supply and measure identifiers start at 0, so 0 appears as a valid
 * value, while -1 stands for none chosen.
 */
#include <QFile>
#include <QtTest>

#include "c_list_price.h"
#include "formats.h"
#include "recording_message_service.h"
#include "test_database.h"

class tst_C_List_Price : public QObject {
    Q_OBJECT

    static qint64 measureId(const TestDatabase& db, int supply, const QString& text) {
        // Supplies 0 and 1 both have an "18 MM 1.83 X 2.44 M", so a lookup by text alone could
        // return the wrong one's identifier.
        return db
            .scalar(QStringLiteral(
                        "SELECT Id FROM TC_Measure WHERE Id_TC_Inputs = ? AND Description = ?"),
                    {supply, text})
            .toLongLong();
    }
    static qint64 entries(const TestDatabase& db) {
        // Taken before and after a refused write to show that no row was added.
        return db.scalar(QStringLiteral("SELECT count(*) FROM Suppliers_List_Prices")).toLongLong();
    }

private slots:
    void measuresOfASupply_data() {
        QTest::addColumn<qint64>("supply");
        QTest::addColumn<QStringList>("measures");
        // qint64(0) is spelled out because a data row's value must have exactly the type its
        // column was declared with. The measures come in order of thickness; sorting by text would
        // put 15 MM before 3 MM.
        QTest::newRow("four measures") << qint64(0)
                                       << QStringList{"3 MM 1.83 X 2.44 M", "9 MM 1.83 X 2.44 M",
                                                      "15 MM 1.83 X 2.44 M", "18 MM 1.83 X 2.44 M"};
        QTest::newRow("two measures") << qint64(6) << QStringList{"CUARTO DE GALÓN", "GALÓN"};
        QTest::newRow("no supply chosen") << qint64(-1) << QStringList{};
    }
    void measuresOfASupply() {
        QFETCH(qint64, supply);
        QFETCH(QStringList, measures);
        RecordingMessageService messages;
        TestDatabase db;
        const RowTable rows = C_List_Price::Measure(supply);
        QStringList texts;
        for (int r = 0; r < rows.rowCount(); ++r) texts << rows.text(1, r);
        QCOMPARE(texts, measures);
        QCOMPARE(C_List_Price::Q_Measure(supply), qint64(measures.size()));
        if (measures.isEmpty()) {
            // Measure and Q_Measure have both run by now, yet one message is expected, so just one
            // of the two may report the missing supply.
            QCOMPARE(messages.texts(), QStringList{"El insumo NO existe!!!"});
            QCOMPARE(messages.last().title, QStringLiteral("Información!"));
            QCOMPARE(messages.last().icon, MessageService::Exclamation);
        } else {
            QCOMPARE(messages.count(), 0);
        }
    }

    // Both views and their counts agree row for row; the detailed view's first
    // row carries every field, the entry's own identifier last.
    void priceViews() {
        RecordingMessageService messages;
        TestDatabase db(true);
        const qint64 m18 = measureId(db, 1, "18 MM 1.83 X 2.44 M");
        // A second entry with an existing description: the detailed view gives both, lowest id
        // first.
        db.exec(
            "INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, Id_Provider, "
            "Description, Price, "
            "Id_User, CreateDate) VALUES (1, ?, 1, 'MELAMINA BLANCA 18 MM', 150000, 1, "
            "'2020-01-01')",
            {m18});

        // Filled beforehand so that the empty answer below shows the call has set it.
        QString answer = "x";
        const RowTable general =
            C_List_Price::Charge_List_View(1, "1", m18, QString(), "General", &answer);
        QCOMPARE(answer, QString());
        QCOMPARE(general.rowCount(), 3);
        QCOMPARE(general.fieldCount(), 8);
        QCOMPARE(C_List_Price::Q_Charge_List_View(1, "1", m18), qint64(3));
        // Accessors take the column first, then the row. Row 1 holds ROBLE MIEL although two
        // BLANCA entries exist, so the general view is not sorted by description.
        QCOMPARE(general.text(3, 1), QStringLiteral("MELAMINA ROBLE MIEL 18 MM"));

        const RowTable detail = C_List_Price::Charge_List_View(1, "1", m18, "MELAMINA BLANCA 18 MM",
                                                               "Detallado", &answer);
        QCOMPARE(detail.rowCount(), 2);
        // The older entry has the lower identifier and the price 152000; the inserted one costs
        // 150000, so the first row's price also tells which of the two came first.
        const qint64 firstId =
            db.scalar(
                  "SELECT min(Id) FROM Suppliers_List_Prices WHERE Description = "
                  "'MELAMINA BLANCA 18 MM'")
                .toLongLong();
        const QVariantList expected = {"MADERAS Y TABLEROS DEL CENTRO",
                                       "TABLERO AGLOMERADO MELAMÍNICO",
                                       "18 MM 1.83 X 2.44 M",
                                       "MELAMINA BLANCA 18 MM",
                                       152000.0,
                                       1,
                                       1,
                                       m18,
                                       firstId};
        QCOMPARE(detail.fieldCount(), expected.size());
        // Compared as text, since the expected list mixes int, qint64, double and string values.
        for (int f = 0; f < expected.size(); ++f)
            QCOMPARE(detail.text(f, 0), expected[f].toString());

        // Every provider's entries of a supply and measure.
        const qint64 m15 = measureId(db, 0, "15 MM 1.83 X 2.44 M");
        const RowTable sale = C_List_Price::Charge_List_View_sale("0", m15);
        QCOMPARE(sale.rowCount(), 2);
        // The sale view takes no provider, and its order is not alphabetical: MADERAS comes before
        // FERRETERÍA.
        QCOMPARE(sale.text(0, 0), QStringLiteral("MADERAS Y TABLEROS DEL CENTRO"));
        QCOMPARE(sale.text(0, 1), QStringLiteral("FERRETERÍA LA ESCUADRA"));
        QCOMPARE(C_List_Price::Q_Charge_List_View_sale("0", m15), qint64(2));
        QCOMPARE(messages.count(), 0);
    }

    // "Vacio" answers only a view that found no entry; any other failure
    // answers nothing.
    void vacioOnlyForNoRows() {
        RecordingMessageService messages;
        TestDatabase db(true);
        const qint64 m18 = measureId(db, 1, "18 MM 1.83 X 2.44 M");
        QString answer;
        // Provider 2 has no entry for this supply and measure, although both exist.
        QVERIFY(
            C_List_Price::Charge_List_View(2, "1", m18, QString(), "General", &answer).isEmpty());
        QCOMPARE(answer, C_List_Price::vacio());
        // Checked as a literal too, so a change of the text vacio() returns is noticed.
        QCOMPARE(answer, QStringLiteral("Vacio"));
        QVERIFY(C_List_Price::Charge_List_View(1, "1", m18, "NO HAY TAL", "Detallado", &answer)
                    .isEmpty());
        QCOMPARE(answer, QStringLiteral("Vacio"));
        QCOMPARE(messages.texts(),
                 (QStringList{"El insumo NO existe!!!", "El insumo NO existe!!!"}));

        messages.clear();
        if (TestDatabase::onServer()) return;  // no file to take away
        // With the file gone the query itself fails. The answer must then turn from "x" to empty
        // instead of "Vacio", so a caller can tell a broken database from a view without entries.
        QVERIFY(QFile::remove(db.path()));
        answer = "x";
        QVERIFY(
            C_List_Price::Charge_List_View(1, "1", m18, QString(), "General", &answer).isEmpty());
        QCOMPARE(answer, QString());
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.last().text.startsWith("Ha ocurrido un error inesperado!"));
    }

    void fullListing() {
        RecordingMessageService messages;
        TestDatabase db(true);
        // An entry whose provider is gone is left out by the joins.
        db.execIgnoringReferences("Provider", "DELETE FROM Provider WHERE Id = 4");
        const RowTable rows = C_List_Price::Datos_Charge_S();
        QCOMPARE(rows.fieldCount(), 8);
        // Twenty entries are left once those of provider 4 drop out; a change to the demo entries
        // changes this number.
        QCOMPARE(rows.rowCount(), 20);
        QCOMPARE(rows.text(0, 0), QStringLiteral("1"));
        QCOMPARE(rows.text(1, 0), QStringLiteral("TABLERO MDF"));
        QCOMPARE(rows.text(2, 0), QStringLiteral("15 MM 1.83 X 2.44 M"));
        QCOMPARE(rows.text(3, 0), QStringLiteral("MADERAS Y TABLEROS DEL CENTRO"));
        QCOMPARE(rows.text(4, 0), QStringLiteral("MDF CRUDO 15 MM"));
        QCOMPARE(rows.text(7, 0), QStringLiteral("1"));
        QCOMPARE(messages.count(), 0);
    }

    // The duplicate count compares the stored texts exactly.
    void duplicateCount_data() {
        QTest::addColumn<QString>("supply");
        QTest::addColumn<QString>("measure");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("description");
        QTest::addColumn<qint64>("count");
        // The stored texts of one entry; the rows about it change one text at most.
        const QString mdf = "TABLERO MDF", m15 = "15 MM 1.83 X 2.44 M",
                      centre = "MADERAS Y TABLEROS DEL CENTRO", crude = "MDF CRUDO 15 MM";
        QTest::newRow("same texts") << mdf << m15 << centre << crude << qint64(1);
        // Case is significant, so a caller that wants "Mdf Crudo 15 mm" found as a duplicate of
        // "MDF CRUDO 15 MM" has to upper-case it before the call.
        QTest::newRow("description case differs")
            << mdf << m15 << centre << "Mdf Crudo 15 mm" << qint64(0);
        QTest::newRow("provider case differs")
            << mdf << m15 << "Maderas y tableros del centro" << crude << qint64(0);
        QTest::newRow("accented supply")
            << "TABLERO AGLOMERADO MELAMÍNICO"
            << "18 MM 1.83 X 2.44 M" << centre << "MELAMINA BLANCA 18 MM" << qint64(1);
        // The measure exists for this supply, but the described entry is stored under 15 MM, so
        // all four texts must match the same entry.
        QTest::newRow("other measure")
            << mdf << "18 MM 1.83 X 2.44 M" << centre << crude << qint64(0);
    }
    void duplicateCount() {
        QFETCH(QString, supply);
        QFETCH(QString, measure);
        QFETCH(QString, provider);
        QFETCH(QString, description);
        QFETCH(qint64, count);
        RecordingMessageService messages;
        TestDatabase db(true);
        QCOMPARE(C_List_Price::Q_Datos_Charge_S(supply, measure, provider, description), count);
        QCOMPARE(messages.count(), 0);
    }

    void addEntry() {
        RecordingMessageService messages;
        TestDatabase db(true);
        const qint64 m = measureId(db, 2, "15 MM 1.22 X 2.44 M");
        // Holds both kinds of quote, either of which could end a string early if the text were
        // pasted into the SQL.
        const QString description = QStringLiteral("TABLERO 3/4\" O'NEIL");
        // Provider comes first and supply second here, while the query below reads supply,
        // measure, provider; hence 3 and 2 change places in the expected list.
        QCOMPARE(C_List_Price::Add_ListInt(3, 2, m, description, "1234.5", 2),
                 QStringLiteral("OK"));
        const RowTable row = db.query(
            "SELECT Id_TC_Inputs, Id_TC_Measure, Id_Provider, Description, Price, Id_User, "
            "CreateDate FROM Suppliers_List_Prices ORDER BY Id DESC LIMIT 1");
        const QVariantList expected = {2, m, 3, description, 1234.5, 2, Formats::todayIso()};
        for (int f = 0; f < expected.size(); ++f) QCOMPARE(row.value(f, 0), expected[f]);
        // Reads the entry back by names: supply 2 is TRIPLEX and provider 3 is PINTURAS Y LACAS
        // ANDINAS.
        QCOMPARE(C_List_Price::Q_Datos_Charge_S("TRIPLEX", "15 MM 1.22 X 2.44 M",
                                                "PINTURAS Y LACAS ANDINAS", description),
                 qint64(1));
        QCOMPARE(C_List_Price::Charge_List_View(3, "2", m, description, "Detallado").rowCount(), 1);
        QCOMPARE(messages.count(), 0);
    }

    // Nothing is written for a measure of another supply (measure ids start
    // at 0 too), a provider that does not exist, or a value that is no number.
    void addEntryRefused_data() {
        QTest::addColumn<qint64>("provider");
        QTest::addColumn<qint64>("supply");
        QTest::addColumn<qint64>("measure");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        const QString noSupply = "El insumo no existe en la base de datos, intentelo de nuevo!";
        // Measure 0 belongs to supply 0, so it exists but not for supply 2. The pair is what gets
        // checked, and 0 must not be taken for "none".
        QTest::newRow("measure 0 of another supply")
            << qint64(1) << qint64(2) << qint64(0) << "100" << noSupply;
        QTest::newRow("no supply") << qint64(1) << qint64(-1) << qint64(0) << "100" << noSupply;
        // Supply 0 with measure 0 is a valid pair, which leaves the provider as the one wrong
        // identifier.
        QTest::newRow("provider 0")
            << qint64(0) << qint64(0) << qint64(0) << "100"
            << "No se guardó: el registro nombra datos que no existen en la base de datos "
               "(cliente, proveedor, usuario, insumo o medida).";
        // "12x" must be refused whole, not read as 12.
        QTest::newRow("value not a number")
            << qint64(1) << qint64(0) << qint64(0) << "12x"
            << "El valor \"12x\" no es un número. No se guardó nada.";
    }
    void addEntryRefused() {
        QFETCH(qint64, provider);
        QFETCH(qint64, supply);
        QFETCH(qint64, measure);
        QFETCH(QString, value);
        QFETCH(QString, message);
        RecordingMessageService messages;
        TestDatabase db(true);
        const qint64 before = entries(db);
        QCOMPARE(C_List_Price::Add_ListInt(provider, supply, measure, "NUEVO", value, 1),
                 QString());
        QCOMPARE(entries(db), before);
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(messages.last().title, QStringLiteral("Error"));
    }

    void updateEntry() {
        RecordingMessageService messages;
        TestDatabase db(true);
        // Sets an old date and another user first, so that the update's own date and user 3 can be
        // seen to replace them.
        db.exec(
            "UPDATE Suppliers_List_Prices SET CreateDate = '2015-03-01', Id_User = 1 WHERE Id = 6");
        QCOMPARE(C_List_Price::Update_List("6", "MELAMINA 3/4\" O'NEIL", "170500.25", 3),
                 QStringLiteral("OK"));
        const RowTable row = db.query(
            "SELECT Description, Price, Id_User, CreateDate, Id_Provider, Id_TC_Inputs "
            "FROM Suppliers_List_Prices WHERE Id = 6");
        // The last two, provider and supply, stay 1: the update touches the description, price,
        // user and date.
        const QVariantList expected = {"MELAMINA 3/4\" O'NEIL", 170500.25, 3,
                                       Formats::todayIso(),     1,         1};
        for (int f = 0; f < expected.size(); ++f) QCOMPARE(row.value(f, 0), expected[f]);
        QCOMPARE(messages.count(), 0);
    }

    // A changed price keeps the old one, with who and when; a description
    // changed alone, or an update that fails, adds no history.
    void updateKeepsThePriceHistory_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("added");
        QTest::newRow("price raised") << "6" << "180000" << 1;
        QTest::newRow("price lowered") << "6" << "90000.5" << 1;
        // SAME is a marker that the test swaps for the entry's current price.
        QTest::newRow("same price") << "6" << "SAME" << 0;
        QTest::newRow("no such entry") << "9999" << "1" << 0;
        QTest::newRow("price no number") << "6" << "12a" << 0;
    }
    void updateKeepsThePriceHistory() {
        QFETCH(QString, id);
        QFETCH(QString, value);
        QFETCH(int, added);
        RecordingMessageService messages;
        TestDatabase db(true);
        // Has to be read before the update, which overwrites it; it serves both as the SAME value
        // and as the expected Price_Before.
        const QVariant before = db.scalar("SELECT Price FROM Suppliers_List_Prices WHERE Id = 6");
        if (value == "SAME") value = Formats::number(before.toDouble());
        const qint64 rows = db.scalar("SELECT count(*) FROM Price_History").toLongLong();
        // The result is not checked because some rows are meant to fail. A new description is
        // passed each time, so "same price" shows that a changed description adds no history.
        C_List_Price::Update_List(id, "OTRA DESCRIPCIÓN", value, 3);
        QCOMPARE(db.scalar("SELECT count(*) FROM Price_History").toLongLong(), rows + added);
        if (!added) return;
        const RowTable last = db.query(
            "SELECT Id_Price, Price_Before, Price, Id_User, CreateDate FROM Price_History ORDER BY Id DESC LIMIT 1");
        double typed = 0;
        QVERIFY(Formats::parseNumber(value, &typed));
        // For "price lowered" this is the old price, then 90000.5, with user 3 and today's date.
        const QVariantList expected = {6, before.toDouble(), typed, 3, Formats::todayIso()};
        for (int f = 0; f < expected.size(); ++f) QCOMPARE(last.value(f, 0).toString(), expected[f].toString());
        // The screen's reading of it: newest first, with the user's nick.
        const RowTable shown = C_List_Price::Price_History(6);
        // Row 0 is the change just made; column 3 holds the new price and column 1 the nick.
        QCOMPARE(shown.value(3, 0).toDouble(), typed);
        QCOMPARE(shown.text(1, 0), db.scalar("SELECT Nick FROM Users WHERE Id = 3").toString());
    }

    // An update that changes no entry is a failure, not "OK".
    void updateOfNoEntry() {
        RecordingMessageService messages;
        TestDatabase db(true);
        QCOMPARE(C_List_Price::Update_List("9999", "X", "1", 1), QString());
        // A null identifier must fail the same way as an unknown one and raise its own message,
        // which makes two.
        QCOMPARE(C_List_Price::Update_List(QString(), "X", "1", 1), QString());
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.last().text,
                 QStringLiteral("El usuario no existe en la base de datos, intentelo de nuevo!"));
        QCOMPARE(messages.last().title, QStringLiteral("Error"));
        // An update that matches nothing must not turn into an insert either.
        QCOMPARE(
            db.scalar("SELECT count(*) FROM Suppliers_List_Prices WHERE Description = 'X'").toInt(),
            0);
    }
};

QTEST_MAIN(tst_C_List_Price)
#include "tst_c_list_price.moc"
