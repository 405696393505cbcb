/*
 * Drives the program's own screens with awkward text and checks what reaches the database and what
 * the user is told. A table of texts is crossed with a table of fields, and each field carries a
 * function that opens its screen in a fixture, fills it with valid values except one, presses the
 * button and returns an Outcome. The first two tests judge that Outcome against the flags of both
 * tables. The remaining tests work on a screen directly, with the message recorder and the test
 * database set up before the screen exists.
 */
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <array>
#include <functional>
#include <memory>

#include "admin_users.h"
#include "client_crud.h"
#include "flex_grid.h"
#include "frmlogin.h"
#include "input_checks.h"
#include "invoiceandquotation.h"
#include "list_price.h"
#include "list_priceedit.h"
#include "password_hash.h"
#include "paymentscredits.h"
#include "provider_crud.h"
#include "sale_easy.h"
#include "screen_catalog.h"
#include "screen_test.h"
#include "formats.h"

using namespace ScreenTest;

// Text nobody should type, typed into every text box of every screen that
// stores what it is given: the screen either stores it exactly (upper-cased
// where the screen upper-cases) or refuses it with a message naming the
// field, and the database engine never fails on it.
namespace {

// The two flags are the expected verdict for the stored-or-refused test. With both false the text
// has to be refused by every target there; the text with a line break and a tab is refused by
// one-line fields only.
struct Hostile {
    const char* name;
    QString text;
    bool fitsOneLine;    // may be stored in a one-line field
    bool fitsTextArea;   // may be stored in a field of several lines
};

// Called anew by data functions and tests alike. The order of the list matters because the
// stored-or-refused test passes only an index from one call and looks it up in the result of
// another.
QList<Hostile> corpus() {
    // The NUL has to be the second of three characters inside the QString. Code that handed the
    // text on as a C string would see just "a" and store a shortened value, which the comparison
    // of stored and typed text would reveal.
    QString nul = QStringLiteral("a");
    nul += QChar(u'\0');
    nul += QStringLiteral("b");
    return {
        {"single quote", QStringLiteral("o'brien d'artagnan"), true, true},
        {"double quotes", QStringLiteral("dijo \"hola\""), true, true},
        {"sql injection", QStringLiteral("'; DROP TABLE Client; --"), true, true},
        {"like wildcards", QStringLiteral("100% _a_ %"), true, true},
        {"backslashes", QStringLiteral("c:\\temp\\"), true, true},
        {"emoji", QStringLiteral("sierra 🪚 😀"), true, true},
        {"combining accents", QStringLiteral("jose\u0301 pen\u0303a"), true, true},
        {"right-to-left marks", QStringLiteral("\u202Eabc\u200F xyz\u202C"), true, true},
        {"blanks around", QStringLiteral("  rodeado  "), true, true},
        {"line break and tab", QStringLiteral("a\tb\nc"), false, true},
        {"control characters", QStringLiteral("a\x01" "b\x1b" "c\x7f"), false, false},
        {"NUL", nul, false, false},
        {"100000 characters", QString(100000, QLatin1Char('x')), false, false},
    };
}

// The engine's failures reach the user through the read and write error
// reports; none of their texts may appear.
bool engineFailed(const RecordingMessageService& messages) {
    // The two phrases count wherever they occur in a message, but the title has to be exactly
    // "Error". One matching box is enough.
    for (const auto& box : messages.boxes)
        if (box.text.contains(QLatin1String("error inesperado")) ||
            box.text.contains(QLatin1String("error desconocido")) || box.title == QLatin1String("Error"))
            return true;
    return false;
}

// What came of one action: whether a row was written, what it holds, and
// what the user was told.
struct Outcome {
    // False unless the scenario's query finds a row; the value then stays empty, so it says
    // nothing unless this flag is true.
    bool stored = false;
    QString value;  // the stored text (for passwords: the hash)
    QStringList messages;
    // The screen's own status text, kept apart from the message boxes so that a test can require a
    // refusal to appear in both.
    QString general;
    bool engineFailed = false;
};

// Has to be called while the fixture is still alive, since the status text is read from its open
// screen. The rows come from a query the caller makes after the click; only the first column of
// the first row is used, and an empty result means that nothing was stored.
template <class Screen>
Outcome outcomeOf(ScreenFixture<Screen>& f, const RowTable& rows) {
    Outcome o;
    o.stored = rows.rowCount() > 0;
    if (o.stored) o.value = rows.text(0, 0);
    o.messages = f.messages.texts();
    o.general = general(f.screen.get());
    o.engineFailed = engineFailed(f.messages);
    return o;
}

// Several-line boxes and one-line boxes are different widget classes, so the area is looked up
// first. A null result means the name belongs to a line box, and scenarios need not know which
// kind they fill.
void setField(QWidget* screen, const QString& name, const QString& text) {
    if (auto* area = screen->findChild<QPlainTextEdit*>(name)) area->setPlainText(text);
    else box(screen, name)->setText(text);
}

// The client and provider screens: a new record with every field valid but one.
template <class Screen>
Outcome createParty(const QString& command, const QString& table, const QString& field, const QString& text) {
    // The record is found again by its document number alone, so the data must not hold that
    // number before the click. A fixture local to the call keeps one test row from seeing the
    // record of another.
    ScreenFixture<Screen> f;
    Screen* s = f.open(command);
    QMap<QString, QString> values = {
        {"TxtName", "prueba hostil"}, {"TxtDocument", "987654321"}, {"TxtPhone", "3001112233"},
        {"TxtAddress", "calle 1"},    {"TxtEmail", "a@correo.com"}, {"TxtObservations", "nada"},
    };
    // Replaces the valid value under the same key. With "TxtPhone", for example, the other five
    // boxes keep their good values, so a refusal can only be due to the phone.
    values[field] = text;
    list(s, "CbnTypeDocument")->setCurrentIndex(1);
    // QMap runs through its keys in sorted order, so the boxes are filled from TxtAddress to
    // TxtPhone and not in the order of the list above.
    for (auto v = values.cbegin(); v != values.cend(); ++v) setField(s, v.key(), v.value());
    click(s, "BtnCreate");
    // Translates the box name into the column to read back. TxtDocument is left out because it
    // identifies the row; a field without an entry would leave the SELECT without a column.
    static const QMap<QString, QString> columns = {{"TxtName", "Name"},       {"TxtPhone", "Phone"},
                                                   {"TxtAddress", "StreetAddress"}, {"TxtEmail", "Email"},
                                                   {"TxtObservations", "Observations"}};
    return outcomeOf(f, f.db.query(QStringLiteral("SELECT %1 FROM %2 WHERE Documents = '987654321'")
                                       .arg(columns.value(field), table)));
}

// Works like createParty, with a role to choose and a password to repeat. For TxtPassword the
// value handed back is the stored hash, which can't be compared with the typed text and has to be
// verified instead.
Outcome createUser(const QString& field, const QString& text) {
    ScreenFixture<Admin_Users> f;
    Admin_Users* s = f.open(QStringLiteral("CreateUsers"));
    QMap<QString, QString> values = {{"TxtName", "usuario hostil"}, {"TxtNick", "hostil"},
                                     {"TxtDocument", "99887766"},   {"TxtPhone", "310"},
                                     {"TxtPassword", "Clave-1"},    {"TxtPassword2", "Clave-1"}};
    values[field] = text;
    // The repeated password has to follow the first one. Otherwise the two boxes would differ and
    // the outcome would tell nothing about the text itself.
    if (field == QLatin1String("TxtPassword")) values[QStringLiteral("TxtPassword2")] = text;
    auto* roll = list(s, "CbnRoll");
    roll->setCurrentIndex(roll->findText(QStringLiteral("CONSULTA")));
    // Choosing an index from code moves no focus, so leaving the list is simulated separately, as
    // it would happen when a user goes on to the next box.
    focusOut(roll);
    for (auto v = values.cbegin(); v != values.cend(); ++v) setField(s, v.key(), v.value());
    click(s, "BtnCreate");
    static const QMap<QString, QString> columns = {
        {"TxtName", "Name"}, {"TxtNick", "Nick"}, {"TxtPhone", "Phone"}, {"TxtPassword", "Password"}};
    return outcomeOf(f, f.db.query(QStringLiteral("SELECT %1 FROM Users WHERE Documents = '99887766'")
                                       .arg(columns.value(field))));
}

// These three names have to match entries of the test data exactly, accent included, because they
// are typed into the lists and not picked by index.
const QString kProvider = QStringLiteral("MADERAS Y TABLEROS DEL CENTRO");
const QString kSupply = QStringLiteral("TABLERO AGLOMERADO MELAMÍNICO");
const QString kMeasure = QStringLiteral("18 MM 1.83 X 2.44 M");

// Provider, supply and measure chosen, each list left in turn.
void narrow(QWidget* s) {
    // The order goes from the widest choice to the narrowest. Supply and measure each get a
    // focus-in before the text and a focus-out after it, the events a real visit to the list
    // produces and setEditText alone does not.
    list(s, "CbnProvider")->setEditText(kProvider);
    focus(list(s, "CbnImputs"), QEvent::FocusIn);
    list(s, "CbnImputs")->setEditText(kSupply);
    focusOut(list(s, "CbnImputs"));
    focus(list(s, "CbnMeasure"), QEvent::FocusIn);
    list(s, "CbnMeasure")->setEditText(kMeasure);
    focusOut(list(s, "CbnMeasure"));
}

qint64 lastPriceId(const TestDatabase& db) {
    // max() over an empty table gives NULL; coalesce turns it into 0, so "Id > 0" still finds the
    // first row ever inserted.
    return db.scalar(QStringLiteral("SELECT coalesce(max(Id), 0) FROM Suppliers_List_Prices")).toLongLong();
}

// The field name goes unused because this screen has a single text to try; the parameter is there
// so that the function fits the Scenario signature.
Outcome createPrice(const QString&, const QString& text) {
    ScreenFixture<List_Price> f;
    List_Price* s = f.open(QStringLiteral("InputsCreate"));
    // Taken before the click, so that the query at the end sees only a row this call added. If the
    // highest Id is 40, a stored price has to appear as 41 or more.
    const qint64 before = lastPriceId(f.db);
    narrow(s);
    box(s, "TxtDescription")->setText(text);
    box(s, "TxtValues")->setText(QStringLiteral("1000"));
    click(s, "BtnCreate");
    return outcomeOf(f, f.db.query(QStringLiteral("SELECT Description FROM Suppliers_List_Prices WHERE Id > ?"),
                                   {before}));
}

Outcome editPrice(const QString&, const QString& text) {
    ScreenFixture<List_PriceEdit> f;
    // The scenario brings its own price to edit, inserted before the screen opens. The SELECT
    // looks up the measure by its description under supply 1, so nothing is inserted unless
    // kMeasure exists there.
    f.db.exec(QStringLiteral("INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, Id_Provider, "
                             "Description, Price, Id_User, CreateDate) SELECT 1, Id, 1, 'MELAMINA GRIS', 1599, 2, "
                             "'2015-06-30' FROM TC_Measure WHERE Id_TC_Inputs = 1 AND Description = ?"),
              {kMeasure});
    // Has to follow the insert directly: the highest Id is then that of the new row, and it stays
    // the row to look at after the edit.
    const qint64 id = lastPriceId(f.db);
    List_PriceEdit* s = f.open(QStringLiteral("InputsUpdate"));
    narrow(s);
    auto* descriptions = list(s, "CbnDescription");
    descriptions->setCurrentIndex(descriptions->findText(QStringLiteral("MELAMINA GRIS")));
    click(s, "BtnSearch");
    box(s, "TxtDescription")->setText(text);
    // Drops whatever opening and searching reported, so the Outcome holds only the messages caused
    // by saving.
    f.messages.clear();
    click(s, "BtnCreate");
    // The row holds the typed text only when it was written.
    RowTable rows = f.db.query(
        QStringLiteral("SELECT Description FROM Suppliers_List_Prices WHERE Id = ? AND Description <> 'MELAMINA GRIS'"),
        {id});
    return outcomeOf(f, rows);
}

void searchClient(QWidget* s) {
    // The number has to belong to a client of the test data, since the sale and the quotation that
    // follow are made for that client.
    list(s, "CbnSearch")->setEditText(QStringLiteral("80123456"));
    click(s, "BtnSearch");
}

Outcome quickSale(const QString&, const QString& text) {
    ScreenFixture<Sale_Easy> f;
    Sale_Easy* s = f.open(QStringLiteral("SaleEasy"));
    searchClient(s);
    setField(s, QStringLiteral("TxtDescripProject"), text);
    box(s, "TxtValue")->setText(QStringLiteral("450"));
    click(s, "BtnCreate");
    // Takes the first project of type "Venta" without comparing Ids, which works as long as the
    // test data holds no such project before the click.
    return outcomeOf(f, f.db.query(QStringLiteral("SELECT Description FROM Project WHERE CampoType_Operator = 'Venta'")));
}

// The longest path of all: client, supply, measure and quantity lead to a grid of offers, one
// offer is clicked, and then the days and the description are filled in. The description is the
// only value that varies.
Outcome quotation(const QString&, const QString& text) {
    ScreenFixture<InvoiceAndQuotation> f;
    InvoiceAndQuotation* s = f.open(QStringLiteral("quotation"));
    searchClient(s);
    focus(list(s, "CbnImputs"), QEvent::FocusIn);
    list(s, "CbnImputs")->setEditText(QStringLiteral("TABLERO MDF"));
    focusOut(list(s, "CbnImputs"));
    list(s, "CbnMeasure")->setEditText(QStringLiteral("15 MM 1.83 X 2.44 M"));
    focusOut(list(s, "CbnMeasure"));
    box(s, "TxtQuanty")->setText(QStringLiteral("1"));
    auto* offers = child<FlexGrid>(s, "GridList_Input");
    // Row 0 of the grid is its heading, so row 1 is the first offer. The click goes to the middle
    // of the cell in viewport coordinates, which is what visualItemRect returns.
    QTableWidgetItem* cell = offers->item(1, 5);
    // QVERIFY returns from its function without a value and can't be used where an Outcome is due,
    // so a missing offer ends the whole run.
    if (!cell) qFatal("the quotation screen lists no offer");
    QTest::mouseClick(offers->viewport(), Qt::LeftButton, {}, offers->visualItemRect(cell).center());
    box(s, "TxtDaysEnd")->setText(QStringLiteral("5"));
    setField(s, QStringLiteral("TxtDescripProject"), text);
    click(s, "BtnCreate");
    return outcomeOf(
        f, f.db.query(QStringLiteral("SELECT Description FROM Project WHERE CampoType_Operator = 'Cotización'")));
}

using Scenario = std::function<Outcome(const QString& field, const QString& text)>;

// One field under test together with what is expected of it. The pair of screen and field is also
// the key by which the limits test finds its target.
struct Target {
    const char* screen;
    const char* field;
    QString label;      // how the refusal names the field
    bool textArea;      // several lines allowed
    bool upperCased;    // the screen stores the text upper-cased
    QString suffix;     // what the rest of a valid value needs (an e-mail's domain)
    Scenario run;
};

QList<Target> targets() {
    // Binds the screen class, the command and the table name, leaving the field and the text open
    // as Scenario demands. The provider version differs in those three alone.
    const auto client = [](const QString& field, const QString& text) {
        return createParty<Client_Crud>(QStringLiteral("ClientCreate"), QStringLiteral("Client"), field, text);
    };
    const auto provider = [](const QString& field, const QString& text) {
        return createParty<Provider_Crud>(QStringLiteral("CreateProvider"), QStringLiteral("Provider"), field, text);
    };
    const QString mail = QStringLiteral("@correo.com");
    // The password is not upper-cased because it is checked through its hash, and the project
    // descriptions keep their case. The list order has to stay the same from call to call, as
    // tests pass indices into it.
    return {
        {"client", "TxtName", "Nombre", false, true, {}, client},
        {"client", "TxtPhone", "Teléfono", false, true, {}, client},
        {"client", "TxtAddress", "Dirección", false, true, {}, client},
        {"client", "TxtEmail", "Correo", false, true, mail, client},
        {"client", "TxtObservations", "Observaciones", true, true, {}, client},
        {"provider", "TxtName", "Nombre", false, true, {}, provider},
        {"provider", "TxtPhone", "Teléfono", false, true, {}, provider},
        {"provider", "TxtAddress", "Dirección", false, true, {}, provider},
        {"provider", "TxtEmail", "Correo", false, true, mail, provider},
        {"provider", "TxtObservations", "Observaciones", true, true, {}, provider},
        {"user", "TxtName", "Nombre", false, true, {}, createUser},
        {"user", "TxtNick", "Nick", false, true, {}, createUser},
        {"user", "TxtPhone", "Teléfono", false, true, {}, createUser},
        {"user", "TxtPassword", "Contraseña", false, false, {}, createUser},
        {"price entry", "TxtDescription", "Descripción", false, true, {}, createPrice},
        {"price editing", "TxtDescription", "Descripción", false, true, {}, editPrice},
        {"quick sale", "TxtDescripProject", "Descripción", true, false, {}, quickSale},
        {"quotation", "TxtDescripProject", "Descripción", true, false, {}, quotation},
    };
}

}  // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row
// added there. A failed QVERIFY or QCOMPARE ends that row only, and the next row starts afresh.
class tst_HostileInput : public QObject {
    Q_OBJECT
private slots:
    void storedExactlyOrRefused_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("hostile");
        const QList<Target> all = targets();
        const QList<Hostile> texts = corpus();
        // Every field meets every text: 18 targets and 13 texts give 234 rows. Indices are passed
        // because ints fit into a test column without registering Target or Hostile as metatypes.
        for (int t = 0; t < all.size(); ++t)
            for (int h = 0; h < texts.size(); ++h)
                QTest::addRow("%s %s: %s", all[t].screen, all[t].field, texts[h].name) << t << h;
    }
    void storedExactlyOrRefused() {
        QFETCH(int, target);
        QFETCH(int, hostile);
        const Target t = targets().at(target);
        const Hostile h = corpus().at(hostile);
        // The comparison below uses this full text, suffix included, because that is what the
        // screen received.
        const QString typed = h.text + t.suffix;
        const Outcome o = t.run(QString::fromLatin1(t.field), typed);

        // Checked before the verdict, since an engine failure also leaves no row behind and could
        // otherwise be taken for a refusal.
        QVERIFY2(!o.engineFailed, qPrintable(o.messages.join(QLatin1Char('|'))));
        const bool fits = t.textArea ? h.fitsTextArea : h.fitsOneLine;
        if (!fits) {
            QVERIFY2(!o.stored, "a text the field cannot take was stored");
            // The status text must begin with the field's label, for instance "El campo Teléfono",
            // so a refusal that blames another box fails the test. The same text must also have
            // been shown in a message box.
            const QString named = QStringLiteral("El campo ") + t.label;
            QVERIFY2(o.general.startsWith(named), qPrintable(o.general));
            QVERIFY(o.messages.contains(o.general));
            return;
        }
        // The failure text joins the status and all messages, so a wrongly refused text shows the
        // reason given by the screen.
        QVERIFY2(o.stored, qPrintable(o.general + QLatin1Char('|') + o.messages.join(QLatin1Char('|'))));
        // Two hashes of one password need not be equal, so the hash is verified against the text.
        // Other fields are compared whole: "  rodeado  " in a client's name must come back as "
        // RODEADO  ", blanks kept.
        if (QLatin1String(t.field) == QLatin1String("TxtPassword"))
            QVERIFY2(PasswordHash::verify(o.value, typed), "the stored hash does not verify the typed password");
        else
            QCOMPARE(o.value, t.upperCased ? typed.toUpper() : typed);
    }
    // A limit counts characters as the user sees them typed (an emoji is
    // one), and a text of exactly the limit is stored.
    void limitsAreInclusive_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stored");
        const QList<Target> all = targets();
        // Finds the row by names, so the table of targets can grow or be reordered without
        // touching the limits below. An unknown pair aborts the run, where a default index would
        // quietly test another field.
        const auto index = [&all](const char* screen, const char* field) {
            for (int i = 0; i < all.size(); ++i)
                if (qstrcmp(all[i].screen, screen) == 0 && qstrcmp(all[i].field, field) == 0) return i;
            qFatal("no target %s %s", screen, field);
        };
        const QString emoji = QStringLiteral("🪚");
        QTest::newRow("name of 100") << index("client", "TxtName") << QString(100, QLatin1Char('n')) << true;
        QTest::newRow("name of 101") << index("client", "TxtName") << QString(101, QLatin1Char('n')) << false;
        // This emoji takes two UTF-16 units, so the text has a QString size of 200. A check based
        // on size() would refuse it although the user typed 100 characters.
        QTest::newRow("name of 100 emoji") << index("client", "TxtName") << emoji.repeated(100) << true;
        QTest::newRow("nick of 30") << index("user", "TxtNick") << QString(30, QLatin1Char('k')) << true;
        QTest::newRow("nick of 31") << index("user", "TxtNick") << QString(31, QLatin1Char('k')) << false;
        QTest::newRow("password of 128") << index("user", "TxtPassword") << QString(128, QLatin1Char('p')) << true;
        QTest::newRow("password of 129") << index("user", "TxtPassword") << QString(129, QLatin1Char('p')) << false;
        // With "@correo.com" the address is 254 and 255 characters long.
        QTest::newRow("e-mail of 254") << index("provider", "TxtEmail") << QString(243, QLatin1Char('e')) << true;
        QTest::newRow("e-mail of 255") << index("provider", "TxtEmail") << QString(244, QLatin1Char('e')) << false;
        // A thousand times "a" and a line break makes 2000 characters. A limit that counted each
        // break as two would refuse it.
        QTest::newRow("description of 2000 lines")
            << index("quick sale", "TxtDescripProject") << QStringLiteral("a\n").repeated(1000) << true;
        QTest::newRow("description of 2001")
            << index("quick sale", "TxtDescripProject") << QString(2001, QLatin1Char('d')) << false;
    }
    void limitsAreInclusive() {
        QFETCH(int, target);
        QFETCH(QString, text);
        QFETCH(bool, stored);
        const Target t = targets().at(target);
        const Outcome o = t.run(QString::fromLatin1(t.field), text + t.suffix);
        QCOMPARE(o.stored, stored);
        // The wording about the maximum has to appear, so a refusal for some other reason does not
        // pass as proof of the limit.
        if (!stored) QVERIFY2(o.general.contains(QStringLiteral(" admite como máximo ")), qPrintable(o.general));
    }

    // A text typed into a list instead of a choice names no entry: nothing is
    // stored or offered, the user is told, and the engine never fails.
    void typedListTextNamesNothing_data() {
        QTest::addColumn<QString>("screenClass");
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("text");
        // Six lists with 13 texts each give 78 rows. Each pair names a screen class and the one
        // list in it that receives the text.
        const QList<std::array<const char*, 2>> lists = {
            {"List_Price", "CbnProvider"},    {"List_Price", "CbnImputs"},
            {"List_Price", "CbnMeasure"},     {"List_PriceEdit", "CbnDescription"},
            {"InvoiceAndQuotation", "CbnImputs"}, {"InvoiceAndQuotation", "CbnMeasure"},
        };
        for (const auto& l : lists)
            for (const Hostile& h : corpus())
                QTest::addRow("%s %s: %s", l[0], l[1], h.name) << l[0] << l[1] << h.text;
    }
    void typedListTextNamesNothing() {
        QFETCH(QString, screenClass);
        QFETCH(QString, listName);
        QFETCH(QString, text);
        RecordingMessageService messages;
        // The screen is declared after the recorder and the database and is therefore destroyed
        // before them, so both outlive it.
        TestDatabase db(true);
        // These screens are opened without a login, so the current user is set by hand.
        CurrentUser::setNick(QStringLiteral("ADMIN"));
        const qint64 before = lastPriceId(db);
        std::unique_ptr<QWidget> s(ScreenCatalog::create(screenClass));
        const bool invoice = screenClass == QLatin1String("InvoiceAndQuotation");
        // The mode depends on the class alone: "invoice" for the invoice screen, "InputsCreate"
        // for price entry and "InputsUpdate" for price editing.
        ScreenModes::apply(s.get(), invoice ? QStringLiteral("invoice")
                                            : screenClass == QLatin1String("List_Price") ? QStringLiteral("InputsCreate")
                                                                                         : QStringLiteral("InputsUpdate"));
        if (invoice) searchClient(s.get());
        // Each list chosen in turn as the user does, the one under test typed.
        const QStringList order = invoice ? QStringList{"CbnImputs", "CbnMeasure"}
                                          : QStringList{"CbnProvider", "CbnImputs", "CbnMeasure", "CbnDescription"};
        // Valid entries for the lists not under test. The invoice screen needs another supply and
        // measure than the price screens; CbnDescription has no entry here because it is chosen by
        // index.
        const QMap<QString, QString> good = {{"CbnProvider", kProvider},
                                             {"CbnImputs", invoice ? QStringLiteral("TABLERO MDF") : kSupply},
                                             {"CbnMeasure", invoice ? QStringLiteral("15 MM 1.83 X 2.44 M") : kMeasure}};
        for (const QString& name : order) {
            auto* l = s->findChild<QComboBox*>(name);
            // The order covers more lists than each screen need have, so one that is absent is
            // passed over.
            if (!l) continue;
            focus(l, QEvent::FocusIn);
            if (name == listName) l->setEditText(text);
            else if (name == QLatin1String("CbnDescription")) l->setCurrentIndex(0);
            else l->setEditText(good.value(name));
            // Every list is left before the next is entered, also the one with the tried text, so
            // the lists after it are visited with that text in place.
            focusOut(l);
        }
        if (invoice) {
            // Only the heading row remains: a measure or supply that names no entry must bring up
            // no offers.
            QCOMPARE(child<FlexGrid>(s.get(), "GridList_Input")->Rows(), 1);
        } else if (screenClass == QLatin1String("List_PriceEdit")) {
            click(s.get(), "BtnSearch");
            // The comparison is with the whole list of messages, so neither opening the screen nor
            // visiting the lists may have reported anything else.
            QCOMPARE(messages.texts(), QStringList{QStringLiteral("El insumo NO existe!!!")});
        } else {
            // Description and price are valid here, which leaves the typed list text as the only
            // reason to refuse.
            box(s.get(), "TxtDescription")->setText(QStringLiteral("PRUEBA"));
            box(s.get(), "TxtValues")->setText(QStringLiteral("1000"));
            click(s.get(), "BtnCreate");
            QVERIFY(!messages.texts().isEmpty() || !general(s.get()).isEmpty());
        }
        QVERIFY2(!engineFailed(messages), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(lastPriceId(db), before);
        // The highest Id shows that no row was added; this also rules out an existing price having
        // been rewritten with the description typed above.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Suppliers_List_Prices WHERE Description = 'PRUEBA'"))
                     .toLongLong(),
                 0);
    }

    // Numeric boxes keep a number or nothing, whatever is pasted into them;
    // a paste longer than the field is refused in one message instead of
    // being cut down one character and one message at a time.
    void numericBoxesKeepNumbersOnly_data() {
        QTest::addColumn<QString>("screenClass");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // Class, command and box for 13 numeric fields. Screens are made from their class name, so
        // even one whose header is not included, such as OperatingRates, can be tested.
        const QList<std::array<const char*, 3>> boxes = {
            {"Client_Crud", "ClientCreate", "TxtDocument"},   {"Provider_Crud", "CreateProvider", "TxtDocument"},
            {"Admin_Users", "CreateUsers", "TxtDocument"},    {"List_Price", "InputsCreate", "TxtValues"},
            {"List_PriceEdit", "InputsUpdate", "TxtValues"},  {"InvoiceAndQuotation", "invoice", "TxtQuanty"},
            {"InvoiceAndQuotation", "invoice", "TxtDaysEnd"}, {"InvoiceAndQuotation", "invoice", "TxtCast"},
            {"Sale_Easy", "SaleEasy", "TxtValue"},            {"PaymentsCredits", "EndProyect", "TxtReal"},
            {"OperatingRates", "OperatingRates", "TxtIva"},  {"OperatingRates", "OperatingRates", "TxtLaborFactor"},
            {"OperatingRates", "OperatingRates", "TxtProfitFactor"},
        };
        QList<Hostile> texts = corpus();
        // Each character of this text is allowed in a number, so its refusal can only come from
        // the length. With it there are 14 texts and 182 rows.
        texts.append({"100000 digits", QString(100000, QLatin1Char('9')), false, false});
        for (const auto& b : boxes)
            for (const Hostile& h : texts)
                QTest::addRow("%s %s: %s", b[0], b[2], h.name) << b[0] << b[1] << b[2] << h.text;
    }
    void numericBoxesKeepNumbersOnly() {
        QFETCH(QString, screenClass);
        QFETCH(QString, command);
        QFETCH(QString, field);
        QFETCH(QString, text);
        RecordingMessageService messages;
        TestDatabase db(true);
        CurrentUser::setNick(QStringLiteral("ADMIN"));
        std::unique_ptr<QWidget> s(ScreenCatalog::create(screenClass));
        QVERIFY(s);
        ScreenModes::apply(s.get(), command);
        QLineEdit* numeric = box(s.get(), field);
        messages.clear();  // what opening the screen said
        // Remembered because a refused paste has to leave the box as it was, and that need not be
        // empty on every screen.
        const QString held = numeric->text();
        numeric->setText(text);

        const QString kept = numeric->text();
        // What stays is a number or the beginning of one ("-", "12.").
        QVERIFY2(Formats::numberText(kept) != Formats::NumberText::Invalid, qPrintable(kept.left(50)));
        QVERIFY(!engineFailed(messages));
        // Separates the two texts of 100000 characters from the rest, none of which reaches even
        // 50. Only the long ones are refused as a whole, with one message and the former content
        // kept.
        if (text.size() > 1000) {
            QCOMPARE(messages.count(), 1);
            QVERIFY2(messages.last().text.startsWith(QStringLiteral("El campo ")), qPrintable(messages.last().text));
            QVERIFY(messages.last().text.contains(QStringLiteral(" admite como máximo ")));
            QCOMPARE(kept, held);
        } else {
            // One "Solo acepta numero" per character dropped, no more.
            QVERIFY(messages.count() <= text.size() - kept.size());
        }
    }

    // The provider's invoice number keeps letters, digits, "-" and "/" only,
    // whatever is pasted into it: one refusal per paste, and the box keeps
    // what it held.
    void invoiceNumberBoxKeepsItsCharacters_data() {
        QTest::addColumn<QString>("text");
        for (const Hostile& h : corpus()) QTest::addRow("%s", h.name) << h.text;
    }
    void invoiceNumberBoxKeepsItsCharacters() {
        QFETCH(QString, text);
        RecordingMessageService messages;
        TestDatabase db(true);
        std::unique_ptr<QWidget> s(ScreenCatalog::create(QStringLiteral("PaymentsCredits")));
        QLineEdit* number = box(s.get(), "TxtFactPro");
        // A valid number put in first, so that a refused paste can be told from one that emptied
        // the box.
        number->setText(QStringLiteral("FE-1"));
        messages.clear();  // what opening the screen said
        number->setText(text);
        const QString kept = number->text();
        // Nothing in between is allowed: the paste is either taken whole or leaves "FE-1". Cutting
        // out just the bad characters would fail here.
        QVERIFY(kept == text || kept == QStringLiteral("FE-1"));
        QCOMPARE(InputChecks::Validate_InvoiceNumber(kept), 0);
        // Silence when the text was taken, exactly one message when it was not, however many bad
        // characters it held.
        QCOMPARE(messages.count(), kept == text ? 0 : 1);
    }

    // Search lists look up whatever is typed: nothing found and nothing
    // written, and no failure of the engine.
    void searchListsTakeAnyText_data() {
        QTest::addColumn<QString>("screenClass");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        // Each screen is opened in a mode that has a search list; three of them search records to
        // change, the other two search a client to sell to.
        const QList<std::array<const char*, 2>> screens = {
            {"Client_Crud", "ClientChange"}, {"Provider_Crud", "UpdateProvider"}, {"Admin_Users", "UpdateUsers"},
            {"InvoiceAndQuotation", "invoice"}, {"Sale_Easy", "SaleEasy"},
        };
        for (const auto& sc : screens)
            for (const Hostile& h : corpus())
                QTest::addRow("%s: %s", sc[0], h.name) << sc[0] << sc[1] << h.text;
    }
    void searchListsTakeAnyText() {
        QFETCH(QString, screenClass);
        QFETCH(QString, command);
        QFETCH(QString, text);
        RecordingMessageService messages;
        TestDatabase db(true);
        CurrentUser::setNick(QStringLiteral("ADMIN"));
        const auto counts = [&db] {
            return db.query(QStringLiteral("SELECT (SELECT count(*) FROM Client), (SELECT count(*) FROM Provider), "
                                           "(SELECT count(*) FROM Users), (SELECT count(*) FROM Project)"))
                .text(0, 0);
        };
        const QString before = counts();
        std::unique_ptr<QWidget> s(ScreenCatalog::create(screenClass));
        ScreenModes::apply(s.get(), command);
        list(s.get(), "CbnSearch")->setEditText(text);
        click(s.get(), "BtnSearch");
        QVERIFY2(!engineFailed(messages), qPrintable(messages.texts().join(QLatin1Char('|'))));
        // "%" and "_" match themselves only: nothing is found.
        QVERIFY(!messages.texts().isEmpty() || !general(s.get()).isEmpty());
        QCOMPARE(counts(), before);
    }

    void loginTakesAnyNickAndPassword_data() {
        QTest::addColumn<QString>("text");
        for (const Hostile& h : corpus()) QTest::addRow("%s", h.name) << h.text;
    }
    void loginTakesAnyNickAndPassword() {
        QFETCH(QString, text);
        RecordingMessageService messages;
        TestDatabase db(true);
        {
            // In its own block so that this window is gone before the second one is made.
            frmLogin login;
            list(&login, "txtUserName")->setEditText(text);
            box(&login, "txtPassword")->setText(QStringLiteral("x"));
            child<QPushButton>(&login, "cmdOK")->click();
            // An unknown nick is reported once and as such, whatever characters it holds, and no
            // main window is created.
            QCOMPARE(messages.texts(), QStringList{QStringLiteral("El Usuario NO existe!!!")});
            QVERIFY(!login.mainWindow());
        }
        // The second half expects an exact list again, so the message about the nick must not
        // remain in it.
        messages.clear();
        frmLogin login;
        list(&login, "txtUserName")->setEditText(QStringLiteral("ADMIN"));
        // Now the nick exists and the tried text is the password. Even the NUL and the 100000
        // characters must end in the ordinary message for a wrong password.
        box(&login, "txtPassword")->setText(text);
        child<QPushButton>(&login, "cmdOK")->click();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("La contraseña no es válida. Vuelva a intentarlo")});
        QVERIFY(!login.mainWindow());
    }
};

// Supplies main() with an application object, which the widgets need. The class is declared in a
// source file, so its moc output is included after it.
QTEST_MAIN(tst_HostileInput)
#include "tst_hostile_input.moc"
