/*
 * Drives the operating rates screen against a test database and compares what it shows with what
 * it stores. A test builds a Fixture, which opens the screen, types rates into three boxes and
 * clicks BtnCreate. The outcome is then read from two sides: the database through stored() and
 * history(), the screen through its labels, grid and messages. The last test carries saved rates
 * on into a quotation. The default locale is process-wide state, switched to Colombian Spanish
 * before the tests and put back after them.
 */
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QtTest>

#include "flex_grid.h"
#include "formats.h"
#include "invoiceandquotation.h"
#include "operatingrates.h"
#include "screen_test.h"

using namespace ScreenTest;

namespace {

// Tests make their own Fixture, and the refusal test makes one per data row. Expectations count on
// the starting rates 19, 0.5 and 0.25 with an empty history, so a change saved in one test must
// not reach the next.
struct Fixture : ScreenFixture<OperatingRates> {
    Fixture() { open(QStringLiteral("OperatingRates")); }

    // Fills the boxes without saving: the table changes only once BtnCreate is clicked. Decimals
    // are written with a comma, as the locale set in initTestCase expects.
    void type(const QString& iva, const QString& labour, const QString& profit) {
        box("TxtIva")->setText(iva);
        box("TxtLaborFactor")->setText(labour);
        box("TxtProfitFactor")->setText(profit);
    }
    QStringList boxes() const {
        return {box("TxtIva")->text(), box("TxtLaborFactor")->text(), box("TxtProfitFactor")->text()};
    }
    // The rates row: IVA, Winner (labour), Labor (profit), who changed it, when.
    QString stored() const {
        // The LEFT JOIN keeps the rates row even when no user has changed it yet. User and date
        // then come back as '-', so untouched rates read "19.0/0.5/0.25/-/-".
        const RowTable row = db.query(
            "SELECT IVA, Winner, Labor, coalesce(Users.Nick, '-'), coalesce(TC_OperatingValues.CreateDate, '-') "
            "FROM TC_OperatingValues LEFT JOIN Users ON Users.Id = TC_OperatingValues.Id_User");
        // Database figures are compared with a decimal point and at least one decimal, as in
        // "16.0", while the screen shows the same rate as "16" and 0.35 as "0,35".
        return QStringList{TestDatabase::realText(row.value(0, 0)), TestDatabase::realText(row.value(1, 0)),
                           TestDatabase::realText(row.value(2, 0)), row.text(3, 0), row.text(4, 0)}
            .join(QLatin1Char('/'));
    }
    // Every change kept, oldest first: who, when, the rates before and after.
    QStringList history() const {
        // Ascending Id puts the oldest change first, the reverse of the grid, where row 1 is the
        // latest. The inner JOIN returns just the changes whose user exists in Users.
        const RowTable rows = db.query(
            "SELECT Users.Nick, OperatingValues_History.CreateDate, IVA_Before, Winner_Before, Labor_Before, IVA, "
            "Winner, Labor FROM OperatingValues_History JOIN Users ON Users.Id = OperatingValues_History.Id_User "
            "ORDER BY OperatingValues_History.Id");
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r) {
            QStringList before, after;
            // RowTable takes the column first and the row second, the opposite of TextMatrix in
            // gridRow(). Columns 2 to 4 hold the rates before the change, 5 to 7 those after it.
            for (int c = 2; c < 5; ++c) before << TestDatabase::realText(rows.value(c, r));
            for (int c = 5; c < 8; ++c) after << TestDatabase::realText(rows.value(c, r));
            out << rows.text(0, r) + QLatin1Char('/') + rows.text(1, r) + QLatin1Char('/') +
                       before.join(QLatin1Char('/')) + QStringLiteral(" > ") + after.join(QLatin1Char('/'));
        }
        return out;
    }
    // Row 0 is the heading, so changes start at row 1.
    QStringList gridRow(int row) const {
        QStringList out;
        for (int c = 0; c < grid()->Cols(); ++c) out << grid()->TextMatrix(row, c);
        return out;
    }
};

// Set once when the program loads, so the saves compared with it have to fall on the same day. ISO
// form matches the stored CreateDate; the screen uses Formats::shortDate instead.
const QString kToday = QDate::currentDate().toString(Qt::ISODate);

}  // namespace

class TestOperatingRates : public QObject {
    Q_OBJECT
    QLocale m_locale;

private slots:
    // The workshop types rates the Colombian way: "19", "0,35".
    void initTestCase() {
        // A default-constructed QLocale copies the current default, so it has to be taken before
        // setDefault replaces it.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia));
    }
    void cleanupTestCase() { QLocale::setDefault(m_locale); }

    void showsTheStoredRates() {
        Fixture f;
        QCOMPARE(f.screen->windowTitle(), QStringLiteral("Parámetros de operación"));
        QCOMPARE(f.boxes(), (QStringList{"19", "0,5", "0,25"}));
        QCOMPARE(f.label("LblStamp")->text(),
                 QStringLiteral("Último cambio: ninguno desde que se creó la base de datos."));
        // A single row means the heading alone: no change has been recorded yet.
        QCOMPARE(f.grid()->Rows(), 1);
        QCOMPARE(f.gridRow(0), (QStringList{"Fecha", "Usuario", "IVA %", "Mano de obra", "Utilidad"}));
        QVERIFY(f.child<QPushButton>("BtnCreate")->isEnabled());
        QVERIFY(!shown(f.screen.get(), "LblhelpGeneral"));
        QCOMPARE(f.messages.count(), 0);
    }

    // Labour goes to the column Winner and profit to Labor; the row names the
    // user and the day, the history keeps every change, newest first on screen.
    void aChangeIsStampedAndKept() {
        Fixture f;
        f.type("16", "0,35", "0,3");
        f.click("BtnCreate");
        QCOMPARE(f.messages.count(), 0);
        QCOMPARE(f.generalColor(), Palette::DarkGreen);
        QCOMPARE(f.stored(), "16.0/0.35/0.3/ADMIN/" + kToday);
        QCOMPARE(f.history(), QStringList{"ADMIN/" + kToday + "/19.0/0.5/0.25 > 16.0/0.35/0.3"});
        const QString day = Formats::shortDate(QDate::currentDate());
        QCOMPARE(f.label("LblStamp")->text(), QStringLiteral("Último cambio: %1, por ADMIN.").arg(day));
        // A rate that changed shows old and new value around an arrow. One that stayed the same
        // shows a single value, as the second save below does for "16" and "0,35".
        QCOMPARE(f.gridRow(1), (QStringList{day, "ADMIN", "19 → 16", "0,5 → 0,35", "0,25 → 0,3"}));

        // The second save runs under another user, which shows that the stamp follows whoever is
        // current at the click. Only profit differs this time, from 0,3 to 0,4, yet a whole new
        // history row is expected.
        CurrentUser::setNick(QStringLiteral("ANDRÉS"));
        f.type("16", "0,35", "0,4");
        f.click("BtnCreate");
        QCOMPARE(f.stored(), "16.0/0.35/0.4/ANDRÉS/" + kToday);
        QCOMPARE(f.history().size(), 2);
        QCOMPARE(f.gridRow(1), (QStringList{day, "ANDRÉS", "16", "0,35", "0,3 → 0,4"}));
        QCOMPARE(f.gridRow(2).at(1), QStringLiteral("ADMIN"));

        // Saved again as they are: nothing to keep.
        f.click("BtnCreate");
        QCOMPARE(f.generalLine()->text(), QStringLiteral("Las tarifas no cambiaron. No se guardó nada."));
        QCOMPARE(f.history().size(), 2);
    }

    // Rows name one box, the text put in it and the exact message expected. VAT is a percentage
    // from 0 to 100, whereas labour and profit are factors from 0 to 10, so 35 is refused where
    // 0,35 is meant.
    void refusedValuesStoreNothing_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("no VAT") << "TxtIva" << "" << "El campo IVA está vacío. No se guardó nada.";
        QTest::newRow("negative VAT") << "TxtIva" << "-1"
                                      << "El campo IVA no puede ser negativo: -1. No se guardó nada.";
        QTest::newRow("VAT above 100") << "TxtIva" << "100,5"
                                       << "El campo IVA admite de 0 a 100 %: 100,5 es demasiado alto. No se guardó "
                                          "nada.";
        QTest::newRow("labour typed as a percentage")
            << "TxtLaborFactor" << "35"
            << "El campo Mano de obra admite factores de 0 a 10: 35 es demasiado alto (0,35 es el 35 %). No se "
               "guardó nada.";
        QTest::newRow("negative profit") << "TxtProfitFactor" << "-0,1"
                                         << "El campo Utilidad no puede ser negativo: -0,1. No se guardó nada.";
        QTest::newRow("profit just above 10")
            << "TxtProfitFactor" << "10,01"
            << "El campo Utilidad admite factores de 0 a 10: 10,01 es demasiado alto (0,35 es el 35 %). No se "
               "guardó nada.";
    }
    void refusedValuesStoreNothing() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Fixture f;
        // A valid change in the other boxes is not stored either.
        f.type("18", "0,4", "0,2");
        // Overwrites one of the three valid values. In the labour row the boxes end up as 18, 35
        // and 0,2, and the good 18 and 0,2 must be held back too.
        f.box(field)->setText(typed);
        f.click("BtnCreate");
        QCOMPARE(f.messages.texts(), QStringList{message});
        QCOMPARE(f.messages.last().title, QStringLiteral("Atención!"));
        QCOMPARE(f.messages.last().icon, MessageService::Exclamation);
        QCOMPARE(f.generalLine()->text(), message);
        QCOMPARE(f.generalColor(), Palette::DarkRed);
        // Both tables are checked: the rates row keeps its starting values without a stamp, and no
        // history row is written.
        QCOMPARE(f.stored(), QStringLiteral("19.0/0.5/0.25/-/-"));
        QCOMPARE(f.history(), QStringList());
        // What was typed stays there to be put right.
        QCOMPARE(f.box(field)->text(), typed);
    }

    // The edges themselves are rates.
    void theLimitsAreRates() {
        Fixture f;
        // Two saves take each field to both ends of its range: VAT 100 then 0, labour 10 then 0,
        // profit 0 then 10.
        f.type("100", "10", "0");
        f.click("BtnCreate");
        QCOMPARE(f.stored(), "100.0/10.0/0.0/ADMIN/" + kToday);
        f.type("0", "0", "10");
        f.click("BtnCreate");
        QCOMPARE(f.stored(), "0.0/0.0/10.0/ADMIN/" + kToday);
        QCOMPARE(f.messages.count(), 0);
    }

    // A quotation made after the change is computed with the new rates, and
    // its totals panel names them.
    void quotationsUseTheNewRates() {
        Fixture f;
        f.type("16", "0,35", "0,3");
        f.click("BtnCreate");

        // Created after the save, since the test is about quotations made once the rates have
        // changed.
        InvoiceAndQuotation quotation;
        ScreenModes::apply(&quotation, QStringLiteral("quotation"));
        list(&quotation, "CbnSearch")->setEditText(QStringLiteral("80123456"));
        click(&quotation, "BtnSearch");
        QComboBox* supply = list(&quotation, "CbnImputs");
        // Setting the text from code moves no focus, so the focus events a user would cause are
        // sent by hand, in the order enter, type, leave.
        focus(supply, QEvent::FocusIn);
        supply->setEditText(QStringLiteral("TABLERO MDF"));
        focusOut(supply);
        list(&quotation, "CbnMeasure")->setEditText(QStringLiteral("15 MM 1.83 X 2.44 M"));
        focusOut(list(&quotation, "CbnMeasure"));
        click(&quotation, "OpYes");
        box(&quotation, "TxtQuanty")->setText(QStringLiteral("1"));
        auto* offers = child<FlexGrid>(&quotation, "GridList_Input");
        // Confirms the price before the click, because every total below is worked out from
        // 98,000.
        QCOMPARE(offers->TextMatrix(1, 4), QStringLiteral("98000"));
        // An item view receives mouse events on its viewport, and visualItemRect gives the cell in
        // viewport coordinates, so the click has to be sent there.
        QTest::mouseClick(offers->viewport(), Qt::LeftButton, {}, offers->visualItemRect(offers->item(1, 5)).center());

        const ProjectTotals& t = quotation.totals();
        QCOMPARE(t.labour, 34300);   // 98,000 x 0.35
        QCOMPARE(t.profit, 29400);   // 98,000 x 0.3
        QCOMPARE(t.iva, 25872);      // 161,700 x 16 %
        QCOMPARE(label(&quotation, "LdValue_Double")->text(), Formats::money(34300));
        // 98,000 + 34,300 + 29,400 = 161,700 before VAT; adding 25,872 gives 187,572.
        QCOMPARE(label(&quotation, "LblValue_Total")->text(), Formats::money(187572));
        QCOMPARE(label(&quotation, "LblRates")->text(),
                 QStringLiteral("Tarifas: IVA 16 % · Mano de obra 0,35 · Utilidad 0,3"));
        QCOMPARE(f.messages.count(), 0);
    }
};

// Creates the application object that widgets need before they are built, then runs the private
// slots in the order they are declared.
QTEST_MAIN(TestOperatingRates)
#include "tst_operatingrates.moc"
