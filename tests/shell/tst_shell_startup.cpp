#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <unistd.h>

#include "daily_backup.h"
#include "database_backup.h"
#include "frmlogin.h"
#include "menubrasko.h"
#include "recording_message_service.h"
#include "screen_test.h"
#include "shell_startup.h"
#include "test_database.h"
#include "wallpaper.h"

using namespace ScreenTest;

namespace {

// Holds the day's copy once its hidden file is made, until released: a copy
// in progress for as long as a test needs. Outlives the login it serves.
struct HeldCopy {
    HeldCopy() {
        DatabaseBackup::setCopyHook([this] {
            held.release();
            go.tryAcquire(1, 30000);
        });
    }
    ~HeldCopy() {
        go.release(10);
        DatabaseBackup::setCopyHook({});
    }
    QSemaphore held, go;
};

// Message boxes recorded with the thread that asked for each.
struct ThreadRecordingMessages : RecordingMessageService {
    Answer ask(const QString& text, const QString& title, Icon icon, Buttons buttons) override {
        threads << QThread::currentThread();
        return RecordingMessageService::ask(text, title, icon, buttons);
    }
    QList<QThread*> threads;
};

// Counts the paints of a widget.
struct PaintCount : QObject {
    explicit PaintCount(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

QString partOfThisProcess(const TestDatabase& db) {
    return db.folder() + QStringLiteral("/backups/.VELMORA_2003.part-%1").arg(::getpid());
}

// The hidden files of copies being made, and the copies, in the backup folder.
QStringList backupFolder(const TestDatabase& db) {
    return QDir(db.folder() + QStringLiteral("/backups")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QString integrityOf(const QString& path) {
    QString result;
    {
        QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy-check"));
        copy.setDatabaseName(path);
        copy.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (copy.open()) {
            QSqlQuery q(copy);
            if (q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next()) result = q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("copy-check"));
    return result;
}

}  // namespace

// The application's own event loop, as main() runs it: the run ends when the
// login is cancelled, or when the main window is closed after a login.
class TestShellStartup : public QObject {
    Q_OBJECT

    // Runs the event loop; a run that does not end gives 99 after a while.
    static int runEventLoop() {
        QTimer failsafe;
        failsafe.setSingleShot(true);
        QObject::connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        failsafe.start(10000);
        return QApplication::exec();
    }

private slots:
    void cancellingTheLoginEndsTheRun() {
        RecordingMessageService messages;
        TestDatabase db;
        const auto login = ShellStartup::showLogin();
        QTimer::singleShot(0, login.get(), [&] { click(login.get(), "cmdCancel"); });

        QCOMPARE(runEventLoop(), 0);
        QVERIFY(!login->mainWindow());
        QCOMPARE(messages.count(), 0);
    }

    void closingTheMainWindowEndsTheRun() {
        RecordingMessageService messages;
        TestDatabase db;
        withWallpaper(db);

        const auto login = ShellStartup::showLogin();
        bool closedAfterLogin = false;
        QTimer::singleShot(0, login.get(), [&] {
            list(login.get(), "txtUserName")->setEditText(QStringLiteral("ADMIN"));
            box(login.get(), "txtPassword")->setText(TestDatabase::adminPassword());
            click(login.get(), "cmdOK");
            QTimer::singleShot(0, login.get(), [&] {
                closedAfterLogin = login->mainWindow() && login->mainWindow()->isVisible() &&
                                   login->mainWindow()->close();
            });
        });

        QCOMPARE(runEventLoop(), 0);
        QVERIFY(closedAfterLogin);
        QCOMPARE(messages.count(), 0);
    }

    // The first start of the day: the login is painted, then the day's copy
    // begins, and the login paints and takes typing while the copy is being
    // made; the copy is whole in the end.
    void theLoginAnswersWhileTheDaysCopyIsMade() {
        RecordingMessageService messages;
        TestDatabase db(true);
        HeldCopy copy;
        const auto login = ShellStartup::showLogin();
        PaintCount painted(login.get());
        auto* backup = login->findChild<DailyBackup*>(QStringLiteral("dailyBackup"));
        QVERIFY(backup);
        QVERIFY(!backup->isRunning());
        QTRY_VERIFY(copy.held.available() > 0);
        QVERIFY(painted.paints > 0);
        QVERIFY(backup->isRunning());
        QVERIFY(QFile::exists(partOfThisProcess(db)));
        QVERIFY(DatabaseBackup::copies().isEmpty());

        const int paints = painted.paints;
        login->update();
        QTRY_VERIFY(painted.paints > paints);
        QVERIFY(login->isVisible());
        list(login.get(), "txtUserName")->setEditText(QStringLiteral("ADMIN"));
        QTest::keyClicks(box(login.get(), "txtPassword"), QStringLiteral("clave"));
        QCOMPARE(box(login.get(), "txtPassword")->text(), QStringLiteral("clave"));
        QVERIFY(backup->isRunning());

        copy.go.release();
        QTRY_VERIFY(!backup->isRunning());
        const QStringList copies = DatabaseBackup::copies();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(backupFolder(db), copies);
        QCOMPARE(integrityOf(db.folder() + "/backups/" + copies.first()), QStringLiteral("ok"));
        QCOMPARE(messages.count(), 0);
    }

    // A copy that cannot be made is said once, on the interface thread,
    // with the login still up.
    void aFailedCopyIsSaidOnceOnTheInterfaceThread() {
        ThreadRecordingMessages messages;
        TestDatabase db;
        QFile blocking(db.folder() + "/backups");
        QVERIFY(blocking.open(QIODevice::WriteOnly));
        blocking.close();

        const auto login = ShellStartup::showLogin();
        auto* backup = login->findChild<DailyBackup*>(QStringLiteral("dailyBackup"));
        QVERIFY(backup);
        QTRY_COMPARE(messages.count(), 1);
        QVERIFY(!backup->isRunning());
        QCoreApplication::processEvents();
        QCOMPARE(messages.count(), 1);
        QVERIFY2(messages.last().text.startsWith("No se pudo hacer la copia de seguridad"),
                 qPrintable(messages.last().text));
        QCOMPARE(messages.last().title, QStringLiteral("Atención!"));
        QCOMPARE(messages.last().icon, MessageService::Exclamation);
        QCOMPARE(messages.threads, QList<QThread*>{qApp->thread()});
        QVERIFY(login->isVisible());
    }

    // Ending the run while the day's copy is being made: the copy is
    // finished first, whole, and nothing half-made is left in the folder.
    void endingTheRunMidCopyLeavesAWholeCopy() {
        RecordingMessageService messages;
        TestDatabase db(true);
        HeldCopy copy;
        auto login = ShellStartup::showLogin();
        QTRY_VERIFY(copy.held.available() > 0);
        // The copy goes on as the event loop ends.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, login.get(), [&] { copy.go.release(); });
        QTimer::singleShot(0, login.get(), [&] { click(login.get(), "cmdCancel"); });
        QCOMPARE(runEventLoop(), 0);

        login.reset();
        const QStringList copies = DatabaseBackup::copies();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(backupFolder(db), copies);
        QCOMPARE(integrityOf(db.folder() + "/backups/" + copies.first()), QStringLiteral("ok"));
        QCOMPARE(messages.count(), 0);
    }
};

QTEST_MAIN(TestShellStartup)
#include "tst_shell_startup.moc"
