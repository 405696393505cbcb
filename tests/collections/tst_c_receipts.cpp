/*
 * Checks how C_Receipts records, refuses, annuls, lists, numbers and prints the payments made on
 * invoices. A test builds a Fixture, stores invoices with a known total and deposit, pays them
 * through pay(), and compares the balance, the refusal text or the stored rows with values worked
 * by hand. A refused payment returns 0, gives its reason in a text and leaves no row. The last
 * test leaves this process and lets two child programs write to the same database at once.
 */
#include <QProcess>
#include <QtTest>

#include "c_project.h"
#include "c_receipts.h"
#include "crash_harness.h"
#include "data_access.h"
#include "database.h"
#include "document_print.h"
#include "formats.h"
#include "pdf_text.h"
#include "screen_test.h"

using namespace ScreenTest;

namespace {

// Client 1 must already be in the database this opens: the invoices are made out to it, and the
// search test relies on its name and document.
struct Fixture {
    // The refusals are compared letter for letter, with amounts such as 500.001 and dates such as
    // 10/03/2026, so the program's locale has to be set before a test runs.
    Fixture() { Formats::useProgramLocale(); }
    RecordingMessageService messages;
    TestDatabase db{true};

    // An invoice of client 1 with that total and deposit at invoicing.
    qint64 invoice(qint64 total, qint64 deposit,
                   const QString& date = QStringLiteral("2026-03-02")) {
        C_Project::Document d;
        d.CampoType_Operator = C_Project::invoice();
        d.Id_Operator = C_Project::Q_Project(C_Project::invoice()) + 1;
        d.Id_Client = 1;
        d.Description = QStringLiteral("CLOSET EN MDF");
        d.CreateDate = date;
        d.VR_Total = total;
        d.VR_Abono = deposit;
        // The balance at invoicing. Later receipts do not change it, so what is owed now has to be
        // asked of C_Receipts::Balance().
        d.VR_Saldo = total - deposit;
        d.Id_User = 1;
        d.lines << C_Project::Line{QStringLiteral("MDF"), QStringLiteral("UNIDAD"), 1,
                                   double(total), total};
        return C_Project::Store_Project(d);
    }
    // Returns the Id of the receipt, or 0 when refused; the number printed on it comes back
    // through number. The default date is eight days after the default date of invoice(), so a
    // plain call is not refused for being too early.
    qint64 pay(qint64 project, qint64 amount, QString* refusal = nullptr, qint64* number = nullptr,
               const QString& method = QStringLiteral("efectivo"),
               const QString& date = QStringLiteral("2026-03-10")) {
        C_Receipts::Receipt r;
        r.Id_Project = project;
        r.CreateDate = date;
        r.Amount = amount;
        r.Method = method;
        r.Id_User = 1;
        // Takes the reason when the caller wants none, so Store_Receipt always has a text to write
        // to.
        QString ignored;
        return C_Receipts::Store_Receipt(r, number, refusal ? refusal : &ignored);
    }
    // Counts annulled receipts as well, as they stay in the table.
    qint64 receipts() const { return db.scalar("SELECT count(*) FROM Receipt").toLongLong(); }
};

}  // namespace

class tst_C_Receipts : public QObject {
    Q_OBJECT
private slots:
    // Balances worked by hand: total - deposit - receipts not annulled; the
    // invoice's stored deposit and balance never change.
    void balanceCountsReceiptsNotAnnulled() {
        Fixture f;
        const qint64 project = f.invoice(1'250'000, 400'000);
        QCOMPARE(C_Receipts::Balance(project).balance(), 850'000);
        const qint64 cash = f.pay(project, 300'000);
        QVERIFY(cash > 0);
        QVERIFY(f.pay(project, 150'500, nullptr, nullptr, QStringLiteral("transferencia")) > 0);
        QCOMPARE(C_Receipts::Balance(project).received, 450'500);
        // 850.000 - 300.000 - 150.500.
        QCOMPARE(C_Receipts::Balance(project).balance(), 399'500);

        QString refusal;
        // Annulling the 300.000 gives it back to the balance: 399.500 + 300.000 = 699.500.
        QCOMPARE(C_Receipts::Annul_Receipt(cash, 1, QStringLiteral("CHEQUE DEVUELTO"), &refusal),
                 DataAccess::ok());
        QCOMPARE(C_Receipts::Balance(project).balance(), 699'500);
        // A refusal returns an empty text instead of DataAccess::ok(), with the reason in refusal.
        // The balance must stay as it was: a second annulment that counted would add the 300.000
        // again.
        QCOMPARE(C_Receipts::Annul_Receipt(cash, 1, QStringLiteral("OTRA VEZ"), &refusal),
                 QString());
        QCOMPARE(refusal, C_Receipts::alreadyAnnulledRefusal());
        QCOMPARE(C_Receipts::Balance(project).balance(), 699'500);

        const RowTable stored =
            f.db.query("SELECT VR_Abono, VR_Saldo FROM Project WHERE Id = ?", {project});
        // The column comes first and the row second in value() and text().
        QCOMPARE(stored.value(0, 0).toLongLong(), 400'000);
        QCOMPARE(stored.value(1, 0).toLongLong(), 850'000);
        const RowTable annulled =
            f.db.query("SELECT Annul_User, Annul_Reason, Amount FROM Receipt WHERE Id = ?", {cash});
        QCOMPARE(annulled.text(1, 0), QStringLiteral("CHEQUE DEVUELTO"));
        QCOMPARE(annulled.value(2, 0).toLongLong(), 300'000);  // kept, not deleted
        QCOMPARE(f.receipts(), 2);

        // The list of invoices that owe shows the same figures.
        const RowTable owed =
            C_Receipts::Invoices(QString::number(C_Receipts::Balance(project).Id_Operator), 10);
        QCOMPARE(owed.rowCount(), 1);
        // Only the transfer of 150.500 is left as received, since the annulled cash payment no
        // longer counts.
        QCOMPARE(owed.value(C_Receipts::IReceived, 0).toLongLong(), 150'500);
        QCOMPARE(owed.value(C_Receipts::IBalance, 0).toLongLong(), 699'500);
    }

    // Qt Test runs the test of the same name once for each row here. The rows are meant for an
    // invoice that owes 500.000, which is 800.000 less a deposit of 300.000.
    void paymentsAboveTheBalanceAreRefused_data() {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("refusal");
        const QString day = QStringLiteral("2026-03-10");
        // Taken from the clock, because the rule compares with today: a fixed date would one day
        // lie in the past and be accepted.
        const QDate tomorrow = QDate::currentDate().addDays(1);
        QTest::newRow("dated after today")
            << qint64(1000) << tomorrow.toString(Qt::ISODate)
            << QStringLiteral("La fecha del pago (%1) es posterior a hoy: un recibo registra dinero ya "
                              "recibido. No se guardó nada.")
                   .arg(Formats::shortDate(tomorrow));
        // The smallest amount that is too much; theLastPesoSettlesTheInvoice() pays exactly
        // 500.000 and is accepted.
        QTest::newRow("one peso over") << qint64(500'001) << day
                                       << QStringLiteral(
                                              "El pago de $ 500.001 supera el saldo de la factura "
                                              "($ 500.000). No se guardó nada.");
        QTest::newRow("zero")
            << qint64(0) << day
            << QStringLiteral("El valor del pago debe ser mayor que cero. No se guardó nada.");
        // Taken as a payment, a negative amount would raise what the invoice owes.
        QTest::newRow("negative")
            << qint64(-5) << day
            << QStringLiteral("El valor del pago debe ser mayor que cero. No se guardó nada.");
    }
    void paymentsAboveTheBalanceAreRefused() {
        QFETCH(qint64, amount);
        QFETCH(QString, date);
        QFETCH(QString, refusal);
        Fixture f;
        const qint64 project = f.invoice(800'000, 300'000);
        QString why;
        QCOMPARE(f.pay(project, amount, &why, nullptr, QStringLiteral("efectivo"), date), 0);
        QCOMPARE(why, refusal);
        // The refusal must come before anything is stored, or a row would be left behind.
        QCOMPARE(f.receipts(), 0);
        QCOMPARE(f.messages.count(), 0);  // the screen shows the refusal, once
    }

    // Paid to the peso, the invoice owes nothing, leaves the list of those
    // that owe, and takes no further payment.
    void theLastPesoSettlesTheInvoice() {
        Fixture f;
        const qint64 project = f.invoice(800'000, 300'000);
        QVERIFY(f.pay(project, 500'000) > 0);
        QCOMPARE(C_Receipts::Balance(project).balance(), 0);
        const qint64 number = C_Receipts::Balance(project).Id_Operator;
        QCOMPARE(C_Receipts::Invoices(QString::number(number), 10).rowCount(), 0);
        QString why;
        // A settled invoice has a refusal of its own, not the one for a payment above the balance.
        QCOMPARE(f.pay(project, 1, &why), 0);
        QCOMPARE(why,
                 QStringLiteral("La factura ya está pagada: no tiene saldo. No se guardó nada."));
    }

    // The invoices that owe, found by number, by part of the client's name
    // (case and accents aside) or of its document.
    void invoicesFoundByNumberOrClient_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("found");
        // The mark stands for the number of the test's invoice, which is known only once the test
        // has stored it.
        QTest::newRow("number") << "#" << true;
        QTest::newRow("name, lower case") << "ruiz" << true;
        // Runs over the space between two names, so the search has to match the text as a whole
        // and not word by word.
        QTest::newRow("name, part") << "carlos alb" << true;
        QTest::newRow("document") << "80123456" << true;
        QTest::newRow("another number") << "999999" << false;
        QTest::newRow("nobody") << "zzqx" << false;
    }
    void invoicesFoundByNumberOrClient() {
        QFETCH(QString, search);
        QFETCH(bool, found);
        Fixture f;
        const qint64 project = f.invoice(300'000, 100'000);
        const qint64 number = C_Receipts::Balance(project).Id_Operator;
        if (search == QLatin1String("#")) search = QString::number(number);
        const RowTable rows = C_Receipts::Invoices(search, 100);
        bool seen = false;
        for (int r = 0; r < rows.rowCount(); ++r) {
            // A search by name or document may also return other invoices of this client, so each
            // row is checked for the client and the test's own invoice is picked out by its key.
            QCOMPARE(rows.text(C_Receipts::IClient, r), QStringLiteral("CARLOS ALBERTO RUIZ"));
            if (rows.value(C_Receipts::IKey, r).toLongLong() == project) {
                seen = true;
                QCOMPARE(rows.value(C_Receipts::IBalance, r).toLongLong(), 200'000);
            }
        }
        QCOMPARE(seen, found);
        QCOMPARE(f.messages.count(), 0);
    }

    void paymentsDatedBeforeTheInvoiceAreRefused() {
        Fixture f;
        // One day after the date pay() uses by default, the closest date that must be refused.
        const qint64 project = f.invoice(800'000, 0, QStringLiteral("2026-03-11"));
        QString why;
        QCOMPARE(f.pay(project, 1000, &why), 0);  // dated 2026-03-10
        QCOMPARE(why, QStringLiteral("La fecha del pago (10/03/2026) es anterior a la de la factura "
                                     "(11/03/2026). No se guardó nada."));
        QCOMPARE(f.receipts(), 0);
    }

    void annulledInvoicesTakeNoPayment() {
        Fixture f;
        const qint64 project = f.invoice(800'000, 0);
        // The state is written straight into the table, so this test depends only on the value
        // stored and not on how the program annuls an invoice.
        f.db.exec("UPDATE Project SET State_Project = 'Anulada' WHERE Id = ?", {project});
        QString why;
        QCOMPARE(f.pay(project, 1000, &why), 0);
        QCOMPARE(why, C_Receipts::annulledInvoiceRefusal());
        // An empty search lists every invoice that owes, up to the limit of 1000. The count can
        // leave receipts out of the sum because the only payment tried here was refused.
        QCOMPARE(
            C_Receipts::Invoices(QString(), 1000).rowCount(),
            f.db.scalar("SELECT count(*) FROM Project WHERE CampoType_Operator = 'Factura' AND "
                        "State_Project <> 'Anulada' AND VR_Total - VR_Abono > 0")
                .toInt());
    }

    // The printed receipt tells what was paid before it, this payment in
    // figures and words, and what the invoice still owes after it.
    void printedReceiptShowsTheInvoiceFigures() {
        Fixture f;
        const qint64 project = f.invoice(1'250'000, 400'000);
        QVERIFY(f.pay(project, 300'000) > 0);
        qint64 number = 0;
        const qint64 second =
            f.pay(project, 150'500, nullptr, &number, QStringLiteral("transferencia"));
        const PrintedDocument p = C_Receipts::Printed_Receipt(second);
        QCOMPARE(DocumentPrint::kindOf(p), DocumentPrint::Receipt);
        QCOMPARE(p.document.Id_Operator, number);
        // The deposit counts as paid before: 400.000 + 300.000. With this payment of 150.500 taken
        // off as well, 1.250.000 leaves 399.500.
        QCOMPARE(p.receipt.paidBefore, 700'000);
        QCOMPARE(p.receipt.balanceAfter, 399'500);
        QCOMPARE(DocumentPrint::fileName(p), QStringLiteral("RECIBO_%1.PDF").arg(number));

        // The PDF is really written and its text read back, so the labels and figures are checked
        // as they stand on the page.
        const ExportResult written = DocumentPrint::writePdf(p, f.db.folder());
        QVERIFY2(written.ok, qPrintable(written.message));
        const QString text = PdfText::all(written.path);
        for (const QString& expected :
             {QStringLiteral("RECIBO DE CAJA"), QStringLiteral("No. %1").arg(number),
              QStringLiteral("Transferencia"), QStringLiteral("PAGADO ANTES 700.000"),
              QStringLiteral("ESTE PAGO 150.500"), QStringLiteral("SALDO 399.500"),
              QStringLiteral("CIENTO CINCUENTA MIL QUINIENTOS PESOS")})
            QVERIFY2(text.contains(expected),
                     qPrintable(expected + QStringLiteral(" not in: ") + text));
    }

    // Numbers run on over all invoices, whatever the invoice.
    void numbersRunOnAcrossInvoices() {
        Fixture f;
        const qint64 a = f.invoice(100'000, 0);
        const qint64 b = f.invoice(100'000, 0);
        qint64 first = 0, second = 0, third = 0;
        QVERIFY(f.pay(a, 10, nullptr, &first) > 0);
        QVERIFY(f.pay(b, 10, nullptr, &second) > 0);
        // Back to the first invoice after paying the second: were numbers kept for each invoice,
        // this one would be first + 1 and not first + 2.
        QVERIFY(f.pay(a, 10, nullptr, &third) > 0);
        QCOMPARE(second, first + 1);
        QCOMPARE(third, first + 2);
        // pay() names no client, yet the stored receipt must carry the one of its invoice.
        QCOMPARE(f.db.scalar("SELECT Id_Client FROM Receipt WHERE Id_Operator = ?", {third})
                     .toLongLong(),
                 1);
    }

    // Two programs recording receipts at once never share a number, and
    // neither overpays an invoice.
    void twoWritersNeverShareANumber() {
        Fixture f;
        for (int i = 0; i < 4; ++i) f.invoice(10'000'000, 0);
        // This process lets go of its connections before the writers start, so that only they are
        // at work on the database.
        Database::closeAll();
        QList<QProcess*> writers;
        // Both are started before either is waited for. Waiting inside this loop would run them in
        // turn, and they would never compete for a number.
        for (int i = 0; i < 2; ++i) {
            auto* p = new QProcess(this);
            p->start(CrashHarness::childProgram(),
                     {f.db.folder(), QStringLiteral("receipt"), QStringLiteral("40")});
            writers << p;
        }
        for (QProcess* p : writers) {
            // The exit code means something only once the process has ended; two minutes is the
            // longest a writer may take.
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitCode(), 0);
            QVERIFY2(p->readAllStandardError().isEmpty(), "a writer reported a failure");
        }
        // Two writers with 40 receipts each. As many different numbers as rows, and a highest
        // number of 80, mean that none was shared and, counting from 1, none was skipped.
        QCOMPARE(f.receipts(), 80);
        QCOMPARE(f.db.scalar("SELECT count(DISTINCT Id_Operator) FROM Receipt").toLongLong(), 80);
        QCOMPARE(f.db.scalar("SELECT max(Id_Operator) FROM Receipt").toLongLong(), 80);
        // Counts the invoices paid beyond their total. An invoice without receipts has a NULL sum,
        // which coalesce turns into 0 so that the comparison still works.
        QCOMPARE(f.db.scalar("SELECT count(*) FROM Project WHERE VR_Total - VR_Abono - (SELECT "
                             "coalesce(sum(Amount), "
                             "0) FROM Receipt WHERE Receipt.Id_Project = Project.Id) < 0")
                     .toLongLong(),
                 0);
    }
};

// The .moc file has to be included below because the class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_MAIN(tst_C_Receipts)
#include "tst_c_receipts.moc"
