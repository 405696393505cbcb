#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "frmlogin.h"
#include "menubrasko.h"
#include "recording_message_service.h"
#include "shell_startup.h"
#include "test_database.h"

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
        QTimer::singleShot(0, login.get(), [&] {
            QTest::mouseClick(login->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
        });

        QCOMPARE(runEventLoop(), 0);
        QVERIFY(!login->mainWindow());
        QCOMPARE(messages.count(), 0);
    }

    void closingTheMainWindowEndsTheRun() {
        RecordingMessageService messages;
        TestDatabase db;
        QImage picture(64, 36, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        picture.save(db.folder() + QStringLiteral("/fondo.png"));
        db.exec("UPDATE Config SET WallPaper = ?", {db.folder() + QStringLiteral("/fondo.png")});

        const auto login = ShellStartup::showLogin();
        bool closedAfterLogin = false;
        QTimer::singleShot(0, login.get(), [&] {
            login->findChild<QComboBox*>("txtUserName")->setEditText(QStringLiteral("ADMIN"));
            login->findChild<QLineEdit*>("txtPassword")->setText(TestDatabase::adminPassword());
            QTest::mouseClick(login->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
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
