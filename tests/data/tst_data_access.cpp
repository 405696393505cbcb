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
    static QString notFound() { return ErrorReports::userNotFoundText(); }

    // A client row naming user userId (1 is the first user; 999 is none).
    static qint64 addClient(const QString& document, qint64 userId = 1) {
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
        CurrentUser::setNick(QString());
    }

    void insertGivesTheNewKey() {
        TestDatabase db;
        RecordingMessageService boxes;
        const qint64 first = addClient(QStringLiteral("100"));
        const qint64 second = addClient(QStringLiteral("200"));
        QVERIFY(first > 0);
        QCOMPARE(second, first + 1);
        QCOMPARE(db.scalar("SELECT Documents FROM Client WHERE Id = ?", {second}).toString(), QStringLiteral("200"));
        QCOMPARE(addClient(QStringLiteral("300"), 999), qint64(-1));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().title, QStringLiteral("Error"));
    }

    void unitStoresAllOrNothing_data() {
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
        const QString answer = DataAccess::transaction(conn(), [&] {
            // References checked at the commit: a bad one makes the commit fail.
            if (failure == QLatin1String("commit"))
                db.deferReferenceChecks();
            if (addClient(QStringLiteral("100")) < 0) return false;
            const qint64 user = failure == QLatin1String("write") || failure == QLatin1String("commit") ? 999 : 1;
            if (addClient(QStringLiteral("200"), user) < 0) return false;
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

    // The statements of a unit skip the file checks; the commit does not.
    void fileRemovedInsideAUnitStoresNothing() {
        if (TestDatabase::onServer()) QSKIP("the file beside the program");
        TestDatabase db;
        RecordingMessageService messages;
        RecordingExit exits;
        const QString answer = DataAccess::transaction(conn(), [&] {
            if (addClient(QStringLiteral("100")) < 0) return false;
            if (!QFile::remove(db.path())) return false;
            return addClient(QStringLiteral("200")) > 0;
        });
        QCOMPARE(answer, QString());
        QCOMPARE(messages.texts(), QStringList{ErrorReports::missingFileText()});
        QCOMPARE(exits.requests, 1);
        QVERIFY(!QFile::exists(db.path()));
    }

    void unitOnAMissingFileRunsNothing() {
        if (TestDatabase::onServer()) QSKIP("the file beside the program");
        TestDatabase db;
        RecordingMessageService messages;
        RecordingExit exits;
        QVERIFY(QFile::remove(db.path()));
        bool ran = false;
        QCOMPARE(DataAccess::transaction(conn(), [&] { return ran = true; }), QString());
        QVERIFY(!ran);
        QCOMPARE(messages.texts(), QStringList{ErrorReports::missingFileText()});
        QCOMPARE(exits.requests, 1);
        QVERIFY(!QFile::exists(db.path()));
    }
};

QTEST_MAIN(TstDataAccess)
#include "tst_data_access.moc"
