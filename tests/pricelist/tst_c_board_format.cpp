/*
 * Exercises the static C_Board_Format calls against a TestDatabase built anew in each test, with a
 * RecordingMessageService catching the messages they raise. Formats hang on a measure's
 * identifier, so the tests first look that up by supply and text, then save, list, read or delete
 * through the class. The settings test changes the kerf and reads it back through a board, as the
 * two share that value.
 */
#include <QtTest>

#include "c_board_format.h"
#include "recording_message_service.h"
#include "test_database.h"

// Board formats and the cutting settings as the price list keeps them.
class tst_C_Board_Format : public QObject {
    Q_OBJECT

    static qint64 measureId(const TestDatabase& db, int supply, const QString& text) {
        // The text alone does not name one measure: "18 MM 1.83 X 2.44 M" exists under more than
        // one supply, so the supply is part of the key.
        return db
            .scalar(QStringLiteral(
                        "SELECT Id FROM TC_Measure WHERE Id_TC_Inputs = ? AND Description = ?"),
                    {supply, text})
            .toLongLong();
    }

private slots:
    // The banding measures and the metres one unit of each holds.
    void bandings() {
        RecordingMessageService messages;
        TestDatabase db(true);
        const RowTable rows = C_Board_Format::Bandings();
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(rows.text(1, 0), QStringLiteral("CANTO PVC"));
        QCOMPARE(rows.text(2, 0), QStringLiteral("METRO 22 MM"));
        QCOMPARE(rows.text(2, 1), QStringLiteral("ROLLO 22 MM X 100 M"));
        // The length is the number after the X, not the first one: "ROLLO 22 MM X 100 M" gives
        // 100, not 22. A decimal comma is read (2,5 gives 2.5), letter case does not matter, and a
        // text without a length counts as 1 metre per unit.
        const QList<QPair<QString, double>> cases = {{QStringLiteral("METRO 22 MM"), 1.0},
                                                     {QStringLiteral("ROLLO 22 MM X 100 M"), 100.0},
                                                     {QStringLiteral("rollo 0,45 mm x 50 m"), 50.0},
                                                     {QStringLiteral("ROLLO X 2,5 M"), 2.5},
                                                     {QStringLiteral("UNIDAD"), 1.0}};
        for (const auto& c : cases) QCOMPARE(C_Board_Format::metresPerUnit(c.first), c.second);
        QVERIFY(messages.boxes.isEmpty());
    }

    // A new database knows the sheets of its board measures, and only of those.
    void initialFormats_data() {
        QTest::addColumn<int>("supply");
        QTest::addColumn<QString>("measure");
        QTest::addColumn<bool>("board");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("thickness");
        QTest::addColumn<bool>("grain");
        // The measure text puts the width first and in metres: 1.83 X 2.44 becomes width 1830 and
        // length 2440, in millimetres.
        QTest::newRow("mdf") << 0 << "18 MM 1.83 X 2.44 M" << true << 2440 << 1830 << 18 << false;
        QTest::newRow("thin mdf") << 0 << "3 MM 1.83 X 2.44 M" << true << 2440 << 1830 << 3
                                  << false;
        QTest::newRow("melamine, other width")
            << 1 << "18 MM 2.15 X 2.44 M" << true << 2440 << 2150 << 18 << false;
        QTest::newRow("plywood has grain")
            << 2 << "15 MM 1.22 X 2.44 M" << true << 2440 << 1220 << 15 << true;
        // The zeros are fillers; the test returns before comparing them when there is no board.
        QTest::newRow("no board") << 9 << "METRO 22 MM" << false << 0 << 0 << 0 << false;
    }
    void initialFormats() {
        QFETCH(int, supply);
        QFETCH(QString, measure);
        QFETCH(bool, board);
        QFETCH(int, length);
        QFETCH(int, width);
        QFETCH(int, thickness);
        QFETCH(bool, grain);
        RecordingMessageService messages;
        TestDatabase db;
        CutBoard b;
        QCOMPARE(C_Board_Format::Board(measureId(db, supply, measure), &b), board);
        QCOMPARE(messages.count(), 0);
        if (!board) return;
        QCOMPARE(b.length, length);
        QCOMPARE(b.width, width);
        QCOMPARE(b.thickness, thickness);
        QCOMPARE(b.grain, grain);
        QCOMPARE(b.kerf, 4);
    }

    // Saving a format makes it or changes it, keyed by the measure; the
    // listing names supply and measure; deleting removes it.
    void saveChangeDelete() {
        RecordingMessageService messages;
        TestDatabase db;
        const qint64 roll = measureId(db, 9, QStringLiteral("ROLLO 22 MM X 100 M"));
        const qint64 before = C_Board_Format::Formats().rowCount();
        QCOMPARE(C_Board_Format::Save_Format(roll, 2500, 1250, 12, true, 1), QStringLiteral("OK"));
        QCOMPARE(C_Board_Format::Formats().rowCount(), before + 1);
        // Saving under the same measure replaces all the values and leaves the count at before +
        // 1.
        QCOMPARE(C_Board_Format::Save_Format(roll, 2600, 1300, 15, false, 1), QStringLiteral("OK"));
        const RowTable rows = C_Board_Format::Formats();
        QCOMPARE(rows.rowCount(), before + 1);
        // Finds the row by the identifier in column 0, so the test does not depend on the
        // listing's order; the check after the loop stops a missing row from being read.
        int r = 0;
        while (r < rows.rowCount() && rows.value(0, r).toLongLong() != roll) ++r;
        QVERIFY(r < rows.rowCount());
        QCOMPARE(rows.text(1, r), QStringLiteral("CANTO PVC"));
        QCOMPARE(rows.text(2, r), QStringLiteral("ROLLO 22 MM X 100 M"));
        QCOMPARE(rows.value(3, r).toLongLong(), 2600);
        QCOMPARE(rows.value(4, r).toLongLong(), 1300);
        QCOMPARE(rows.value(5, r).toLongLong(), 15);
        QCOMPARE(rows.value(6, r).toLongLong(), 0);
        QCOMPARE(rows.value(7, r).toLongLong(), 9);
        // The user who saved is checked in the table, as none of the columns compared above holds
        // it.
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT Id_User FROM Board_Format WHERE Id_TC_Measure = ?"),
                      {roll})
                .toLongLong(),
            1);

        QCOMPARE(C_Board_Format::Delete_Format(roll), QStringLiteral("OK"));
        CutBoard b;
        QVERIFY(!C_Board_Format::Board(roll, &b));
        QCOMPARE(messages.count(), 0);
        // A second delete finds nothing and says so.
        QCOMPARE(C_Board_Format::Delete_Format(roll), QString());
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("El formato de tablero NO existe!!!")});
    }

    // The kerf and the banding extra: defaults, changed, and the kerf
    // reaching every board.
    void settings() {
        RecordingMessageService messages;
        TestDatabase db;
        // -1 is neither default, so a match shows that Settings filled both values.
        int kerf = -1, extra = -1;
        QVERIFY(C_Board_Format::Settings(&kerf, &extra));
        QCOMPARE(kerf, 4);
        QCOMPARE(extra, 30);
        QCOMPARE(C_Board_Format::Save_Settings(3, 25, 1), QStringLiteral("OK"));
        QVERIFY(C_Board_Format::Settings(&kerf, &extra));
        QCOMPARE(kerf, 3);
        QCOMPARE(extra, 25);
        CutBoard b;
        // The format itself is not saved again, yet this board now reports 3 instead of the
        // default 4.
        QVERIFY(C_Board_Format::Board(measureId(db, 0, QStringLiteral("18 MM 1.83 X 2.44 M")), &b));
        QCOMPARE(b.kerf, 3);
        QCOMPARE(messages.count(), 0);
    }
};

QTEST_MAIN(tst_C_Board_Format)
#include "tst_c_board_format.moc"
