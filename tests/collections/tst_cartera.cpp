/*
 * Drives the Cartera screen through its widgets: what each client owes split by the age of the
 * invoices, the statement of a chosen client, and the workbook and PDF saved from that statement.
 * The Fixture fills a database with three invoices and one receipt, and a test adds its own
 * changes before calling open, since the grid is checked straight after that. Choosing a client in
 * the ageing grid comes next, because the statement and its files are about that client. Expected
 * figures follow from the Fixture's amounts, so changing one of those means recalculating the
 * tests.
 */
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include "../export/workbook_reader.h"
#include "c_connections.h"
#include "c_project.h"
#include "c_receipts.h"
#include "cartera.h"
#include "flex_grid.h"
#include "formats.h"
#include "pdf_text.h"
#include "row_pages.h"
#include "screen_test.h"
#include "statement_print.h"
#include "statement_workbook.h"

using namespace ScreenTest;

namespace {

// Two clients of a fresh database, dated from today:
//   A: 10 days ago 1.000.000 - 400.000 deposit          600.000   0-30
//      45 days ago   500.000, 200.000 paid 40 days ago  300.000   31-60
//   B: 100 days ago 2.000.000                          2.000.000  over 90
struct Fixture : ScreenFixture<Cartera> {
    qint64 a = 0, b = 0;
    // Read once, so the stored dates and the expected ones count back from the same day.
    QDate today = QDate::currentDate();

    Fixture() {
        // Receipts and detail lines go before the invoices they belong to. The exact totals in the
        // tests hold because no other invoice is left in the database.
        db.exec("DELETE FROM Receipt");
        db.exec("DELETE FROM Project_Detail");
        db.exec("DELETE FROM Project");
        a = client("CARPINTERÍA ANDINA", "900111222");
        b = client("HOTEL LAS PALMAS", "900333444");
        invoice(a, 10, 1'000'000, 400'000);
        const qint64 older = invoice(a, 45, 500'000, 0);
        invoice(b, 100, 2'000'000, 0);
        // The receipt refers to the invoice by the value Store_Project returned. It falls five
        // days after that invoice, so a statement has to list the two as separate movements in
        // date order.
        C_Receipts::Receipt r{older, Formats::isoDate(today.addDays(-40)), 200'000,
                              QStringLiteral("transferencia"), QString(), 1};
        QString refusal;
        C_Receipts::Store_Receipt(r, nullptr, &refusal);
    }
    // Inserts the client with SQL and reads its id back as the highest one, which works because no
    // other client is inserted in between.
    qint64 client(const char* name, const char* document) {
        db.exec("INSERT INTO Client (Name, IdDocument, Documents, NameKey) VALUES (?, 1, ?, ?)",
                {QString::fromUtf8(name), QString::fromUtf8(document), QString::fromUtf8(name)});
        return db.scalar("SELECT max(Id) FROM Client").toLongLong();
    }
    // Stores an invoice whose single detail line is worth the whole total, so lines and total
    // agree. The balance is the total less the deposit: 1.000.000 - 400.000 leaves 600.000. The
    // result is what a receipt needs to refer to this invoice.
    qint64 invoice(qint64 client, int daysAgo, qint64 total, qint64 deposit) {
        C_Project::Document d;
        d.CampoType_Operator = C_Project::invoice();
        d.Id_Operator = C_Project::Q_Project(C_Project::invoice()) + 1;
        d.Id_Client = client;
        d.Description = QStringLiteral("MUEBLE %1").arg(daysAgo);
        d.CreateDate = Formats::isoDate(today.addDays(-daysAgo));
        d.VR_Total = total;
        d.VR_Abono = deposit;
        d.VR_Saldo = total - deposit;
        d.Id_User = 1;
        d.lines << C_Project::Line{QStringLiteral("MDF"), QStringLiteral("UNIDAD"), 1, double(total), total};
        return C_Project::Store_Project(d);
    }
    PagedGrid* aging() const { return child<PagedGrid>(QStringLiteral("GridAging")); }
    FlexGrid* statementGrid() const { return child<FlexGrid>(QStringLiteral("GridStatement")); }
    // The helper has to stay void, because a failed QVERIFY2 returns without a value; that return
    // ends the helper, not the test calling it. Scrolling comes before the click because
    // visualItemRect gives viewport coordinates, and a cell out of view would not receive the
    // mouse.
    void clickCell(FlexGrid* grid, int row, int col) {
        QTableWidgetItem* item = grid->item(row, col);
        QVERIFY2(item, "no such cell");
        grid->scrollToItem(item);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(item).center());
    }
    // The ScreenTest:: qualifier is needed: the plain name would find the members of this struct
    // first, and this overload would call itself without end.
    void clickCell(PagedGrid* grid, int row, int col) { ScreenTest::clickCell(grid, row, col); }
    // Collects a whole row as text so that a test compares it in one step. It is a template
    // because the ageing grid is a PagedGrid and the statement a FlexGrid. Row 0 is the header, so
    // data starts at row 1.
    template <class Grid>
    QStringList row(Grid* grid, int r) const {
        QStringList cells;
        for (int c = 0; c < grid->Cols(); ++c) cells << grid->TextMatrix(r, c);
        return cells;
    }
};

}  // namespace

// Each slot builds its own Fixture, so the changes one test makes to invoices or clients are not
// part of what another expects.
class tst_Cartera : public QObject {
    Q_OBJECT
private slots:
    void agingThenTheClientsStatement() {
        Fixture f;
        f.open("Cartera");
        // The header and two clients. The larger debt comes first, so the client created second,
        // who owes 2.000.000, is in row 1.
        QCOMPARE(f.aging()->Rows(), 3);
        QCOMPARE(f.row(f.aging(), 1), QStringList({"HOTEL LAS PALMAS", "900333444", "1", "0", "0", "0",
                                                   "2.000.000", "2.000.000"}));
        QCOMPARE(f.row(f.aging(), 2), QStringList({"CARPINTERÍA ANDINA", "900111222", "2", "600.000", "300.000",
                                                   "0", "0", "900.000"}));
        // The sum of both rows: 2.000.000 + 600.000 + 300.000 = 2.900.000.
        QVERIFY(f.label("LblTotals")->text().contains(QStringLiteral("total: $ 2.900.000")));
        // No client is chosen yet, so there is no statement to save.
        QVERIFY(!f.child<QPushButton>("BtnExcel")->isEnabled());

        f.clickCell(f.aging(), 2, Cartera::ColClient);
        f.child<QDateEdit>("DtFrom")->setDate(f.today.addDays(-60));
        FlexGrid* st = f.statementGrid();
        // The header, the opening balance and three movements. The start date lies before the
        // oldest invoice, so the balance opens at 0, rises to 500.000 with that invoice and drops
        // to 300.000 with the receipt.
        QCOMPARE(st->Rows(), 5);
        QCOMPARE(st->TextMatrix(1, Cartera::StBalance), QStringLiteral("0"));
        QCOMPARE(st->TextMatrix(2, Cartera::StCharge), QStringLiteral("500.000"));
        QCOMPARE(st->TextMatrix(3, Cartera::StCredit), QStringLiteral("200.000"));
        QCOMPARE(st->TextMatrix(3, Cartera::StBalance), QStringLiteral("300.000"));
        // A deposit is credited on the row of its own invoice, not as a separate movement: 300.000
        // + 1.000.000 - 400.000 = 900.000.
        QCOMPARE(st->TextMatrix(4, Cartera::StCredit), QStringLiteral("400.000"));
        QCOMPARE(st->TextMatrix(4, Cartera::StBalance), QStringLiteral("900.000"));
        // A later start carries what was owed before it.
        f.child<QDateEdit>("DtFrom")->setDate(f.today.addDays(-20));
        // The invoice of 45 days ago and its receipt now fall before the start and are folded into
        // the opening 300.000, which leaves one movement. The closing 900.000 must not depend on
        // the start date.
        QCOMPARE(st->Rows(), 3);
        QCOMPARE(st->TextMatrix(1, Cartera::StBalance), QStringLiteral("300.000"));
        QCOMPARE(st->TextMatrix(2, Cartera::StBalance), QStringLiteral("900.000"));
    }

    // Far more clients owe than a page holds: the grid shows the first page,
    // the totals count every client, and a client read on scrolling is the
    // one chosen.
    void manyClientsShownAPageAtATime() {
        Fixture f;
        // Client 7 becomes CLIENTE 007 with document D7. The padding gives all the names the same
        // length.
        f.db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250) "
                  "INSERT INTO Client (Name, IdDocument, Documents, NameKey) "
                  "SELECT 'CLIENTE ' || p, 1, 'D' || i, 'CLIENTE ' || p FROM (SELECT i, CASE WHEN i < 10 THEN '00' "
                  "WHEN i < 100 THEN '0' ELSE '' END || i AS p FROM n) numbered");
        // CLIENTE and its space take eight characters, so substr from 9 yields the number: CLIENTE
        // 007 owes 1000 * 7 = 7.000. The debts all differ, which leaves no ties in the order of
        // the grid. Adding 100 to the client's id gives each of these invoices its own number.
        f.db.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, Description, "
                  "CreateDate, VR_Total, VR_Abono, VR_Saldo, Id_User) SELECT 'Factura', 'inicial', 100 + Id, Id, "
                  "'OBRA', ?, 1000 * CAST(substr(Name, 9) AS INTEGER), 0, 1000 * CAST(substr(Name, 9) AS INTEGER), "
                  "1 FROM Client WHERE Name LIKE 'CLIENTE %'",
                  {Formats::isoDate(f.today.addDays(-5))});
        f.open("Cartera");
        PagedGrid* aging = f.aging();
        // One page of clients plus the header row.
        QCOMPARE(aging->Rows(), aging->pages()->pageSize() + 1);
        QVERIFY(!aging->pages()->complete());
        // 250 clients with one invoice each, plus the Fixture's two clients with three: 252 and
        // 253, although the grid has read just one page.
        QVERIFY2(f.label("LblTotals")->text().startsWith(QStringLiteral("TOTAL: 252 clientes, 253 facturas")),
                 qPrintable(f.label("LblTotals")->text()));
        // Rows 1 and 2 are the Fixture's clients, owing 2.000.000 and 900.000; the largest of the
        // new debts follows.
        QCOMPARE(f.row(aging, 3), QStringList({"CLIENTE 250", "D250", "1", "250.000", "0", "0", "0", "250.000"}));
        QCOMPARE(aging->cellAlignment(3, Cartera::ColTotal), Qt::AlignRight | Qt::AlignVCenter);

        f.screen->show();
        // Reaching the bottom asks for another page, and processEvents lets the pending work run.
        // The limit of ten turns makes a grid that never completes fail at the next check instead
        // of looping forever.
        for (int i = 0; i < 10 && !aging->pages()->complete(); ++i) {
            aging->scrollToBottom();
            QApplication::processEvents();
        }
        QVERIFY(aging->pages()->complete());
        // 252 clients and the header. The smallest debt, 1.000, is in the last row, which was not
        // on the first page.
        QCOMPARE(aging->Rows(), 253);
        QCOMPARE(aging->TextMatrix(252, Cartera::ColClient), QStringLiteral("CLIENTE 001"));
        f.clickCell(aging, 252, Cartera::ColClient);
        QVERIFY2(f.label("LblClient")->text().contains(QStringLiteral("CLIENTE 001 · debe $ 1.000")),
                 qPrintable(f.label("LblClient")->text()));
    }

    void nothingOwed() {
        Fixture f;
        // Sets the amount received to what the deposit left unpaid, so total less deposit less
        // received is 0. Without coalesce a null deposit would make the whole difference null.
        f.db.exec("UPDATE Project SET VR_Received = VR_Total - coalesce(VR_Abono, 0)");
        f.open("Cartera");
        // Just the header is left, and an empty list still counts as completely read.
        QCOMPARE(f.aging()->Rows(), 1);
        QVERIFY(f.aging()->pages()->complete());
        QVERIFY2(f.label("LblTotals")->text().startsWith(QStringLiteral("TOTAL: 0 clientes, 0 facturas")),
                 qPrintable(f.label("LblTotals")->text()));
        QVERIFY(!f.child<QPushButton>("BtnPdf")->isEnabled());
    }

    void statementSavedAsWorkbookAndPdf() {
        Fixture f;
        // The template has to be in its folder before BtnExcel is clicked. QFile::copy does not
        // overwrite, so this also fails if a file of that name is already there.
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_TEMPLATES_DIR "/") + StatementWorkbook::templateName(),
                            C_Connections::templateFolder() + "/" + StatementWorkbook::templateName()));
        f.open("Cartera");
        f.clickCell(f.aging(), 2, Cartera::ColClient);
        f.child<QDateEdit>("DtFrom")->setDate(f.today.addDays(-60));

        // An ISO date has ten characters. The expected file name below is built from these same
        // fields, so an empty date would match on both sides unless it is caught here.
        QVERIFY(f.screen->statement().from.size() == 10);
        QCOMPARE(StatementWorkbook::fileName(f.screen->statement()),
                 QStringLiteral("ESTADO_CUENTA_CARPINTERIA_ANDINA_%1_%2.XLSX")
                     .arg(f.screen->statement().from, f.screen->statement().to));
        f.click("BtnExcel");
        const QString book = C_Connections::dataFolder() + "/INFORMES/" +
                             StatementWorkbook::fileName(f.screen->statement());
        QVERIFY2(QFile::exists(book), qPrintable(f.generalLine()->text()));
        const QJsonObject cells =
            WorkbookReader::cells(WorkbookReader::read(book), StatementWorkbook::sheetName());
        // A cell that is absent gives an undefined value, which reads as empty text or as 0 once
        // converted.
        const auto cell = [&](const char* ref) {
            return cells.value(QLatin1String(ref)).toObject().value(QStringLiteral("value"));
        };
        QCOMPARE(cell("B2").toString(), QStringLiteral("CARPINTERÍA ANDINA (900111222)"));
        // The opening balance, 0 as in the grid. Rows 7 to 9 hold the three movements in date
        // order, and row 10 repeats the final balance of 900.000.
        QCOMPARE(cell("B4").toDouble(), 0.0);
        QCOMPARE(cell("A7"), WorkbookReader::dateValue(f.today.addDays(-45)));
        QCOMPARE(cell("D7").toDouble(), 500000.0);
        QCOMPARE(cell("E8").toDouble(), 200000.0);
        QCOMPARE(cell("F9").toDouble(), 900000.0);
        QCOMPARE(cell("F10").toDouble(), 900000.0);

        f.click("BtnPdf");
        const QString pdf =
            C_Connections::dataFolder() + "/PDF/" + StatementPrint::fileName(f.screen->statement());
        QVERIFY2(QFile::exists(pdf), qPrintable(f.generalLine()->text()));
        const QString text = PdfText::all(pdf);
        // A missing text fails with the whole text of the PDF in the message, which shows what was
        // printed instead.
        for (const QString& expected :
             {QStringLiteral("ESTADO DE CUENTA"), QStringLiteral("CARPINTERÍA ANDINA"),
              QStringLiteral("SALDO A LA FECHA 900.000")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
    }
};

// QTEST_MAIN creates the application object that widgets need before they can be built. The moc
// file is included after it because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(tst_Cartera)
#include "tst_cartera.moc"
