#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

#include "colors.h"
#include "flex_grid.h"
#include "formats.h"
#include "list_priceedit.h"
#include "screen_test.h"
#include "twips.h"

using namespace ScreenTest;

namespace {

const QString kProvider = QStringLiteral("MADERAS Y TABLEROS DEL CENTRO");
const QString kSupply = QStringLiteral("TABLERO AGLOMERADO MELAMÍNICO");
const QString kMeasure = QStringLiteral("18 MM 1.83 X 2.44 M");
const QString kMissing = QStringLiteral(
    "Para poder generar el cliente debe registrar los campos obligatorios señalados en la parte "
    "superior!");

// Provider, supply and measure chosen and each list left in turn.
void narrowOn(QWidget* s, const QString& provider, const QString& supply, const QString& measure) {
    list(s, "CbnProvider")->setEditText(provider);
    focus(list(s, "CbnImputs"), QEvent::FocusIn);
    list(s, "CbnImputs")->setEditText(supply);
    focus(list(s, "CbnImputs"), QEvent::FocusOut);
    focus(list(s, "CbnMeasure"), QEvent::FocusIn);
    list(s, "CbnMeasure")->setEditText(measure);
    focus(list(s, "CbnMeasure"), QEvent::FocusOut);
}

// A demo database in which the first provider sells the second supply in one
// measure under three descriptions, and the screen in its update mode; a
// request to end the application ends the test.
struct Fixture : ScreenFixture<List_PriceEdit> {
    Fixture() : ScreenFixture(ExitRequests::EndProcess) {
        db.exec(
            "INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, Id_Provider, "
            "Description, Price, "
            "Id_User, CreateDate) SELECT 1, Id, 1, 'MELAMINA GRIS 18 MM', 159900.5, 2, "
            "'2015-06-30' "
            "FROM TC_Measure WHERE Id_TC_Inputs = 1 AND Description = ?",
            {kMeasure});
        open("InputsUpdate");
    }

    void narrow(const QString& provider, const QString& supply, const QString& measure) {
        narrowOn(screen.get(), provider, supply, measure);
    }
    void find(int descriptionIndex) {
        narrow(kProvider, kSupply, kMeasure);
        list("CbnDescription")->setCurrentIndex(descriptionIndex);
        click("BtnSearch");
    }
};

}  // namespace

class tst_List_PriceEdit : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Inside the main window the listing takes the height the window offers.
    void gridTakesTheRoomOfTheMainWindow() {
        Fixture f;
        QMdiArea area;
        area.resize(1366, 1000);
        auto* s = new List_PriceEdit;
        QMdiSubWindow* frame = area.addSubWindow(s);
        area.show();
        frame->show();
        const int designed = child<FlexGrid>(s, "GridList")->height();
        narrowOn(s, kProvider, kSupply, kMeasure);
        auto* grid = child<FlexGrid>(s, "GridList");
        QVERIFY(grid->height() > designed + 300);
        QCOMPARE(frame->height(), area.viewport()->height());
        QCOMPARE(frame->y(), 0);
        QVERIFY(grid->geometry().bottom() < s->height());
        // Wide enough for every column, the last one filling the rest.
        int widths = 0;
        for (int c = 0; c < grid->Cols(); ++c) widths += grid->columnWidth(c);
        QVERIFY(widths <= grid->contentsRect().width());
        QVERIFY(grid->ColWidth(4) >= grid->textWidth(QStringLiteral("Valor")));
    }

    // Before any search the boxes are disabled, so the action button can only
    // report the missing fields.
    void startState() {
        Fixture f;
        QCOMPARE(f.child<QPushButton>("BtnCreate")->text(), QStringLiteral("MODIFICAR INSUMO"));
        QVERIFY(!f.child<QPushButton>("BtnSearch")->isHidden());
        QVERIFY(!f.box("TxtDescription")->isEnabled());
        QVERIFY(!f.box("TxtValues")->isEnabled());
        QVERIFY(!f.list("CbnMeasure")->isEnabled());
        QVERIFY(!f.list("CbnDescription")->isEnabled());
        QVERIFY(f.grid()->isHidden());
        QCOMPARE(f.screen->height(), Twips::toPixelsY(4755, f.screen.get()));

        f.click("BtnCreate");
        QCOMPARE(f.generalLine()->text(), kMissing);
        QCOMPARE(f.generalColor(), Palette::DarkRed);
        for (const char* name : {"LblhelpProvider", "LblhelpInput", "LblhelpMeasure",
                                 "LblHelpNewdescription", "LblhelpDescription", "LblhelpValue"})
            QVERIFY2(!f.label(name)->isHidden(), name);
        QCOMPARE(f.messages.count(), 0);
    }

    // Leaving the measure list lists the provider's entries for that supply and
    // measure, and the description list asks for a choice.
    void listingAndSearch() {
        Fixture f;
        focus(f.list("CbnMeasure"), QEvent::FocusIn);
        QVERIFY(f.list("CbnDescription")->isEnabled());
        f.narrow(kProvider, kSupply, kMeasure);
        QCOMPARE(f.messages.count(), 0);
        QVERIFY(!f.grid()->isHidden());
        QCOMPARE(f.screen->height(), Twips::toPixelsY(6500, f.screen.get()));
        QCOMPARE(f.grid()->Rows(), 4);
        const QStringList descriptions = {"MELAMINA BLANCA 18 MM", "MELAMINA ROBLE MIEL 18 MM",
                                          "MELAMINA GRIS 18 MM"};
        const QStringList prices = {"152000", "168000", "159900,5"};
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(f.list("CbnDescription")->itemText(r), descriptions[r]);
            QCOMPARE(f.grid()->TextMatrix(r + 1, 0), kProvider);
            QCOMPARE(f.grid()->TextMatrix(r + 1, 2), kMeasure);
            QCOMPARE(f.grid()->TextMatrix(r + 1, 3), descriptions[r]);
            QCOMPARE(f.grid()->TextMatrix(r + 1, 4), prices[r]);
        }
        QCOMPARE(f.list("CbnDescription")->count(), 3);
        QVERIFY(showsNothingChosen(f.list("CbnDescription")));
        QCOMPARE(f.grid()->cellBackColor(3, 1), RGB(209, 222, 253));

        // A search without a description is refused.
        f.click("BtnSearch");
        QCOMPARE(f.generalLine()->text(), kMissing);
        QVERIFY(!f.label("LblHelpNewdescription")->isHidden());
        QVERIFY(!f.box("TxtDescription")->isEnabled());

        f.list("CbnDescription")->setCurrentIndex(1);
        f.click("BtnSearch");
        QCOMPARE(f.generalLine()->text(), QString());
        QCOMPARE(f.box("TxtDescription")->text(), QStringLiteral("MELAMINA ROBLE MIEL 18 MM"));
        QCOMPARE(f.box("TxtValues")->text(), QStringLiteral("168000"));
        QVERIFY(f.box("TxtDescription")->isEnabled());
        QVERIFY(f.box("TxtValues")->isEnabled());
        QCOMPARE(f.messages.count(), 0);

        // Leaving the supply list again asks for a measure, and so on down.
        f.list("CbnImputs")->setCurrentIndex(0);
        focus(f.list("CbnImputs"), QEvent::FocusOut);
        QVERIFY(showsNothingChosen(f.list("CbnMeasure")));
        QCOMPARE(f.list("CbnMeasure")->count(), 4);
    }

    // No entry for the choice: the not-found box, the grid kept as it was, the
    // description list empty and asking for a choice.
    void nothingListed() {
        Fixture f;
        f.narrow(kProvider, kSupply, kMeasure);
        f.narrow("HERRAJES IMPORTADOS LTDA", kSupply, kMeasure);
        QCOMPARE(f.messages.texts(), QStringList{"El insumo NO existe!!!"});
        QCOMPARE(f.grid()->Rows(), 4);
        QCOMPARE(f.grid()->TextMatrix(1, 0), kProvider);
        QCOMPARE(f.list("CbnDescription")->count(), 0);
        QVERIFY(showsNothingChosen(f.list("CbnDescription")));

        // The provider list still on "Seleccione...".
        f.messages.clear();
        f.narrow("Seleccione...", kSupply, kMeasure);
        QCOMPARE(f.messages.texts(),
                 (QStringList{"No se encontro id seleccionado!!!", "El insumo NO existe!!!"}));
        // A measure that is not the supply's finds nothing, even though
        // measure identifiers start at 0.
        f.messages.clear();
        f.narrow(kProvider, "TABLERO MDF", "Seleccione...");
        QCOMPARE(f.messages.texts(),
                 (QStringList{"No se encontro id seleccionado!!!", "El insumo NO existe!!!"}));
    }

    void update() {
        Fixture f;
        f.db.exec(
            "UPDATE Suppliers_List_Prices SET CreateDate = '2015-01-01' WHERE Description = ?",
            {"MELAMINA ROBLE MIEL 18 MM"});
        const qint64 id = f.db.scalar(
                                  "SELECT Id FROM Suppliers_List_Prices WHERE Description = "
                                  "'MELAMINA ROBLE MIEL 18 MM'")
                              .toLongLong();
        f.find(1);
        f.box("TxtDescription")->setText("Melamina 3/4\" O'Neil");
        f.box("TxtValues")->setText("171.000,75");
        f.click("BtnCreate");

        QCOMPARE(f.generalLine()->text(), QStringLiteral("Cliente ha sido modificado con exito!"));
        QCOMPARE(f.generalColor(), Palette::DarkGreen);
        const RowTable row = f.db.query(
            "SELECT Description, Price, Id_User, CreateDate FROM Suppliers_List_Prices WHERE Id = "
            "?",
            {id});
        const QVariantList expected = {"MELAMINA 3/4\" O'NEIL", 171000.75, 1, Formats::todayIso()};
        for (int i = 0; i < expected.size(); ++i) QCOMPARE(row.value(i, 0), expected[i]);
        for (const char* name : {"CbnProvider", "CbnImputs", "CbnMeasure", "CbnDescription"})
            QVERIFY(showsNothingChosen(f.list(name)));
        QVERIFY(f.box("TxtDescription")->text().isEmpty());
        QVERIFY(!f.box("TxtDescription")->isEnabled());
        QVERIFY(!f.box("TxtValues")->isEnabled());
        // The grid shows the entry as stored now.
        QCOMPARE(f.grid()->TextMatrix(2, 3), QStringLiteral("MELAMINA 3/4\" O'NEIL"));
        QCOMPARE(f.grid()->TextMatrix(2, 4), QStringLiteral("171000,75"));
        QCOMPARE(f.messages.count(), 0);

        // The quoted description is listed and found again as stored.
        f.narrow(kProvider, kSupply, kMeasure);
        QCOMPARE(f.list("CbnDescription")->itemText(1), QStringLiteral("MELAMINA 3/4\" O'NEIL"));
        f.list("CbnDescription")->setCurrentIndex(1);
        f.click("BtnSearch");
        QCOMPARE(f.box("TxtValues")->text(), QStringLiteral("171000,75"));
        QCOMPARE(f.messages.count(), 0);

        // Beside the value: the change just made, newest first, with its author.
        QVERIFY(f.label("LblHistory")->text().startsWith(QStringLiteral("Historial: ")));
        const QString newest = f.box("TxtValues")->toolTip().section('\n', 0, 0);
        QCOMPARE(f.label("LblHistory")->toolTip(), f.box("TxtValues")->toolTip());
        QVERIFY2(newest.startsWith(Formats::shortDate(QDate::currentDate()) + " ADMIN: "), qPrintable(newest));
        QVERIFY2(newest.contains(QStringLiteral("→ ") + QLocale().toString(171000.75, 'f', 2)), qPrintable(newest));
        QCOMPARE(f.db.scalar("SELECT Price FROM Price_History WHERE Id_Price = ? ORDER BY Id DESC LIMIT 1", {id})
                     .toDouble(),
                 171000.75);
    }

    // An entry whose price never changed says so; the tip stays empty.
    void entryWithoutHistory() {
        Fixture f;
        f.find(2);
        QCOMPARE(f.label("LblHistory")->text(), QStringLiteral("Sin cambios de precio"));
        QVERIFY(f.box("TxtValues")->toolTip().isEmpty());
    }

    // An emptied box is named by its own help label.
    // With a decimal comma, a stored price comes back as the locale writes it,
    // passes the numeric filter unchanged and is stored as the same number.
    void pricesInTheUsersLocale() {
        QLocale::setDefault(QLocale(QStringLiteral("es_CO")));
        Fixture f;
        f.find(2);
        QCOMPARE(f.box("TxtValues")->text(), QStringLiteral("159900,5"));
        QCOMPARE(f.grid()->TextMatrix(3, 4), QStringLiteral("159900,5"));
        f.box("TxtValues")->setText(QStringLiteral("1.171.000,75"));
        f.click("BtnCreate");
        QCOMPARE(f.generalLine()->text(), QStringLiteral("Cliente ha sido modificado con exito!"));
        QCOMPARE(f.db.scalar("SELECT Price FROM Suppliers_List_Prices WHERE Description = 'MELAMINA GRIS 18 MM'")
                     .toDouble(),
                 1171000.75);
        QCOMPARE(f.messages.count(), 0);
    }

    void updateWithEmptyBox() {
        Fixture f;
        f.find(0);
        f.box("TxtValues")->clear();
        f.click("BtnCreate");
        QCOMPARE(f.generalLine()->text(), kMissing);
        QVERIFY(!f.label("LblhelpValue")->isHidden());
        QVERIFY(f.label("LblhelpDescription")->isHidden());
        QCOMPARE(f.db.scalar("SELECT Price FROM Suppliers_List_Prices WHERE Description = "
                             "'MELAMINA BLANCA 18 MM'")
                     .toDouble(),
                 152000.0);
    }

    // The entry found was removed meanwhile: the update changes nothing and
    // says so; the fields keep what was typed.
    void updateOfAVanishedEntry() {
        Fixture f;
        f.find(2);
        f.db.exec("DELETE FROM Suppliers_List_Prices WHERE Description = 'MELAMINA GRIS 18 MM'");
        f.box("TxtValues")->setText("1");
        f.click("BtnCreate");
        QCOMPARE(f.messages.texts(),
                 QStringList{"El usuario no existe en la base de datos, intentelo de nuevo!"});
        QCOMPARE(f.messages.last().title, QStringLiteral("Error"));
        QCOMPARE(f.generalLine()->text(),
                 QStringLiteral("No actualizo revisar insercion a la BD!"));
        QCOMPARE(f.generalColor(), Palette::DarkRed);
        QCOMPARE(f.box("TxtDescription")->text(), QStringLiteral("MELAMINA GRIS 18 MM"));
        QCOMPARE(f.box("TxtValues")->text(), QStringLiteral("1"));
        QCOMPARE(f.list("CbnProvider")->currentText(), kProvider);
    }

    void unknownSignedInUserChangesNothing() {
        Fixture f;
        f.find(1);
        CurrentUser::setNick(QStringLiteral("NADIE"));
        f.box("TxtValues")->setText("1");
        f.click("BtnCreate");
        QCOMPARE(f.generalLine()->text(), CurrentUser::notFoundText());
        QCOMPARE(f.generalColor(), Palette::DarkRed);
        QCOMPARE(f.db.scalar("SELECT count(*) FROM Suppliers_List_Prices WHERE Price = 1").toInt(), 0);
        QCOMPARE(f.messages.count(), 0);
    }
};

QTEST_MAIN(tst_List_PriceEdit)
#include "tst_list_priceedit.moc"
