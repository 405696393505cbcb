/*
 * Drives the documents screen with clicks and keys over a demo database and checks both what it
 * shows and what ends up stored. A fixture stores documents, then opens the screen, whose list
 * leads to a view that offers invoicing, annulling and printing. Documents and the current user
 * are set before the screen opens, and answers to message boxes are queued before the click that
 * asks for them. Each data row builds its own fixture, so rows share no documents. The invoice
 * screen is made on request through a handler registered for the fixture's lifetime.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "annul_dialog.h"
#include "c_connections.h"
#include "c_costreport.h"
#include "c_documents.h"
#include "c_project.h"
#include "document_print.h"
#include "document_view.h"
#include "documents.h"
#include "invoiceandquotation.h"
#include "paged_grid.h"
#include "pdf_text.h"
#include "c_receipts.h"
#include "paymentscredits.h"
#include "row_pages.h"
#include "screen_opening.h"
#include "screen_test.h"

using namespace ScreenTest;

namespace {

// Document numbers of clients already in the demo database, which the fixture uses to look up a
// client's key.
const QString kCarlos = QStringLiteral("80123456");
const QString kMaria = QStringLiteral("52987654");
const QString kRoble = QStringLiteral("900123456");
const QString kHotel = QStringLiteral("901555222");
const QString kPedro = QStringLiteral("1032456789");

C_Project::Line line(const QString& description, double quantity, double unit, qint64 priceKey = 0) {
    C_Project::Line l;
    l.Description = description;
    l.Measure = QStringLiteral("UNIDAD");
    l.Quantity = quantity;
    l.VR_Unit = unit;
    l.VR_Total = qRound64(quantity * unit);
    l.Id_Price = priceKey;
    return l;
}

QString money(qint64 amount) { return Formats::money(amount); }

// The demo database (clients, offers, users of each role) with the documents
// a test stores; the screen opens as its menu command opens it. The invoice
// screen the documents screen asks for is made here, in its menu mode.
struct Fixture : ScreenFixture<Documents> {
    // The lambda holds this fixture's address. It answers the command "invoice" alone and returns
    // null for others; the first request makes the screen and later ones get the same object with
    // its menu mode applied again.
    Fixture() {
        ScreenOpening::setHandler([this](const QString& command) -> QWidget* {
            if (command != QLatin1String("invoice")) return nullptr;
            if (!invoice) invoice = std::make_unique<InvoiceAndQuotation>();
            ScreenModes::apply(invoice.get(), command);
            return invoice.get();
        });
    }
    // The handler would outlive the fixture if it were not cleared, and the next screen to ask for
    // an opening would then call it with a dangling address.
    ~Fixture() { ScreenOpening::setHandler(nullptr); }

    qint64 client(const QString& document) const {
        return db.scalar("SELECT Id FROM Client WHERE Documents = ?", {document}).toLongLong();
    }
    // A document stored as the sales screens store it, then given its date
    // and, when named, its state.
    qint64 store(const QString& type, qint64 number, const QString& clientDocument, const QString& date,
                 QList<C_Project::Line> lines = {}, const QString& state = QString()) {
        // Labour, profit and VAT are not set here, so the total equals the materials; a document
        // given no lines gets one of 1 × 1000 and totals 1000.
        C_Project::Document d;
        d.CampoType_Operator = type;
        d.Id_Operator = number;
        d.Id_Client = client(clientDocument);
        d.Description = QStringLiteral("OBRA %1 %2").arg(type).arg(number);
        d.CreateDate = date;
        d.TimeOfManufacture = 10;
        if (lines.isEmpty()) lines = {line(QStringLiteral("TABLERO"), 1, 1000)};
        d.lines = lines;
        for (const C_Project::Line& l : lines) d.VR_Inputs += l.VR_Total;
        d.VR_Total = d.VR_Inputs;
        d.Id_User = 1;
        const qint64 key = C_Project::Store_Project(d);
        if (key <= 0) qFatal("document not stored");
        // Writing the state straight into the row gives a document its final state without the
        // steps that lead there in the program, so an invoice set to Anulada this way gets no
        // user, date or reason from here.
        if (!state.isEmpty()) db.exec("UPDATE Project SET State_Project = ? WHERE Id = ?", {state, key});
        return key;
    }
    Documents* openScreen() { return open(QStringLiteral("Documents")); }

    PagedGrid* list() const { return child<PagedGrid>(QStringLiteral("GridDocuments")); }
    QComboBox* combo(const QString& name) const { return ScreenTest::list(screen.get(), name); }
    QString general() const { return generalLine()->text(); }
    FlexGrid* lines() const { return child<FlexGrid>(QStringLiteral("GridLines")); }
    QString caption(const QString& name) const { return label(name)->text(); }
    QPushButton* button(const QString& name) const { return child<QPushButton>(name); }

    // "Factura 3" for every row read, in the list's order.
    QStringList listed() const {
        // Row 0 holds the column heads, so documents start at row 1. Rows the grid has not read
        // yet are not in the result.
        QStringList out;
        for (int r = 1; r < list()->Rows(); ++r)
            out << list()->TextMatrix(r, Documents::ColType) + u' ' + list()->TextMatrix(r, Documents::ColNumber);
        return out;
    }
    void clickCell(PagedGrid* grid, int row, int col) {
        // A failed QVERIFY2 leaves this helper but not the test that called it; the test is still
        // marked as failed. The same goes for the two helpers below.
        QVERIFY2(row >= 1 && row < grid->Rows() && col >= 0 && col < grid->Cols(), "no such cell");
        // The click lands at a point of the viewport, so the cell has to be scrolled into it
        // first.
        grid->scrollTo(grid->model()->index(row, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, col).center());
    }
    void chooseFrom(QComboBox* box, const QString& data) {
        // Looks for the item's data and not its visible text, and findData gives -1 when there is
        // no such item.
        const int at = box->findData(data);
        QVERIFY2(at >= 0, qPrintable(data));
        box->setCurrentIndex(at);
    }
    // The document of that row shown, by a click on its row.
    void show(const QString& typeAndNumber) {
        // indexOf counts from 0 and document rows from 1, so the second document listed is row 2.
        // A document that is not listed gives -1 + 1 = 0, which the check turns away.
        const int row = int(listed().indexOf(typeAndNumber)) + 1;
        QVERIFY2(row > 0, qPrintable(typeAndNumber));
        clickCell(list(), row, Documents::ColClient);
    }
    // Null while no annul dialog exists, which is how a refused annulment is told from an opened
    // one.
    AnnulDialog* dialog() const { return screen->findChild<AnnulDialog*>(); }

    // Empty until the screen first asks for it. As a member of the derived struct it is destroyed
    // before the base fixture and what that holds.
    std::unique_ptr<InvoiceAndQuotation> invoice;
};

}  // namespace

class tst_Documents : public QObject {
    Q_OBJECT
private slots:
    // Six documents of five clients; each filter narrows the list as it is
    // set, newest first.
    void filtersNarrowTheList_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("expected");
        // A blank filter is left untouched by the test, so each row sets just the ones it names.
        // The six documents are stored in the test body, one statement for each with its date.
        const QString none;
        QTest::newRow("nothing narrowed") << none << none << none << none << none << none
                                          << QStringList{"Cotización 2", "Factura 3", "Venta 1", "Factura 2",
                                                         "Factura 1", "Cotización 1"};
        // Each type counts its own numbers, so a number alone may find two documents.
        QTest::newRow("a number, of every type") << "2" << none << none << none << none << none
                                                 << QStringList{"Cotización 2", "Factura 2"};
        QTest::newRow("a number of one type") << "1" << none << "Factura" << none << none << none
                                              << QStringList{"Factura 1"};
        QTest::newRow("no such number") << "99" << none << none << none << none << none << QStringList{};
        QTest::newRow("part of a name without its accent") << none << "suarez" << none << none << none << none
                                                           << QStringList{"Factura 2"};
        QTest::newRow("name in mixed case and accents") << none << "maría FERNANDA" << none << none << none << none
                                                        << QStringList{"Factura 1"};
        QTest::newRow("a client's documents are its history") << none << "Carlos" << none << none << none << none
                                                               << QStringList{"Factura 3", "Cotización 1"};
        // Matches inside 900123456 but not inside 901555222, which belongs to the client of
        // Cotización 2.
        QTest::newRow("part of the client's document number") << none << "90012" << none << none << none << none
                                                              << QStringList{"Venta 1"};
        QTest::newRow("a client and a type") << none << "carlos" << "Cotización" << none << none << none
                                             << QStringList{"Cotización 1"};
        QTest::newRow("no such client") << none << "nadie" << none << none << none << none << QStringList{};
        QTest::newRow("type") << none << none << "Venta" << none << none << none << QStringList{"Venta 1"};
        QTest::newRow("state annulled") << none << none << none << "Anulada" << none << none
                                        << QStringList{"Factura 3"};
        // Factura 2 was given this state directly, while a quick sale carries it from the moment
        // it is stored.
        QTest::newRow("state closed: reconciled and quick sale") << none << none << none << "Cancelado" << none
                                                                 << none << QStringList{"Venta 1", "Factura 2"};
        // The limits are the very dates of Factura 2 and Factura 3, so leaving out either end day
        // would shorten the list.
        QTest::newRow("dates, both days included") << none << none << none << none << "2026-03-15" << "2026-04-02"
                                                   << QStringList{"Factura 3", "Venta 1", "Factura 2"};
        QTest::newRow("dates the wrong way round") << none << none << none << none << "2026-04-02" << "2026-03-15"
                                                   << QStringList{};
    }
    void filtersNarrowTheList() {
        QFETCH(QString, number);
        QFETCH(QString, client);
        QFETCH(QString, type);
        QFETCH(QString, state);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, expected);
        Fixture f;
        f.store(C_Project::quotation(), 1, kCarlos, "2026-01-10");
        f.store(C_Project::invoice(), 1, kMaria, "2026-02-05");
        f.store(C_Project::invoice(), 2, kPedro, "2026-03-15", {}, "Cancelado");
        f.store(C_Project::sale(), 1, kRoble, "2026-03-20");
        f.store(C_Project::invoice(), 3, kCarlos, "2026-04-02", {}, "Anulada");
        f.store(C_Project::quotation(), 2, kHotel, "2026-04-20");
        f.openScreen();

        // Typed a character at a time: the list follows every one.
        for (const QChar c : number) f.box("TxtNumber")->insert(c);
        for (const QChar c : client) f.box("TxtClient")->insert(c);
        if (!type.isEmpty()) f.chooseFrom(f.combo("CbnType"), type);
        if (!state.isEmpty()) f.chooseFrom(f.combo("CbnState"), state);
        if (!from.isEmpty()) {
            f.child<QCheckBox>("ChkDates")->setChecked(true);
            f.child<QDateEdit>("DtTo")->setDate(QDate::fromString(to, Qt::ISODate));
            f.child<QDateEdit>("DtFrom")->setDate(QDate::fromString(from, Qt::ISODate));
        }
        QCOMPARE(f.listed(), expected);
        QCOMPARE(f.list()->TextMatrix(0, Documents::ColAuthor), QStringLiteral("Autor"));
        if (!expected.isEmpty()) {
            QCOMPARE(f.list()->TextMatrix(1, Documents::ColAuthor), QStringLiteral("ADMIN"));
            QCOMPARE(f.list()->TextMatrix(1, Documents::ColAction), QStringLiteral("VER"));
        }
        // ISO dates compare as text in calendar order, so this is true for the reversed range
        // alone; with no dates both strings are empty and the help line must stay hidden.
        QCOMPARE(shown(f.screen.get(), "LblhelpGeneral"), from > to);
        QCOMPARE(f.messages.count(), 0);
    }

    // An invoice that owes nothing is listed, and found, as paid, and no
    // longer under the state it is stored with.
    void paidInvoicesAreFoundAsPaid_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("expected");
        // Pagada follows from what is owed and not from the stored state: Factura 3 is stored as
        // Cancelado and still appears here and not under Cancelado.
        QTest::newRow("paid") << "Pagada" << QStringList{"Factura 3", "Factura 1"};
        QTest::newRow("invoiced, still owing") << "inicial" << QStringList{"Factura 2"};
        QTest::newRow("reconciled, still owing") << "Cancelado" << QStringList{"Factura 4", "Venta 1"};
        QTest::newRow("every state") << "" << QStringList{"Factura 4", "Venta 1", "Factura 3", "Factura 2",
                                                          "Factura 1"};
    }
    void paidInvoicesAreFoundAsPaid() {
        QFETCH(QString, state);
        QFETCH(QStringList, expected);
        Fixture f;
        // Records one cash receipt against an invoice. Store_Receipt returns a key above 0 on
        // success; otherwise the refusal it was handed becomes the failure text.
        const auto pay = [&f](qint64 invoice, qint64 amount) {
            C_Receipts::Receipt r;
            r.Id_Project = invoice;
            r.CreateDate = QStringLiteral("2026-05-01");
            r.Amount = amount;
            r.Method = QStringLiteral("efectivo");
            r.Id_User = 1;
            qint64 number = 0;
            QString refusal;
            QVERIFY2(C_Receipts::Store_Receipt(r, &number, &refusal) > 0, qPrintable(refusal));
        };
        // Paid in two receipts; partly paid; paid and then reconciled; a
        // reconciled invoice still owing; a quick sale.
        const qint64 one = f.store(C_Project::invoice(), 1, kMaria, "2026-02-05");
        // 400 and 600 together settle the 1000 of the default line.
        pay(one, 400);
        pay(one, 600);
        // 999 of 1000 leaves 1 owing, which is enough to keep the invoice out of Pagada.
        pay(f.store(C_Project::invoice(), 2, kPedro, "2026-02-10"), 999);
        const qint64 three = f.store(C_Project::invoice(), 3, kCarlos, "2026-03-01");
        pay(three, 1000);
        // Set after the payment, so the row says Cancelado while nothing is owed any more.
        f.db.exec("UPDATE Project SET State_Project = 'Cancelado' WHERE Id = ?", {three});
        f.store(C_Project::sale(), 1, kRoble, "2026-03-20");
        f.store(C_Project::invoice(), 4, kHotel, "2026-04-02", {}, "Cancelado");
        f.openScreen();

        if (!state.isEmpty()) f.chooseFrom(f.combo("CbnState"), state);
        QCOMPARE(f.listed(), expected);
        for (int r = 1; r < f.list()->Rows(); ++r) {
            // Compared both ways: the two settled invoices must read Pagada, and the quick sale
            // and the invoices still owing must not.
            const bool paid = QStringList{"Factura 1", "Factura 3"}.contains(f.listed().at(r - 1));
            QCOMPARE(f.list()->TextMatrix(r, Documents::ColState) == QLatin1String("Pagada"), paid);
        }
        QCOMPARE(f.messages.count(), 0);
    }

    // More documents than a page: the list opens with one page, reads on as
    // it is scrolled, and keeps newest first (by date, then by key where the
    // date is shared) across the pages.
    void longListIsReadAsScrolled() {
        Fixture f;
        // Numbers 1 to 250; two documents a day, the lowest numbers the newest.
        f.db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250) "
                  "INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, Description, "
                  "CreateDate, VR_Total, VR_Abono, VR_Saldo, Id_User) SELECT 'Factura', 'inicial', i, 1, 'OBRA', "
                  + TestDatabase::dayAfter("2025-01-01", "(251 - i) / 2") + ", 1000, 0, 1000, 1 FROM n");
        f.openScreen();
        PagedGrid* grid = f.list();
        QCOMPARE(grid->Rows(), grid->pages()->pageSize() + 1);
        QVERIFY(!grid->pages()->complete());
        // The date offset is the whole part of (251 - i) / 2: 125 for number 1, 124 for 2 and 3,
        // 123 for 4 and 5. Within a shared day the higher key comes first, hence 3 before 2 and 5
        // before 4.
        QCOMPARE(f.listed().mid(0, 5), QStringList({"Factura 1", "Factura 3", "Factura 2", "Factura 5", "Factura 4"}));

        // Each scroll to the bottom may bring another page, and processing events lets pending
        // work of the grid run. The limit of 20 ends the loop if the list never completes.
        for (int i = 0; i < 20 && !grid->pages()->complete(); ++i) {
            grid->scrollToBottom();
            QApplication::processEvents();
        }
        QVERIFY(grid->pages()->complete());
        QCOMPARE(grid->Rows(), 251);
        QSet<QString> numbers;
        for (int r = 1; r < grid->Rows(); ++r) {
            numbers.insert(grid->TextMatrix(r, Documents::ColNumber));
            if (r == 1) continue;
            // A row's key is its date and then its row key. The next row must have an earlier date
            // or, on the same date, a smaller key; equality fails as well, so a row repeated at a
            // page border is caught.
            const QVariantList before = grid->pages()->key(r - 1).toList();
            const QVariantList now = grid->pages()->key(r).toList();
            const bool older = now.value(0).toString() < before.value(0).toString() ||
                               (now.value(0) == before.value(0) && now.value(1).toLongLong() < before.value(1).toLongLong());
            QVERIFY2(older, qPrintable(QStringLiteral("row %1").arg(r)));
        }
        // A set drops repeats, so 250 different numbers in 250 rows means none was skipped or read
        // twice.
        QCOMPARE(numbers.size(), 250);
        QCOMPARE(f.listed().last(), QStringLiteral("Factura 250"));

        // Enter on a row shows its document.
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(3, Documents::ColAction));
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(f.caption("LblDocTitle"), QStringLiteral("FACTURA N° ") + grid->TextMatrix(3, Documents::ColNumber));
    }

    // The view of an invoice, a reconciled invoice and a quick sale: heading,
    // client, lines, totals, deposit, balance, delivery date, and each line's
    // real cost where the invoice was reconciled.
    void viewShowsTheStoredFigures_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("open invoice") << "invoice";
        QTest::newRow("reconciled invoice") << "reconciled";
        QTest::newRow("quick sale") << "sale";
    }
    void viewShowsTheStoredFigures() {
        QFETCH(QString, kind);
        Fixture f;
        qint64 key = 0;
        if (kind == "sale") {
            key = C_Project::Store_Project(C_Project::Sale_Document(4, f.client(kMaria), "AJUSTE DE BISAGRAS",
                                                                   "2026-03-10", 85000, 1));
        } else {
            C_Project::Document d;
            d.CampoType_Operator = C_Project::invoice();
            d.Id_Operator = 7;
            d.Id_Client = f.client(kMaria);
            d.Description = "COCINA INTEGRAL";
            d.CreateDate = "2026-03-10";
            d.TimeOfManufacture = 15;
            d.lines = {line("TABLERO MDF 15 MM", 2, 85000), line("CANTO PVC", 1.5, 1001)};
            // 2 × 85,000 plus 1,502 makes the materials; half of them is labour and a quarter,
            // 42,875.5 rounded up, is profit. VAT is 19 % of the 300,129 subtotal, 57,024.51
            // rounded to 57,025, and the total less the deposit of 200,000 leaves the balance.
            d.VR_Inputs = 171502;
            d.VR_Labor = 85751;
            d.VR_Winner = 42876;
            d.VR_Subtotal = 300129;
            d.VR_Iva = 57025;
            d.VR_Total = 357154;
            d.VR_Abono = 200000;
            d.VR_Saldo = 157154;
            d.Id_User = 1;
            key = C_Project::Store_Project(d);
            if (kind == "reconciled") {
                // Reconciling addresses lines by their own keys, so these are read back in
                // ascending order. RowTable takes the column first and then the row: value(0, 1)
                // is the key of the second line.
                const RowTable ids = f.db.query("SELECT id FROM Project_Detail WHERE Id_Project = ? ORDER BY id", {key});
                // Each entry is the line's key, the supplier's invoice, the real cost and the
                // difference. The difference is the line's total less its cost: 170,000 - 160,000
                // = 10,000, and 1,502 - 1,802 = -300.
                QCOMPARE(C_Project::Reconcile_Project(key, {{ids.value(0, 0).toLongLong(), "FV-1", "160000", "10000"},
                                                            {ids.value(0, 1).toLongLong(), "FV-2", "1802", "-300"}}),
                         QStringLiteral("OK"));
            }
        }
        QVERIFY(key > 0);
        f.openScreen();
        f.show(kind == "sale" ? "Venta 4" : "Factura 7");

        QVERIFY(shown(f.screen.get(), "FrmDocument"));
        QCOMPARE(f.caption("LblClientName"), QStringLiteral("CLIENTE: MARÍA FERNANDA LÓPEZ"));
        QVERIFY(f.caption("LblClientDocument").endsWith(kMaria));
        QCOMPARE(f.caption("LblDocDate"), QStringLiteral("Fecha: 10/03/2026"));
        QCOMPARE(f.caption("LblDocAuthor"), QStringLiteral("Elaboró: ADMINISTRADOR DEL SISTEMA (ADMIN)"));
        QVERIFY(f.caption("LblLink").isEmpty());
        QVERIFY(f.caption("LblAnnul").isEmpty());
        FlexGrid* lines = f.lines();
        if (kind == "sale") {
            QCOMPARE(f.caption("LblDocTitle"), QStringLiteral("VENTA N° 4"));
            QCOMPARE(f.caption("LblDocState"), QStringLiteral("Estado: Cancelado"));
            QCOMPARE(f.caption("LblValTotal"), money(85000));
            QCOMPARE(f.caption("LblValMaterials"), QStringLiteral("0"));
            // A sale is delivered on the day it is made, so the delivery date is the document's
            // own and the days are 0.
            QCOMPARE(f.caption("LblDelivery"), QStringLiteral("Entrega: 10/03/2026 (0 días)"));
            QCOMPARE(lines->Rows(), 2);
            QCOMPARE(lines->Cols(), 5);
            QCOMPARE(lines->TextMatrix(1, 0), QStringLiteral("N/A"));
            QVERIFY(!f.button("BtnInvoiceQuote")->isVisibleTo(f.screen.get()));
            QVERIFY(f.button("BtnAnnul")->isEnabled());
            return;
        }
        QCOMPARE(f.caption("LblDocTitle"), QStringLiteral("FACTURA N° 7"));
        QCOMPARE(f.caption("LblDocState"),
                 kind == "reconciled" ? QStringLiteral("Estado: Cancelado") : QStringLiteral("Estado: inicial"));
        QCOMPARE(f.caption("LblDelivery"), QStringLiteral("Entrega: 25/03/2026 (15 días)"));
        QCOMPARE(f.child<QPlainTextEdit>("TxtDescripProject")->toPlainText(), QStringLiteral("COCINA INTEGRAL"));
        const QStringList totals = {f.caption("LblValMaterials"), f.caption("LblValLabour"), f.caption("LblValProfit"),
                                    f.caption("LblValSubtotal"),  f.caption("LblValVat"),    f.caption("LblValTotal"),
                                    f.caption("LblValDeposit"),   f.caption("LblValBalance")};
        QCOMPARE(totals, QStringList({money(171502), money(85751), money(42876), money(300129), money(57025),
                                      money(357154), money(200000), money(157154)}));
        QCOMPARE(lines->Rows(), 3);
        QCOMPARE(lines->TextMatrix(1, 0), QStringLiteral("TABLERO MDF 15 MM"));
        QCOMPARE(lines->TextMatrix(2, DocumentView::ColQuantity), QStringLiteral("1,5"));
        QCOMPARE(lines->TextMatrix(2, DocumentView::ColUnit), money(1001));
        QCOMPARE(lines->TextMatrix(2, DocumentView::ColTotal), money(1502));
        // Without a reconciliation the grid has no columns for real costs, so the checks on
        // columns 5 to 7 do not apply.
        if (kind == "invoice") {
            QCOMPARE(lines->Cols(), 5);
            return;
        }
        QCOMPARE(lines->Cols(), 8);
        QCOMPARE(lines->TextMatrix(0, DocumentView::ColDifference), QStringLiteral("Diferencia"));
        QCOMPARE(QStringList({lines->TextMatrix(1, 5), lines->TextMatrix(1, 6), lines->TextMatrix(1, 7)}),
                 QStringList({"FV-1", money(160000), money(10000)}));
        QCOMPARE(QStringList({lines->TextMatrix(2, 5), lines->TextMatrix(2, 6), lines->TextMatrix(2, 7)}),
                 QStringList({"FV-2", money(1802), money(-300)}));
        QCOMPARE(lines->cellForeColor(2, DocumentView::ColDifference), Palette::NegativeText);
        QVERIFY(lines->cellForeColor(1, DocumentView::ColDifference) != Palette::NegativeText);
    }

    // A quotation of three lines, one from an offer whose price has risen
    // since and one from an offer that has left the price list, invoiced
    // with the quoted prices or with today's.
    void quotationBecomesAnInvoice_data() {
        QTest::addColumn<bool>("todaysPrices");
        QTest::newRow("quoted prices kept") << false;
        QTest::newRow("today's offers") << true;
    }
    void quotationBecomesAnInvoice() {
        QFETCH(bool, todaysPrices);
        Fixture f;
        // Column first, then row: row 0 is the offer whose price rises, row 1 the one left as it
        // is and row 2 the one that disappears.
        const RowTable offers = f.db.query("SELECT Id, Description, Price FROM Suppliers_List_Prices ORDER BY Id LIMIT 3");
        const qint64 risen = offers.value(0, 0).toLongLong();
        const qint64 kept = offers.value(0, 1).toLongLong();
        const qint64 gone = offers.value(0, 2).toLongLong();
        // The offer itself is not changed. The quotation is stored 1000 below today's price, which
        // has the same effect as a later rise.
        const double risenToday = offers.value(2, 0).toDouble();
        const double keptPrice = offers.value(2, 1).toDouble();
        const double gonePrice = offers.value(2, 2).toDouble();
        const qint64 quotation =
            f.store(C_Project::quotation(), 1, kCarlos, "2026-04-01",
                    {line(offers.text(1, 0), 2, risenToday - 1000, risen), line(offers.text(1, 1), 1.5, keptPrice, kept),
                     line(offers.text(1, 2), 3, gonePrice, gone)});
        // VAT on the quotation is what the invoice's VAT option is expected to follow further
        // down, and the 12 days are to reach its days box.
        f.db.exec("UPDATE Project SET VR_Iva = 100, TimeOfManufacture = 12 WHERE Id = ?", {quotation});
        // Deleted after the quotation is stored, so the line still has the key of an offer that no
        // longer exists.
        f.db.exec("DELETE FROM Suppliers_List_Prices WHERE Id = ?", {gone});
        f.openScreen();
        f.show("Cotización 1");
        QVERIFY(f.button("BtnInvoiceQuote")->isVisibleTo(f.screen.get()));
        QVERIFY(!f.button("BtnAnnul")->isVisibleTo(f.screen.get()));

        // This answers the question about prices that the click raises, so it has to be in place
        // before the click.
        f.messages.answers = {todaysPrices ? MessageService::Yes : MessageService::No};
        f.click("BtnInvoiceQuote");
        // First the question about prices, then a notice about the line whose offer is gone; the
        // notice comes whichever prices were chosen.
        QCOMPARE(f.messages.count(), 2);
        QCOMPARE(f.messages.boxes.at(0).buttons, MessageService::YesNo);
        QVERIFY(f.messages.boxes.at(0).text.contains("precios de hoy"));
        // The line whose offer is gone is named, and keeps its quoted price.
        QVERIFY(f.messages.last().text.contains("naranja"));
        QVERIFY(f.messages.last().text.contains(offers.text(1, 2)));
        QVERIFY(!f.messages.last().text.contains(offers.text(1, 0)));

        InvoiceAndQuotation* invoice = f.invoice.get();
        QVERIFY(invoice);
        QCOMPARE(invoice->GType_operation(), C_Project::invoice());
        QCOMPARE(invoice->quotationKey(), quotation);
        QCOMPARE(ScreenTest::list(invoice, "CbnSearch")->currentText(), kCarlos);
        QCOMPARE(invoice->GName(), QStringLiteral("CARLOS ALBERTO RUIZ"));
        QCOMPARE(ScreenTest::text(invoice, "TxtDaysEnd"), QStringLiteral("12"));
        QCOMPARE(invoice->findChild<QPlainTextEdit*>("TxtDescripProject")->toPlainText(),
                 QStringLiteral("OBRA Cotización 1"));
        QVERIFY(invoice->findChild<QAbstractButton*>("OpYes")->isChecked());
        auto* lines = invoice->findChild<FlexGrid*>("GridList_Operative");
        QCOMPARE(lines->Rows(), 4);
        // The two runs differ in this price alone: Yes takes the offer's present price, No the
        // quoted one.
        const double firstPrice = todaysPrices ? risenToday : risenToday - 1000;
        QCOMPARE(lines->TextMatrix(1, 2), Formats::number(firstPrice));
        // The totals in this grid are plain digits without thousands marks, unlike the money texts
        // of the documents screen.
        QCOMPARE(lines->TextMatrix(1, 4), QString::number(qRound64(2 * firstPrice)));
        QCOMPARE(lines->TextMatrix(2, 4), QString::number(qRound64(1.5 * keptPrice)));
        QCOMPARE(lines->TextMatrix(3, 2), Formats::number(gonePrice));
        QCOMPARE(lines->TextMatrix(3, 3), QStringLiteral("3"));
        QCOMPARE(lines->cellForeColor(3, 0), InvoiceAndQuotation::goneOfferColor());
        QVERIFY(lines->cellForeColor(1, 0) != InvoiceAndQuotation::goneOfferColor());
        // This adds up rounded line totals, the same figures the grid shows, and does not round
        // one exact sum.
        const qint64 materials = qRound64(2 * firstPrice) + qRound64(1.5 * keptPrice) + qRound64(3 * gonePrice);
        QCOMPARE(invoice->totals().materials, materials);
        QVERIFY(invoice->totals().iva > 0);

        // Saved as any invoice: its own number, the quotation's key kept, the
        // offers' keys on the lines.
        ScreenTest::box(invoice, "TxtCast")->setText("1000");
        ScreenTest::click(invoice, "BtnCreate");
        const RowTable stored = f.db.query(
            "SELECT Id, Id_Operator, Id_Quotation, VR_Inputs FROM Project WHERE CampoType_Operator = 'Factura'");
        QCOMPARE(stored.rowCount(), 1);
        // Invoices have their own numbering, so the first is 1 even though the quotation is
        // already number 1.
        QCOMPARE(stored.value(1, 0).toLongLong(), 1);
        QCOMPARE(stored.value(2, 0).toLongLong(), quotation);
        QCOMPARE(stored.value(3, 0).toLongLong(), materials);
        // The key of the deleted offer stays on its line too, so the stored line still tells where
        // it came from.
        QCOMPARE(f.db.scalar("SELECT " + TestDatabase::joined("coalesce(Id_Price, 0)") +
                                 " FROM Project_Detail WHERE Id_Project = ?",
                             {stored.value(0, 0)})
                     .toString(),
                 QStringLiteral("%1,%2,%3").arg(risen).arg(kept).arg(gone));

        // The link both ways.
        f.screen->showDocument(quotation);
        QCOMPARE(f.caption("LblLink"), QStringLiteral("Facturada en: Factura N° 1"));
        f.screen->showDocument(stored.value(0, 0).toLongLong());
        QCOMPARE(f.caption("LblLink"), QStringLiteral("De la cotización N° 1"));

        // A second time asks first; No leaves everything as it was.
        f.screen->showDocument(quotation);
        f.messages.clear();
        f.messages.answers = {MessageService::No};
        f.click("BtnInvoiceQuote");
        QCOMPARE(f.messages.count(), 1);
        QVERIFY(f.messages.last().text.contains("ya fue facturada (Factura N° 1)"));
        QCOMPARE(f.messages.last().buttons, MessageService::YesNoDefaultNo);
        QVERIFY(invoice->isSaved());
        QCOMPARE(invoice->quotationKey(), 0);
    }

    // An open invoice (whose lines an earlier program gave real costs) and a
    // quick sale are annulled with a reason: the state, who, when and why are
    // stored; the document leaves the payments list and the cost figures,
    // keeps its number, and is still found. An empty reason is refused.
    void annullingStoresWhoWhenWhy_data() {
        QTest::addColumn<QString>("type");
        QTest::newRow("open invoice") << C_Project::invoice();
        QTest::newRow("quick sale") << C_Project::sale();
    }
    void annullingStoresWhoWhenWhy() {
        QFETCH(QString, type);
        Fixture f;
        // Besides its own key, the offer supplies the two keys under which the cost history is
        // looked up after the annulment.
        const RowTable offer = f.db.query("SELECT Id, Id_TC_Inputs, Id_TC_Measure FROM Suppliers_List_Prices LIMIT 1");
        // Number 1 stays untouched as a control: an invoice must remain in the payments list after
        // number 2 leaves it.
        f.store(type, 1, kPedro, "2026-05-01");
        const qint64 key =
            f.store(type, 2, kCarlos, "2026-05-02", {line("TABLERO", 2, 5000, offer.value(0, 0).toLongLong())});
        // Writes real costs without reconciling, so the document keeps its first state and can
        // still be annulled: 2 × 5,000 sold less 9,000 paid gives the 1,000.
        f.db.exec("UPDATE Project_Detail SET NumberProviderFact = 'FV-9', Vr_FactProvider = 9000, Winner_Loser = 1000 "
                  "WHERE Id_Project = ?",
                  {key});
        f.openScreen();
        f.show(type + " 2");
        QVERIFY(f.button("BtnAnnul")->isEnabled());

        f.click("BtnAnnul");
        AnnulDialog* dialog = f.dialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // Spaces and a line break count as empty too. The dialog stays open after each refusal, so
        // the reason can still be typed.
        for (const QString& blank : {QString(), QStringLiteral("   \n ")}) {
            dialog->findChild<QPlainTextEdit*>("TxtReason")->setPlainText(blank);
            QTest::mouseClick(dialog->findChild<QPushButton*>("BtnAccept"), Qt::LeftButton);
            QCOMPARE(f.messages.last().text, AnnulDialog::emptyReasonText());
            QVERIFY(dialog->isVisible());
        }
        QCOMPARE(f.db.scalar("SELECT State_Project FROM Project WHERE Id = ?", {key}).toString(),
                 C_Project::stateFor(type));

        // The quotes, the accent and the semicolon must come back exactly as typed, from the
        // database and in the view.
        dialog->findChild<QPlainTextEdit*>("TxtReason")->setPlainText("El cliente desistió; 'pedido' duplicado");
        QTest::mouseClick(dialog->findChild<QPushButton*>("BtnAccept"), Qt::LeftButton);
        const RowTable stored =
            f.db.query("SELECT State_Project, Annul_User, Annul_Date, Annul_Reason, Id_Operator FROM Project WHERE Id = ?",
                       {key});
        QCOMPARE(stored.text(0, 0), QStringLiteral("Anulada"));
        QCOMPARE(stored.value(1, 0).toLongLong(), CurrentUser::id());
        // Only the start is compared because the stored moment may carry a time after the day.
        QVERIFY(stored.text(2, 0).startsWith(Formats::todayIso()));
        QCOMPARE(stored.text(3, 0), QStringLiteral("El cliente desistió; 'pedido' duplicado"));
        QCOMPARE(stored.value(4, 0).toLongLong(), 2);
        QCOMPARE(f.db.scalar("SELECT count(*) FROM Project_Detail WHERE Id_Project = ?", {key}).toInt(), 1);
        QVERIFY(f.general().contains("anulada"));
        QCOMPARE(f.caption("LblDocState"), QStringLiteral("Estado: Anulada"));
        QVERIFY(f.caption("LblAnnul").startsWith("ANULADA por ADMIN el "));
        QVERIFY(f.caption("LblAnnul").endsWith("Motivo: El cliente desistió; 'pedido' duplicado"));

        // Gone from the payments list and from what the lines really cost.
        PaymentsCredits payments;
        // This screen is built after the annulment, so it reads the changed state. The untouched
        // invoice stays listed, while for quick sales the list is empty.
        auto* open = payments.findChild<PagedGrid*>("GridList_Project");
        QStringList openNumbers;
        for (int r = 1; r < open->Rows(); ++r) openNumbers << open->TextMatrix(r, 0);
        QCOMPARE(openNumbers, type == C_Project::invoice() ? QStringList{"1"} : QStringList{});
        QCOMPARE(C_Project::Cost_History(offer.value(1, 0).toLongLong(), offer.value(2, 0).toLongLong()).value(0, 0).toLongLong(),
                 0);
        // The year covers both documents, but number 1 was given no real costs and number 2 is
        // annulled, so no job is left.
        QCOMPARE(C_CostReport::Jobs({"2026-01-01", "2026-12-31", 0}).rowCount(), 0);

        // Its number stays taken.
        QCOMPARE(C_Project::Q_Project(type) + 1, 3);
        // Asks for number 2, which the annulled document holds, and is stored as 3: the number
        // that counts is the one handed back.
        C_Project::Document again = C_Project::Sale_Document(2, f.client(kMaria), "OTRA", "2026-05-03", 1000, 1);
        again.CampoType_Operator = type;
        qint64 number = 0;
        QVERIFY(C_Project::Store_Project(again, &number) > 0);
        QCOMPARE(number, 3);

        // Still found, by its state too.
        f.chooseFrom(f.combo("CbnState"), "Anulada");
        // The document just stored is of the same type but not annulled, so number 2 alone is
        // left.
        QCOMPARE(f.listed(), QStringList{type + " 2"});

        // Its printout, from the view, says so over its figures.
        f.show(type + " 2");
        QVERIFY(f.button("BtnPdf")->isEnabled());
        f.click("BtnPdf");
        const QDir pdfs(DocumentPrint::folderPath(C_Connections::dataFolder()));
        const QStringList written = pdfs.entryList({QStringLiteral("*.PDF")}, QDir::Files);
        QCOMPARE(written.size(), 1);
        const QString text = PdfText::all(pdfs.filePath(written.first()));
        // (a quick sale's receipt names its amount, not lines)
        QVERIFY2(text.contains("ANULADA") && text.contains("10.000") &&
                     (type == C_Project::sale() ? !text.contains("CANCELADO") : text.contains("TABLERO")),
                 qPrintable(text));
        QVERIFY(f.general().contains(written.first()));

        // Annulled once only.
        f.show(type + " 2");
        // The button still answers for an annulled document; the refusal comes after the click.
        f.click("BtnAnnul");
        QCOMPARE(f.messages.last().text, C_Documents::alreadyAnnulledRefusal());
    }

    // Who may act, and what is not annulled.
    void annullingIsRefused_data() {
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("document");
        // mayInvoice is read for quotations and mayAnnul for the other documents, so the other
        // flag of each row has no effect.
        QTest::addColumn<bool>("mayInvoice");
        QTest::addColumn<bool>("mayAnnul");
        QTest::addColumn<QString>("refusal");
        // There are two ways to be turned down: here the button is enabled and the click brings a
        // message, while the roles below find the button disabled. An empty refusal means there is
        // nothing to click.
        QTest::newRow("reconciled invoice") << "ADMIN" << "Factura 2" << false << true
                                            << C_Documents::reconciledRefusal();
        QTest::newRow("sales operator") << "VENDEDOR" << "Factura 1" << false << false << QString();
        QTest::newRow("query role") << "CONSULTA" << "Factura 1" << false << false << QString();
        QTest::newRow("sales operator on a quotation") << "VENDEDOR" << "Cotización 1" << true << false << QString();
        QTest::newRow("query role on a quotation") << "CONSULTA" << "Cotización 1" << false << false << QString();
    }
    void annullingIsRefused() {
        QFETCH(QString, nick);
        QFETCH(QString, document);
        QFETCH(bool, mayInvoice);
        QFETCH(bool, mayAnnul);
        QFETCH(QString, refusal);
        Fixture f;
        f.store(C_Project::invoice(), 1, kPedro, "2026-05-01");
        f.store(C_Project::invoice(), 2, kPedro, "2026-05-02", {}, "Cancelado");
        f.store(C_Project::quotation(), 1, kPedro, "2026-05-03");
        // The states of all documents joined into one text, compared again at the end to show that
        // looking and being refused changed none of them.
        const QString before = f.db.query("SELECT " + TestDatabase::joined("State_Project") + " FROM Project").text(0, 0);
        // Set before the screen opens, so it opens with that user's rights.
        CurrentUser::setNick(nick);
        f.openScreen();
        f.show(document);

        const bool quotation = document.startsWith(C_Project::quotation());
        // Each kind of document has one button of the two: a quotation can be invoiced and the
        // rest annulled. The user's role decides whether that button is enabled, not whether it is
        // there.
        QCOMPARE(f.button("BtnInvoiceQuote")->isVisibleTo(f.screen.get()), quotation);
        QCOMPARE(f.button("BtnAnnul")->isVisibleTo(f.screen.get()), !quotation);
        if (quotation) QCOMPARE(f.button("BtnInvoiceQuote")->isEnabled(), mayInvoice);
        else QCOMPARE(f.button("BtnAnnul")->isEnabled(), mayAnnul);
        if (!refusal.isEmpty()) {
            f.click("BtnAnnul");
            QCOMPARE(f.messages.last().text, refusal);
            QCOMPARE(f.general(), refusal);
            QVERIFY(!f.dialog());
        }
        QCOMPARE(f.db.query("SELECT " + TestDatabase::joined("State_Project") + " FROM Project").text(0, 0), before);
        // Printing is looking: every role may print what it sees.
        QVERIFY(f.button("BtnPrint")->isEnabled());
        QVERIFY(f.button("BtnPdf")->isEnabled());
    }
};

QTEST_MAIN(tst_Documents)
#include "tst_documents.moc"
