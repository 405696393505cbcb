/*
 * Works the login window as a user does: chooses or types a nick, types a password and presses
 * "Aceptar", then checks either the message box or the main window that opened. Message boxes are
 * recorded, so their texts can be compared. In the window tests the recorder and the database are
 * created before the window, because the window reads the nicks while it is being built. The tests
 * of the waits give the window a clock held in a local variable and move it by hand, so no test
 * sleeps through a delay.
 */
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "current_user.h"
#include "formats.h"
#include "frmlogin.h"
#include "login_throttle.h"
#include "menubrasko.h"
#include "password_hash.h"
#include "recording_message_service.h"
#include "screen_test.h"
#include "test_database.h"
#include "wallpaper.h"

using namespace ScreenTest;

namespace {

// These texts are compared letter by letter with the message boxes, so they have to change
// together with the window's own texts.
const QString kMissing =
    QStringLiteral("Algunos de los campos no esta diligeciado. Vuelva a intentarlo");
const QString kBadPassword = QStringLiteral("La contraseña no es válida. Vuelva a intentarlo");
const QString kNoUser = QStringLiteral("El Usuario NO existe!!!");
// visibleMenus() reports in this order, so the lists expected in roleHidesMenus_data() have to
// follow it as well.
const QStringList kMenus = {QStringLiteral("Client"), QStringLiteral("provider"),
                            QStringLiteral("ListPrices"), QStringLiteral("Module_sale"),
                            QStringLiteral("Module_documents"), QStringLiteral("Module_collections"),
                            QStringLiteral("Reports"), QStringLiteral("Rates"),
                            QStringLiteral("AdminUsers")};

// Despite its name the control is an editable combo box, so tests can pick an entry by index or
// type in its line edit.
QComboBox* nickList(frmLogin& login) {
    return list(&login, QStringLiteral("txtUserName"));
}
QLineEdit* passwordBox(frmLogin& login) {
    return box(&login, QStringLiteral("txtPassword"));
}
QPushButton* button(frmLogin& login, const char* name) {
    return child<QPushButton>(&login, name);
}
QString statusText(MenuBrasko* main, const char* name) {
    return label(main, name)->text();
}

// Key by key, letters outside ASCII too (QTest::keyClicks takes ASCII only).
void typeText(QWidget* box, const QString& text) {
    // "andrés" goes in as five plain key clicks and one hand-made event for the "é", in the order
    // of the text.
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(box, c.toLatin1());
            continue;
        }
        // The line edit inserts the text an event carries, so the key code may stay unknown.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        // sendEvent() delivers at once, so the letter is in the box before the next one is typed.
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
    }
}

void typeNick(frmLogin& login, const QString& nick) {
    // All text is selected first, so the first key replaces what the box held instead of adding to
    // it.
    QLineEdit* edit = nickList(login)->lineEdit();
    edit->selectAll();
    typeText(edit, nick);
}

QStringList visibleMenus(MenuBrasko* main) {
    QStringList out;
    // The menu's action is asked, not the menu: a menu that is not open is never visible itself,
    // while its action tells whether the entry appears in the bar.
    for (const QString& name : kMenus)
        if (main->menu(name)->menuAction()->isVisible()) out << name;
    return out;
}

// Looks at every top-level widget of the application, so a main window left open would be noticed
// as well as the login.
bool anyWindowVisible() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return true;
    return false;
}

}  // namespace

class TestFrmLogin : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() before each test function and each data row. The current nick is global:
    // without this, a refused login that follows a good one would still find ADMIN and fail its
    // check for an empty nick.
    void init() { CurrentUser::setNick(QString()); }

    void listsTheNicksAndAsksForAChoice() {
        RecordingMessageService messages;
        // With true the database holds these four users; without it there is one, as the count at
        // the end of enterPressesAceptar() shows.
        TestDatabase db(true);
        frmLogin login;

        QComboBox* list = nickList(login);
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
        QCOMPARE(items, (QStringList{"ADMIN", "VENDEDOR", "CONSULTA", "ANDRÉS"}));
        QVERIFY(showsNothingChosen(list));
        QCOMPARE(list->currentIndex(), -1);
        QVERIFY(list->isEditable());
        QCOMPARE(passwordBox(login)->echoMode(), QLineEdit::Password);
        QVERIFY(button(login, "cmdOK")->isDefault());
        QCOMPARE(button(login, "cmdOK")->text(), QStringLiteral("Aceptar"));
        QCOMPARE(button(login, "cmdCancel")->text(), QStringLiteral("Cancelar"));
        QCOMPARE(label(&login, "lblLabels_0")->text(), QStringLiteral("&Nombre de usuario:"));
        QCOMPARE(label(&login, "lblLabels_1")->text(), QStringLiteral("&Contraseña:"));
        QCOMPARE(login.windowTitle(), QStringLiteral("Login"));
        // The database this terminal works on: the file, or the server's.
        const QString place = TestDatabase::onServer()
                                  ? db.serverDatabase() + QStringLiteral(" en el servidor local")
                                  : QDir::toNativeSeparators(db.path());
        // Only the start is compared, so the label may go on after the place; on failure its whole
        // text is printed.
        QVERIFY2(label(&login, "lblDatabase")->text().startsWith(QStringLiteral("Base de datos: ") + place),
                 qPrintable(label(&login, "lblDatabase")->text()));
        QCOMPARE(messages.count(), 0);
    }

    void emptyUserTableStillOpens() {
        RecordingMessageService messages;
        TestDatabase db;
        // The users are removed before the window is built, since the nicks are read then and not
        // at show().
        db.exec("DELETE FROM Users");
        frmLogin login;
        login.show();

        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("El cliente ingresado NO existe!!!")});
        QCOMPARE(nickList(login)->count(), 0);
        QVERIFY(showsNothingChosen(nickList(login)));
        QVERIFY(login.isVisible());
    }

    void login_data() {
        // duplicateNick: a second ADMIN, role OPE, password "Otra-Clave-2"
        QTest::addColumn<bool>("duplicateNick");
        // A null nick and an empty one differ here: QString() makes login() leave the box
        // untouched.
        QTest::addColumn<QString>("nick");  // null: left as it is
        QTest::addColumn<bool>("pick");     // picked from the list instead of typed
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("boxText");  // empty: the login succeeds
        QTest::addColumn<QString>("boxTitle");
        QTest::addColumn<int>("boxIcon");
        QTest::addColumn<QString>("shownNick");
        QTest::addColumn<QString>("shownRole");

        const QString pw = TestDatabase::adminPassword();
        const int none = MessageService::NoIcon;
        const int warn = MessageService::Exclamation;
        const QString att = QStringLiteral("Atención!");
        const QString info = QStringLiteral("Información!");
        const QString session = QStringLiteral("Inicio de sesión");
        // clang-format off
        QTest::newRow("nick not chosen")             << false << QString() << false << pw << kMissing << att << none << "" << "";
        QTest::newRow("picked user, empty password") << false << "ADMIN" << true << "" << kMissing << att << none << "" << "";
        QTest::newRow("unknown nick")         << false << "NADIE" << false << pw << kNoUser << info << warn << "" << "";
        // If the nick became part of the SQL text, OR '1'='1' would match every user. Taken as a
        // plain value it is just a nick nobody has.
        QTest::newRow("nick holding a quote") << false << "ADMIN' OR '1'='1" << false << pw << kNoUser << info << warn
                                              << "" << "";
        QTest::newRow("wrong password")       << false << "ADMIN" << true << "Otra-Clave" << kBadPassword << session
                                              << none << "" << "";
        // Letter case counts in the password, while the rows below show that it does not in the
        // nick.
        QTest::newRow("password in other letter case") << false << "ADMIN" << true << pw.toUpper() << kBadPassword
                                                       << session << none << "" << "";
        QTest::newRow("picked user")              << false << "ADMIN" << true << pw << "" << "" << none << "ADMIN" << "GER";
        QTest::newRow("nick typed in lower case") << false << "admin" << false << pw << "" << "" << none << "ADMIN" << "GER";
        // Ignoring case has to work beyond ASCII too: "é" must match "É". The nick shown
        // afterwards is the stored one, not the one typed.
        QTest::newRow("accented nick typed in lower case") << false << "andrés" << false << pw << "" << "" << none
                                                           << "ANDRÉS" << "ADM";
        // Of two users with one nick only the first is tried, so the second one's correct password
        // is refused as a wrong one.
        QTest::newRow("same nick twice, second one's password") << true << "ADMIN" << false << "Otra-Clave-2"
                                                                << kBadPassword << session << none << "" << "";
        QTest::newRow("same nick twice, first one's password")  << true << "ADMIN" << false << pw << "" << "" << none
                                                                << "ADMIN" << "GER";
        // clang-format on
    }

    // One body serves both outcomes: a row with a message text expects a refusal and returns
    // early, a row without one goes on to check the main window.
    void login() {
        QFETCH(bool, duplicateNick);
        QFETCH(QString, nick);
        QFETCH(bool, pick);
        QFETCH(QString, password);
        QFETCH(QString, boxText);
        QFETCH(QString, boxTitle);
        QFETCH(int, boxIcon);
        QFETCH(QString, shownNick);
        QFETCH(QString, shownRole);

        RecordingMessageService messages;
        TestDatabase db(true);
        withWallpaper(db);
        // Added after the demo users, so the demo's own ADMIN stays the first of the two.
        if (duplicateNick)
            db.exec(
                "INSERT INTO Users (Id_TC_Rolls, Name, Nick, Password) VALUES (1, 'OTRO', 'ADMIN', "
                "?)",
                {PasswordHash::hash(QStringLiteral("Otra-Clave-2"))});
        frmLogin login;
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));

        // Picking sets the current index; typing only changes the text. Both ways must lead to the
        // same user.
        if (!nick.isNull()) {
            if (pick)
                nickList(login)->setCurrentIndex(nickList(login)->findText(nick));
            else
                typeNick(login, nick);
        }
        QTest::keyClicks(passwordBox(login), password);
        QTest::mouseClick(button(login, "cmdOK"), Qt::LeftButton);

        if (!boxText.isEmpty()) {
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().text, boxText);
            QCOMPARE(messages.last().title, boxTitle);
            // The data column is an int, so the icon is converted before the comparison.
            QCOMPARE(int(messages.last().icon), boxIcon);
            QCOMPARE(messages.last().buttons, MessageService::OkOnly);
            QVERIFY(login.isVisible());
            QVERIFY(!login.mainWindow());
            QCOMPARE(passwordBox(login)->text(), password);  // kept for another try
            // Only a wrong password puts the cursor back in the password box; the other refusals
            // leave the focus unchecked.
            if (boxText == kBadPassword) QCOMPARE(login.focusWidget(), passwordBox(login));
            QVERIFY(CurrentUser::nick().isEmpty());
            return;
        }
        QCOMPARE(messages.texts(), QStringList());
        MenuBrasko* main = login.mainWindow();
        QVERIFY(main);
        QVERIFY(main->isVisible());
        QVERIFY(!login.isVisible());
        // Typing "admin" must show "ADMIN": nick and role come from the user's row.
        QCOMPARE(statusText(main, "Lbl_Value_User"), shownNick);
        QCOMPARE(statusText(main, "Lbl_Value_Roll"), shownRole);
        QCOMPARE(CurrentUser::nick(), shownNick);
    }

    void roleHidesMenus_data() {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QStringList>("visible");
        const QStringList all = kMenus;
        // All menus but the last, AdminUsers.
        QTest::newRow("ADM") << "ADM"
                             << QStringList{"Client", "provider", "ListPrices", "Module_sale", "Module_documents",
                                            "Module_collections", "Reports", "Rates"};
        // Every role finds the stored documents and what clients owe (the
        // query role only looks there).
        QTest::newRow("OPE") << "OPE" << QStringList{"Module_sale", "Module_documents", "Module_collections"};
        QTest::newRow("CON") << "CON" << QStringList{"Module_sale", "Module_documents", "Module_collections"};
        QTest::newRow("other alias") << "GER" << all;
        // The alias is compared with its letter case, so "adm" and "Ope" match none of the
        // restricted roles and all nine menus stay.
        QTest::newRow("adm in lower case") << "adm" << all;
        QTest::newRow("Ope in mixed case") << "Ope" << all;
    }

    void roleHidesMenus() {
        QFETCH(QString, alias);
        QFETCH(QStringList, visible);

        RecordingMessageService messages;
        TestDatabase db;
        withWallpaper(db);
        db.exec("INSERT INTO TC_Rolls (Id, Description, Alias) VALUES (9, 'PRUEBA', ?)", {alias});
        // MIN(Id) keeps the subquery to one value when the alias is already in TC_Rolls beside the
        // role just added; either row has the same alias.
        db.exec(
            "INSERT INTO Users (Id_TC_Rolls, Name, Nick, Password) "
            "VALUES ((SELECT MIN(Id) FROM TC_Rolls WHERE Alias = ?), 'ROLES', 'ROLES', ?)",
            {alias, PasswordHash::hash(QStringLiteral("Clave-Rol-9"))});
        // Today's invoice with its deposit and a receipt: the glance figures,
        // in the locale the program runs in.
        Formats::useProgramLocale();
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        db.exec("INSERT INTO Client (Name, IdDocument, Documents) VALUES ('CLIENTE', 1, '123')");
        // Sold 500,000, with a deposit of 200,000, leaving 300,000, of which 50,000 is marked as
        // received. The date is today's because the figures expected below are those of the day.
        db.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, CreateDate, "
                "VR_Total, VR_Abono, VR_Saldo, VR_Received) VALUES ('Factura', 'inicial', 1, 1, ?, 500000, 200000, "
                "300000, 50000)",
                {today});
        // The receipt matches the 50,000 in VR_Received. Received today is then 200,000 + 50,000 =
        // 250,000, and still owed is 300,000 - 50,000 = 250,000.
        db.exec("INSERT INTO Receipt (Id_Operator, Id_Project, Id_Client, CreateDate, Amount, Method) "
                "VALUES (1, 1, 1, ?, 50000, 'efectivo')",
                {today});
        frmLogin login;
        login.show();
        typeNick(login, QStringLiteral("ROLES"));
        QTest::keyClicks(passwordBox(login), QStringLiteral("Clave-Rol-9"));
        QTest::mouseClick(button(login, "cmdOK"), Qt::LeftButton);

        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(login.mainWindow());
        QCOMPARE(statusText(login.mainWindow(), "Lbl_Value_Roll"), alias);
        QCOMPARE(visibleMenus(login.mainWindow()), visible);
        // The query role does not sell: it sees no takings.
        auto* glance = login.mainWindow()->findChild<QLabel*>(QStringLiteral("LblGlance"));
        QVERIFY(glance);
        // Read once the window has painted.
        if (alias != QLatin1String("CON"))
            QTRY_COMPARE(glance->text(), QStringLiteral("Ventas hoy: $ 500.000 · Recibido hoy: $ 250.000 · "
                                                        "Cartera: $ 250.000 · Por conciliar: 1"));
        // isVisibleTo() tells whether the label itself has been hidden, whatever the state of the
        // main window.
        QCOMPARE(glance->isVisibleTo(login.mainWindow()), alias != QLatin1String("CON"));
        if (alias == QLatin1String("ADM")) {
            // A payment recorded while the window is open shows once the
            // screen it was recorded on is closed.
            QWidget* screen = login.mainWindow()->openScreen(QStringLiteral("CashReceipts"));
            QVERIFY(screen);
            // Another 100,000 raises what was received today from 250,000 to 350,000.
            db.exec("INSERT INTO Receipt (Id_Operator, Id_Project, Id_Client, CreateDate, Amount, Method) "
                    "VALUES (2, 1, 1, ?, 100000, 'transferencia')",
                    {today});
            // The invoice's own total has to move with the receipt: 150,000 received of 300,000
            // leaves the 150,000 expected below.
            db.exec("UPDATE Project SET VR_Received = VR_Received + 100000 WHERE Id = 1");
            // The parent that holds the screen is closed, not the screen alone. The new figures
            // may arrive a little later, so the check that follows keeps trying.
            screen->parentWidget()->close();
            QTRY_COMPARE(glance->text(), QStringLiteral("Ventas hoy: $ 500.000 · Recibido hoy: $ 350.000 · "
                                                        "Cartera: $ 150.000 · Por conciliar: 1"));
        }
    }

    void enterPressesAceptar_data() {
        QTest::addColumn<bool>("inNickBox");
        QTest::newRow("in the password box") << false;
        QTest::newRow("in the nick box") << true;
    }

    void enterPressesAceptar() {
        QFETCH(bool, inNickBox);
        RecordingMessageService messages;
        TestDatabase db;
        withWallpaper(db);
        frmLogin login;
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        QTest::keyClicks(passwordBox(login), TestDatabase::adminPassword());
        typeNick(login, QStringLiteral("ADMIN"));

        // "Aceptar" is the window's default button, so Enter has to reach it from either box. Both
        // are filled by now, so the login can go through.
        QTest::keyClick(
            inNickBox ? static_cast<QWidget*>(nickList(login)->lineEdit()) : passwordBox(login),
            Qt::Key_Return);

        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(login.mainWindow());
        QVERIFY(!login.isVisible());
        QCOMPARE(nickList(login)->count(), 1);  // the typed nick is not added to the list
    }

    // A hash made with older settings is renewed by the next good login and
    // keeps the same password; a wrong password renews nothing.
    void loginRenewsAnOlderHash() {
        // An Argon2id hash of the ADMIN test password, its cost settings readable at the start
        // (m=65536, t=2). If that password changes, this text has to be made anew, or the good
        // login below fails.
        const QString interactive = QStringLiteral(
            "$argon2id$v=19$m=65536,t=2,p=1$ZxoR3gkP3mB18EQEksem1Q$cw8WUMh+m/2eilLf8gvwyOGMpKujmZt4yIjMlAuO738");
        RecordingMessageService messages;
        TestDatabase db;
        withWallpaper(db);
        db.exec("UPDATE Users SET Password = ? WHERE Nick = 'ADMIN'", {interactive});
        // Each attempt uses a new window and tells whether the main window opened. The first one
        // fails on purpose; a single failure stays below the three that start a wait.
        const auto attempt = [&](const QString& password) {
            frmLogin login;
            login.show();
            typeNick(login, QStringLiteral("admin"));
            QTest::keyClicks(passwordBox(login), password);
            QTest::mouseClick(button(login, "cmdOK"), Qt::LeftButton);
            return login.mainWindow() != nullptr;
        };
        // Read from the database at each call, so it shows what the latest attempt left there.
        const auto stored = [&] { return db.scalar("SELECT Password FROM Users WHERE Nick = 'ADMIN'").toString(); };

        // The wrong password goes first, while the old hash is still stored; after a good login
        // there would be nothing left to renew.
        QVERIFY(!attempt(QStringLiteral("Otra-Clave")));
        QCOMPARE(stored(), interactive);
        QVERIFY(attempt(TestDatabase::adminPassword()));
        // The start of the text shows the settings now in use: m=7168 and t=5 instead of m=65536
        // and t=2.
        QVERIFY(stored().startsWith(QStringLiteral("$argon2id$v=19$m=7168,t=5,p=1$")));
        QVERIFY(!PasswordHash::needsRehash(stored()));
        // The renewed hash must accept the same password, or the user would be locked out by the
        // renewal.
        QVERIFY(attempt(TestDatabase::adminPassword()));
        QCOMPARE(messages.texts(), QStringList{kBadPassword});
    }

    void waitAfterFailures_data() {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("waitFrom");
        QTest::addColumn<qint64>("delay");
        // The wait is 1000 ms at the threshold and doubles with each further failure: the fifth,
        // two past a threshold of 3, gives 1000 x 4 = 4000.
        QTest::newRow("before the threshold") << 2 << 3 << qint64(0);
        QTest::newRow("at the threshold") << 3 << 3 << qint64(1000);
        QTest::newRow("doubling") << 5 << 3 << qint64(4000);
        QTest::newRow("last below the ceiling") << 7 << 3 << qint64(16000);
        // Five doublings would give 32000, so the ceiling of 30000 takes over here.
        QTest::newRow("ceiling") << 8 << 3 << qint64(30000);
        // Doubling 997 times would overflow a 64-bit number; the ceiling has to hold for any
        // count.
        QTest::newRow("far beyond") << 1000 << 3 << qint64(30000);
    }
    void waitAfterFailures() {
        QFETCH(int, failures);
        QFETCH(int, waitFrom);
        QFETCH(qint64, delay);
        QCOMPARE(LoginThrottle::delayFor(failures, waitFrom), delay);
    }

    // Wrong passwords for one nick: from the third on, "Aceptar" stays
    // disabled for a wait that doubles, the window says so, and the wait
    // ends by the clock, without blocking the window.
    void repeatedFailuresSlowTheLoginDown() {
        RecordingMessageService messages;
        TestDatabase db(true);
        frmLogin login;
        qint64 now = 5000;
        // The lambda refers to the variable, so each change of now below is a step of the window's
        // clock.
        login.setThrottleClock([&now] { return now; });
        QPushButton* ok = button(login, "cmdOK");
        QLabel* wait = label(&login, "lblWait");
        auto* timer = login.findChild<QTimer*>(QStringLiteral("waitTimer"));
        QVERIFY(timer);
        nickList(login)->setCurrentIndex(nickList(login)->findText(QStringLiteral("ADMIN")));
        passwordBox(login)->setText(QStringLiteral("Otra-Clave"));

        // Two failures, one short of the threshold: each shows its message, but no wait begins.
        for (int i = 0; i < 2; ++i) ok->click();
        QCOMPARE(messages.count(), 2);
        QVERIFY(ok->isEnabled());
        QVERIFY(wait->isHidden());

        // The waits after the third to the ninth failure; the last two stand at the ceiling.
        const QList<int> seconds = {1, 2, 4, 8, 16, 30, 30};
        for (const int s : seconds) {
            ok->click();
            QCOMPARE(messages.last().text, kBadPassword);
            QVERIFY(!ok->isEnabled());
            QVERIFY(!wait->isHidden());
            QCOMPARE(wait->text(), QStringLiteral("Demasiados intentos fallidos. Espere %1 %2 para volver a intentarlo.")
                                       .arg(s)
                                       .arg(s == 1 ? QStringLiteral("segundo") : QStringLiteral("segundos")));
            QVERIFY(timer->isActive());
            // Enter and a direct call do nothing while the wait lasts.
            const int boxes = messages.count();
            QTest::keyClick(passwordBox(login), Qt::Key_Return);
            // Called by name, the slot runs even though its button is disabled, so the refusal has
            // to come from the slot itself.
            QMetaObject::invokeMethod(&login, "cmdOK_Click");
            QCOMPARE(messages.count(), boxes);

            // One millisecond before the end: the button stays disabled, and the remaining 1 ms is
            // rounded up to a full second in the text.
            now += s * 1000 - 1;
            // The clock moves without real time passing, so the refresh is called here instead of
            // waiting for the timer.
            login.refreshWait();
            QVERIFY(!ok->isEnabled());
            QCOMPARE(wait->text().contains(QStringLiteral("Espere 1 segundo ")), true);
            // The last millisecond: the wait is over exactly at its end, not after it.
            now += 1;
            login.refreshWait();
            QVERIFY(ok->isEnabled());
            QVERIFY(wait->isHidden());
            QVERIFY(!timer->isActive());
        }

        // The right password after a wait: the login goes on, and its count
        // starts again.
        passwordBox(login)->setText(TestDatabase::adminPassword());
        ok->click();
        QVERIFY(login.mainWindow());
    }

    // Changing the nick, or typing unknown ones, does not escape the wait:
    // the fifth failure of the run waits whatever the nicks.
    void failuresOfAllNicksCount() {
        RecordingMessageService messages;
        TestDatabase db(true);
        frmLogin login;
        qint64 now = 0;
        login.setThrottleClock([&now] { return now; });
        QPushButton* ok = button(login, "cmdOK");
        passwordBox(login)->setText(QStringLiteral("Otra-Clave"));
        // No nick fails more than twice, below its own threshold of three, so only the count of
        // the whole run can start the wait.
        const QStringList nicks = {"ADMIN", "VENDEDOR", "NADIE", "admin", "CONSULTA"};
        for (int i = 0; i < nicks.size(); ++i) {
            // The button must still be enabled before each of the five presses, so the wait cannot
            // have begun earlier; on failure the nick is printed.
            QVERIFY2(ok->isEnabled(), qPrintable(nicks[i]));
            nickList(login)->setEditText(nicks[i]);
            ok->click();
        }
        // "admin" was ADMIN's second failure; the fifth of the run waits.
        QVERIFY(!ok->isEnabled());
        QCOMPARE(label(&login, "lblWait")->text().contains(QStringLiteral("Espere 1 segundo ")), true);
        // Only "NADIE" is unknown; the other four attempts are wrong passwords of existing users,
        // and all five count alike.
        QCOMPARE(messages.texts().count(kNoUser), 1);
    }

    // A nick's failures are kept with the database: a new start of the
    // program (a new window) and another terminal (a window open meanwhile)
    // see the nick's wait, counting on from there; a success clears it.
    void waitsOutliveTheWindow() {
        RecordingMessageService messages;
        TestDatabase db(true);
        withWallpaper(db);
        // One clock for all the windows of this test, so a single step moves every terminal.
        qint64 now = 1800000000000;
        // Handed over by pointer, so that each window can live and end at its own time.
        const auto open = [&] {
            auto login = std::make_unique<frmLogin>();
            login->setThrottleClock([&now] { return now; });
            return login;
        };
        const auto chooseAdmin = [](frmLogin& login) {
            nickList(login)->setCurrentIndex(nickList(login)->findText(QStringLiteral("ADMIN")));
        };
        // All three signs of a wait have to agree. The text stops at "segundo", which matches the
        // plural as well.
        const auto waits = [](frmLogin& login, int seconds) {
            return !button(login, "cmdOK")->isEnabled() && !label(&login, "lblWait")->isHidden() &&
                   label(&login, "lblWait")->text().contains(QStringLiteral("Espere %1 segundo").arg(seconds));
        };
        const auto storedFailures = [&] {
            return db.scalar("SELECT Failures FROM LoginFailures WHERE NickKey = 'ADMIN'").toInt();
        };

        // Another terminal, ADMIN already chosen there.
        const auto other = open();
        // Chosen before any failure, so this window has seen no wait and can learn of it only from
        // the database.
        chooseAdmin(*other);
        passwordBox(*other)->setText(TestDatabase::adminPassword());
        {
            // The window ends with this block; what the next one knows of the failures can only
            // come from the database.
            const auto first = open();
            chooseAdmin(*first);
            passwordBox(*first)->setText(QStringLiteral("Otra-Clave"));
            for (int i = 0; i < 3; ++i) button(*first, "cmdOK")->click();
            QVERIFY(waits(*first, 1));
        }
        QCOMPARE(storedFailures(), 3);

        // The program started again: the wait shows once the nick is chosen.
        auto again = open();
        // No nick is chosen yet, so there is no count to wait for.
        QVERIFY(button(*again, "cmdOK")->isEnabled());
        // Letter case and accents make no new nick: "admín" meets the wait of ADMIN.
        nickList(*again)->setEditText(QStringLiteral("admín"));
        QVERIFY(waits(*again, 1));
        now += 1000;
        again->refreshWait();
        QVERIFY(button(*again, "cmdOK")->isEnabled());
        passwordBox(*again)->setText(QStringLiteral("Otra-Clave"));
        button(*again, "cmdOK")->click();
        // The fourth failure in all, so two seconds: the new window goes on from the stored three
        // instead of starting at one.
        QVERIFY(waits(*again, 2));
        QCOMPARE(storedFailures(), 4);

        // The other terminal's next attempt waits too, without a word.
        const int boxes = messages.count();
        // The attempt looks up the count again and is refused without trying the password, which
        // is the right one here; the window then shows the wait.
        QMetaObject::invokeMethod(other.get(), "cmdOK_Click");
        QCOMPARE(messages.count(), boxes);
        QVERIFY(!other->mainWindow());
        QVERIFY(waits(*other, 2));

        // After the wait, the right password: the count is gone everywhere.
        now += 2000;
        other->refreshWait();
        button(*other, "cmdOK")->click();
        QVERIFY(other->mainWindow());
        // The login removes the row rather than setting it to zero, so a window opened afterwards
        // finds no wait.
        QCOMPARE(db.scalar("SELECT count(*) FROM LoginFailures").toInt(), 0);
        const auto later = open();
        chooseAdmin(*later);
        QVERIFY(button(*later, "cmdOK")->isEnabled());
        QVERIFY(label(later.get(), "lblWait")->isHidden());
    }

    // Made-up nicks share one count in the database, however many are tried;
    // they wait as one, and a real nick does not wait for them.
    void unknownNicksShareOneCount() {
        RecordingMessageService messages;
        TestDatabase db(true);
        qint64 now = 1800000000000;
        {
            frmLogin login;
            login.setThrottleClock([&now] { return now; });
            passwordBox(login)->setText(QStringLiteral("Otra-Clave"));
            for (int i = 0; i < 40; ++i) {
                // Moved by the longest wait before each attempt, so the button is enabled again
                // every time. Otherwise presses would be ignored and the count would stay below
                // 40.
                now += LoginThrottle::LongestDelayMs;
                login.refreshWait();
                nickList(login)->setEditText(QStringLiteral("NADIE %1").arg(i));
                button(login, "cmdOK")->click();
            }
            QCOMPARE(messages.texts().count(kNoUser), 40);
        }
        QCOMPARE(db.scalar("SELECT count(*) FROM LoginFailures").toInt(), 1);
        QCOMPARE(db.scalar("SELECT Failures FROM LoginFailures").toInt(), 40);

        // A new window has no failures of its own, so any wait it shows comes from the stored
        // counts.
        frmLogin again;
        again.setThrottleClock([&now] { return now; });
        nickList(again)->setCurrentIndex(nickList(again)->findText(QStringLiteral("VENDEDOR")));
        QVERIFY(button(again, "cmdOK")->isEnabled());
        // This nick was not tried before and still waits. The clock has not moved since the
        // fortieth failure, so the full 30 seconds remain.
        nickList(again)->setEditText(QStringLiteral("OTRO MÁS"));
        QVERIFY(!button(again, "cmdOK")->isEnabled());
        QVERIFY(label(&again, "lblWait")->text().contains(QStringLiteral("Espere 30 segundos")));
    }

    void cancelEndsTheApplication_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancelar") << "button";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
    }

    void cancelEndsTheApplication() {
        QFETCH(QString, how);
        RecordingMessageService messages;
        TestDatabase db;
        frmLogin login;
        // Each of the three ways out has to end in a single rejected signal, which the count below
        // checks.
        QSignalSpy rejected(&login, &QDialog::rejected);
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        // Something is typed first, to show that leaving with a half-filled window asks nothing.
        QTest::keyClicks(passwordBox(login), QStringLiteral("algo"));

        if (how == QLatin1String("button"))
            QTest::mouseClick(button(login, "cmdCancel"), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(passwordBox(login), Qt::Key_Escape);
        else
            login.close();

        QCOMPARE(rejected.count(), 1);
        QVERIFY(!login.isVisible());
        QVERIFY(!login.mainWindow());
        QCOMPARE(messages.count(), 0);
        // No window left: the application ends on its own.
        QVERIFY(QApplication::quitOnLastWindowClosed());
        // With quitting on the last closed window switched on, one window still visible would keep
        // the program running after the cancel.
        QVERIFY(!anyWindowVisible());
    }
};

QTEST_MAIN(TestFrmLogin)
#include "tst_frmlogin.moc"
