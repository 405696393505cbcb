/*
 * Runs writes through DataAccess on a fresh TestDatabase and reads the rows back through that
 * database to see what was really stored. DataAccess is reached through the text from conn(),
 * while the checks use the db object, so a write is judged apart from the code that made it. The
 * recording services are built before the calls under test and count the message boxes and exit
 * requests these lead to. A callable given to transaction() decides by its bool whether its writes
 * stay: the answer is "OK" when they are stored and empty when they are not.
 */
#include <QFile>
#include <QtTest>

#include "c_connections.h"
#include "current_user.h"
#include "data_access.h"
#include "database.h"
#include "recording_exit.h"
#include "recording_message_service.h"
#include "test_database.h"

// Inserts that hand back their key, and several writes stored as one unit.
class TstDataAccess : public QObject {
    Q_OBJECT

    static QString conn() { return C_Connections::StringConnect_Access(); }
    // The text handed to the inserts and updates for a row that can't be matched.
    // rowsChangedInGroups compares it with the box shown, so both must come from this one
    // function.
    static QString notFound() { return ErrorReports::userNotFoundText(); }

    // A client row naming user userId (1 is the first user; 999 is none).
    static qint64 addClient(const QString& document, qint64 userId = 1) {
        // Gives the new row's key, or -1 when the write is refused; callers inside a unit test for
        // < 0 and give up. The document also goes into the name, so "100" is stored as CLIENTE
        // 100.
        return DataAccess::insert(conn(),
                                  QStringLiteral("INSERT INTO Client (Name, IdDocument, Documents, Id_user) "
                                                 "VALUES (?, 0, ?, ?)"),
                                  {QStringLiteral("CLIENTE ") + document, document, userId}, notFound());
    }

private slots:
    // The author of a write: found whatever the letter case; an unknown or
    // empty nick gives -1 without a box, never the 0 of a failed search.
    void currentUserId_data() {
        QTest::addColumn<QString>("nick");
        QTest::addColumn<qint64>("id");
        QTest::newRow("as stored") << "ADMIN" << qint64(1);
        QTest::newRow("lower case") << "admin" << qint64(1);
        QTest::newRow("unknown") << "NADIE" << qint64(-1);
        QTest::newRow("none") << "" << qint64(-1);
    }
    void currentUserId() {
        QFETCH(QString, nick);
        QFETCH(qint64, id);
        TestDatabase db;
        RecordingMessageService boxes;
        CurrentUser::setNick(nick);
        QCOMPARE(CurrentUser::id(), id);
        QCOMPARE(boxes.count(), 0);
        // The nick is static state that outlives this test's database, so it is emptied before the
        // next data row or test runs.
        CurrentUser::setNick(QString());
    }

    void insertGivesTheNewKey() {
        TestDatabase db;
        RecordingMessageService boxes;
        const qint64 first = addClient(QStringLiteral("100"));
        const qint64 second = addClient(QStringLiteral("200"));
        QVERIFY(first > 0);
        // Nothing else inserts between the two calls, so the keys must be neighbours. A key that
        // was merely positive could still belong to another row, which is why the next check reads
        // the document back by it.
        QCOMPARE(second, first + 1);
        QCOMPARE(db.scalar("SELECT Documents FROM Client WHERE Id = ?", {second}).toString(), QStringLiteral("200"));
        // User 999 does not exist, so the reference is refused: the key is -1 and exactly one box
        // appears.
        QCOMPARE(addClient(QStringLiteral("300"), 999), qint64(-1));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().title, QStringLiteral("Error"));
    }

    void unitStoresAllOrNothing_data() {
        // The failure column picks where the unit breaks; stored is the number of clients left
        // afterwards and boxes the messages shown. A caller that gives up gets an empty answer but
        // no box, since no database error took place.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("boxes");
        QTest::newRow("all writes hold") << "" << "OK" << 2 << 0;
        QTest::newRow("second write refused") << "write" << "" << 0 << 1;
        QTest::newRow("caller gives up") << "caller" << "" << 0 << 0;
        QTest::newRow("commit refused") << "commit" << "" << 0 << 1;
    }
    void unitStoresAllOrNothing() {
        QFETCH(QString, failure);
        QFETCH(QString, result);
        QFETCH(int, stored);
        QFETCH(int, boxes);
        TestDatabase db;
        RecordingMessageService messages;
        RecordingExit exits;
        // The lambda's bool is the vote on the unit: false undoes the writes already made, true
        // asks for the commit, which can still fail.
        const QString answer = DataAccess::transaction(conn(), [&] {
            // References checked at the commit: a bad one makes the commit fail.
            if (failure == QLatin1String("commit"))
                db.deferReferenceChecks();
            if (addClient(QStringLiteral("100")) < 0) return false;
            // Both failing cases use the missing user 999. For "write" the second insert is
            // refused at once, giving -1 and false; for "commit" the checks were put off, so both
            // inserts pass, the lambda returns true and the refusal comes only at the commit.
            const qint64 user = failure == QLatin1String("write") || failure == QLatin1String("commit") ? 999 : 1;
            if (addClient(QStringLiteral("200"), user) < 0) return false;
            // False here comes after two good inserts, so the 0 rows expected for "caller" prove
            // that the unit was undone.
            return failure != QLatin1String("caller");
        });
        QCOMPARE(answer, result);
        QCOMPARE(db.scalar("SELECT count(*) FROM Client").toInt(), stored);
        QCOMPARE(messages.count(), boxes);
        if (boxes) QCOMPARE(messages.last().title, QStringLiteral("Error"));
        QCOMPARE(exits.requests, 0);
        // The connection is usable again: nothing was left open.
        QVERIFY(addClient(QStringLiteral("300")) > 0);
    }

    // Rows written a group at a time keep their order and values whatever
    // their number; a row refused anywhere leaves none of them in a unit.
    void rowsWrittenInGroups_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("refused");  // the row refused, or -1
        // The counts sit around 64, the full group of the row names: 65 leaves one row over, and
        // 131 is 2 × 64 + 3. Row 130 is the last of the 131, so its refusal must also undo the
        // rows written before it.
        QTest::newRow("one") << 1 << -1;
        QTest::newRow("one group") << 64 << -1;
        QTest::newRow("a group and one") << 65 << -1;
        QTest::newRow("groups of every size") << 131 << -1;
        QTest::newRow("refused in the last small group") << 131 << 130;
        QTest::newRow("refused in the first group") << 131 << 3;
    }
    void rowsWrittenInGroups() {
        QFETCH(int, count);
        QFETCH(int, refused);
        TestDatabase db;
        RecordingMessageService messages;
        QList<QVariantList> rows;
        // The apostrophe in the name must come back unchanged. Name and document both carry the
        // index, so row 2 is CLIENTE 2 O'BRIEN with 1002, and a swapped or lost row shows up in
        // the comparison.
        for (int i = 0; i < count; ++i)
            rows << QVariantList{QStringLiteral("CLIENTE %1 O'BRIEN").arg(i), 0, QString::number(1000 + i),
                                 i == refused ? 999 : 1};
        const QString answer = DataAccess::transaction(conn(), [&] {
            return DataAccess::writeRows(conn(), QStringLiteral("INSERT INTO Client (Name, IdDocument, Documents, "
                                                                "Id_user)"),
                                         rows, notFound()) == DataAccess::ok();
        });
        QCOMPARE(answer, refused < 0 ? QStringLiteral("OK") : QString());
        const RowTable stored = db.query(QStringLiteral("SELECT Name, Documents FROM Client ORDER BY Id"));
        QCOMPARE(stored.rowCount(), refused < 0 ? count : 0);
        // Keys grow in the order of insertion, so reading by Id gives the order of writing. After
        // a refusal there are no rows and the loop does nothing.
        for (int r = 0; r < stored.rowCount(); ++r) {
            QCOMPARE(stored.text(0, r), QStringLiteral("CLIENTE %1 O'BRIEN").arg(r));
            QCOMPARE(stored.text(1, r), QString::number(1000 + r));
        }
        QCOMPARE(messages.count(), refused < 0 ? 0 : 1);
    }

    // Rows changed a group at a time: each by its key, with its own values
    // (text, whole and fractional numbers, none); a key that names no row
    // changes nothing in the unit.
    void rowsChangedInGroups_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("unknownKey");
        QTest::newRow("one") << 1 << false;
        QTest::newRow("groups of every size") << 131 << false;
        QTest::newRow("a key of no row") << 70 << true;
    }
    void rowsChangedInGroups() {
        QFETCH(int, count);
        QFETCH(bool, unknownKey);
        TestDatabase db;
        RecordingMessageService messages;
        QList<QVariantList> adds;
        // Five rows more than will be changed: they must keep their old names, which shows that an
        // update touches only the keys it was given.
        for (int i = 0; i < count + 5; ++i)
            adds << QVariantList{QStringLiteral("C%1").arg(i), 0, QString::number(i), 1};
        QCOMPARE(DataAccess::writeRows(conn(), QStringLiteral("INSERT INTO Client (Name, IdDocument, Documents, "
                                                              "Id_user)"),
                                       adds, notFound()),
                 QStringLiteral("OK"));
        const RowTable keys = db.query(QStringLiteral("SELECT Id FROM Client ORDER BY Id"));
        // Every other row, from the last back: the order of the rows is not the keys'.
        QList<QVariantList> changes;
        // Runs over each index from count - 1 down to 0. When r divides by 3 the phone is a null
        // of text type, otherwise the whole number r * 10, so one call mixes nulls and numbers in
        // the same column: r = 6 gives null, r = 7 gives 70.
        for (int r = count - 1; r >= 0; --r)
            changes << QVariantList{keys.value(0, r).toLongLong(), QStringLiteral("NUEVO %1 'Ñ'").arg(r),
                                    r % 3 == 0 ? QVariant(QMetaType::fromType<QString>()) : QVariant(r * 10)};
        // With 70 changes this spoils the entry at index 35, which was meant for row 34. Good
        // changes lie on both sides of it, and none of them may remain.
        if (unknownKey) changes[count / 2][0] = qint64(999999);
        const QString answer = DataAccess::transaction(conn(), [&] {
            return DataAccess::updateRows(conn(), QStringLiteral("Client"), QStringLiteral("Id"),
                                          {QStringLiteral("Name"), QStringLiteral("Phone")}, changes,
                                          notFound()) == DataAccess::ok();
        });
        QCOMPARE(answer, unknownKey ? QString() : QStringLiteral("OK"));
        const RowTable rows = db.query(QStringLiteral("SELECT Name, Phone FROM Client ORDER BY Id"));
        QCOMPARE(rows.rowCount(), count + 5);
        for (int r = 0; r < count + 5; ++r) {
            // With an unknown key the whole unit is undone, so every row is expected to have its
            // first name, C0, C1 and so on.
            const bool changed = !unknownKey && r < count;
            QCOMPARE(rows.text(0, r), changed ? QStringLiteral("NUEVO %1 'Ñ'").arg(r) : QStringLiteral("C%1").arg(r));
            // A null phone reads back as empty text, and a number as its digits.
            if (changed) QCOMPARE(rows.text(1, r), r % 3 == 0 ? QString() : QString::number(r * 10));
        }
        QCOMPARE(messages.count(), unknownKey ? 1 : 0);
        if (unknownKey) QCOMPARE(messages.last().text, notFound());
    }

    // The statements of a unit skip the file checks; the commit does not.
    void fileRemovedInsideAUnitStoresNothing() {
        if (TestDatabase::onServer()) QSKIP("the file beside the program");
        TestDatabase db;
        RecordingMessageService messages;
        RecordingExit exits;
        // The first insert succeeds, then the file goes while the unit is open. The single message
        // expected at the end shows that the loss is reported once, not by each later step.
        const QString answer = DataAccess::transaction(conn(), [&] {
            if (addClient(QStringLiteral("100")) < 0) return false;
            if (!QFile::remove(db.path())) return false;
            return addClient(QStringLiteral("200")) > 0;
        });
        QCOMPARE(answer, QString());
        QCOMPARE(messages.texts(), QStringList{ErrorReports::missingFileText()});
        // A missing file asks the program to end, unlike a refused write or commit, which leaves
        // this count at 0.
        QCOMPARE(exits.requests, 1);
        // Neither the commit nor the undoing may leave a new file in the place of the removed one.
        QVERIFY(!QFile::exists(db.path()));
    }

    void unitOnAMissingFileRunsNothing() {
        if (TestDatabase::onServer()) QSKIP("the file beside the program");
        TestDatabase db;
        RecordingMessageService messages;
        RecordingExit exits;
        QVERIFY(QFile::remove(db.path()));
        bool ran = false;
        // The lambda assigns and returns true in one step, so ran stays false only if
        // transaction() never called it.
        QCOMPARE(DataAccess::transaction(conn(), [&] { return ran = true; }), QString());
        QVERIFY(!ran);
        QCOMPARE(messages.texts(), QStringList{ErrorReports::missingFileText()});
        QCOMPARE(exits.requests, 1);
        QVERIFY(!QFile::exists(db.path()));
    }
};

QTEST_MAIN(TstDataAccess)
#include "tst_data_access.moc"
