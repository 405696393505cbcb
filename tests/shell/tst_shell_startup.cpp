#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "frmlogin.h"
#include "menubrasko.h"
#include "recording_message_service.h"
#include "screen_test.h"
#include "shell_startup.h"
#include "test_database.h"
#include "wallpaper.h"

using namespace ScreenTest;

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
};

QTEST_MAIN(TestShellStartup)
#include "tst_shell_startup.moc"
