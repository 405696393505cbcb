#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "c_connections.h"
#include "fake_screen.h"
#include "recording_message_service.h"
#include "screen_catalog.h"
#include "screen_modes.h"
#include "screenshot_mode.h"
#include "test_database.h"

class TestScreenshotMode : public QObject {
    Q_OBJECT

private slots:
    void picturesOfEveryWindowAndMode() {
        RecordingMessageService messages;
        TestDatabase db(true);
        db.exec("UPDATE Config SET WallPaper = ''");
        // A screen the program does not have yet shows up once it is in the catalog.
        QString missing;
        QStringList fakeModes;
        for (const ScreenMode& mode : ScreenModes::all()) {
            if (missing.isEmpty() && !ScreenCatalog::isAvailable(mode.screen)) missing = mode.screen;
            if (!missing.isEmpty() && mode.screen == missing) fakeModes << mode.command + QStringLiteral(".png");
        }
        if (!missing.isEmpty())
            ScreenCatalog::registerFactory(missing, [](QWidget* parent) { return new FakeScreen(parent); });
        QTemporaryDir out;

        const int result = ScreenshotMode::run(out.path());
        if (!missing.isEmpty()) ScreenCatalog::registerFactory(missing, nullptr);

        QCOMPARE(result, 0);
        QStringList expected = {"login.png", "main.png", "menu_AdminUsers.png", "menu_Client.png",
                                "menu_ListPrices.png", "menu_Module_collections.png", "menu_Module_documents.png",
                                "menu_Module_sale.png", "menu_provider.png", "menu_Reports.png", "menu_Rates.png",
                                "invoice_pdf.png", "quotation_invoiced.png", "new_database.png"};
        expected << fakeModes;
        for (const ScreenMode& mode : ScreenModes::all())
            if (ScreenCatalog::isAvailable(mode.screen)) expected << mode.command + QStringLiteral(".png");
        QVERIFY(expected.contains(QStringLiteral("ClientDelete.png")));
        expected.sort();
        QStringList files =
            QDir(out.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
        files.sort();
        QCOMPARE(files, expected);
        QVERIFY(!QImage(QDir(out.path()).filePath(QStringLiteral("main.png"))).isNull());
        // The printed invoice: a letter page at 60 dots per inch.
        QCOMPARE(QImage(QDir(out.path()).filePath(QStringLiteral("invoice_pdf.png"))).size(), QSize(510, 660));
        QCOMPARE(messages.count(), 0);  // boxes go to the error output there
    }

    // The pictures store a quick sale, on a copy: the database beside the
    // program is never written, and the locale is given back afterwards.
    void picturesLeaveTheDatabaseAndLocale() {
        RecordingMessageService messages;
        TestDatabase db(true);
        db.exec("UPDATE Config SET WallPaper = ''");
        const QString projects = QStringLiteral("SELECT count(*) FROM Project");
        const int before = db.scalar(projects).toInt();
        QLocale::setDefault(QLocale::c());
        QTemporaryDir out;
        QCOMPARE(ScreenshotMode::run(out.path()), 0);
        QCOMPARE(db.scalar(projects).toInt(), before);
        QCOMPARE(QLocale(), QLocale::c());
        // Without a database to copy, nothing is drawn and the run says so.
        QVERIFY(QFile::remove(C_Connections::databasePath()));
        QCOMPARE(ScreenshotMode::run(out.path()), 1);
    }
};

QTEST_MAIN(TestScreenshotMode)
#include "tst_screenshot_mode.moc"
