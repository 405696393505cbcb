/*
 * Drives the user administration screen through its widgets and checks the outcome on the form, in
 * the recorded message boxes and in the Users table. A test opens the screen from its fixture in a
 * mode such as "CreateUsers" or "UpdateUsers", fills the form or searches first, and presses
 * BtnCreate, which saves in both modes. Expected counts rest on the fixture starting with four
 * users: a creation gives 5, a refusal leaves 4. Some tests call C_Users directly, to show that
 * the data class refuses such writes without the screen's help.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "admin_users.h"
#include "c_users.h"
#include "colors.h"
#include "password_hash.h"
#include "screen_test.h"

using namespace ScreenTest;

namespace {

const QString kActionMissing = QStringLiteral(
    "Para poder generar el Usuario debe registrar los campos obligatorios señalados en la parte superior!");
const QString kMismatch = QStringLiteral("La contraseña no coinside!!");
// Object names of the per-field reminders, spelled exactly as the widgets are named, since shown()
// looks them up by this text. creationLabels() walks the whole list to prove that labels a row
// does not expect stay hidden, so a label left out here would go unchecked.
const QStringList kHelpLabels = {QStringLiteral("LblhelpName"),     QStringLiteral("LblHelpNick"),
                                 QStringLiteral("LblHelpRoll"),     QStringLiteral("LblhelpDoc"),
                                 QStringLiteral("LlbhelpPhone"),    QStringLiteral("LblHelpPassword"),
                                 QStringLiteral("LblHelpPassword2")};

// Form contents as typed, before anything is upper-cased or hashed. newUser() fills it by
// position, so a member added or moved here needs the same change there.
struct UserFields {
    QString name, nick, roll, document, phone, password, password2;
};

// Replaces the contents of the whole form. The role goes through the list when its text is an
// entry; otherwise it is typed, which is how "JEFE" reaches the screen as text with no entry
// behind it.
void fill(QWidget* screen, const UserFields& f) {
    box(screen, "TxtName")->setText(f.name);
    box(screen, "TxtNick")->setText(f.nick);
    auto* roll = list(screen, QStringLiteral("CbnRoll"));
    const int pos = roll->findText(f.roll);
    if (pos >= 0) roll->setCurrentIndex(pos);
    else roll->setEditText(f.roll);
    // Setting a value in code moves no focus, so leaving the role box is simulated; what the
    // screen does at that moment, such as settling G_IdRolls, is then done before the button is
    // pressed.
    focusOut(roll);
    box(screen, "TxtDocument")->setText(f.document);
    box(screen, "TxtPhone")->setText(f.phone);
    box(screen, "TxtPassword")->setText(f.password);
    box(screen, "TxtPassword2")->setText(f.password2);
}

// A complete user that creation accepts, from which tests change one thing at a time. The
// apostrophes in name and password would break SQL built by joining strings, the accent exercises
// upper-casing (ó to Ó), and the space in the phone shows that the number is kept as typed.
UserFields newUser() {
    return {QStringLiteral("d'artagnan gascón"), QStringLiteral("dart"), QStringLiteral("CONSULTA"),
            QStringLiteral("445566"), QStringLiteral("310 000"), QStringLiteral("Mi'Clave1"),
            QStringLiteral("Mi'Clave1")};
}

}  // namespace

// Lets the struct travel in a QVariant, which addColumn() and QFETCH need. It must stand at global
// scope, after the struct is complete.
Q_DECLARE_METATYPE(UserFields)

class TestAdminUsers : public QObject {
    Q_OBJECT

    std::unique_ptr<ScreenFixture<Admin_Users>> f;

    qint64 users() const { return f->db.scalar(QStringLiteral("SELECT count(*) FROM Users")).toLongLong(); }
    // The nick is compared as stored, so callers pass it in upper case ("VENDEDOR"). The result is
    // a hash: it can be checked with PasswordHash::verify(), not compared with a typed password.
    QString storedPassword(const QString& nick) const {
        return f->db.scalar(QStringLiteral("SELECT Password FROM Users WHERE Nick = ?"), {nick}).toString();
    }
    // Modify mode with LAURA (role OPERARIO DE VENTAS) loaded by name.
    Admin_Users* searchLaura() {
        Admin_Users* s = f->open(QStringLiteral("UpdateUsers"));
        // Typed in lower case although the name is stored in upper case, so each caller also
        // relies on the search ignoring case. Afterwards the form holds her stored values and
        // tests change single boxes.
        chooseSearch(s, QStringLiteral("laura marcela gómez"));
        click(s, "BtnSearch");
        return s;
    }

private slots:
    // QtTest calls this before every test function and again before every data row, so each row
    // starts with its own four users and no recorded messages.
    void init() { f = std::make_unique<ScreenFixture<Admin_Users>>(); }
    void cleanup() { f.reset(); }

    void loadAndModes() {
        Admin_Users* s = f->open(QStringLiteral("CreateUsers"));
        auto* roll = list(s, QStringLiteral("CbnRoll"));
        QCOMPARE(roll->count(), 4);
        QVERIFY(showsNothingChosen(roll));
        for (const QString& l : kHelpLabels + QStringList{QStringLiteral("LblEditCrud"), QStringLiteral("LblhelpGeneral")})
            QVERIFY2(!shown(s, l), qPrintable(l));
        QVERIFY(!shown(s, QStringLiteral("FrmUser")));
        QVERIFY(shown(s, QStringLiteral("FrmBody")));
        QCOMPARE(box(s, "TxtPassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(box(s, "TxtPassword2")->echoMode(), QLineEdit::Password);

        ScreenModes::apply(s, QStringLiteral("UpdateUsers"));
        auto* search = list(s, QStringLiteral("CbnSearch"));
        QVERIFY(child<QAbstractButton>(s, QStringLiteral("OpName"))->isChecked());
        QCOMPARE(search->count(), 4);
        QCOMPARE(search->itemText(1), QStringLiteral("LAURA MARCELA GÓMEZ"));
        click(s, "OpNick");
        QCOMPARE(search->itemText(3), QStringLiteral("ANDRÉS"));
        QVERIFY(showsNothingChosen(search));
    }

    void creationStoresAHash() {
        Admin_Users* s = f->open(QStringLiteral("CreateUsers"));
        fill(s, newUser());
        click(s, "BtnCreate");
        QCOMPARE(general(s), QStringLiteral("Usuario creado con exito!"));
        QCOMPARE(generalColor(s), Palette::DarkGreen);
        // RowTable is read column first, then row: text(3, 0) is the fourth column, Phone, of the
        // first row, so changing the SELECT list shifts these numbers. The nick typed as "dart" is
        // looked up as 'DART' because creation stores it in upper case.
        const RowTable row = f->db.query(QStringLiteral(
            "SELECT Name, Nick, Documents, Phone, Id_TC_Rolls, Password, CreateDate FROM Users WHERE Nick = 'DART'"));
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(row.text(0, 0), QStringLiteral("D'ARTAGNAN GASCÓN"));
        QCOMPARE(row.text(3, 0), QStringLiteral("310 000"));
        QCOMPARE(row.value(4, 0).toLongLong(), 2);
        // The stored text must differ from the typed one, the typed one must verify, and a variant
        // in another case must not. The last check shows that the password, unlike name and nick,
        // is not upper-cased before hashing, since then both variants would verify.
        QVERIFY(row.text(5, 0) != QStringLiteral("Mi'Clave1"));
        QVERIFY(PasswordHash::verify(row.text(5, 0), QStringLiteral("Mi'Clave1")));
        QVERIFY(!PasswordHash::verify(row.text(5, 0), QStringLiteral("mi'clave1")));
        QCOMPARE(row.text(6, 0), QDate::currentDate().toString(Qt::ISODate));
        // The login finds the new user by the nick as typed.
        const RowTable login = C_Users::User_Compary(QStringLiteral("dart"));
        QVERIFY(PasswordHash::verify(login.text(1, 0), QStringLiteral("Mi'Clave1")));
        QCOMPARE(login.text(2, 0), QStringLiteral("CON"));
        // The fields keep what was saved.
        QCOMPARE(box(s, "TxtName")->text(), QStringLiteral("d'artagnan gascón"));
    }

    // Rows start from the good user, spoil one field or both password boxes, and name the labels
    // that must light up. changed() returns an altered copy and leaves the const original alone,
    // so rows do not affect each other.
    void creationLabels_data() {
        QTest::addColumn<UserFields>("fields");
        QTest::addColumn<QStringList>("labels");
        const UserFields good = newUser();
        QTest::newRow("complete") << good << QStringList();
        QTest::newRow("name") << changed(good, &UserFields::name, QString())
                              << QStringList{QStringLiteral("LblhelpName")};
        QTest::newRow("nick") << changed(good, &UserFields::nick, QString())
                              << QStringList{QStringLiteral("LblHelpNick")};
        QTest::newRow("role not chosen") << changed(good, &UserFields::roll, QStringLiteral("Seleccione..."))
                                         << QStringList{QStringLiteral("LblHelpRoll")};
        QTest::newRow("role typed, not an entry") << changed(good, &UserFields::roll, QStringLiteral("JEFE"))
                                                  << QStringList{QStringLiteral("LblHelpRoll")};
        QTest::newRow("document") << changed(good, &UserFields::document, QString())
                                  << QStringList{QStringLiteral("LblhelpDoc")};
        QTest::newRow("phone") << changed(good, &UserFields::phone, QString())
                               << QStringList{QStringLiteral("LlbhelpPhone")};
        QTest::newRow("both passwords")
            << changed(changed(good, &UserFields::password, QString()), &UserFields::password2, QString())
            << QStringList{QStringLiteral("LblHelpPassword"), QStringLiteral("LblHelpPassword2")};
        // The first password is still filled, so the two also differ; the empty box is
        // nevertheless reported as a missing field, with kActionMissing and not kMismatch.
        QTest::newRow("second password") << changed(good, &UserFields::password2, QString())
                                         << QStringList{QStringLiteral("LblHelpPassword2")};
    }

    void creationLabels() {
        QFETCH(UserFields, fields);
        QFETCH(QStringList, labels);
        Admin_Users* s = f->open(QStringLiteral("CreateUsers"));
        fill(s, fields);
        click(s, "BtnCreate");
        // Fails both ways: when an expected label stays hidden and when an unexpected one shows.
        for (const QString& l : kHelpLabels) QCOMPARE(shown(s, l), labels.contains(l));
        if (labels.isEmpty()) {
            QCOMPARE(users(), 5);
        } else {
            QCOMPARE(general(s), kActionMissing);
            QCOMPARE(generalColor(s), Palette::DarkRed);
            QCOMPARE(users(), 4);
        }
    }

    void differentPasswordsAreRefused() {
        Admin_Users* s = f->open(QStringLiteral("CreateUsers"));
        UserFields user = newUser();
        user.password2 = QStringLiteral("Mi'Clave2");
        fill(s, user);
        // Leaving the second box is enough to report the difference, before the button is pressed.
        // The click then checks that saving is refused as well, with the same line and no new row.
        focusOut(box(s, "TxtPassword2"));
        QCOMPARE(general(s), kMismatch);
        QCOMPARE(generalColor(s), Palette::DarkRed);
        click(s, "BtnCreate");
        QCOMPARE(general(s), kMismatch);
        QCOMPARE(users(), 4);

        // The first box still holds Mi'Clave1 from fill(), so correcting the second makes them
        // equal. Leaving it hides the line, and the same form then saves: 4 users become 5.
        box(s, "TxtPassword2")->setText(QStringLiteral("Mi'Clave1"));
        focusOut(box(s, "TxtPassword2"));
        QVERIFY(!shown(s, QStringLiteral("LblhelpGeneral")));
        click(s, "BtnCreate");
        QCOMPARE(users(), 5);
    }

    void duplicateDocumentOnCreation() {
        Admin_Users* s = f->open(QStringLiteral("CreateUsers"));
        UserFields other = newUser();
        other.name = QStringLiteral("Otra");
        // This is LAURA's number. The messages must name her, the holder, and not the "Otra" being
        // typed.
        other.document = QStringLiteral("52123456");
        fill(s, other);
        click(s, "BtnCreate");
        QCOMPARE(f->messages.texts(), QStringList{QStringLiteral("El usuario  LAURA MARCELA GÓMEZ ya existe en la base de datos!!!")});
        QCOMPARE(f->messages.last().title, QStringLiteral("Información!"));
        QCOMPARE(f->messages.last().icon, MessageService::Information);
        // The line has three spaces after the name where the box has one, so the two texts are
        // compared separately and cannot share a constant.
        QCOMPARE(general(s), QStringLiteral("El usuario  LAURA MARCELA GÓMEZ   ya existe en la base de datos!!!"));
        QCOMPARE(generalColor(s), Palette::DarkRed);
        QCOMPARE(users(), 4);
    }

    // Nicks differing only in letter case or accents clash: the login could
    // only ever find one of the two users.
    void duplicateNick_data() {
        QTest::addColumn<bool>("modify");  // LAURA's nick changed instead of a new user made
        QTest::addColumn<QString>("nick");
        QTest::addColumn<bool>("refused");
        // The clashing rows differ from a stored nick by nothing, by case, by an added accent
        // (Admín against ADMIN) or by a missing one (andres against ANDRÉS). "andrea" is the near
        // miss that must pass: a different letter is a different nick.
        QTest::newRow("same nick") << false << "ADMIN" << true;
        QTest::newRow("lower case") << false << "admin" << true;
        QTest::newRow("accent added") << false << "Admín" << true;
        QTest::newRow("accent left out") << false << "andres" << true;
        QTest::newRow("another nick") << false << "andrea" << false;
        QTest::newRow("modified to another user's nick") << true << "consulta" << true;
        // Vendedór clashes with VENDEDOR under the same comparison, but that nick belongs to the
        // record being changed, so the user is not refused by their own alias.
        QTest::newRow("modified keeping its own nick") << true << "Vendedór" << false;
    }

    void duplicateNick() {
        QFETCH(bool, modify);
        QFETCH(QString, nick);
        QFETCH(bool, refused);
        Admin_Users* s = modify ? searchLaura() : f->open(QStringLiteral("CreateUsers"));
        if (!modify) fill(s, newUser());
        box(s, "TxtNick")->setText(nick);
        click(s, "BtnCreate");

        // Read by Id, since the nick is the value that may have changed.
        const QString stored = modify ? f->db.scalar("SELECT Nick FROM Users WHERE Id = 2").toString() : QString();
        if (refused) {
            const QString text = QStringLiteral("El alias %1 ya existe en la base de datos (los alias no distinguen "
                                                "mayúsculas, minúsculas ni tildes). Elija otro alias.")
                                     .arg(nick.toUpper());
            QCOMPARE(f->messages.texts(), QStringList{text});
            QCOMPARE(f->messages.last().title, QStringLiteral("Información!"));
            QCOMPARE(f->messages.last().icon, MessageService::Information);
            QCOMPARE(general(s), text);
            QCOMPARE(generalColor(s), Palette::DarkRed);
            QCOMPARE(users(), 4);
            if (modify) QCOMPARE(stored, QStringLiteral("VENDEDOR"));
        } else {
            QCOMPARE(f->messages.count(), 0);
            QCOMPARE(generalColor(s), Palette::DarkGreen);
            // A modification adds no row. The next check looks for the upper-cased text itself, so
            // for Vendedór it expects VENDEDÓR to be stored, accent included.
            QCOMPARE(users(), modify ? 4 : 5);
            QCOMPARE(f->db.scalar("SELECT count(*) FROM Users WHERE Nick = ?", {nick.toUpper()}).toInt(), 1);
        }
    }

    void dataClassRefusesATakenNick() {
        // The screen is bypassed: CONSULTÁ clashes with the existing CONSULTA, and user 2 asks for
        // ADMIN's nick. Both functions report failure by returning an empty string, with one
        // message each.
        QVERIFY(C_Users::Add_User(1, "OTRO", "777", "CONSULTÁ", "1", "Clave-1").isEmpty());
        QVERIFY(C_Users::Update_User(2, 1, "LAURA MARCELA GÓMEZ", "52123456", "ADMIN", "1", QString()).isEmpty());
        QCOMPARE(f->messages.count(), 2);
        QVERIFY(f->messages.last().text.startsWith("El alias ADMIN ya existe"));
        QCOMPARE(users(), 4);
        QCOMPARE(f->db.scalar("SELECT Nick FROM Users WHERE Id = 2").toString(), QStringLiteral("VENDEDOR"));
    }

    void searchLeavesPasswordBoxesEmpty() {
        Admin_Users* s = f->open(QStringLiteral("UpdateUsers"));
        // Text left in a password box would count as a new password on the next save, so the
        // search has to empty it.
        box(s, "TxtPassword")->setText(QStringLiteral("typed before"));
        chooseSearch(s, QStringLiteral("laura marcela gómez"));
        click(s, "BtnSearch");
        QCOMPARE(box(s, "TxtName")->text(), QStringLiteral("LAURA MARCELA GÓMEZ"));
        QCOMPARE(box(s, "TxtNick")->text(), QStringLiteral("VENDEDOR"));
        QCOMPARE(box(s, "TxtDocument")->text(), QStringLiteral("52123456"));
        QCOMPARE(box(s, "TxtPhone")->text(), QStringLiteral("3104567890"));
        QCOMPARE(box(s, "TxtPassword")->text(), QString());
        QCOMPARE(box(s, "TxtPassword2")->text(), QString());
        QCOMPARE(list(s, QStringLiteral("CbnRoll"))->currentText(), QStringLiteral("OPERARIO DE VENTAS"));
        QCOMPARE(s->G_IdRolls, 1);
        QCOMPARE(f->messages.count(), 0);

        chooseSearch(s, QStringLiteral("NADIE"));
        click(s, "BtnSearch");
        QCOMPARE(f->messages.texts(), QStringList{QStringLiteral("La consulta realizada NO existe!!!")});
        QCOMPARE(box(s, "TxtName")->text(), QStringLiteral("LAURA MARCELA GÓMEZ"));
    }

    void modificationWithEmptyBoxesKeepsThePassword() {
        // The dates are moved back first, so that finding today's date afterwards proves the
        // modification rewrote CreateDate.
        f->db.exec(QStringLiteral("UPDATE Users SET CreateDate = '2001-01-01'"));
        const QString before = storedPassword(QStringLiteral("VENDEDOR"));
        Admin_Users* s = searchLaura();
        box(s, "TxtPhone")->setText(QStringLiteral("3200000000"));
        click(s, "BtnCreate");
        QCOMPARE(general(s), QStringLiteral("Usuario modificado con exito!"));
        QCOMPARE(generalColor(s), Palette::DarkGreen);
        for (const QString& l : kHelpLabels) QVERIFY2(!shown(s, l), qPrintable(l));
        // The hash must be the very same text, not just one that still verifies: with both boxes
        // empty the stored password is left alone.
        QCOMPARE(storedPassword(QStringLiteral("VENDEDOR")), before);
        QVERIFY(PasswordHash::verify(before, TestDatabase::adminPassword()));
        const RowTable row =
            f->db.query(QStringLiteral("SELECT Phone, CreateDate, Id_TC_Rolls FROM Users WHERE Nick = 'VENDEDOR'"));
        QCOMPARE(row.text(0, 0), QStringLiteral("3200000000"));
        QCOMPARE(row.text(1, 0), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(row.value(2, 0).toLongLong(), 1);
    }

    void modificationWithATypedPasswordReplacesIt() {
        Admin_Users* s = searchLaura();
        // Filling one box announces a new password, which makes the second one mandatory. While
        // that is empty nothing is written, and the old password still verifies.
        box(s, "TxtPassword")->setText(QStringLiteral("Nueva'1"));
        click(s, "BtnCreate");
        QVERIFY(shown(s, QStringLiteral("LblHelpPassword2")));
        QCOMPARE(general(s), kActionMissing);
        QVERIFY(PasswordHash::verify(storedPassword(QStringLiteral("VENDEDOR")), TestDatabase::adminPassword()));

        box(s, "TxtPassword2")->setText(QStringLiteral("Nueva'1"));
        click(s, "BtnCreate");
        QCOMPARE(general(s), QStringLiteral("Usuario modificado con exito!"));
        const QString stored = storedPassword(QStringLiteral("VENDEDOR"));
        QVERIFY(PasswordHash::verify(stored, QStringLiteral("Nueva'1")));
        QVERIFY(!PasswordHash::verify(stored, TestDatabase::adminPassword()));
    }

    void modificationChangesTheRoleThroughTheList() {
        Admin_Users* s = searchLaura();
        auto* roll = list(s, QStringLiteral("CbnRoll"));
        // The entry at index 3 is stored as role id 3; LAURA starts with role 1, so the change is
        // visible.
        roll->setCurrentIndex(3);
        focusOut(roll);
        click(s, "BtnCreate");
        QCOMPARE(f->db.scalar(QStringLiteral("SELECT Id_TC_Rolls FROM Users WHERE Nick = 'VENDEDOR'")).toLongLong(), 3);
    }

    void roleLeftWithoutAnEntryIsNeverWritten_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("nothing chosen") << "Seleccione...";
        QTest::newRow("typed text") << "JEFE";
    }

    void roleLeftWithoutAnEntryIsNeverWritten() {
        QFETCH(QString, typed);
        Admin_Users* s = searchLaura();
        auto* roll = list(s, QStringLiteral("CbnRoll"));
        roll->setEditText(typed);
        focusOut(roll);
        // -1 marks a role with no entry behind it. If the loaded id 1 stayed, a save would write
        // the old role under a text the user had replaced.
        QCOMPARE(s->G_IdRolls, -1);
        // Putting the text back without passing through the list still leaves the role unknown.
        roll->setEditText(QStringLiteral("OPERARIO DE VENTAS"));
        click(s, "BtnCreate");
        QVERIFY(shown(s, QStringLiteral("LblHelpRoll")));
        QCOMPARE(general(s), kActionMissing);
        QCOMPARE(f->db.scalar(QStringLiteral("SELECT Id_TC_Rolls FROM Users WHERE Nick = 'VENDEDOR'")).toLongLong(), 1);
    }

    void modificationByAliasActsOnTheChosenUser() {
        Admin_Users* s = f->open(QStringLiteral("UpdateUsers"));
        click(s, "OpNick");
        chooseSearch(s, QStringLiteral("andrés"));
        click(s, "BtnSearch");
        QCOMPARE(box(s, "TxtName")->text(), QStringLiteral("ANDRÉS FELIPE ROJAS"));
        // The nick is the value the search used; changing it checks that the save goes to the
        // record that was loaded, not to whoever the text now names.
        box(s, "TxtNick")->setText(QStringLiteral("andy"));
        // Another user's document number in the form must not redirect the change to that user.
        box(s, "TxtDocument")->setText(QStringLiteral("52123456"));
        click(s, "BtnCreate");
        QCOMPARE(general(s), QStringLiteral("Usuario modificado con exito!"));
        QCOMPARE(f->db.scalar(QStringLiteral("SELECT Documents FROM Users WHERE Nick = 'ANDY'")).toString(),
                 QStringLiteral("52123456"));
        QCOMPARE(f->db.scalar(QStringLiteral("SELECT Name FROM Users WHERE Nick = 'VENDEDOR'")).toString(),
                 QStringLiteral("LAURA MARCELA GÓMEZ"));
    }

    // The failed logins of the user a search loaded are cleared by
    // "DESBLOQUEAR", so the next login need not wait; nobody else's are.
    void unlockClearsTheFailedLoginsOfTheUserFound() {
        // Three counters: the user to unlock, another real user, and a key that matches no user.
        // The last begins with a space, so it sorts first in the query below.
        f->db.exec(QStringLiteral("INSERT INTO LoginFailures (NickKey, Failures, LastFailure) VALUES "
                                  "('VENDEDOR', 7, 1), ('ADMIN', 3, 1), (' DESCONOCIDO', 9, 1)"));
        Admin_Users* s = f->open(QStringLiteral("CreateUsers"));
        QVERIFY(!shown(s, QStringLiteral("BtnUnlock")));
        ScreenModes::apply(s, QStringLiteral("UpdateUsers"));
        auto* unlock = child<QAbstractButton>(s, QStringLiteral("BtnUnlock"));
        QVERIFY(shown(s, QStringLiteral("BtnUnlock")));
        QCOMPARE(unlock->text(), QStringLiteral("DESBLOQUEAR"));
        QVERIFY(!unlock->isEnabled());

        s = searchLaura();
        // searchLaura() opens the screen again, so the button has to be looked up on the screen it
        // returns.
        unlock = child<QAbstractButton>(s, QStringLiteral("BtnUnlock"));
        QVERIFY(unlock->isEnabled());
        // What the form holds does not change whom the button unlocks.
        box(s, "TxtNick")->setText(QStringLiteral("admin"));
        click(s, "BtnUnlock");
        QCOMPARE(general(s), QStringLiteral("Usuario desbloqueado: VENDEDOR puede iniciar sesión sin esperar."));
        QCOMPARE(generalColor(s), Palette::DarkGreen);
        // The inner SELECT sorts the keys before they are joined, which gives one predictable
        // string: VENDEDOR's row is gone, the other two remain.
        QCOMPARE(f->db.scalar("SELECT " + TestDatabase::joined("NickKey", "|") +
                                 " FROM (SELECT NickKey FROM LoginFailures ORDER BY NickKey) AS failures")
                     .toString(),
                 QStringLiteral(" DESCONOCIDO|ADMIN"));
        QCOMPARE(f->messages.count(), 0);
    }

    void dataClassWriteOfMissingUserFails() {
        // No user has id 9999. An UPDATE that matches no row is no error in SQL, so the function
        // has to notice it and report it by message and empty result.
        QCOMPARE(C_Users::Update_User(9999, 0, QStringLiteral("X"), QStringLiteral("1"), QStringLiteral("X"),
                                      QStringLiteral("1"), QString()),
                 QString());
        QCOMPARE(f->messages.texts(),
                 QStringList{QStringLiteral("El usuario no existe en la base de datos, intentelo de nuevo!")});
        QCOMPARE(f->messages.last().title, QStringLiteral("Error"));
    }
};

// QTEST_MAIN supplies main() with the QApplication that widgets need. The Q_OBJECT class is
// declared in a .cpp, so its generated .moc is included after it.
QTEST_MAIN(TestAdminUsers)
#include "tst_admin_users.moc"
