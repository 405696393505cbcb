#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "fake_screen.h"
#include "recording_message_service.h"
#include "screen_catalog.h"
#include "screenshot_mode.h"
#include "test_database.h"

class TestScreenshotMode : public QObject {
    Q_OBJECT

private slots:
    void picturesOfEveryWindowAndMode() {
        RecordingMessageService messages;
        TestDatabase db(true);
        db.exec("UPDATE Config SET WallPaper = ''");
        ScreenCatalog::registerFactory(QStringLiteral("Provider_Crud"),
                                       [](QWidget* parent) { return new FakeScreen(parent); });
        QTemporaryDir out;

        const int result = ScreenshotMode::run(out.path());
        ScreenCatalog::registerFactory(QStringLiteral("Provider_Crud"), nullptr);

        QCOMPARE(result, 0);
        QStringList files =
            QDir(out.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
        QCOMPARE(files,
                 (QStringList{"CreateProvider.png", "DeleteProvider.png", "UpdateProvider.png",
                              "login.png", "main.png", "menu_AdminUsers.png", "menu_Client.png",
                              "menu_ListPrices.png", "menu_Module_sale.png", "menu_provider.png"}));
        QVERIFY(!QImage(QDir(out.path()).filePath(QStringLiteral("main.png"))).isNull());
        QCOMPARE(messages.count(), 0);  // boxes go to the error output there
    }
};

QTEST_MAIN(TestScreenshotMode)
#include "tst_screenshot_mode.moc"
