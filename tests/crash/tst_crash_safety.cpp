#include <QTemporaryDir>
#include <QtTest>

#include "crash_harness.h"
#include "database.h"
#include "test_database.h"

// The short form of the crash harness: every write that stores several
// statements is killed at random moments, and the database must come back
// whole, with every write reported done in it. The long form is bench/crash.
class TstCrashSafety : public QObject {
    Q_OBJECT

private slots:
    void killedWritesLeaveAWholeDatabase_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("invoice of 200 lines") << "invoice";
        QTest::newRow("quick sale") << "sale";
        QTest::newRow("closing an invoice") << "close";
        QTest::newRow("receipt") << "receipt";
    }

    void killedWritesLeaveAWholeDatabase() {
        QFETCH(QString, operation);
        QTemporaryDir dir;
        CrashHarness harness(dir.path());
        const QString server = TestDatabase::onServer() ? TestDatabase::emptyServerDatabase() : QString();
        const auto dropServer = qScopeGuard([&] {
            if (!server.isEmpty()) TestDatabase::dropServerDatabase(server);
        });
        QString error;
        QVERIFY2(harness.prepare(&error), qPrintable(error));
        const quint32 seed = QRandomGenerator::global()->generate();
        const CrashHarness::Outcome outcome = harness.run(operation, 15, 40, seed);
        Database::closeAll();
        QVERIFY2(outcome.faults.isEmpty(),
                 qPrintable(QStringLiteral("seed %1:\n").arg(seed) + outcome.faults.join(QLatin1Char('\n'))));
        QCOMPARE(outcome.kills, 15);
        // Kills between two writes prove little: some must land inside one.
        QVERIFY2(outcome.insideWrite > 0, qPrintable(QStringLiteral("seed %1").arg(seed)));
        QVERIFY(outcome.reportedDone > 0);
    }
};

QTEST_GUILESS_MAIN(TstCrashSafety)
#include "tst_crash_safety.moc"
