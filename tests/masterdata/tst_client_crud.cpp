/*
 * Exercises the client screen in its modes ClientCreate, ClientChange and ClientDelete, from
 * loading through search, validation and saving to the grid, and checks widgets, recorded messages
 * and the Client table against each other. A test opens the screen, fills the form or searches
 * first, then clicks BtnCreate, whose effect depends on the mode: insert, update or, after a
 * question, delete. Change and delete need a search value before that click. The fixture starts
 * with five clients, on which the expected counts and document numbers rest, and answers to
 * questions are queued in messages.answers before they are asked.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QtTest>
#include <memory>

#include "c_crud_client.h"
#include "client_crud.h"
#include "colors.h"
#include "flex_grid.h"
#include "screen_modes.h"
#include "screen_test.h"
#include "twips.h"

using namespace ScreenTest;

namespace {

// Besides missing form fields, this is also the line for a search or action without a search value
// in change and delete mode.
const QString kMissing = QStringLiteral(
    "Para poder generar el cliente debe registrar los campos obligatorios señalados en la parte superior!");

const QString kBadEmail =
    QStringLiteral("El correo electronico no es valido: debe tener la forma nombre@dominio.com");

// Form contents as typed. Tests fill it by position in braces, so the order of the members is part
// of how it is used.
struct Fields {
    QString name, type, document, phone, address, email, observations;
};

// Types into the body the way the user does; the document type is chosen from
// the list when it is one of its entries, else typed.
void fill(QWidget* screen, const Fields& f) {
    box(screen, "TxtName")->setText(f.name);
    auto* type = list(screen, "CbnTypeDocument");
    const int pos = type->findText(f.type);
    // Choosing by index gives the screen a real entry; typed text such as "CEDULA" leaves it
    // without one, which validation has to refuse even though the box is not empty.
    if (pos >= 0) type->setCurrentIndex(pos);
    else type->setEditText(f.type);
    box(screen, "TxtDocument")->setText(f.document);
    box(screen, "TxtPhone")->setText(f.phone);
    box(screen, "TxtAddress")->setText(f.address);
    box(screen, "TxtEmail")->setText(f.email);
    child<QPlainTextEdit>(screen, "TxtObservations")->setPlainText(f.observations);
}

// A client that creation accepts. None of the five stored clients has document 123456, so a test
// can create it once without a clash, and the lower-case input makes the upper-casing visible in
// the stored row.
Fields goodClient() {
    return {QStringLiteral("juan pérez"), QStringLiteral("NIT"), QStringLiteral("123456"),
            QStringLiteral("3001112233"), QStringLiteral("calle 1"), QStringLiteral("juan@correo.com"),
            QStringLiteral("nada")};
}

}  // namespace

// Needed by addColumn() and QFETCH, which carry the struct in a QVariant; it has to stay at global
// scope.
Q_DECLARE_METATYPE(Fields)

class TestClientCrud : public QObject {
    Q_OBJECT

    std::unique_ptr<ScreenFixture<Client_Crud>> f;

    // The room the search panel takes above the body while it is shown.
    static int searchRoom() {
        // Measured on a screen that was built but never put into a mode, so both frames are still
        // where the design places them. In create mode the body moves up to FrmClient's y and the
        // window loses this same height.
        const Client_Crud designed;
        return child<QWidget>(&designed, "FrmBody")->y() - child<QWidget>(&designed, "FrmClient")->y();
    }

    // Counts in the table itself, so a success line on the screen with no row behind it would be
    // caught.
    qint64 clients() const { return f->db.scalar(QStringLiteral("SELECT count(*) FROM Client")).toLongLong(); }

private slots:
    // Runs before each test function and each data row, so every count starts again from five
    // clients, and rows that create, change or delete clients cannot disturb one another.
    void init() { f = std::make_unique<ScreenFixture<Client_Crud>>(); }
    void cleanup() { f.reset(); }

    void loadFillsTypesAndHeadings() {
        Client_Crud* s = f->open(QStringLiteral("ClientCreate"));
        auto* type = list(s, "CbnTypeDocument");
        QCOMPARE(type->count(), 5);
        QCOMPARE(type->itemText(1), QStringLiteral("NIT"));
        QVERIFY(showsNothingChosen(type));
        auto* grid = child<FlexGrid>(s, "GridList");
        QCOMPARE(grid->Cols(), 6);
        QCOMPARE(grid->Rows(), 1);
        QCOMPARE(grid->TextMatrix(0, 0), QStringLiteral("Cliente"));
        QCOMPARE(grid->TextMatrix(0, 5), QStringLiteral("Observaciones"));
        // Headings are whole on the empty grid, and the columns fill its width.
        int widths = 0;
        // Two separate comparisons: ColWidth() against textWidth() shows that no heading is cut
        // off, and the sum of columnWidth() against contentsRect() shows that the columns fill the
        // grid exactly, with neither a gap nor an overhang. The two pairs are not mixed, as they
        // need not share a unit.
        for (int c = 0; c < grid->Cols(); ++c) {
            QVERIFY(grid->ColWidth(c) >= grid->textWidth(grid->TextMatrix(0, c)));
            widths += grid->columnWidth(c);
        }
        QCOMPARE(widths, grid->contentsRect().width());
        // Creating needs no search panel: the body takes its room at the top.
        QCOMPARE(child<QWidget>(s, "FrmBody")->y(), child<QWidget>(s, "FrmClient")->y());
        // 6400 twips is the height with the search panel in place. A twip is 1/1440 inch, so at 96
        // dots per inch 15 twips make a pixel and this is about 427 pixels, from which the panel's
        // room is taken.
        QCOMPARE(s->height(), Twips::toPixelsY(6400, s) - searchRoom());
        for (const char* label : {"LblhelpName", "LblhelpDoc", "LlbhelpPhone", "LblhelpEmail", "LblhelpGeneral",
                                  "LblEditCrud"})
            QVERIFY2(!shown(s, label), label);
        QVERIFY(!shown(s, "FrmClient"));
        QVERIFY(shown(s, "FrmBody"));
    }

    void searchOptionsFillTheList() {
        Client_Crud* s = f->open(QStringLiteral("ClientChange"));
        QCOMPARE(s->height(), Twips::toPixelsY(6400, s));
        auto* search = list(s, "CbnSearch");
        QVERIFY(child<QAbstractButton>(s, "Opdoc")->isChecked());
        QCOMPARE(search->count(), 5);
        QCOMPARE(search->itemText(0), QStringLiteral("80123456"));
        QVERIFY(showsNothingChosen(search));
        QVERIFY(!shown(s, "FrmBody"));
        // Taken before the switch to names, which are longer than document numbers, so that the
        // list can be shown to widen with its contents.
        const int narrow = search->width();
        click(s, "OpName");
        QCOMPARE(search->itemText(3), QStringLiteral("HOTEL CASA O'NEIL"));
        QVERIFY(showsNothingChosen(search));
        QVERIFY(search->width() > narrow);
    }

    void createStoresUpperCasedRecordAndGrowsGrid() {
        Client_Crud* s = f->open(QStringLiteral("ClientCreate"));
        // The apostrophes in name, address and observations would end a literal early in SQL built
        // by joining text; here they have to come back whole, from the table and in the grid.
        fill(s, {QStringLiteral("patrick o'brien"), QStringLiteral("NIT"), QStringLiteral("900777"),
                 QStringLiteral("311 555"), QStringLiteral("calle 5 # 2-3 'b'"), QStringLiteral("pob@correo.com"),
                 QStringLiteral("dijo: 'pronto'")});
        click(s, "BtnCreate");

        QCOMPARE(general(s), QStringLiteral("Cliente creado con exito!"));
        QCOMPARE(generalColor(s), Palette::DarkGreen);
        const RowTable row = f->db.query(QStringLiteral(
            "SELECT Name, IdDocument, Documents, StreetAddress, Phone, Email, Observations, Id_user, CreateDate "
            "FROM Client WHERE Documents = '900777'"));
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(row.text(0, 0), QStringLiteral("PATRICK O'BRIEN"));
        // NIT sits at index 1 of the list, and 1 is what lands in IdDocument. The first argument
        // is the column in SELECT order, so value(7, 0) is Id_user.
        QCOMPARE(row.value(1, 0).toLongLong(), 1);
        QCOMPARE(row.text(3, 0), QStringLiteral("CALLE 5 # 2-3 'B'"));
        QCOMPARE(row.text(4, 0), QStringLiteral("311 555"));
        QCOMPARE(row.text(5, 0), QStringLiteral("POB@CORREO.COM"));
        QCOMPARE(row.text(6, 0), QStringLiteral("DIJO: 'PRONTO'"));
        QCOMPARE(row.value(7, 0).toLongLong(), 1);
        QCOMPARE(row.text(8, 0), QDate::currentDate().toString(Qt::ISODate));

        auto* grid = child<FlexGrid>(s, "GridList");
        QCOMPARE(grid->Rows(), 2);
        QCOMPARE(grid->TextMatrix(1, 0), QStringLiteral("PATRICK O'BRIEN"));
        QCOMPARE(grid->TextMatrix(1, 1), QStringLiteral("900777"));
        QCOMPARE(grid->TextMatrix(1, 2), QStringLiteral("311 555"));
        QCOMPARE(grid->TextMatrix(1, 5), QStringLiteral("DIJO: 'PRONTO'"));
        QCOMPARE(grid->cellAlignment(1, 1), Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(grid->cellAlignment(1, 2), Qt::Alignment(Qt::AlignCenter));
        // Banding alternates over the created rows: the first carries the stripe, while the
        // second, checked at the end, reports -1, no colour of its own, and so shows the grid's
        // BackColor.
        QCOMPARE(grid->cellBackColor(1, 0), Palette::BandStripe);
        QCOMPARE(grid->BackColor(), Palette::BandBase);
        QVERIFY(grid->ColWidth(0) >= grid->textWidth(QStringLiteral("PATRICK O'BRIEN")) + 400);
        // The first row makes the window taller, from 6400 to 7875 twips, which at 96 dots per
        // inch is 525 pixels, again without the search panel's room.
        QCOMPARE(s->height(), Twips::toPixelsY(7875, s) - searchRoom());

        // The fields are cleared for the next client.
        QCOMPARE(text(s, "TxtName"), QString());
        QVERIFY(showsNothingChosen(list(s, "CbnTypeDocument")));

        // A second creation adds a banded second row.
        fill(s, goodClient());
        // The form was emptied by the first creation, so this save also shows that the screen can
        // create again without being reopened.
        click(s, "BtnCreate");
        QCOMPARE(grid->Rows(), 3);
        QCOMPARE(grid->TextMatrix(2, 0), QStringLiteral("JUAN PÉREZ"));
        QCOMPARE(grid->cellBackColor(2, 0), -1);
    }

    void searchFindsValuesHoldingQuotes() {
        Client_Crud* s = f->open(QStringLiteral("ClientChange"));
        click(s, "OpName");
        // Combines two difficulties, lower case against a stored upper-case name and an apostrophe
        // inside the value.
        chooseSearch(s, QStringLiteral("hotel casa o'neil"));
        click(s, "BtnSearch");
        QVERIFY(shown(s, "FrmBody"));
        QCOMPARE(text(s, "TxtName"), QStringLiteral("HOTEL CASA O'NEIL"));
        QCOMPARE(text(s, "TxtDocument"), QStringLiteral("901555222"));
        QCOMPARE(text(s, "TxtPhone"), QStringLiteral("6017778899"));
        QCOMPARE(text(s, "TxtAddress"), QStringLiteral("CALLE 10 # 3-45"));
        QCOMPARE(text(s, "TxtEmail"), QStringLiteral("ADMIN@CASAONEIL.COM"));
        QCOMPARE(child<QPlainTextEdit>(s, "TxtObservations")->toPlainText(),
                 QStringLiteral("CLOSETS PARA 12 HABITACIONES"));
        QCOMPARE(list(s, "CbnTypeDocument")->currentText(), QStringLiteral("NIT"));
        QCOMPARE(s->G_IdDocument, QStringLiteral("1"));
        QCOMPARE(f->messages.count(), 0);
    }

    // Part of a name, in any letter case and without its accents, finds the
    // client; when several hold it they are offered in the list to pick from.
    void searchByPartOfTheName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");  // none: found at once
        QTest::addColumn<QString>("found");
        QTest::newRow("one holds it") << "roble" << QStringList() << "CONSTRUCTORA EL ROBLE S.A.S.";
        QTest::newRow("without its accents") << "lopez" << QStringList() << "MARÍA FERNANDA LÓPEZ";
        QTest::newRow("a whole name without accents")
            << "pedro antonio suarez" << QStringList() << "PEDRO ANTONIO SUÁREZ";
        // "ro" occurs in ROBLE and in PEDRO, but not in ALBERTO, where a t stands between r and o,
        // so exactly two clients are offered. The order given here is also the order the pop-up
        // must show.
        QTest::newRow("several hold it") << "ro"
                                         << QStringList{"CONSTRUCTORA EL ROBLE S.A.S.", "PEDRO ANTONIO SUÁREZ"}
                                         << "PEDRO ANTONIO SUÁREZ";
    }
    void searchByPartOfTheName() {
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        QFETCH(QString, found);
        // Delete mode is used because its question names the client about to be removed, which
        // reveals whom the search settled on beyond what the form displays.
        Client_Crud* s = f->open(QStringLiteral("ClientDelete"));
        click(s, "OpName");
        QComboBox* search = list(s, "CbnSearch");
        chooseSearch(s, typed);
        click(s, "BtnSearch");
        if (!offered.isEmpty()) {
            QCOMPARE(general(s), QStringLiteral("Hay %1 clientes cuyo nombre contiene \"%2\": escoja uno en la lista.")
                                     .arg(offered.size())
                                     .arg(typed));
            QCOMPARE(generalColor(s), Palette::DarkRed);
            QVERIFY(!shown(s, "FrmBody"));
            QCompleter* completer = search->completer();
            QAbstractItemView* popup = completer->popup();
            // The pop-up may appear after the click has returned, so this keeps the event loop
            // running until it is visible instead of checking once.
            QTRY_VERIFY(popup->isVisible());
            QStringList listed;
            // Reads the pop-up's own model, which holds the matches; the search list behind it
            // holds the other clients as well.
            for (int r = 0; r < popup->model()->rowCount(); ++r) listed << popup->model()->index(r, 0).data().toString();
            QCOMPARE(listed, offered);
            // The one picked in the popup is the list's entry.
            popup->setCurrentIndex(popup->model()->index(int(offered.indexOf(found)), 0));
            // Return accepts the highlighted row the way a user would. The list must then stand on
            // that entry, so the second click on BtnSearch has one definite client and no longer a
            // part of a name.
            QTest::keyClick(popup, Qt::Key_Return);
            QCOMPARE(search->currentIndex(), search->findText(found));
            click(s, "BtnSearch");
        }
        QVERIFY(shown(s, "FrmBody"));
        QCOMPARE(text(s, "TxtName"), found);
        QCOMPARE(search->currentText(), found);
        QCOMPARE(f->messages.count(), 0);
        // The client found is the one a deletion names.
        f->messages.answers = {MessageService::No};
        click(s, "BtnCreate");
        QVERIFY(f->messages.last().text.contains(found));
    }

    // With more clients than the list reads at once, part of a name is
    // looked for among all of them: the line counts every client holding it,
    // the pop-up offers them, and the one picked (never read into the list)
    // is the one found and the one a deletion names.
    void partOfANameAmongManyClients() {
        // Adds CLIENTE 001 to CLIENTE 250 in one statement. It bypasses the screen, so it supplies
        // the lower-case NameKey itself. The padding to three digits decides the count: "cliente
        // 2" matches 200 to 250, which is 51 names, while unpadded numbers would add 2 and 20 to
        // 29.
        f->db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250) "
                   "INSERT INTO Client (Name, IdDocument, Documents, Phone, Id_user, CreateDate, NameKey) "
                   "SELECT 'CLIENTE ' || " + TestDatabase::padded("i", 3) + ", 0, 70000000 + i, '6010000000', 1, "
                   "'2026-12-13', 'cliente ' || " + TestDatabase::padded("i", 3) + " FROM n");
        Client_Crud* s = f->open(QStringLiteral("ClientDelete"));
        click(s, "OpName");
        QComboBox* search = list(s, "CbnSearch");
        // Guards the premise of the test: 255 clients are stored, and if the list held them all,
        // the search would prove nothing about clients beyond it.
        QVERIFY(search->count() < 250);
        chooseSearch(s, QStringLiteral("Cliente 2"));
        click(s, "BtnSearch");
        QCOMPARE(general(s), QStringLiteral("Hay 51 clientes cuyo nombre contiene \"Cliente 2\": escoja uno en la lista."));
        QAbstractItemView* popup = search->completer()->popup();
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(popup->model()->rowCount(), 51);
        // The offers come in name order, so row 50, counted from 0, is the last of the 51.
        QCOMPARE(popup->model()->index(50, 0).data().toString(), QStringLiteral("CLIENTE 250"));
        popup->setCurrentIndex(popup->model()->index(50, 0));
        QTest::keyClick(popup, Qt::Key_Return);
        click(s, "BtnSearch");
        QCOMPARE(text(s, "TxtName"), QStringLiteral("CLIENTE 250"));
        // The number was built as 70000000 + 250, so it shows that the picked client's record was
        // loaded, not merely the picked name copied into the form.
        QCOMPARE(text(s, "TxtDocument"), QStringLiteral("70000250"));
        f->messages.answers = {MessageService::No};
        click(s, "BtnCreate");
        QCOMPARE(f->messages.count(), 1);
        QVERIFY(f->messages.last().text.contains(QStringLiteral("CLIENTE 250 (documento 70000250)")));
    }

    void searchWithoutMatchOrValue() {
        Client_Crud* s = f->open(QStringLiteral("ClientChange"));
        // Nothing has been entered to search for. The screen answers with its reminder and the
        // general line and raises no box, whereas the value without a match further down does
        // raise one and leaves the form's text alone.
        click(s, "BtnSearch");
        QVERIFY(shown(s, "LblEditCrud"));
        QVERIFY(shown(s, "FrmBody"));
        QCOMPARE(general(s), kMissing);
        QCOMPARE(generalColor(s), Palette::DarkRed);
        QCOMPARE(f->messages.count(), 0);

        box(s, "TxtName")->setText(QStringLiteral("KEEP"));
        chooseSearch(s, QStringLiteral("11111"));
        click(s, "BtnSearch");
        QVERIFY(!shown(s, "LblEditCrud"));
        QCOMPARE(f->messages.count(), 1);
        QCOMPARE(f->messages.last().text, QStringLiteral("La consulta realizada NO existe!!!"));
        QCOMPARE(f->messages.last().title, QStringLiteral("Información!"));
        QCOMPARE(f->messages.last().icon, MessageService::Exclamation);
        QCOMPARE(text(s, "TxtName"), QStringLiteral("KEEP"));
    }

    // Tab moves on to the next field instead of landing in the stored observations.
    void tabLeavesTheObservations() {
        Client_Crud* s = f->open(QStringLiteral("ClientCreate"));
        auto* observations = s->findChild<QPlainTextEdit*>(QStringLiteral("TxtObservations"));
        QVERIFY(observations);
        // A plain text edit takes Tab as a character by default, so without special handling the
        // text would end as "A" followed by a tab.
        QTest::keyClicks(observations, QStringLiteral("A"));
        QTest::keyClick(observations, Qt::Key_Tab);
        QCOMPARE(observations->toPlainText(), QStringLiteral("A"));
    }

    void createModeHidesTheSearchReminder() {
        Client_Crud* s = f->open(QStringLiteral("ClientChange"));
        click(s, "BtnSearch");
        QVERIFY(shown(s, "LblEditCrud"));
        // Switches the open screen instead of opening another, so the reminder raised in change
        // mode is really there to be hidden.
        ScreenModes::apply(s, QStringLiteral("ClientCreate"));
        click(s, "BtnCreate");  // fields missing: refused, but no search is needed any more
        QVERIFY(!shown(s, "LblEditCrud"));
        QCOMPARE(general(s), kMissing);
    }

    // Rows alter copies of the good client, which itself stays unchanged. LblhelpDoc serves both
    // the document type and the number, which is why a wrong type and an empty number expect the
    // same label.
    void validationLabels_data() {
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QStringList>("labels");  // shown; all others hidden
        const Fields good = goodClient();
        QTest::newRow("complete") << good << QStringList();
        // Three spaces pass as a phone: the check asks for empty text and does not trim.
        QTest::newRow("blanks are not empty") << changed(good, &Fields::phone, QStringLiteral("   ")) << QStringList();
        QTest::newRow("name") << changed(good, &Fields::name, QString()) << QStringList{QStringLiteral("LblhelpName")};
        QTest::newRow("type not chosen") << changed(good, &Fields::type, QStringLiteral("Seleccione..."))
                                         << QStringList{QStringLiteral("LblhelpDoc")};
        QTest::newRow("type typed, not an entry") << changed(good, &Fields::type, QStringLiteral("CEDULA"))
                                                  << QStringList{QStringLiteral("LblhelpDoc")};
        QTest::newRow("document") << changed(good, &Fields::document, QString())
                                  << QStringList{QStringLiteral("LblhelpDoc")};
        QTest::newRow("phone") << changed(good, &Fields::phone, QString())
                               << QStringList{QStringLiteral("LlbhelpPhone")};
        Fields none;
        // The other members stay empty strings. The type gets the text that stands for no choice,
        // so this row is a form nobody has filled in.
        none.type = QStringLiteral("Seleccione...");
        QTest::newRow("all") << none
                             << QStringList{QStringLiteral("LblhelpName"), QStringLiteral("LblhelpDoc"),
                                            QStringLiteral("LlbhelpPhone")};
        QTest::newRow("e-mail without @") << changed(good, &Fields::email, QStringLiteral("juan.correo.com"))
                                          << QStringList{QStringLiteral("LblhelpEmail")};
        QTest::newRow("e-mail without extension") << changed(good, &Fields::email, QStringLiteral("juan@correo"))
                                                  << QStringList{QStringLiteral("LblhelpEmail")};
        // The e-mail is optional: an empty one is accepted, and its form is checked when there is
        // text.
        QTest::newRow("no e-mail") << changed(good, &Fields::email, QString()) << QStringList();
        QTest::newRow("e-mail with a country ending")
            << changed(good, &Fields::email, QStringLiteral("jose.obrien@correo.co")) << QStringList();
        QTest::newRow("e-mail and name") << changed(changed(good, &Fields::email, QStringLiteral("juan@correo")),
                                                    &Fields::name, QString())
                                         << QStringList{QStringLiteral("LblhelpName"), QStringLiteral("LblhelpEmail")};
    }

    void validationLabels() {
        QFETCH(Fields, fields);
        QFETCH(QStringList, labels);
        Client_Crud* s = f->open(QStringLiteral("ClientCreate"));
        // Taken before the click, so the checks below speak of one row more or none, whatever the
        // fixture holds.
        const qint64 before = clients();
        fill(s, fields);
        click(s, "BtnCreate");
        for (const char* l : {"LblhelpName", "LblhelpDoc", "LlbhelpPhone", "LblhelpEmail"})
            QCOMPARE(shown(s, l), labels.contains(QLatin1String(l)));
        if (labels.isEmpty()) {
            QCOMPARE(general(s), QStringLiteral("Cliente creado con exito!"));
            QCOMPARE(clients(), before + 1);
        } else {
            // A refused e-mail alone is named as such on the line.
            QCOMPARE(general(s), labels == QStringList{QStringLiteral("LblhelpEmail")} ? kBadEmail : kMissing);
            QCOMPARE(generalColor(s), Palette::DarkRed);
            QCOMPARE(clients(), before);
            // Nothing typed is lost.
            QCOMPARE(text(s, "TxtName"), fields.name);
            QCOMPARE(text(s, "TxtEmail"), fields.email);
        }
        QCOMPARE(f->messages.count(), 0);
    }

    void emailLabelClearsOnceAccepted() {
        Client_Crud* s = f->open(QStringLiteral("ClientCreate"));
        fill(s, changed(goodClient(), &Fields::email, QStringLiteral("juan@correo")));
        click(s, "BtnCreate");
        QVERIFY(shown(s, "LblhelpEmail"));
        // The refusal left the other fields filled, so correcting the e-mail alone is enough for
        // the second click to store the client.
        box(s, "TxtEmail")->setText(QStringLiteral("juan@correo.net"));
        click(s, "BtnCreate");
        QVERIFY(!shown(s, "LblhelpEmail"));
        QCOMPARE(f->db.scalar(QStringLiteral("SELECT Email FROM Client WHERE Documents = '123456'")).toString(),
                 QStringLiteral("JUAN@CORREO.NET"));
    }

    void duplicateDocument_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same number") << "ClientCreate" << "80123456" << true;
        // Numbers are compared as text: 080123456 and 80123456 are equal as numbers but count as
        // two documents.
        QTest::newRow("leading zero differs") << "ClientCreate" << "080123456" << false;
        QTest::newRow("modification not checked") << "ClientChange" << "80123456" << false;
    }

    void duplicateDocument() {
        QFETCH(QString, command);
        QFETCH(QString, document);
        QFETCH(bool, refused);
        Client_Crud* s = f->open(command);
        if (command == QLatin1String("ClientChange")) {
            // A change needs a client to act on. fill() later overwrites the form but not the
            // search text, so 52987654 still names the record to be written.
            chooseSearch(s, QStringLiteral("52987654"));
            click(s, "BtnSearch");
        }
        Fields other = goodClient();
        other.name = QStringLiteral("Otro");
        other.document = document;
        fill(s, other);
        const qint64 before = clients();
        click(s, "BtnCreate");
        // Counted after the click: 1 on a refusal, the client who had the number already; 1 for
        // the new 080123456; and 2 after the change, which gives a second client the same number.
        const qint64 holders =
            f->db.scalar(QStringLiteral("SELECT count(*) FROM Client WHERE Documents = ?"), {document}).toLongLong();
        if (refused) {
            // The record that holds the number is named, not the one typed.
            const QString expected = QStringLiteral("el Cliente  CARLOS ALBERTO RUIZ   ya existe en la base de datos!!!");
            QCOMPARE(f->messages.count(), 1);
            QCOMPARE(f->messages.last().text, expected);
            QCOMPARE(f->messages.last().title, QStringLiteral("Información!"));
            QCOMPARE(f->messages.last().icon, MessageService::Information);
            QCOMPARE(general(s), expected);
            QCOMPARE(generalColor(s), Palette::DarkRed);
            QCOMPARE(clients(), before);
            QCOMPARE(holders, 1);
        } else {
            QCOMPARE(f->messages.count(), 0);
            QCOMPARE(generalColor(s), Palette::DarkGreen);
            QCOMPARE(holders, command == QLatin1String("ClientChange") ? 2 : 1);
        }
    }

    void modificationWritesTheClientTheSearchTextNames() {
        // Old dates on all clients make the write traceable: the record that was written gets
        // today's date, the other one keeps 2001-01-01.
        f->db.exec(QStringLiteral("UPDATE Client SET CreateDate = '2001-01-01'"));
        Client_Crud* s = f->open(QStringLiteral("ClientChange"));
        chooseSearch(s, QStringLiteral("80123456"));
        click(s, "BtnSearch");
        QCOMPARE(text(s, "TxtName"), QStringLiteral("CARLOS ALBERTO RUIZ"));
        // Another type chosen in modify mode changes only the display.
        list(s, "CbnTypeDocument")->setCurrentIndex(3);
        box(s, "TxtName")->setText(QStringLiteral("carlos a. ruiz"));
        box(s, "TxtDocument")->setText(QStringLiteral("80123457"));
        // The search text now names another client: that one is written.
        chooseSearch(s, QStringLiteral("52987654"));
        click(s, "BtnCreate");

        QCOMPARE(general(s), QStringLiteral("Cliente ha sido modificado con exito!"));
        QCOMPARE(generalColor(s), Palette::DarkGreen);
        const RowTable second = f->db.query(QStringLiteral(
            "SELECT Name, Documents, IdDocument, CreateDate, Id_user FROM Client WHERE Id = 2"));
        // Client 2 is the holder of 52987654. It receives the name and number typed while client 1
        // was on the form, and its type id is 0 although index 3 was chosen in the list.
        QCOMPARE(second.text(0, 0), QStringLiteral("CARLOS A. RUIZ"));
        QCOMPARE(second.text(1, 0), QStringLiteral("80123457"));
        QCOMPARE(second.value(2, 0).toLongLong(), 0);
        QCOMPARE(second.text(3, 0), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(second.value(4, 0).toLongLong(), 1);
        const RowTable first = f->db.query(QStringLiteral("SELECT Name, CreateDate FROM Client WHERE Id = 1"));
        QCOMPARE(first.text(0, 0), QStringLiteral("CARLOS ALBERTO RUIZ"));
        QCOMPARE(first.text(1, 0), QStringLiteral("2001-01-01"));
        // Cleared after the change; the grid only lists creations.
        QCOMPARE(text(s, "TxtName"), QString());
        QVERIFY(showsNothingChosen(list(s, "CbnSearch")));
        QCOMPARE(child<FlexGrid>(s, "GridList")->Rows(), 1);
    }

    void modificationOfUnknownClientWritesNothing() {
        Client_Crud* s = f->open(QStringLiteral("ClientChange"));
        chooseSearch(s, QStringLiteral("80123456"));
        click(s, "BtnSearch");
        // The form still holds a loaded client, but the search text is looked up again at the
        // click, and 999 matches nobody. The failure comes as a box, and the general line stays
        // hidden, so no success is claimed.
        chooseSearch(s, QStringLiteral("999"));
        box(s, "TxtName")->setText(QStringLiteral("NADIE"));
        click(s, "BtnCreate");
        QCOMPARE(f->messages.texts(), QStringList{QStringLiteral("No se encontro id seleccionado!!!")});
        QCOMPARE(f->db.scalar(QStringLiteral("SELECT count(*) FROM Client WHERE Name = 'NADIE'")).toLongLong(), 0);
        QVERIFY(!shown(s, "LblhelpGeneral"));
    }

    void deletion_data() {
        // The answer travels as an int and is cast back to MessageService::Answer in deletion(),
        // so the enum needs no metatype declaration.
        QTest::addColumn<int>("answer");
        QTest::newRow("confirmed") << int(MessageService::Yes);
        QTest::newRow("declined") << int(MessageService::No);
    }

    void deletion() {
        QFETCH(int, answer);
        const bool confirmed = answer == MessageService::Yes;
        // Queued before the click, because the question is asked and answered while click() is
        // still running.
        f->messages.answers = {MessageService::Answer(answer)};
        Client_Crud* s = f->open(QStringLiteral("ClientDelete"));
        chooseSearch(s, QStringLiteral("52987654"));
        click(s, "BtnSearch");
        // A search in delete mode locks the form: the values shown are those of the client to be
        // deleted, and editing them would have no meaning.
        QVERIFY(!child<QWidget>(s, "TxtName")->isEnabled());
        QVERIFY(!child<QWidget>(s, "CbnTypeDocument")->isEnabled());
        QVERIFY(!child<QWidget>(s, "TxtObservations")->isEnabled());
        // Read before the click, since both the wording of the question and the unchanged form
        // after a No are checked against it.
        const QString holder = text(s, "TxtName");
        click(s, "BtnCreate");
        QCOMPARE(f->messages.count(), 1);
        QCOMPARE(f->messages.last().text,
                 QStringLiteral("¿Está seguro de eliminar el cliente %1 (documento 52987654)?").arg(holder));
        QCOMPARE(f->messages.last().title, QStringLiteral("Confirmacion"));
        QCOMPARE(f->messages.last().icon, MessageService::Question);
        QCOMPARE(f->messages.last().buttons, MessageService::YesNoDefaultNo);
        QCOMPARE(f->db.scalar(QStringLiteral("SELECT count(*) FROM Client WHERE Documents = '52987654'")).toLongLong(),
                 confirmed ? 0 : 1);
        QCOMPARE(clients(), confirmed ? 4 : 5);
        if (confirmed) {
            QCOMPARE(general(s), QStringLiteral("Cliente ha sido eliminado con exito!"));
            QCOMPARE(generalColor(s), Palette::DarkGreen);
            // The search list no longer offers the deleted number.
            QCOMPARE(list(s, "CbnSearch")->findText(QStringLiteral("52987654")), -1);
        } else {
            QVERIFY(!shown(s, "LblhelpGeneral"));
            QCOMPARE(text(s, "TxtName"), holder);
        }
    }

    void deletionRefusedWhileADocumentNamesTheClient() {
        // Ties a project to client 1, who has document 80123456. This reference is what makes the
        // deletion fail with the "en uso" text.
        f->db.exec(QStringLiteral("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, "
                                "CreateDate) VALUES ('Factura', 'inicial', 1, 1, '2026-01-05')"));
        Client_Crud* s = f->open(QStringLiteral("ClientDelete"));
        chooseSearch(s, QStringLiteral("80123456"));
        click(s, "BtnSearch");
        // No answer is queued here. The second message shows that the fixture's default answer let
        // the deletion go ahead, so the refusal comes from the database step and not from the
        // question.
        click(s, "BtnCreate");
        QCOMPARE(f->messages.count(), 2);  // the question, then the refusal
        QCOMPARE(f->messages.last().title, QStringLiteral("Error"));
        QVERIFY2(f->messages.last().text.contains(QStringLiteral("en uso")), qPrintable(f->messages.last().text));
        QCOMPARE(general(s), QStringLiteral("No elimino revisar insercion a la BD!"));
        QCOMPARE(generalColor(s), Palette::DarkRed);
        QCOMPARE(clients(), 5);
        QCOMPARE(text(s, "TxtName"), QStringLiteral("CARLOS ALBERTO RUIZ"));
        // A client still in use is an ordinary outcome, so the failed delete must not lead to a
        // request to close the program.
        QCOMPARE(f->exits->requests, 0);
    }

    void actionWithoutSearchValueWritesNothing() {
        Client_Crud* s = f->open(QStringLiteral("ClientDelete"));
        // Without a search nothing says which client is meant, so the click has to stop at the
        // reminder and leave the five clients alone.
        click(s, "BtnCreate");
        QVERIFY(shown(s, "LblEditCrud"));
        QCOMPARE(general(s), kMissing);
        QCOMPARE(clients(), 5);
    }

    void documentBoxKeepsDigitsOnly() {
        Client_Crud* s = f->open(QStringLiteral("ClientCreate"));
        // Sent key by key, since setting the text in code need not pass through a check made on
        // typing. The 1 and the 2 go in silently; the a is dropped and accounts for the single
        // message.
        QTest::keyClicks(box(s, "TxtDocument"), QStringLiteral("12a"));
        QCOMPARE(text(s, "TxtDocument"), QStringLiteral("12"));
        QCOMPARE(f->messages.texts(), QStringList{QStringLiteral("Solo acepta numero  ")});
    }

    // The sales screens open the client screen inside the main window with
    // "ClientCreate"; a screen switched from modify to create must still
    // create.
    void openedInsideTheMainWindowAndSwitchedToCreate() {
        QMdiArea area;
        // Built by hand instead of through f->open(), because here a sub-window has to own the
        // screen. addSubWindow() puts it into a frame that belongs to the area, so the test
        // deletes nothing itself; the database still comes from the fixture.
        auto* s = new Client_Crud;
        QMdiSubWindow* frame = area.addSubWindow(s);
        ScreenModes::apply(s, QStringLiteral("ClientChange"));
        ScreenModes::apply(s, QStringLiteral("ClientCreate"));
        QCOMPARE(s->windowTitle(), QStringLiteral("Nuevo Cliente"));
        QVERIFY(!shown(s, "FrmClient"));
        QVERIFY(shown(s, "FrmBody"));
        fill(s, goodClient());
        click(s, "BtnCreate");
        QCOMPARE(general(s), QStringLiteral("Cliente creado con exito!"));
        QCOMPARE(clients(), 6);

        // The spy must exist before BtnExit is clicked. With WA_DeleteOnClose, closing the frame
        // deletes it together with the screen inside, so destroyed() shows that the button closed
        // the sub-window and not just its contents. The deletion is deferred, hence the waiting
        // check, and neither pointer may be used after it.
        QSignalSpy destroyed(frame, &QObject::destroyed);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        click(s, "BtnExit");
        QTRY_COMPARE(destroyed.count(), 1);
    }

    // A mode switch drops the previous mode's lines and gives back fields a
    // delete search disabled; a search hides the reminders it answers.
    void modeSwitchesAndSearchesClearTheOldLines() {
        Client_Crud* s = f->open(QStringLiteral("ClientCreate"));
        fill(s, changed(goodClient(), &Fields::name, QString()));
        click(s, "BtnCreate");
        QVERIFY(shown(s, "LblhelpName"));
        ScreenModes::apply(s, QStringLiteral("ClientDelete"));
        QVERIFY(!shown(s, "LblhelpName"));
        QVERIFY(!shown(s, "LblhelpGeneral"));
        chooseSearch(s, QStringLiteral("52987654"));
        click(s, "BtnSearch");
        QVERIFY(!box(s, "TxtName")->isEnabled());

        ScreenModes::apply(s, QStringLiteral("ClientCreate"));
        // These are the seven input fields of the form. One missed by the mode switch would stay
        // locked from the delete search, and a new client could not be entered completely.
        for (const char* name : {"TxtName", "CbnTypeDocument", "TxtDocument", "TxtPhone", "TxtAddress", "TxtEmail",
                                 "TxtObservations"})
            QVERIFY2(child<QWidget>(s, name)->isEnabled(), name);

        ScreenModes::apply(s, QStringLiteral("ClientChange"));
        chooseSearch(s, QStringLiteral("80123456"));
        click(s, "BtnSearch");
        box(s, "TxtName")->clear();
        click(s, "BtnCreate");
        QVERIFY(shown(s, "LblhelpName"));
        QCOMPARE(general(s), kMissing);
        // The search text has not changed, so this loads the same client again and refills the
        // emptied name, after which the reminders no longer apply.
        click(s, "BtnSearch");
        QVERIFY(!shown(s, "LblhelpName"));
        QVERIFY(!shown(s, "LblhelpGeneral"));
    }

    // The grid lists the clients created here as they are stored now.
    void gridFollowsChangesAndDeletions() {
        Client_Crud* s = f->open(QStringLiteral("ClientCreate"));
        fill(s, goodClient());
        click(s, "BtnCreate");
        // One grid is watched through all three modes: the row appears with the creation, is
        // updated in place and goes with the deletion. Rows() includes the heading, so 2 means one
        // client.
        FlexGrid* grid = f->grid();
        QCOMPARE(grid->Rows(), 2);

        ScreenModes::apply(s, QStringLiteral("ClientChange"));
        chooseSearch(s, QStringLiteral("123456"));
        click(s, "BtnSearch");
        box(s, "TxtPhone")->setText(QStringLiteral("3109998877"));
        // The number changes along with the phone, so the row cannot be recognised by its old
        // document; the grid has to follow the client itself.
        box(s, "TxtDocument")->setText(QStringLiteral("1234567"));
        click(s, "BtnCreate");
        QCOMPARE(general(s), QStringLiteral("Cliente ha sido modificado con exito!"));
        QCOMPARE(grid->Rows(), 2);
        QCOMPARE(grid->TextMatrix(1, 1), QStringLiteral("1234567"));
        QCOMPARE(grid->TextMatrix(1, 2), QStringLiteral("3109998877"));
        // The search list offers the new number, not the old one.
        QVERIFY(list(s, "CbnSearch")->findText(QStringLiteral("1234567")) >= 0);
        // findText() compares whole entries by default, so the new 1234567 does not count as a hit
        // for 123456.
        QCOMPARE(list(s, "CbnSearch")->findText(QStringLiteral("123456")), -1);

        ScreenModes::apply(s, QStringLiteral("ClientDelete"));
        chooseSearch(s, QStringLiteral("1234567"));
        click(s, "BtnSearch");
        click(s, "BtnCreate");
        QCOMPARE(general(s), QStringLiteral("Cliente ha sido eliminado con exito!"));
        QCOMPARE(grid->Rows(), 1);
    }

    // Enter presses a focused button and runs the search from the search
    // list; the buttons answer Alt letters the menus do not use; Esc closes.
    void keyboard() {
        Client_Crud* s = f->open(QStringLiteral("ClientChange"));
        // Focus and shortcuts depend on an active window, so no key is sent before the screen has
        // become one.
        QVERIFY(QTest::qWaitForWindowActive(s));
        chooseSearch(s, QStringLiteral("80123456"));
        // Return goes to the line edit inside the combo box, where the keys of someone typing a
        // search value arrive.
        QTest::keyClick(list(s, "CbnSearch")->lineEdit(), Qt::Key_Return);
        QCOMPARE(text(s, "TxtName"), QStringLiteral("CARLOS ALBERTO RUIZ"));
        QCOMPARE(list(s, "CbnSearch")->count(), 5);  // the typed text is no new entry

        // The option was not checked before, so this shows Return acting on a radio-style option
        // as well as on push buttons.
        QTest::keyClick(child<QAbstractButton>(s, "OpName"), Qt::Key_Return);
        QVERIFY(child<QAbstractButton>(s, "OpName")->isChecked());

        // The screen holds the keys, so that a hidden button's letter is
        // typed nowhere; each button's tip names its key.
        const QString menuLetters = QStringLiteral("CPLMA");
        QStringList screenKeys;
        // Restricted to direct children, so a shortcut owned by a button would not count. The keys
        // are turned into text such as "Alt+B", which can be compared with the tool tips below.
        for (QShortcut* shortcut : s->findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly))
            screenKeys << shortcut->key().toString();
        for (QPushButton* b : s->findChildren<QPushButton*>()) {
            const QString keys = b->toolTip();
            QVERIFY2(screenKeys.contains(keys), qPrintable(b->objectName()));
            // right(1) takes the letter alone: "Alt+B" gives B, which is not among CPLMA, so it
            // does not compete with a menu.
            QVERIFY2(keys.startsWith(QLatin1String("Alt+")) && !menuLetters.contains(keys.right(1)),
                     qPrintable(keys));
            QCOMPARE(b->text().contains(QLatin1Char('&')), false);  // captions unchanged
        }
        chooseSearch(s, QStringLiteral("MARÍA FERNANDA LÓPEZ"));
        // Sent to the screen itself, not to a button. The document number that belongs to the
        // chosen name shows that the shortcut ran the search.
        QTest::keyClick(s, Qt::Key_B, Qt::AltModifier);
        QCOMPARE(text(s, "TxtDocument"), QStringLiteral("52987654"));

        box(s, "TxtPhone")->setFocus();
        // Pressed inside a text box, which has to let the key through to the screen. The window
        // may close a little later, so the check waits.
        QTest::keyClick(box(s, "TxtPhone"), Qt::Key_Escape);
        QTRY_VERIFY(!s->isVisible());
    }

    // A signed-in nick that names no user stops the write with one clear line
    // and no box; nothing is stored with a made-up author.
    void unknownSignedInUserStoresNothing() {
        Client_Crud* s = f->open(QStringLiteral("ClientCreate"));
        // Changed after the screen has opened, so loading is not affected and the test is about
        // the moment of saving.
        CurrentUser::setNick(QStringLiteral("NADIE"));
        fill(s, goodClient());
        click(s, "BtnCreate");
        QCOMPARE(general(s), CurrentUser::notFoundText());
        QCOMPARE(generalColor(s), Palette::DarkRed);
        QCOMPARE(f->messages.count(), 0);
        QCOMPARE(f->db.scalar("SELECT count(*) FROM Client WHERE Documents = '123456'").toInt(), 0);
        // The form keeps what was typed, still in lower case, so nothing has to be entered again
        // after the refusal.
        QCOMPARE(text(s, "TxtName"), QStringLiteral("juan pérez"));
    }

    void dataClassWriteOfMissingClientFails() {
        // No client has id 9999, and matching no row is no error in SQL, so both functions have to
        // detect it. Each returns an empty string and gives one message, hence the list of two
        // equal texts.
        QCOMPARE(C_CRUD_client::Update_Client(9999, QStringLiteral("X"), QStringLiteral("0"), QStringLiteral("1"),
                                              QString(), QStringLiteral("1"), QString(), QString(), 1),
                 QString());
        QCOMPARE(C_CRUD_client::Delete_client(QStringLiteral("9999")), QString());
        QCOMPARE(f->messages.texts(),
                 QStringList(2, QStringLiteral("El usuario no existe en la base de datos, intentelo de nuevo!")));
        QCOMPARE(f->messages.last().title, QStringLiteral("Error"));
    }
};

// Supplies main() with a QApplication and runs the private slots as tests; the .moc below belongs
// to the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestClientCrud)
#include "tst_client_crud.moc"
