/*
 * Checks that each step of a screen mode finds its target and that a bad step is reported. One
 * test walks the full mode list against screens built by ScreenCatalog; the others use FakeScreen
 * to provoke single faults and an unknown command. ScreenModes::faults() gives the list of
 * problems as text, and ScreenModes::apply() carries out the mode and returns false when something
 * was wrong.
 */
#include <QtTest>
#include <memory>

#include "current_user.h"
#include "fake_screen.h"
#include "recording_message_service.h"
#include "screen_catalog.h"
#include "screen_modes.h"
#include "test_database.h"

// Lets the enum travel through QVariant, which addColumn and QFETCH need for the "kind" column.
Q_DECLARE_METATYPE(ModeStep::Kind)

// The modes the menu commands set must arrive on the screens they open.
class TestScreenModes : public QObject {
    Q_OBJECT

private slots:
    // Every command against the real screen the program makes for it: each
    // step finds its control, or the variable the screen declares.
    void everyCommandReachesItsScreen() {
        RecordingMessageService messages;
        TestDatabase db(true);
        CurrentUser::setNick(QStringLiteral("ADMIN"));
        int walked = 0;
        for (const ScreenMode& mode : ScreenModes::all()) {
            std::unique_ptr<QWidget> screen(ScreenCatalog::create(mode.screen));
            if (!screen) continue;  // a screen the program does not have yet
            const QStringList faults = ScreenModes::faults(screen.get(), mode);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
            QVERIFY(ScreenModes::apply(screen.get(), mode));
            QCOMPARE(screen->windowTitle(), mode.title);
            ++walked;
        }
        // Skipped screens do not fail the loop, so without this floor an empty catalog would pass
        // with nothing checked.
        QVERIFY(walked >= 10);
    }

    // An empty fault marks a step that must work. The two GType rows differ by one underscore, so
    // a near miss in the name must be refused.
    void faultyStepsAreCaught_data() {
        QTest::addColumn<ModeStep::Kind>("kind");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("fault");
        QTest::newRow("missing control") << ModeStep::Caption << "BtnCrear" << "no control BtnCrear";
        QTest::newRow("hidden missing control") << ModeStep::Hide << "FrmNada" << "no control FrmNada";
        QTest::newRow("label as option") << ModeStep::Select << "Lbltitle_in" << "is no option button";
        QTest::newRow("panel with caption") << ModeStep::Caption << "FrmBody" << "has no caption";
        QTest::newRow("undeclared variable") << ModeStep::Variable << "GTypeOperation" << "is not declared";
        QTest::newRow("declared variable") << ModeStep::Variable << "GType_operation" << "";
        QTest::newRow("dynamic variable") << ModeStep::Variable << "GExtra" << "";
        QTest::newRow("option") << ModeStep::Select << "Opdoc" << "";
    }
    void faultyStepsAreCaught() {
        QFETCH(ModeStep::Kind, kind);
        QFETCH(QString, object);
        QFETCH(QString, fault);
        FakeScreen screen;
        // A null QString is still a valid QVariant, so this creates the dynamic property that the
        // "dynamic variable" row needs.
        screen.setProperty("GExtra", QString());
        // The mode holds a single step, which is why a faulty row must give exactly one fault
        // below.
        const ScreenMode mode{QStringLiteral("Prueba"), QStringLiteral("FakeScreen"), QStringLiteral("Prueba"),
                              {{kind, object, QStringLiteral("Factura")}}};
        const QStringList faults = ScreenModes::faults(&screen, mode);
        if (fault.isEmpty()) {
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
            QVERIFY(ScreenModes::apply(&screen, mode));
            if (kind == ModeStep::Variable) QCOMPARE(screen.property(object.toUtf8()).toString(), "Factura");
            return;
        }
        QCOMPARE(faults.size(), 1);
        QVERIFY2(faults.first().contains(fault), qPrintable(faults.first()));
        // Outside the tests' strict mode the program goes on, but says so.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(fault)));
        // The expected message has to be registered before this call, and the test fails if it
        // never arrives.
        QVERIFY(!ScreenModes::apply(&screen, mode));
        // No stray variable is made on the screen.
        QVERIFY(!screen.dynamicPropertyNames().contains(object.toUtf8()));
        // The misspelled GTypeOperation must not end up in the declared variable either.
        QCOMPARE(screen.GType_operation, QString());
    }

    void unknownCommandIsReported() {
        FakeScreen screen;
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("unknown command Nada")));
        QVERIFY(!ScreenModes::apply(&screen, QStringLiteral("Nada")));
    }
};

QTEST_MAIN(TestScreenModes)
#include "tst_screen_modes.moc"
