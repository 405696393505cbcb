/*
 * Checks what clients owe, as C_Cartera works it out, against figures added up by hand. Each test
 * builds its own Fixture, which stores invoices, receipts and a quick sale through the program's
 * own classes, and then asks for the aging, a client's statement or the figures of one day. The
 * expected numbers all follow from that one set of documents, so a change to the fixture must be
 * carried into all three tests.
 */
#include <QtTest>

#include "c_cartera.h"
#include "c_project.h"
#include "c_receipts.h"
#include "data_access.h"
#include "formats.h"
#include "screen_test.h"

using namespace ScreenTest;

namespace {

// Two clients of a fresh database with invoices of known ages, worked by
// hand as of 2026-06-30:
//   A: 20/06 1.000.000 - 400.000 deposit      600.000   0-30
//      31/05    10.000                          10.000   0-30 (30 days)
//      30/05    20.000                          20.000   31-60 (31 days)
//      15/05   500.000 - receipt 200.000       300.000   31-60
//      01/03   800.000                         800.000   over 90
//      01/06   900.000 annulled                      -
//   B: 15/04 2.000.000                       2.000.000   61-90
//      29/06   100.000 paid at invoicing             -
struct Fixture {
    // Declared before db, so it is built first and destroyed last: it is there for as long as the
    // database is.
    RecordingMessageService messages;
    TestDatabase db{false};
    qint64 a = 0, b = 0;

    Fixture() {
        Formats::useProgramLocale();
        a = client("CARPINTERÍA ANDINA", "900111222");
        b = client("HOTEL LAS PALMAS", "900333444");
        invoice(a, "2026-06-20", 1'000'000, 400'000);
        invoice(a, "2026-05-31", 10'000, 0);
        invoice(a, "2026-05-30", 20'000, 0);
        const qint64 may = invoice(a, "2026-05-15", 500'000, 0);
        invoice(a, "2026-03-01", 800'000, 0);
        const qint64 annulled = invoice(a, "2026-06-01", 900'000, 0);
        db.exec("UPDATE Project SET State_Project = 'Anulada' WHERE Id = ?", {annulled});
        invoice(b, "2026-04-15", 2'000'000, 0);
        invoice(b, "2026-06-29", 100'000, 100'000);
        pay(may, "2026-05-20", 200'000);
        // Annulled: counts nowhere.
        const qint64 june =
            db.scalar("SELECT Id FROM Project WHERE CreateDate = '2026-06-20'").toLongLong();
        // june was looked up by date alone. That works because the quick sale of the same day is
        // stored further down; stored earlier, it would be a second row for that date.
        QString refusal;
        C_Receipts::Annul_Receipt(pay(june, "2026-06-25", 50'000), 1, QStringLiteral("ERROR"),
                                  &refusal);
        // A quick sale of the day the glance is read for.
        C_Project::Store_Project(
            C_Project::Sale_Document(1, a, QStringLiteral("RETAL"), "2026-06-20", 50'000, 1));
    }
    qint64 client(const char* name, const char* document) {
        db.exec("INSERT INTO Client (Name, IdDocument, Documents, NameKey) VALUES (?, 1, ?, ?)",
                {QString::fromUtf8(name), QString::fromUtf8(document), QString::fromUtf8(name)});
        // The highest Id is the row just added, as nothing else inserts between the two
        // statements.
        return db.scalar("SELECT max(Id) FROM Client").toLongLong();
    }
    qint64 invoice(qint64 client, const QString& date, qint64 total, qint64 deposit) {
        C_Project::Document d;
        d.CampoType_Operator = C_Project::invoice();
        // The number is worked out from what is already stored, so invoices have to be stored one
        // after another, not prepared together.
        d.Id_Operator = C_Project::Q_Project(C_Project::invoice()) + 1;
        d.Id_Client = client;
        d.Description = QStringLiteral("TRABAJO ") + date;
        d.CreateDate = date;
        d.VR_Total = total;
        d.VR_Abono = deposit;
        d.VR_Saldo = total - deposit;
        d.Id_User = 1;
        // One unit priced at the whole total, so the line adds up to what the document says.
        d.lines << C_Project::Line{QStringLiteral("MDF"), QStringLiteral("UNIDAD"), 1,
                                   double(total), total};
        return C_Project::Store_Project(d);
    }
    qint64 pay(qint64 project, const QString& date, qint64 amount) {
        // Filled by position: a field added to Receipt or moved in it changes what these values
        // mean.
        C_Receipts::Receipt r{project, date, amount, QStringLiteral("efectivo"), QString(), 1};
        QString refusal;
        // The refusal is dropped. A payment refused by mistake would show only as wrong figures in
        // the tests.
        return C_Receipts::Store_Receipt(r, nullptr, &refusal);
    }
};

}  // namespace

class tst_C_Cartera : public QObject {
    Q_OBJECT
private slots:
    // B comes first with 2.000.000 against 1.730.000, although A was stored first and has more
    // invoices.
    void agingByClientLargestDebtFirst() {
        Fixture f;
        const QList<C_Cartera::ClientDebt> debts = C_Cartera::Aging(QDate(2026, 6, 30));
        QCOMPARE(debts.size(), 2);
        const C_Cartera::ClientDebt& b = debts.at(0);
        QCOMPARE(b.Id_Client, f.b);
        // B's invoice of 29/06 was paid in full at invoicing, so it is not counted.
        QCOMPARE(b.invoices, 1);
        QCOMPARE(QList<qint64>({b.upTo30, b.upTo60, b.upTo90, b.over90}),
                 QList<qint64>({0, 0, 2'000'000, 0}));
        const C_Cartera::ClientDebt& a = debts.at(1);
        QCOMPARE(a.Id_Client, f.a);
        QCOMPARE(a.name, QStringLiteral("CARPINTERÍA ANDINA"));
        QCOMPARE(a.invoices, 5);
        // Up to 30 days: 600.000 + 10.000. Up to 60: 20.000 + 300.000. The invoices of 31/05 and
        // 30/05, aged 30 and 31 days, pin the edge between the two.
        QCOMPARE(QList<qint64>({a.upTo30, a.upTo60, a.upTo90, a.over90}),
                 QList<qint64>({610'000, 320'000, 0, 800'000}));
        QCOMPARE(a.total(), 1'730'000);
        QCOMPARE(f.messages.count(), 0);
    }

    void statementRunsTheBalanceOverThePeriod() {
        Fixture f;
        const C_Cartera::Statement s =
            C_Cartera::Client_Statement(f.a, QDate(2026, 5, 1), QDate(2026, 6, 30));
        QCOMPARE(s.clientName, QStringLiteral("CARPINTERÍA ANDINA"));
        // The March invoice lies before the period, so it enters as the opening balance and not as
        // a line.
        QCOMPARE(s.opening, 800'000);
        // Only the first word of the document is kept, so the expected texts need no invoice
        // numbers. The deposit of 20/06 is a credit on the invoice's own line, while the annulled
        // documents and the quick sale give no line.
        QStringList seen;
        for (const C_Cartera::StatementLine& l : s.lines)
            seen << QStringLiteral("%1 %2 +%3 -%4 =%5")
                        .arg(l.date, l.document.section(QLatin1Char(' '), 0, 0))
                        .arg(l.charge)
                        .arg(l.credit)
                        .arg(l.balance);
        QCOMPARE(seen, QStringList({"2026-05-15 Factura +500000 -0 =1300000",
                                    "2026-05-20 Recibo +0 -200000 =1100000",
                                    "2026-05-30 Factura +20000 -0 =1120000",
                                    "2026-05-31 Factura +10000 -0 =1130000",
                                    "2026-06-20 Factura +1000000 -400000 =1730000"}));
        // What the statement ends on is what the aging says the client owes.
        QCOMPARE(s.closing(), C_Cartera::Aging(QDate(2026, 6, 30)).at(1).total());

        const C_Cartera::Statement later =
            C_Cartera::Client_Statement(f.a, QDate(2026, 6, 1), QDate(2026, 6, 30));
        // What the longer statement showed after 31/05: a later start moves the earlier lines into
        // the opening balance.
        QCOMPARE(later.opening, 1'130'000);
        QCOMPARE(later.lines.size(), 1);
    }

    void glanceFiguresOfTheDay() {
        Fixture f;
        const C_Cartera::Glance g = C_Cartera::Figures(QDate(2026, 6, 20));
        QCOMPARE(g.salesToday, 1'050'000);
        QCOMPARE(g.receivedToday, 450'000);  // the deposit and the quick sale
        // A's 1.730.000 and B's 2.000.000; the quick sale adds no debt.
        QCOMPARE(g.owed, 3'730'000);
        // Eight invoices less the annulled one. The one of 29/06 counts too, although it is dated
        // after the day asked for.
        QCOMPARE(g.toReconcile, 7);  // paid or not, every invoice not reconciled nor annulled
        QCOMPARE(C_Cartera::Figures(QDate(2026, 5, 20)).receivedToday, 200'000);
    }
};

QTEST_MAIN(tst_C_Cartera)
#include "tst_c_cartera.moc"
