/*
 * Records and annuls payments on the Receipts screen as a user would, and checks the balance, the
 * grids, the messages and the stored rows after each step. A test stores an invoice, opens the
 * screen, chooses the invoice by number and then pays, in that order, since a payment goes to the
 * chosen invoice. The tests cover an invoice paid in parts, amounts that must be refused, and
 * which buttons each role may use. Labels and grids are read right after a click, so the screen
 * has to refresh before the click returns.
 */
#include <QDateEdit>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "annul_dialog.h"
#include "c_connections.h"
#include "c_documents.h"
#include "c_project.h"
#include "current_user.h"
#include "documents.h"
#include "paged_grid.h"
#include "flex_grid.h"
#include "formats.h"
#include "receipts.h"
#include "screen_test.h"

using namespace ScreenTest;

namespace {

// Adds to the common screen fixture the steps a user takes on this screen. The helpers that touch
// widgets need open to have been called first; invoice and stored work on the database alone.
struct Fixture : ScreenFixture<Receipts> {
    // An invoice of client 1 with that total and deposit at invoicing; its number.
    qint64 invoice(qint64 total, qint64 deposit) {
        C_Project::Document d;
        d.CampoType_Operator = C_Project::invoice();
        // One more than Q_Project reports for invoices. The number used afterwards is the one
        // Store_Project hands back, not this value.
        d.Id_Operator = C_Project::Q_Project(C_Project::invoice()) + 1;
        d.Id_Client = 1;
        d.Description = QStringLiteral("COCINA INTEGRAL");
        d.CreateDate = Formats::todayIso();
        d.VR_Total = total;
        d.VR_Abono = deposit;
        d.VR_Saldo = total - deposit;
        d.Id_User = 1;
        d.lines << C_Project::Line{QStringLiteral("MDF"), QStringLiteral("UNIDAD"), 1,
                                   double(total), total};
        qint64 number = 0;
        C_Project::Store_Project(d, &number);
        return number;
    }
    FlexGrid* invoices() const { return child<FlexGrid>(QStringLiteral("GridInvoices")); }
    FlexGrid* receipts() const { return child<FlexGrid>(QStringLiteral("GridReceipts")); }
    QPushButton* button(const QString& name) const { return child<QPushButton>(name); }
    // Scrolls first so that the centre of the cell lies inside the viewport, where the click is
    // sent.
    void clickCell(FlexGrid* grid, int row, int col) {
        QTableWidgetItem* item = grid->item(row, col);
        QVERIFY2(item, "no such cell");
        grid->scrollToItem(item);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(item).center());
    }
    // Finds the invoice by its number and chooses it.
    void choose(qint64 number) {
        box("TxtSearch")->setText(QString::number(number));
        // The header and exactly one match; with more rows the click could choose another invoice.
        // The search text stays in place afterwards, so later checks of this grid still concern
        // this number.
        QCOMPARE(invoices()->Rows(), 2);
        clickCell(invoices(), 1, Receipts::ColClient);
    }
    // Fills in the whole form before recording. The reference is written even when empty, so one
    // left from an earlier payment is not sent again. The method is looked up by its item data,
    // not by the text shown.
    void pay(const QString& amount, const QString& method = QStringLiteral("efectivo"),
             const QString& reference = QString()) {
        box("TxtAmount")->setText(amount);
        list("CbnMethod")->setCurrentIndex(list("CbnMethod")->findData(method));
        box("TxtReference")->setText(reference);
        click("BtnRecord");
    }
    QString general() const { return generalLine()->text(); }
    QString text(const QString& name) const { return box(name)->text(); }
    QString balance() const { return label("LblBalance")->text(); }
    // Counts annulled receipts too, since annulling keeps the row.
    qint64 stored() const { return db.scalar("SELECT count(*) FROM Receipt").toLongLong(); }
};

}  // namespace

class tst_Receipts : public QObject {
    Q_OBJECT
private slots:
    // As a new user: two partial payments, an overpayment refused, the rest
    // paid (the invoice shown as paid among the documents), a receipt
    // annulled and its amount owed again.
    void partialPaymentsUntilPaidAndAnnulled() {
        Fixture f;
        const qint64 number = f.invoice(1'250'000, 400'000);
        f.open("CashReceipts");
        f.choose(number);
        // The deposit is already discounted: 1.250.000 - 400.000 = 850.000.
        QCOMPARE(f.balance(), QStringLiteral("Saldo: $ 850.000"));

        f.pay("300.000");
        QCOMPARE(f.balance(), QStringLiteral("Saldo: $ 550.000"));
        // Typed without a thousands point, which is accepted just like 300.000 above: 550.000 -
        // 150.500 = 399.500.
        f.pay("150500", "transferencia", "TRF-889");
        QCOMPARE(f.balance(), QStringLiteral("Saldo: $ 399.500"));
        // The header and two receipts, the newest in the last row.
        QCOMPARE(f.receipts()->Rows(), 3);
        QCOMPARE(f.receipts()->TextMatrix(2, Receipts::RcMethod), QStringLiteral("transferencia"));
        QCOMPARE(f.receipts()->TextMatrix(2, Receipts::RcReference), QStringLiteral("TRF-889"));
        // Payments that succeed raise no message; the first one comes from the overpayment below.
        QCOMPARE(f.messages.count(), 0);
        // The receipt just stored is selected: its PDF is one click away.
        QVERIFY(f.button("BtnPdf")->isEnabled());
        f.click("BtnPdf");
        const QString second = f.receipts()->TextMatrix(2, Receipts::RcNumber);
        QVERIFY2(QFile::exists(C_Connections::dataFolder() + "/PDF/RECIBO_" + second + ".PDF"),
                 qPrintable(f.general()));

        // One peso above the balance, the smallest amount that has to be refused.
        f.pay("399.501");
        const QString over = QStringLiteral(
            "El pago de $ 399.501 supera el saldo de la factura ($ 399.500). No se guardó nada.");
        QCOMPARE(f.messages.last().text, over);
        QCOMPARE(f.general(), over);
        QCOMPARE(f.text("TxtAmount"), QStringLiteral("399.501"));  // kept to correct
        QCOMPARE(f.stored(), 2);

        // Exactly the balance is accepted, which fixes the other side of the limit.
        f.pay("399.500");
        QCOMPARE(f.balance(), QStringLiteral("Saldo: $ 0"));
        QVERIFY(!f.button("BtnRecord")->isEnabled());
        // Just the header is left: the search still holds this number, and a paid invoice drops
        // out of the list. Its receipts stay on screen, which lets the test annul one below.
        QCOMPARE(f.invoices()->Rows(), 1);  // no longer owes
        C_Documents::Filter filter;
        filter.number = QString::number(number);
        filter.type = C_Project::invoice();
        // The document list has to agree with this screen: FPaid is 1 while nothing is owed and
        // goes back to 0 once a receipt is annulled.
        QCOMPARE(
            C_Documents::Documents(filter, QString(), 0, 10).value(C_Documents::FPaid, 0).toInt(),
            1);

        // The first receipt annulled: its 300.000 are owed again.
        f.clickCell(f.receipts(), 1, Receipts::RcAmount);
        QVERIFY(f.button("BtnAnnul")->isEnabled());
        f.click("BtnAnnul");
        // The click returns while the dialog is still open, so it can be found as a child of the
        // screen and filled in.
        auto* dialog = f.screen->findChild<AnnulDialog*>();
        QVERIFY(dialog);
        dialog->findChild<QPlainTextEdit*>("TxtReason")->setPlainText("Billete falso");
        QTest::mouseClick(dialog->findChild<QPushButton*>("BtnAccept"), Qt::LeftButton);
        // The other two receipts still count: 850.000 - 150.500 - 399.500 = 300.000.
        QCOMPARE(f.balance(), QStringLiteral("Saldo: $ 300.000"));
        // The annulled receipt keeps its row and shows the reason typed in the dialog.
        QCOMPARE(f.receipts()->TextMatrix(1, Receipts::RcState),
                 QStringLiteral("Anulado: Billete falso"));
        QCOMPARE(
            C_Documents::Documents(filter, QString(), 0, 10).value(C_Documents::FPaid, 0).toInt(),
            0);
        // The two partial payments and the final one. The refused payment added no row and the
        // annulment removed none.
        QCOMPARE(f.stored(), 3);
    }

    // Typed amounts follow the number rules; nothing is stored for a bad one.
    void badAmountsAreRefused_data() {
        // Qt Test runs badAmountsAreRefused once for each row added here, matching the two slots
        // by the _data suffix.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "Escriba el valor del pago. No se guardó nada.";
        // A comma marks decimals and a point groups thousands, so this is a well-formed number
        // refused for its cents.
        QTest::newRow("cents") << "1.000,50"
                               << "El campo Valor del pago admite solo números enteros, sin decimales: "
                                  "\"1.000,50\". No se guardó nada.";
        // A point with no digits after it is neither grouping nor a decimal, so the text is
        // refused as badly written rather than read as 45.
        QTest::newRow("unfinished") << "45."
                                    << "El campo Valor del pago no tiene un número bien escrito: \"45.\" (por "
                                       "ejemplo 61.500 o 61500). No se guardó nada.";
        // Zero is a valid number and needs a refusal of its own.
        QTest::newRow("zero") << "0"
                              << "El valor del pago debe ser mayor que cero. No se guardó nada.";
    }
    void badAmountsAreRefused() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Fixture f;
        const qint64 number = f.invoice(500'000, 0);
        f.open("CashReceipts");
        f.choose(number);
        f.pay(typed);
        // Checked first, so that last() is not read when no message was raised.
        QVERIFY(!f.messages.texts().isEmpty());
        QCOMPARE(f.messages.last().text, message);
        QCOMPARE(f.stored(), 0);
        QCOMPARE(f.balance(), QStringLiteral("Saldo: $ 500.000"));
    }

    // The query role only looks; the sales operator records but does not annul.
    void rolesDecideWhatTheScreenAllows_data() {
        QTest::addColumn<QString>("nick");
        QTest::addColumn<bool>("records");
        QTest::addColumn<bool>("annuls");
        QTest::newRow("manager") << "ADMIN" << true << true;
        QTest::newRow("administrator") << "ANDRÉS" << true << true;
        QTest::newRow("sales operator") << "VENDEDOR" << true << false;
        QTest::newRow("query role") << "CONSULTA" << false << false;
    }
    void rolesDecideWhatTheScreenAllows() {
        QFETCH(QString, nick);
        QFETCH(bool, records);
        QFETCH(bool, annuls);
        Fixture f;
        const qint64 number = f.invoice(500'000, 0);
        // The receipt is recorded as ADMIN whatever the row's role, because the query role could
        // not create the one that is clicked later.
        CurrentUser::setNick(QStringLiteral("ADMIN"));
        f.open("CashReceipts");
        f.choose(number);
        f.pay("100.000");
        CurrentUser::setNick(nick);
        // The screen is opened again after the change of user, so its buttons are set for the new
        // role. The invoice still owes 400.000, so choose finds it once more.
        f.open("CashReceipts");
        f.choose(number);
        QCOMPARE(f.button("BtnRecord")->isEnabled(), records);
        f.clickCell(f.receipts(), 1, Receipts::RcAmount);
        // Printing is open to all four roles, including the one that neither records nor annuls.
        QVERIFY(f.button("BtnPrint")->isEnabled());
        QCOMPARE(f.button("BtnAnnul")->isEnabled(), annuls);
    }
};

QTEST_MAIN(tst_Receipts)
#include "tst_receipts.moc"
