/*
 * Drives the invoice reconciliation screen through mouse clicks, key presses and box texts, then
 * checks the grids and captions as well as the rows left in Project and Project_Detail. A test
 * makes its own Fixture, stores invoices, opens the screen, chooses an invoice, enters a provider
 * number and a real cost for its lines, and closes the invoice with BtnCreate. The order matters:
 * the list is filled when the screen opens, so invoices go in first, and a line has to be chosen
 * through its CONCILIAR cell before each BtnIn. A line's difference is the invoiced value minus
 * the real cost, so a loss is negative. Entries live in the screen until BtnCreate writes the
 * lines and the new state together or not at all.
 */
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "c_project.h"
#include "paged_grid.h"
#include "row_pages.h"
#include "paymentscredits.h"
#include "screen_test.h"

using namespace ScreenTest;

namespace {

// The tests compare these texts whole, so the leading blank, the spelling and the exclamation
// marks all count.
const QString kSuccess = QStringLiteral(" conciliación del proyecto realizada con exito!");
const QString kMissing = QStringLiteral("debe diligenciar todos materiales!!!");
const QString kNotStored = QStringLiteral("No guardo revisar insercion a la BD!");

// Quantity is 1, so the unit value and the line total are the same number, and a test can work out
// differences from the one amount it passes.
C_Project::Line line(const char* description, qint64 total) {
    return {QString::fromUtf8(description), QStringLiteral("UNIDAD"), 1, total, total};
}

// The demo database with stored documents; the screen opens as the menu
// command opens it, after store() has put the invoices in.
struct Fixture : ScreenFixture<PaymentsCredits> {
    // Returns the database key, which is not the invoice number: state() and stored() take the
    // key, while chooseInvoice() takes the number as text.
    qint64 store(const QString& type, qint64 number, const QList<C_Project::Line>& lines, qint64 client = 1) {
        C_Project::Document d;
        d.CampoType_Operator = type;
        d.Id_Operator = number;
        d.Id_Client = client;
        d.Description = QStringLiteral("COCINA %1").arg(number);
        d.CreateDate = QStringLiteral("2026-12-13");
        // Total and balance derive from the number and differ from each other, so a test can tell
        // which one a caption shows. Number 2 gives a total of 2500 and a balance of 2000. Neither
        // has to match the sum of the lines.
        d.VR_Total = 1000 * number + 500;
        d.VR_Saldo = 1000 * number;
        d.Id_User = 1;
        d.lines = lines;
        const qint64 key = C_Project::Store_Project(d);
        // Without a key the later checks would read no row at all, so the whole run is aborted
        // here instead of failing somewhere less clear.
        if (key <= 0) qFatal("invoice not stored");
        return key;
    }
    qint64 invoice(qint64 number, const QList<C_Project::Line>& lines) {
        return store(C_Project::invoice(), number, lines);
    }
    PaymentsCredits* openScreen() { return open(QStringLiteral("EndProyect")); }
    // Open invoices numbered 1 to count, stored from the highest number down,
    // each with one line of 1000.
    void manyInvoices(int count) {
        // The recursive part counts i from 1 to count, and each row gets the number count + 1 - i.
        // With 250 the first row stored is invoice 250 and the last is invoice 1, so a list in key
        // order would come out backwards and fail the order check.
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, Description, "
                "CreateDate, VR_Total, VR_Saldo, Id_User) SELECT 'Factura', 'inicial', ? + 1 - i, 1, "
                "'OBRA ' || i, '2026-12-13', 1000, 1000, 1 FROM n",
                {count, count});
        // Takes every row of Project, with no filter, so documents stored before this call would
        // get an extra line too. Call it on a fixture that has no other projects.
        db.exec("INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, VR_Unit, "
                "VR_Total) SELECT Id, 'Factura', 'LINEA ' || Id_Operator, 'UNIDAD', 1, 1000, 1000 FROM Project");
    }
    // The user scrolls the invoice grid down to its end.
    void scrollToTheEnd() {
        // The grid reads further pages as it is scrolled, and processEvents() lets that reading
        // happen before the next turn. The limit of 20 turns makes a grid that stops reading fail
        // at the check below instead of looping forever.
        PagedGrid* grid = invoices();
        for (int i = 0; i < 20 && !grid->pages()->complete(); ++i) {
            grid->scrollToBottom();
            QApplication::processEvents();
        }
        QVERIFY(grid->pages()->complete());
    }

    PagedGrid* invoices() const { return child<PagedGrid>(QStringLiteral("GridList_Project")); }
    FlexGrid* detail() const { return child<FlexGrid>(QStringLiteral("GridList_Detail")); }
    QString caption(const QString& name) const { return label(name)->text(); }
    QString text(const QString& name) const { return box(name)->text(); }
    QString general() const { return generalLine()->text(); }

    // The item is scrolled into view first, because visualItemRect() gives viewport coordinates
    // and a click outside the visible area would hit nothing. The event goes to the viewport,
    // which is where item views receive the mouse. A failed check leaves this helper only, and the
    // calling test runs on with the failure recorded.
    void clickCell(FlexGrid* grid, int row, int col) {
        QTableWidgetItem* item = grid->item(row, col);
        QVERIFY2(item, "no such cell");
        grid->scrollToItem(item);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(item).center());
    }
    // The ScreenTest:: prefix is needed: the plain name would find this member first and call
    // itself without end.
    void clickCell(PagedGrid* grid, int row, int col) { ScreenTest::clickCell(grid, row, col); }
    // The invoice of that number, through its "BUSCAR" cell.
    void chooseInvoice(const QString& number) {
        // Row 0 is the heading, so the search starts at 1. It sees just the rows the grid has read
        // so far, so an invoice beyond the first page needs scrollToTheEnd() before this call.
        for (int r = 1; r < invoices()->Rows(); ++r)
            if (invoices()->TextMatrix(r, 0) == number) return clickCell(invoices(), r, 3);
        QFAIL("invoice not listed");
    }
    // The cell is clicked before the boxes are filled, because choosing a line puts its earlier
    // entry into them and would overwrite texts set beforehand.
    void enter(int row, const QString& providerFact, const QString& real) {
        clickCell(detail(), row, 5);
        box("TxtFactPro")->setText(providerFact);
        box("TxtReal")->setText(real);
        click("BtnIn");
    }
    // Columns 6 to 8 hold provider number, real cost and difference. A line of 500 entered with
    // "7788" and "400" reads as "7788", "400", "100", and an untouched line as three empty texts.
    QStringList reconciliation(int row) const {
        return {detail()->TextMatrix(row, 6), detail()->TextMatrix(row, 7), detail()->TextMatrix(row, 8)};
    }
    // An open invoice is "inicial" and a reconciled one is "Cancelado".
    QString state(qint64 key) const {
        return db.scalar("SELECT State_Project FROM Project WHERE Id = ?", {key}).toString();
    }
    // Stored reconciliation of a project's lines, by key: provider invoice, real cost, difference.
    QStringList stored(qint64 key) const {
        // Ordering by key gives the lines in the order they were inserted. Columns without a value
        // come out as empty text, so a line that was never reconciled reads "||".
        const RowTable t = db.query(
            "SELECT NumberProviderFact, Vr_FactProvider, Winner_Loser FROM Project_Detail "
            "WHERE Id_Project = ? ORDER BY id",
            {key});
        QStringList out;
        // RowTable::text() takes the column first and the row second, the reverse of TextMatrix()
        // on the grids.
        for (int r = 0; r < t.rowCount(); ++r)
            out << QStringLiteral("%1|%2|%3").arg(t.text(0, r), t.text(1, r), t.text(2, r));
        return out;
    }
    // Gives the numbers in grid order, so comparing with a list checks order and content at once.
    // On a long list it covers the rows read so far.
    QStringList listedNumbers() const {
        QStringList out;
        for (int r = 1; r < invoices()->Rows(); ++r) out << invoices()->TextMatrix(r, 0);
        return out;
    }
};

}  // namespace

// The class holds no data; what a test needs is in its local Fixture, so the tests do not depend
// on the order they run in. A slot ending in _data supplies the rows for the slot of the same
// name.
class tst_PaymentsCredits : public QObject {
    Q_OBJECT
private slots:
    void listsOnlyOpenInvoicesAscending() {
        Fixture f;
        // The numbers are stored out of order and mixed with a quotation, a sale and a closed
        // invoice. Sorting by key would list 3 before 1, and a missing filter on type or state
        // would let 2 or 4 in.
        f.invoice(3, {line("A", 100)});
        f.invoice(1, {line("B", 100)});
        f.store(C_Project::quotation(), 2, {line("C", 100)});
        f.store(C_Project::sale(), 4, {line("D", 100)});
        const qint64 closed = f.invoice(2, {line("E", 100)});
        QCOMPARE(C_Project::Update_Project(closed), QStringLiteral("OK"));
        f.openScreen();

        QCOMPARE(f.listedNumbers(), QStringList({"1", "3"}));
        QCOMPARE(f.invoices()->TextMatrix(0, 0), QStringLiteral("N° de Factura"));
        // Column 2 shows the total, not the balance: 1000 * 1 + 500 = 1500, where the balance
        // would be 1000.
        QCOMPARE(f.invoices()->TextMatrix(1, 2), QStringLiteral("1500"));
        QCOMPARE(f.invoices()->TextMatrix(1, 3), QStringLiteral("BUSCAR"));
        QCOMPARE(f.invoices()->cellBackColor(1, 3), RGB(46, 46, 46));
        QCOMPARE(f.invoices()->cellForeColor(1, 3), RGB(255, 255, 255));
        // The frame with the invoice's details stays hidden until an invoice is chosen.
        QVERIFY(!shown(f.screen.get(), "FrmDescription"));
        QCOMPARE(f.messages.count(), 0);
    }

    void choosingAnInvoiceShowsItsLines() {
        Fixture f;
        f.invoice(1, {line("A", 100)});
        // The zero line has to be listed like the others, which is why four detail rows are
        // expected with the heading. It adds nothing to the sum: 500 + 250 + 0 = 750.
        f.invoice(2, {line("TABLERO MDF", 500), line("CANTO PVC", 250), line("TORNILLOS", 0)});
        f.openScreen();
        f.chooseInvoice("2");

        QVERIFY(shown(f.screen.get(), "FrmDescription"));
        QVERIFY(f.caption("LblClient").startsWith("CLIENTE: "));
        QCOMPARE(f.caption("LblNumberFact"), QStringLiteral("2"));
        auto* description = f.child<QPlainTextEdit>("TxtDescripProject");
        QCOMPARE(description->toPlainText(), QStringLiteral("COCINA 2"));
        QVERIFY(!description->isEnabled());
        // These captions are formatted by locale, so the expected text is built with QLocale too.
        // The grid cells hold plain digits and are compared with literals.
        QCOMPARE(f.caption("LblVallueTotal"), QLocale().toString(2500));
        QCOMPARE(f.caption("LblValueSale"), QLocale().toString(2000));
        QCOMPARE(f.detail()->Cols(), 9);
        QCOMPARE(f.detail()->Rows(), 4);
        QCOMPARE(f.detail()->TextMatrix(1, 0), QStringLiteral("TABLERO MDF"));
        QCOMPARE(f.detail()->TextMatrix(1, 4), QStringLiteral("500"));
        QCOMPARE(f.detail()->TextMatrix(2, 5), QStringLiteral("CONCILIAR"));
        QCOMPARE(f.detail()->TextMatrix(0, 8), QStringLiteral("valor Conciliado"));
        QCOMPARE(f.detail()->cellBackColor(1, 4), RGB(184, 183, 153));
        QCOMPARE(f.detail()->cellBackColor(1, 8), RGB(132, 195, 190));
        QCOMPARE(f.caption("LblValTVM"), QStringLiteral("750"));
        // Before the first entry the sum of real costs is blank, not "0".
        QVERIFY(f.caption("LblTVC").isEmpty());
    }

    void differencePerLine_data() {
        QTest::addColumn<QString>("real");
        QTest::addColumn<QString>("difference");
        QTest::addColumn<bool>("negative");
        // The invoiced value is 500 in each row, so 400 gives 500 - 400 = 100 and 600 gives 500 -
        // 600 = -100. The row with 500 covers the border, where zero must not count as negative.
        QTest::newRow("bought for less") << "400" << "100" << false;
        QTest::newRow("bought for more") << "600" << "-100" << true;
        QTest::newRow("bought as invoiced") << "500" << "0" << false;
    }
    void differencePerLine() {
        QFETCH(QString, real);
        QFETCH(QString, difference);
        QFETCH(bool, negative);
        Fixture f;
        // The second line is left without an entry on purpose. It shows that the totals take in
        // entered lines alone: with a real cost of 400 the difference is 100, not 800 - 400 = 400.
        f.invoice(1, {line("TABLERO MDF", 500), line("CANTO PVC", 300)});
        f.openScreen();
        f.chooseInvoice("1");
        f.clickCell(f.detail(), 1, 5);
        QCOMPARE(f.caption("LblMaterialsVal"), QStringLiteral("TABLERO MDF"));
        QCOMPARE(f.caption("LblFactVal"), QStringLiteral("500"));
        f.box("TxtFactPro")->setText("7788");
        f.box("TxtReal")->setText(real);
        f.click("BtnIn");

        QCOMPARE(f.reconciliation(1), QStringList({"7788", real, difference}));
        // The dark red text is tied to the sign in both directions: present for a loss, absent for
        // a gain or for zero.
        QCOMPARE(f.detail()->cellForeColor(1, 8) == RGB(138, 8, 8), negative);
        QCOMPARE(f.caption("LblTVC"), real);
        // A total difference of zero leaves the caption blank, although the cell of the line
        // itself shows "0".
        QCOMPARE(f.caption("LblVDif"), difference == "0" ? QString() : difference);
        // After an entry the boxes are emptied and the line's name goes away, so the next entry
        // has to begin with a new choice.
        QVERIFY(f.caption("LblMaterialsVal").isEmpty());
        QVERIFY(f.text("TxtReal").isEmpty());
    }

    void enteringNeedsBothBoxesAndAChosenLine() {
        Fixture f;
        f.invoice(1, {line("TABLERO MDF", 500)});
        f.openScreen();
        f.chooseInvoice("1");
        f.clickCell(f.detail(), 1, 5);
        // One box is filled and the other left empty, so the refusal has to come from the missing
        // real cost, and that box is the one marked.
        f.box("TxtFactPro")->setText("12");
        f.click("BtnIn");
        QCOMPARE(f.generalColor(), Palette::DarkRed);
        QCOMPARE(f.general(), QStringLiteral("Para ingresar la conciliación debe llenar los campos en Rojo!!!"));
        QCOMPARE(f.box("TxtReal")->palette().color(QPalette::Base), colorFromValue(64));
        // The first character typed takes the mark away again, without waiting for another press
        // of BtnIn.
        f.box("TxtReal")->setText("4");
        QCOMPARE(f.box("TxtReal")->palette().color(QPalette::Base), QColor(Qt::white));

        // Entered once; a second entry without choosing a line again is refused.
        f.box("TxtReal")->setText("450");
        f.click("BtnIn");
        QCOMPARE(f.reconciliation(1), QStringList({"12", "450", "50"}));
        f.box("TxtFactPro")->setText("13");
        f.box("TxtReal")->setText("1");
        f.click("BtnIn");
        QCOMPARE(f.generalColor(), Palette::DarkRed);
        // Both boxes are full this time, so the message has to be about the missing choice. The
        // earlier entry must stay in the row, not turn into 13 and 1.
        QVERIFY(f.general().contains("CONCILIAR"));
        QCOMPARE(f.reconciliation(1), QStringList({"12", "450", "50"}));
    }

    void aLineInvoicedAtZeroCanBeReconciled() {
        Fixture f;
        // An invoiced value of 0 is an amount like any other, not a sign of missing data. The
        // difference is 0 - 35 = -35, and the invoice can be closed with it.
        const qint64 key = f.invoice(1, {line("TORNILLOS", 0)});
        f.openScreen();
        f.chooseInvoice("1");
        f.enter(1, "90", "35");
        QCOMPARE(f.reconciliation(1), QStringList({"90", "35", "-35"}));
        f.click("BtnCreate");
        QCOMPARE(f.general(), kSuccess);
        QCOMPARE(f.stored(key), QStringList({"90|35|-35"}));
    }

    // Provider invoice numbers carry letters ("FE-1234" for electronic
    // invoices), digits, "-" and "/". Anything else is refused as it comes,
    // with a message naming the field; a paste is refused whole.
    void providerInvoiceNumbers_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("keyByKey");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("refusals");
        QTest::newRow("electronic invoice") << "FE-1234" << true << "FE-1234" << 0;
        QTest::newRow("slash") << "A/12" << true << "A/12" << 0;
        QTest::newRow("digits only") << "4711" << false << "4711" << 0;
        // Typed key by key, the blank and the star are refused one at a time: two messages, and
        // "FE12" remains. The same text pasted is refused once and leaves the box empty.
        QTest::newRow("blank and star typed") << "FE 12*" << true << "FE12" << 2;
        QTest::newRow("blank and star pasted") << "FE 12*" << false << "" << 1;
        // "FE-" and 18 digits make 21 characters, one more than the field takes. The text is not
        // cut to fit.
        QTest::newRow("longer than 20") << "FE-123456789012345678" << false << "" << 1;
    }
    void providerInvoiceNumbers() {
        QFETCH(QString, input);
        QFETCH(bool, keyByKey);
        QFETCH(QString, kept);
        QFETCH(int, refusals);
        Fixture f;
        const qint64 key = f.invoice(1, {line("TABLERO MDF", 500)});
        f.openScreen();
        f.chooseInvoice("1");
        f.clickCell(f.detail(), 1, 5);
        QLineEdit* box = f.box("TxtFactPro");
        // keyClicks() sends one key event per character, so the field checks each as it comes.
        // setText() hands over the whole text at once and stands for a paste.
        if (keyByKey) QTest::keyClicks(box, input);
        else box->setText(input);
        QCOMPARE(box->text(), kept);
        QCOMPARE(f.messages.count(), refusals);
        for (const auto& refusal : f.messages.boxes) {
            QVERIFY2(refusal.text.startsWith(QStringLiteral("El campo Factura del proveedor ")), qPrintable(refusal.text));
            QCOMPARE(refusal.icon, MessageService::Exclamation);
        }
        // Where nothing was kept there is no number to enter, so the storing part applies to the
        // other rows alone.
        if (kept.isEmpty()) return;
        // Stored as typed, in the line's text column.
        f.box("TxtReal")->setText(QStringLiteral("450"));
        f.click("BtnIn");
        f.click("BtnCreate");
        QCOMPARE(f.general(), kSuccess);
        QCOMPARE(f.stored(key), QStringList{kept + QStringLiteral("|450|50")});
    }

    void closingNeedsEveryLineEntered() {
        Fixture f;
        const qint64 key = f.invoice(1, {line("A", 500), line("B", 300), line("C", 200)});
        f.openScreen();
        f.chooseInvoice("1");
        f.enter(1, "1", "400");
        f.enter(2, "2", "350");
        f.enter(2, "2", "300");  // the same line again counts once
        // Three entries have been made by now, but on two of the three lines. A check that merely
        // counted entries would let this invoice close.
        f.click("BtnCreate");
        QCOMPARE(f.general(), kMissing);
        QCOMPARE(f.generalColor(), Palette::DarkRed);
        QCOMPARE(f.state(key), QStringLiteral("inicial"));
        // The refusal leaves the entered lines unwritten as well, so the table never holds half a
        // reconciliation.
        QCOMPARE(f.stored(key), QStringList({"||", "||", "||"}));

        // The earlier entry shows back when its line is chosen again.
        f.clickCell(f.detail(), 2, 5);
        QCOMPARE(f.text("TxtFactPro"), QStringLiteral("2"));
        QCOMPARE(f.text("TxtReal"), QStringLiteral("300"));
        f.click("BtnIn");
        f.enter(3, "3", "250");
        QCOMPARE(f.caption("LblTVC"), QStringLiteral("950"));
        QCOMPARE(f.caption("LblVDif"), QStringLiteral("50"));
        f.click("BtnCreate");
        QCOMPARE(f.general(), kSuccess);
        QCOMPARE(f.generalColor(), Palette::DarkGreen);
        QCOMPARE(f.state(key), QStringLiteral("Cancelado"));
        QCOMPARE(f.stored(key), QStringList({"1|400|100", "2|300|0", "3|250|-50"}));
    }

    void switchingInvoicesDiscardsTheEntries() {
        Fixture f;
        const qint64 first = f.invoice(1, {line("A", 500), line("B", 300)});
        // Both invoices have two lines. If the count of entered lines survived the switch, two
        // would be enough to close invoice 2 with nothing entered for it.
        const qint64 second = f.invoice(2, {line("C", 100), line("D", 200)});
        f.openScreen();
        f.chooseInvoice("1");
        f.enter(1, "1", "400");
        f.enter(2, "2", "300");
        f.chooseInvoice("2");
        QCOMPARE(f.reconciliation(1), QStringList({"", "", ""}));
        QCOMPARE(f.reconciliation(2), QStringList({"", "", ""}));
        QVERIFY(f.caption("LblTVC").isEmpty());
        QVERIFY(f.caption("LblVDif").isEmpty());
        // The entries made for invoice 1 do not count for invoice 2.
        f.click("BtnCreate");
        QCOMPARE(f.general(), kMissing);
        QCOMPARE(f.state(second), QStringLiteral("inicial"));
        QCOMPARE(f.stored(second), QStringList({"||", "||"}));
        QCOMPARE(f.stored(first), QStringList({"||", "||"}));
    }

    void aFailedWriteStoresNothing() {
        Fixture f;
        const qint64 key = f.invoice(1, {line("A", 500), line("B", 300)});
        // Makes the change of the invoice's state fail in the database. The line values belong to
        // the same write, so they have to be undone with it, which the blank stored lines below
        // confirm.
        f.db.refuse("UPDATE OF State_Project", "Project");
        f.openScreen();
        f.chooseInvoice("1");
        f.enter(1, "1", "400");
        f.enter(2, "2", "300");
        f.click("BtnCreate");
        QCOMPARE(f.general(), kNotStored);
        QCOMPARE(f.generalColor(), Palette::DarkRed);
        QCOMPARE(f.messages.count(), 1);  // the write report
        QCOMPARE(f.state(key), QStringLiteral("inicial"));
        QCOMPARE(f.stored(key), QStringList({"||", "||"}));
        // The invoice stays in the list, since it is still open.
        QCOMPARE(f.listedNumbers(), QStringList({"1"}));
    }

    void theClosedInvoiceLeavesTheList() {
        Fixture f;
        const qint64 first = f.invoice(1, {line("A", 500)});
        f.invoice(2, {line("B", 300)});
        f.invoice(3, {line("C", 200)});
        f.openScreen();
        f.chooseInvoice("1");
        f.enter(1, "9", "300");
        f.click("BtnCreate");
        QCOMPARE(f.general(), kSuccess);
        QVERIFY(shown(f.screen.get(), "LblhelpGeneral"));
        QCOMPARE(f.listedNumbers(), QStringList({"2", "3"}));
        // The bands follow the rows that moved up.
        QCOMPARE(f.invoices()->cellBackColor(1, 0), Palette::BandStripe);
        QCOMPARE(f.invoices()->cellBackColor(2, 0), -1);
        QCOMPARE(f.invoices()->cellBackColor(2, 3), Palette::ButtonBack);
        // Just the heading is left in the detail grid, and both buttons are off until another
        // invoice is chosen.
        QCOMPARE(f.detail()->Rows(), 1);
        QVERIFY(!f.child<QPushButton>("BtnCreate")->isEnabled());
        QVERIFY(!f.child<QPushButton>("BtnIn")->isEnabled());
        QCOMPARE(f.state(first), QStringLiteral("Cancelado"));

        // The others can still be reconciled; after them no invoice is left.
        for (const QString number : {"3", "2"}) {
            f.chooseInvoice(number);
            QVERIFY(f.child<QPushButton>("BtnCreate")->isEnabled());
            f.enter(1, "8", "100");
            f.click("BtnCreate");
            QCOMPARE(f.general(), kSuccess);
        }
        QCOMPARE(f.invoices()->Rows(), 1);
        QCOMPARE(f.messages.count(), 0);

        // Opened again, the screen lists none of them.
        f.openScreen();
        QCOMPARE(f.invoices()->Rows(), 1);
    }

    // More open invoices than the grid reads at once: it shows the first
    // page and reads on as it is scrolled, in number order. An invoice far
    // down is chosen and closed: only its row leaves, the rows below move up
    // with their bands, and the invoice is closed in the database.
    void manyOpenInvoices() {
        Fixture f;
        f.manyInvoices(250);
        f.openScreen();
        PagedGrid* grid = f.invoices();
        // One page of rows plus the heading. The check says something about paging as long as the
        // page size is below 250.
        QCOMPARE(grid->Rows(), grid->pages()->pageSize() + 1);
        QCOMPARE(grid->TextMatrix(1, 0), QStringLiteral("1"));
        f.scrollToTheEnd();
        QStringList numbers;
        for (int n = 1; n <= 250; ++n) numbers << QString::number(n);
        QCOMPARE(f.listedNumbers(), numbers);
        // Rows read later by scrolling need the same button text and colours as those of the first
        // page, so the last row is checked.
        QCOMPARE(grid->TextMatrix(250, 3), QStringLiteral("BUSCAR"));
        QCOMPARE(grid->cellForeColor(250, 3), Palette::ButtonText);

        f.chooseInvoice(QStringLiteral("230"));
        QCOMPARE(f.caption("LblNumberFact"), QStringLiteral("230"));
        f.enter(1, "9", "900");
        f.click("BtnCreate");
        QCOMPARE(f.general(), kSuccess);
        numbers.removeOne(QStringLiteral("230"));
        QCOMPARE(f.listedNumbers(), numbers);
        // Invoice 229 keeps its odd row and its stripe. Invoice 231 moved up from row 231 to row
        // 230, an even row, so it has to lose the stripe it had.
        QCOMPARE(grid->cellBackColor(229, 0), Palette::BandStripe);
        QCOMPARE(grid->cellBackColor(230, 0), -1);
        QCOMPARE(grid->cellBackColor(230, 3), Palette::ButtonBack);
        QCOMPARE(f.db.scalar("SELECT State_Project FROM Project WHERE Id_Operator = 230").toString(),
                 QStringLiteral("Cancelado"));
        // manyInvoices() returns no keys, so the key is looked up by number. The line is worth
        // 1000, and 1000 - 900 leaves 100.
        QCOMPARE(f.stored(f.db.scalar("SELECT Id FROM Project WHERE Id_Operator = 230").toLongLong()),
                 QStringList{"9|900|100"});

        // The invoice next to it is still chosen and closed as it should.
        f.chooseInvoice(QStringLiteral("231"));
        f.enter(1, "10", "1000");
        f.click("BtnCreate");
        QCOMPARE(f.general(), kSuccess);
        // Two of the 250 invoices are closed, so 248 remain open; the grid at the end has 249 rows
        // with its heading.
        QCOMPARE(C_Project::Q_Charge_GProject(), 248);
        QCOMPARE(f.messages.count(), 0);

        // Opened again: the first page of what is still open.
        f.openScreen();
        QCOMPARE(f.invoices()->Rows(), f.invoices()->pages()->pageSize() + 1);
        f.scrollToTheEnd();
        QCOMPARE(f.invoices()->Rows(), 249);
    }

    // A fraction of a unit shows as it was quoted; the real cost is typed the
    // Colombian way, and the field is named when it is not a number.
    void colombianAmounts() {
        Fixture f;
        // The amounts agree with each other: 1,5 times 61500 is 92250. The quantity has a fraction
        // so that the decimal comma shows in the grid.
        const qint64 key = f.invoice(1, {{QStringLiteral("LACA"), QStringLiteral("GALÓN"), 1.5, 61500, 92250}});
        f.openScreen();
        f.chooseInvoice("1");
        QCOMPARE(f.detail()->TextMatrix(1, 2), QStringLiteral("1,5"));
        QCOMPARE(f.detail()->TextMatrix(1, 4), QStringLiteral("92250"));

        // The point groups thousands and needs three digits after it. "95.00" fits neither
        // reading, so it is refused with the typed text quoted, not taken as 95 or 9500.
        f.enter(1, "11", "95.00");
        QCOMPARE(f.general(),
                 QStringLiteral("El campo Valor real no tiene un número bien escrito: \"95.00\" (por ejemplo 61.500 o 1,5)."));
        QCOMPARE(f.reconciliation(1), QStringList({"", "", ""}));

        // "95.000" means 95000, and 92250 - 95000 = -2750. The caption shows the amount formatted,
        // while the table stores plain digits.
        f.enter(1, "11", "95.000");
        QCOMPARE(f.caption("LblVDif"), Formats::money(-2750));
        f.click("BtnCreate");
        QCOMPARE(f.general(), kSuccess);
        QCOMPARE(f.stored(key), QStringList({"11|95000|-2750"}));
    }

    void linesWriteToTheirOwnKeys() {
        Fixture f;
        // Lines of two invoices interleaved, so the keys of one are not consecutive.
        const qint64 first = f.invoice(1, {line("A", 500)});
        const qint64 second = f.invoice(2, {line("B", 300)});
        // Inserted directly, because store() puts in all lines of a document at once. The key of
        // A2 comes after that of B, which leaves a gap between the two lines of invoice 1.
        f.db.exec("INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, VR_Unit, "
                  "VR_Total) VALUES (?, 'Factura', 'A2', 'UNIDAD', 1, 200, 200)",
                  {first});
        f.openScreen();
        f.chooseInvoice("1");
        QCOMPARE(f.detail()->TextMatrix(2, 0), QStringLiteral("A2"));
        // The lines are entered bottom first, so neither the order of entry nor the first key plus
        // the row number may decide where a value goes. The latter would write A2's values to the
        // line of invoice 2.
        f.enter(2, "22", "150");
        f.enter(1, "11", "450");
        f.click("BtnCreate");
        QCOMPARE(f.general(), kSuccess);
        QCOMPARE(f.stored(first), QStringList({"11|450|50", "22|150|50"}));
        QCOMPARE(f.stored(second), QStringList({"||"}));
    }

    // Entries not yet stored are not lost without asking: No keeps the screen
    // and the entries; after the closing, nothing is asked.
    void closingAsksForUnsavedEntries() {
        Fixture f;
        f.invoice(1, {line("TABLERO MDF", 500)});
        PaymentsCredits* s = f.openScreen();
        f.chooseInvoice("1");
        f.click("BtnExit");  // chosen, nothing entered
        QVERIFY(!s->isVisible());
        QCOMPARE(f.messages.count(), 0);

        // The same screen is shown again with invoice 1 still chosen, so a line can be entered
        // straight away.
        s->show();
        f.enter(1, "11", "450");
        // The answer has to be set before the click, because the question comes up and is answered
        // while the click is being handled.
        f.messages.answers = {MessageService::No};
        f.click("BtnExit");
        QCOMPARE(f.messages.texts(), QStringList{"¿Desea salir sin guardar?"});
        QCOMPARE(f.messages.last().buttons, MessageService::YesNoDefaultNo);
        QVERIFY(s->isVisible());
        QCOMPARE(f.reconciliation(1), QStringList({"11", "450", "50"}));

        f.click("BtnCreate");
        QCOMPARE(f.general(), kSuccess);
        // Removes the earlier question from the record, so the count below speaks for the last
        // exit alone.
        f.messages.clear();
        f.click("BtnExit");
        QVERIFY(!s->isVisible());
        QCOMPARE(f.messages.count(), 0);
    }

    // The grids' action cells by keyboard: Enter on an invoice's BUSCAR shows
    // it, Enter on a line's CONCILIAR chooses it.
    void actionCellsByKeyboard() {
        Fixture f;
        f.invoice(1, {line("A", 100)});
        f.invoice(2, {line("TABLERO MDF", 500), line("CANTO PVC", 250)});
        PaymentsCredits* s = f.openScreen();
        // Keyboard focus takes effect in the active window, so the test waits for it before it
        // gives a grid the focus.
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
        f.invoices()->setFocus(Qt::TabFocusReason);
        // Focus by Tab lands on the BUSCAR column, in the first invoice's row; one step down is
        // therefore invoice 2.
        QCOMPARE(f.invoices()->currentColumn(), 3);
        QTest::keyClick(f.invoices(), Qt::Key_Down);
        QTest::keyClick(f.invoices(), Qt::Key_Return);
        QCOMPARE(f.caption("LblNumberFact"), QStringLiteral("2"));
        f.detail()->setFocus(Qt::TabFocusReason);
        // End goes to the last line, CANTO PVC, and Space triggers the cell just as Enter does in
        // the invoice grid.
        QTest::keyClick(f.detail(), Qt::Key_End);
        QTest::keyClick(f.detail(), Qt::Key_Space);
        QCOMPARE(f.caption("LblMaterialsVal"), QStringLiteral("CANTO PVC"));
    }
};

// The test class is declared in this source and not in a header, so the .moc file has to be
// included after it for the slots to be found.
QTEST_MAIN(tst_PaymentsCredits)
#include "tst_paymentscredits.moc"
