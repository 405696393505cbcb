/*
 * Drives the List_Price screen as a user would, through its lists, boxes and buttons, and checks
 * both what it shows and what it stores. Fixture supplies a demo database, the opened screen and
 * helpers: choose() picks provider, supply and measure, fill() adds description and value,
 * create() presses the button. The order matters, because leaving the supply list reloads the
 * measures and drops the measure chosen. Results are read in three places: the message boxes
 * recorded, the general line with its colour, and the rows in Suppliers_List_Prices.
 */
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "colors.h"
#include "flex_grid.h"
#include "formats.h"
#include "list_price.h"
#include "screen_test.h"
#include "twips.h"

using namespace ScreenTest;

namespace {

// A demo database and the screen in its create mode; a request to end the
// application ends the test.
struct Fixture : ScreenFixture<List_Price> {
    // The base class is built first, so the database is there when open() loads the screen. A test
    // that must change the data before the lists load uses ScreenFixture directly and calls make()
    // itself.
    Fixture() : ScreenFixture(ExitRequests::EndProcess) { open("InputsCreate"); }
    qint64 entries() {
        return db.scalar("SELECT count(*) FROM Suppliers_List_Prices").toLongLong();
    }

    // Chooses as the user does: the supply list is left so that its measures load.
    void choose(const QString& provider, const QString& supply, const QString& measure) {
        // setEditText puts in text without selecting an item, so the screen has to find the
        // identifier from the text, even one that is not in the list.
        list("CbnProvider")->setEditText(provider);
        focus(list("CbnImputs"), QEvent::FocusIn);
        list("CbnImputs")->setEditText(supply);
        focus(list("CbnImputs"), QEvent::FocusOut);
        // Set last: the FocusOut above refills the measures and would wipe a text entered earlier.
        list("CbnMeasure")->setEditText(measure);
    }
    void fill(const QString& provider, const QString& supply, const QString& measure,
              const QString& description, const QString& value) {
        choose(provider, supply, measure);
        box("TxtDescription")->setText(description);
        box("TxtValues")->setText(value);
    }
    void create() { click("BtnCreate"); }
};

const QString kProvider = QStringLiteral("MADERAS Y TABLEROS DEL CENTRO");
// In the order of the fields; missingField uses the position here as the number of the field left
// out.
const QString kHelpLabels[] = {"LblhelpProvider", "LblhelpInput", "LblhelpMeasure",
                               "LblhelpDescription", "LblhelpValue"};

}  // namespace

class tst_List_Price : public QObject {
    Q_OBJECT
private slots:
    void startState() {
        Fixture f;
        QCOMPARE(f.screen->windowTitle(), QStringLiteral("Nuevo Insumo"));
        QCOMPARE(f.child<QPushButton>("BtnCreate")->text(), QStringLiteral("CREAR INSUMO"));
        QVERIFY(f.child<QPushButton>("BtnSearch")->isHidden());
        QVERIFY(showsNothingChosen(f.list("CbnProvider")));
        QCOMPARE(f.list("CbnProvider")->count(), 4);
        QVERIFY(showsNothingChosen(f.list("CbnImputs")));
        QCOMPARE(f.list("CbnImputs")->itemText(12), QStringLiteral("LIJA"));
        QCOMPARE(f.list("CbnMeasure")->count(), 0);
        QVERIFY(!f.list("CbnMeasure")->isEnabled());
        // isHidden reads the widget's own flag, so the answer does not depend on whether the
        // window is on screen.
        for (const QString& name : kHelpLabels) QVERIFY(f.label(name)->isHidden());
        QVERIFY(f.generalLine()->isHidden());
        QVERIFY(f.grid()->isHidden());
        QCOMPARE(f.grid()->Cols(), 5);
        // The grid takes row then column, the reverse of RowTable's text(column, row).
        QCOMPARE(f.grid()->TextMatrix(0, 3), QStringLiteral("Descripción"));
        // The short height, in twips, for a hidden grid; the first entry created raises it to
        // 6250.
        QCOMPARE(f.screen->height(), Twips::toPixelsY(4665, f.screen.get()));
        QCOMPARE(f.messages.count(), 0);

        // Makes sure the window is on screen, since otherwise isVisible would be false whether or
        // not the button closed it.
        f.screen->show();
        f.click("BtnExit");
        QVERIFY(!f.screen->isVisible());
    }

    // Entering the supply list enables the measures; leaving it refills them and
    // asks for a measure again, whatever was chosen before.
    void cascade() {
        Fixture f;
        QComboBox* supply = f.list("CbnImputs");
        QComboBox* measure = f.list("CbnMeasure");
        focus(supply, QEvent::FocusIn);
        QVERIFY(measure->isEnabled());

        supply->setCurrentIndex(0);
        focus(supply, QEvent::FocusOut);
        QCOMPARE(measure->count(), 4);
        QCOMPARE(measure->itemText(0), QStringLiteral("3 MM 1.83 X 2.44 M"));
        QVERIFY(showsNothingChosen(measure));

        measure->setCurrentIndex(2);
        supply->setCurrentIndex(6);
        // The pop-up or a message box taking the focus does not leave the list.
        focus(supply, QEvent::FocusOut, Qt::PopupFocusReason);
        focus(supply, QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        // Still the four measures of supply 0, though the list already shows supply 6: neither the
        // new index nor these two focus reasons reload them.
        QCOMPARE(measure->count(), 4);
        // A real move to another field: supply 6 has two measures, and the earlier choice is
        // dropped.
        focus(supply, QEvent::FocusOut, Qt::MouseFocusReason);
        QCOMPARE(measure->count(), 2);
        QCOMPARE(measure->itemText(1), QStringLiteral("GALÓN"));
        QVERIFY(showsNothingChosen(measure));
        QCOMPARE(f.messages.count(), 0);

        // Leaving it with no supply chosen.
        supply->setEditText("Seleccione...");
        focus(supply, QEvent::FocusOut);
        QCOMPARE(f.messages.texts(), QStringList{"El insumo NO existe!!!"});
        // No supply means no measures, but the emptied list stays enabled, unlike at the start.
        QCOMPARE(measure->count(), 0);
        QVERIFY(showsNothingChosen(measure));
        QVERIFY(measure->isEnabled());
    }

    // Each missing field shows its own help label only; nothing is stored.
    void missingField_data() {
        QTest::addColumn<int>("missing");
        for (int i = 0; i < 5; ++i) QTest::newRow(qPrintable(kHelpLabels[i])) << i;
    }
    void missingField() {
        QFETCH(int, missing);
        Fixture f;
        // The measure text is set even without a supply, since the list is editable; that keeps
        // the supply the one field missing.
        f.fill(missing == 0 ? "Seleccione..." : kProvider,
               missing == 1 ? "Seleccione..." : "TRIPLEX", "4 MM 1.22 X 2.44 M",
               missing == 3 ? "" : "TRIPLEX 4", missing == 4 ? "" : "100");
        if (missing == 2) f.list("CbnMeasure")->setEditText("Seleccione...");
        const qint64 before = f.entries();
        // Leaving the supply list without a supply raises a message of its own; it is dropped here
        // so that the check after create() sees messages of the button alone.
        f.messages.clear();
        f.create();
        // Compares all five, so the right label must show and the other four must not.
        for (int i = 0; i < 5; ++i) QCOMPARE(f.label(kHelpLabels[i])->isVisible(), i == missing);
        QCOMPARE(f.generalLine()->text(),
                 QStringLiteral(
                     "Debe registrar los campos obligatorios señalados en la parte superior!"));
        QCOMPARE(f.generalColor(), Palette::DarkRed);
        QCOMPARE(f.entries(), before);
        QCOMPARE(f.messages.count(), 0);
    }

    // Upper-cased list texts and description against the stored texts,
    // compared exactly; the value takes no part.
    void duplicate_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("mixedCaseSupply");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("other value") << kProvider << "MDF CRUDO 15 MM"
                                     << "1" << false << true;
        QTest::newRow("description in other case") << kProvider << "mdf Crudo 15 mm"
                                                   << "98000" << false << true;
        QTest::newRow("provider typed in lower case") << kProvider.toLower() << "MDF CRUDO 15 MM"
                                                      << "98000" << false << true;
        QTest::newRow("other description") << kProvider << "MDF CRUDO 15 MM BLANCO"
                                           << "98000" << false << false;
        // The screen looks for "TABLERO MDF" while the table holds "Tablero MDF"; the exact
        // comparison finds nothing, so the entry is created.
        QTest::newRow("supply stored in mixed case") << kProvider << "MDF CRUDO 15 MM"
                                                     << "98000" << true << false;
    }
    void duplicate() {
        QFETCH(QString, provider);
        QFETCH(QString, description);
        QFETCH(QString, value);
        QFETCH(bool, mixedCaseSupply);
        QFETCH(bool, duplicate);
        // Builds the database without the screen, so that the supply can be renamed before make()
        // fills the lists.
        ScreenFixture<List_Price> f(ExitRequests::EndProcess);
        if (mixedCaseSupply)
            f.db.exec("UPDATE TC_Inputs SET Description = 'Tablero MDF' WHERE Id = 0");
        f.make();  // as it loads, in no menu command's mode
        auto* supply = f.list("CbnImputs");
        f.list("CbnProvider")->setEditText(provider);
        supply->setCurrentIndex(0);
        focus(supply, QEvent::FocusOut);
        f.list("CbnMeasure")->setEditText("15 MM 1.83 X 2.44 M");
        f.box("TxtDescription")->setText(description);
        f.box("TxtValues")->setText(value);
        const qint64 before =
            f.db.scalar("SELECT count(*) FROM Suppliers_List_Prices").toLongLong();

        f.click("BtnCreate");
        auto* line = f.generalLine();
        const qint64 after = f.db.scalar("SELECT count(*) FROM Suppliers_List_Prices").toLongLong();
        if (duplicate) {
            // The message repeats the texts as typed, not upper-cased: "mdf Crudo 15 mm" appears
            // in it that way.
            const QString text = "el Insumo " + description + " del proveedor " + provider +
                                 " ya existe en la base de datos!!!";
            QCOMPARE(f.messages.texts(), QStringList{text});
            QCOMPARE(f.messages.last().title, QStringLiteral("Información!"));
            QCOMPARE(f.messages.last().icon, MessageService::Information);
            QCOMPARE(line->text(), text);
            QCOMPARE(f.generalColor(), Palette::DarkRed);
            QCOMPARE(after, before);
        } else {
            QCOMPARE(f.messages.count(), 0);
            QCOMPARE(line->text(), QStringLiteral("Insumo creado con exito!"));
            QCOMPARE(after, before + 1);
        }
    }

    // Stored as typed (quotes included), listed in the grid, fields emptied;
    // the same entry again is then found as a duplicate.
    void createEntries() {
        Fixture f;
        const QString typed = QStringLiteral("Tablero 3/4\" O'Neil");
        f.choose(kProvider, "TRIPLEX", "9 MM 1.22 X 2.44 M");
        // Real key presses pass through the box's filter, which refuses the letter and keeps 12.
        // The setText calls below send no key events, so they can put in what the button has to
        // judge.
        QTest::keyClicks(f.box("TxtValues"), "12a");
        QCOMPARE(f.box("TxtValues")->text(), QStringLiteral("12"));
        QCOMPARE(f.messages.texts(), QStringList{"Solo acepta numero  "});
        f.messages.clear();
        f.box("TxtDescription")->setText(typed);
        // An unfinished grouping is refused, naming the field.
        f.box("TxtValues")->setText("45.50");
        // A dot groups thousands and needs three digits after it, so "45.50" is malformed rather
        // than 45.5.
        f.create();
        QCOMPARE(f.messages.texts(), QStringList{"El campo Valor no tiene un número bien escrito: \"45.50\" (por "
                                                 "ejemplo 61.500 o 1,5). No se guardó nada."});
        // Would find the entry if the text had been stored as 45.5.
        QCOMPARE(f.db.scalar("SELECT count(*) FROM Suppliers_List_Prices WHERE Price < 100").toInt(), 0);
        f.messages.clear();
        // Pesos grouped the Colombian way, the price kept as typed.
        f.box("TxtValues")->setText("45.500,5");
        // Dot for thousands, comma for decimals: "45.500,5" is 45500.5.
        f.create();

        QCOMPARE(f.messages.count(), 0);
        QCOMPARE(f.generalLine()->text(), QStringLiteral("Insumo creado con exito!"));
        QCOMPARE(f.generalColor(), Palette::DarkGreen);
        const RowTable row = f.db.query(
            "SELECT S.Id_TC_Inputs, M.Description, S.Id_Provider, S.Description, S.Price, "
            "S.Id_User, "
            "S.CreateDate FROM Suppliers_List_Prices S JOIN TC_Measure M ON M.Id = S.Id_TC_Measure "
            "ORDER BY S.Id DESC LIMIT 1");
        // The description is stored in upper case with its quotes kept: TABLERO 3/4" O'NEIL. The
        // measure comes through a join, as its identifier is not known here.
        const QVariantList expected = {2, "9 MM 1.22 X 2.44 M", 1, typed.toUpper(), 45500.5,
                                       1, Formats::todayIso()};
        for (int i = 0; i < expected.size(); ++i) QCOMPARE(row.value(i, 0), expected[i]);

        QVERIFY(!f.grid()->isHidden());
        QCOMPARE(f.screen->height(), Twips::toPixelsY(6250, f.screen.get()));
        QCOMPARE(f.grid()->Rows(), 2);
        const QStringList cells = {kProvider, "TRIPLEX", "9 MM 1.22 X 2.44 M", typed.toUpper(),
                                   "45.500,5"};
        for (int c = 0; c < 5; ++c) QCOMPARE(f.grid()->TextMatrix(1, c), cells[c]);
        for (const char* name : {"CbnProvider", "CbnImputs", "CbnMeasure"})
            QVERIFY(showsNothingChosen(f.list(name)));
        QVERIFY(f.box("TxtDescription")->text().isEmpty());
        QVERIFY(f.box("TxtValues")->text().isEmpty());
        // Unlike at the start, the measures are left enabled after a save.
        QVERIFY(f.list("CbnMeasure")->isEnabled());

        // A second entry lands in row 2, in the other band colour.
        f.fill("FERRETERÍA LA ESCUADRA", "LIJA", "PLIEGO GRANO 220", "lija 220", "1800");
        f.create();
        QCOMPARE(f.grid()->Rows(), 3);
        QCOMPARE(f.grid()->TextMatrix(2, 3), QStringLiteral("LIJA 220"));
        QCOMPARE(f.grid()->cellBackColor(1, 0), RGB(209, 222, 253));
        QCOMPARE(f.grid()->cellBackColor(2, 0), -1);
        QCOMPARE(f.grid()->BackColor(), RGB(233, 233, 233));

        // The first entry again: found as typed.
        f.fill(kProvider, "TRIPLEX", "9 MM 1.22 X 2.44 M", typed, "1");
        // The typed text is in mixed case and the price differs, yet upper-casing makes it equal
        // to the stored description.
        f.create();
        QCOMPARE(f.messages.count(), 1);
        QVERIFY(f.messages.last().text.contains("ya existe en la base de datos!!!"));
        QCOMPARE(f.grid()->Rows(), 3);
    }

    // A provider or measure text that names no row is refused before anything
    // is written; the first measure of the first supply (identifier 0) is not.
    void unknownIdentifier_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("supply");
        QTest::addColumn<QString>("measure");
        QTest::addColumn<QString>("line");
        QTest::newRow("provider") << "PROVEEDOR INEXISTENTE"
                                  << "TRIPLEX"
                                  << "9 MM 1.22 X 2.44 M"
                                  << "El proveedor escogido no existe. No se guardó nada.";
        QTest::newRow("measure")
            << kProvider << "TRIPLEX"
            << "9 MM INVENTADO"
            << "La medida escogida no es una de las medidas del insumo. No se guardó nada.";
        // This measure exists, but under TABLERO MDF; a lookup by text alone would accept it.
        QTest::newRow("measure of another supply")
            << kProvider << "TRIPLEX"
            << "3 MM 1.83 X 2.44 M"
            << "La medida escogida no es una de las medidas del insumo. No se guardó nada.";
        // Identifier 0 is a real measure, so "not found" has to be told apart from 0.
        QTest::newRow("measure with identifier 0") << kProvider << "TABLERO MDF"
                                                   << "3 MM 1.83 X 2.44 M"
                                                   << "Insumo creado con exito!";
    }
    void unknownIdentifier() {
        QFETCH(QString, provider);
        QFETCH(QString, supply);
        QFETCH(QString, measure);
        QFETCH(QString, line);
        Fixture f;
        f.fill(provider, supply, measure, "NUEVO", "100");
        const qint64 before = f.entries();
        f.create();
        QCOMPARE(f.generalLine()->text(), line);
        if (line.startsWith("Insumo creado")) {
            QCOMPARE(f.entries(), before + 1);
            // toInt would also give 0 for a missing value; the count checked just before shows
            // that the entry is there.
            QCOMPARE(f.db.scalar("SELECT Id_TC_Measure FROM Suppliers_List_Prices ORDER BY Id DESC")
                         .toInt(),
                     0);
            QCOMPARE(f.messages.count(), 0);
        } else {
            QCOMPARE(f.entries(), before);
            QCOMPARE(f.generalColor(), Palette::DarkRed);
            QCOMPARE(f.messages.texts(), QStringList{"No se encontro id seleccionado!!!"});
            // The fields keep their contents after a refusal, so the user can correct the wrong
            // one.
            QCOMPARE(f.box("TxtDescription")->text(), QStringLiteral("NUEVO"));
        }
    }

    // With the mouse, in a shown window: opening a list's pop-up is no
    // leaving, and "SALIR" while in "Medida" just closes the screen.
    void mouseOnTheLists() {
        Fixture f;
        f.screen->show();
        f.screen->activateWindow();
        // Focus moves by mouse and keyboard need an active window, so the test waits for it.
        QVERIFY(QTest::qWaitForWindowActive(f.screen.get()));
        QComboBox* supply = f.list("CbnImputs");
        QComboBox* measure = f.list("CbnMeasure");
        // Six pixels from the right edge lies the arrow; a click in the middle would land in the
        // text box of the editable list and open nothing.
        QTest::mouseClick(supply, Qt::LeftButton, {}, QPoint(supply->width() - 6, supply->height() / 2));
        QTRY_VERIFY(supply->view()->isVisible());
        // No supply is chosen yet, so counting the pop-up as leaving would have raised a message.
        QCOMPARE(f.messages.count(), 0);
        supply->hidePopup();
        QTRY_VERIFY(supply->hasFocus());

        // A typed supply in lower case is that supply once the list is left.
        supply->lineEdit()->selectAll();
        QTest::keyClicks(supply, QStringLiteral("tablero mdf"));
        // This click both takes the focus from the supply list, which loads the measures, and
        // opens the measures' pop-up.
        QTest::mouseClick(measure, Qt::LeftButton, {}, QPoint(measure->width() - 6, measure->height() / 2));
        QTRY_VERIFY(measure->view()->isVisible());
        QCOMPARE(supply->currentText(), QStringLiteral("TABLERO MDF"));
        QVERIFY(measure->count() > 0);
        QCOMPARE(f.messages.count(), 0);
        measure->hidePopup();
        QTRY_VERIFY(measure->hasFocus());

        // No measure is chosen at this point; closing must not ask for one.
        f.click("BtnExit");
        QVERIFY(!f.screen->isVisible());
        QCOMPARE(f.messages.count(), 0);
    }

    void unknownSignedInUserStoresNothing() {
        Fixture f;
        // Set after the screen has opened, so the user must be looked up when the entry is
        // created, not at opening.
        CurrentUser::setNick(QStringLiteral("NADIE"));
        f.fill(kProvider, "TRIPLEX", "9 MM 1.22 X 2.44 M", "NUEVO", "100");
        const qint64 before = f.entries();
        f.create();
        QCOMPARE(f.generalLine()->text(), CurrentUser::notFoundText());
        QCOMPARE(f.generalColor(), Palette::DarkRed);
        QCOMPARE(f.entries(), before);
        // This failure is told on the general line alone, without a message box.
        QCOMPARE(f.messages.count(), 0);
    }
};

QTEST_MAIN(tst_List_Price)
#include "tst_list_price.moc"
