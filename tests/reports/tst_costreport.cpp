#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QTabWidget>
#include <QtTest>

#include "c_connections.h"
#include "c_costreport.h"
#include "c_list_price.h"
#include "data_access.h"
#include "c_project.h"
#include "c_stalequotations.h"
#include "database.h"
#include "database_setup.h"
#include "cost_sums.h"
#include "cost_table.h"
#include "cost_table_model.h"
#include "cost_workbook.h"
#include "formats.h"
#include "costreport.h"
#include "screen_test.h"
#include "../export/workbook_reader.h"

using namespace ScreenTest;

namespace {

// The fixtures write closed invoices and their lines directly, not by
// closing them: their kept sums are made from those lines before each
// reading, as closing would have made them.
void sumClosedInvoices() { TestDatabase::sumClosedInvoices(); }

// Hand-worked figures. Lines of closed invoices with a real cost:
//   #1 2026-03-10 client 1: MDF 1000 -> 1100.50, hinge 500 -> 400
//                           (and MDF 300 with no real cost: does not count)
//   #2 2026-04-01 client 2: MDF 2000 -> 2200.25, a line of no offer 700 -> 650
//   #4 2026-05-31 client 2: hinge 100 -> 100.50
//   #5 2026-06-01 client 1: MDF 1000 -> 900
// Never counted: invoice #3 still open (with a real cost), a quick sale with
// a real cost, a quotation, invoice #60 closed with no line reconciled.
struct Fixture : ScreenFixture<CostReport> {
    qint64 mdf = 0;
    qint64 hinge = 0;

    Fixture() {
        mdf = db.scalar("SELECT Id FROM Suppliers_List_Prices WHERE Description = 'MDF CRUDO 15 MM'").toLongLong();
        hinge = db.scalar("SELECT Id FROM Suppliers_List_Prices WHERE Description = "
                          "'BISAGRA CAZOLETA RECTA CIERRE LENTO'")
                    .toLongLong();
        const qint64 a = project("Factura", "Cancelado", 1, 1, "2026-03-10");
        line(a, mdf, 1000, 1100.50);
        line(a, hinge, 500, 400);
        line(a, mdf, 300, QVariant());
        const qint64 b = project("Factura", "Cancelado", 2, 2, "2026-04-01");
        line(b, mdf, 2000, 2200.25);
        line(b, 0, 700, 650);
        line(project("Factura", "inicial", 3, 1, "2026-04-15"), mdf, 1000, 5000);
        line(project("Venta", "Cancelado", 1, 1, "2026-04-02"), 0, 450, 999);
        line(project("Cotización", "N/A", 1, 2, "2026-04-03"), mdf, 800, 9000);
        line(project("Factura", "Cancelado", 4, 2, "2026-05-31"), hinge, 100, 100.50);
        line(project("Factura", "Cancelado", 5, 1, "2026-06-01"), mdf, 1000, 900);
        line(project("Factura", "Cancelado", 60, 2, "2026-06-02"), mdf, 400, QVariant());
    }
    qint64 project(const QString& type, const QString& state, int number, int client, const QString& date) {
        db.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, CreateDate) "
                "VALUES (?, ?, ?, ?, ?)",
                {type, state, number, client, date});
        return db.scalar("SELECT max(Id) FROM Project").toLongLong();
    }
    void line(qint64 project, qint64 price, double invoiced, const QVariant& real) {
        db.exec("INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, VR_Unit, "
                "VR_Total, Vr_FactProvider, Id_Price) VALUES (?, 'Factura', 'X', 'Y', 1, ?, ?, ?, ?)",
                {project, invoiced, invoiced, real, price > 0 ? QVariant(price) : QVariant()});
    }
    CostReport* consult(const QDate& from, const QDate& to, int clientRow = 0) {
        sumClosedInvoices();
        if (!screen) make();
        child<QDateEdit>("DtpFrom")->setDate(from);
        child<QDateEdit>("DtpTo")->setDate(to);
        list("CbnClient")->setCurrentIndex(clientRow);
        click("BtnSearch");
        return screen.get();
    }
    CostTable* table(const char* name) const { return child<CostTable>(QLatin1String(name)); }
};

C_CostReport::Filter period(const char* from, const char* to, qint64 client = 0) {
    sumClosedInvoices();
    return {QLatin1String(from), QLatin1String(to), client};
}

// Each row as "cell|cell|...", the totals row last, as the table shows it.
QStringList shown(const CostTable* t) {
    QStringList out;
    for (int r = 0; r < t->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->sheet().headings.size(); ++c) cells << t->text(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QString money(qint64 v) { return CostTable::cellText(CostSheet::Amount, v); }
QString percent(double v) { return CostTable::cellText(CostSheet::Percent, v); }

}  // namespace

class tst_CostReport : public QObject {
    Q_OBJECT
private slots:
    // Hundredths to whole amounts, halves to the even neighbour, on both sides of zero.
    void wholeFromCents_data() {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<qint64>("whole");
        QTest::newRow("half down to even") << qint64(150050) << qint64(1500);
        QTest::newRow("half up to even") << qint64(150150) << qint64(1502);
        QTest::newRow("above half") << qint64(330075) << qint64(3301);
        QTest::newRow("negative half") << qint64(-50) << qint64(0);
        QTest::newRow("negative above half") << qint64(-15125) << qint64(-151);
        QTest::newRow("negative odd half") << qint64(-150) << qint64(-2);
    }
    void wholeFromCents() {
        QFETCH(qint64, cents);
        QFETCH(qint64, whole);
        QCOMPARE(CostFigures::wholeFromCents(cents), whole);
    }

    void historyText_data() {
        QTest::addColumn<qint64>("lines");
        QTest::addColumn<qint64>("invoiced");
        QTest::addColumn<qint64>("bought");
        QTest::addColumn<QString>("text");
        QTest::newRow("overrun") << qint64(8) << qint64(100000) << qint64(112000)
                                 << "Costo real histórico: +12 % en 8 líneas";
        QTest::newRow("one line, cheaper") << qint64(1) << qint64(100000) << qint64(95400)
                                           << "Costo real histórico: -5 % en 1 línea";
        QTest::newRow("as invoiced") << qint64(3) << qint64(100000) << qint64(100000)
                                     << "Costo real histórico: 0 % en 3 líneas";
        QTest::newRow("nothing reconciled") << qint64(0) << qint64(0) << qint64(0) << QString();
        QTest::newRow("nothing invoiced") << qint64(2) << qint64(0) << qint64(500) << QString();
    }
    void historyText() {
        QFETCH(qint64, lines);
        QFETCH(qint64, invoiced);
        QFETCH(qint64, bought);
        QFETCH(QString, text);
        QCOMPARE((CostFigures{lines, invoiced, bought}.historyText()), text);
    }

    // Sums of hundredths, rounded once: the totals are not the sums of the
    // rounded rows (1500 + 2850 + 100 bought, yet 4451 in total).
    void jobsAgainstHandWorkedFigures() {
        Fixture f;
        const CostSheet jobs = CostSheets::jobs(C_CostReport::Jobs(period("2026-03-10", "2026-05-31")));
        QCOMPARE(jobs.rows.size(), 3);
        // Largest overrun first; the two of 0.50 by date.
        QCOMPARE(jobs.rows[0].value(0).toLongLong(), 2);
        QCOMPARE(jobs.rows[1].value(0).toLongLong(), 1);
        QCOMPARE(jobs.rows[2].value(0).toLongLong(), 4);
        QCOMPARE(jobs.rows[0].value(1).toDate(), QDate(2026, 4, 1));
        QCOMPARE(jobs.rows[0].value(2).toString(), QStringLiteral("MARÍA FERNANDA LÓPEZ"));
        const QList<QList<qint64>> amounts = {{2700, 2850, -150}, {1500, 1500, 0}, {100, 100, 0}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) QCOMPARE(jobs.rows[r].value(3 + c).toLongLong(), amounts[r][c]);
        QCOMPARE(jobs.totals.value(0).toString(), QStringLiteral("TOTAL"));
        QCOMPARE(jobs.totals.value(3).toLongLong(), 4300);
        QCOMPARE(jobs.totals.value(4).toLongLong(), 4451);
        QCOMPARE(jobs.totals.value(5).toLongLong(), -151);
        QCOMPARE(qRound(jobs.totals.value(6).toDouble() * 1000), qRound(-15125.0 / 430000.0 * 100000));
        QCOMPARE(f.messages.count(), 0);
    }

    void materialsAndProviders() {
        Fixture f;
        const C_CostReport::Filter all = period("2026-03-10", "2026-05-31");
        const RowTable offers = C_CostReport::Offers(all);
        const CostSheet materials = CostSheets::materials(offers);
        QStringList rows;
        for (const QVariantList& r : materials.rows)
            rows << QStringLiteral("%1/%2: %3 %4 %5 %6")
                        .arg(r[0].toString(), r[1].toString())
                        .arg(r[2].toLongLong())
                        .arg(r[3].toLongLong())
                        .arg(r[4].toLongLong())
                        .arg(r[5].toLongLong());
        QCOMPARE(rows, (QStringList{"TABLERO MDF/15 MM 1.83 X 2.44 M: 2 3000 3301 -301",
                                    "(sin oferta registrada)/: 1 700 650 50",
                                    "BISAGRA/CAZOLETA 35 MM RECTA: 2 600 500 100"}));
        QCOMPARE(materials.totals.value(2).toLongLong(), 5);

        const CostSheet providers = CostSheets::providers(offers);
        QStringList names;
        for (const QVariantList& r : providers.rows) names << r[0].toString() + " " + r[1].toString();
        QCOMPARE(names, (QStringList{"MADERAS Y TABLEROS DEL CENTRO 2", "(sin proveedor registrado) 1",
                                     "FERRETERÍA LA ESCUADRA 2"}));
        QCOMPARE(providers.totals.value(3).toLongLong(), 4451);

        const QVector<CostSheets::Month> months = CostSheets::months(C_CostReport::Jobs(all));
        QCOMPARE(months.size(), 3);
        QCOMPARE(months[0].month, QStringLiteral("2026-03"));
        QCOMPARE(months[1].figures.difference(), -150);
        QCOMPARE(months[2].figures.lines, 1);

        // Summed per material or per provider by the engine: the same tables,
        // with a material bought from two providers and a provider selling
        // two materials.
        f.db.exec("INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, Id_Provider, Description, Price) "
                  "SELECT m.Id_TC_Inputs, m.Id_TC_Measure, h.Id_Provider, 'MDF DE OTRO', 90 FROM "
                  "Suppliers_List_Prices m, Suppliers_List_Prices h WHERE m.Id = ? AND h.Id = ?",
                  {f.mdf, f.hinge});
        f.line(f.project("Factura", "Cancelado", 6, 2, "2026-05-02"),
               f.db.scalar("SELECT max(Id) FROM Suppliers_List_Prices").toLongLong(), 800, 1000);
        sumClosedInvoices();
        const RowTable entries = C_CostReport::Offers(all);
        QCOMPARE(entries.rowCount(), 4);
        const CostSheet byEntry = CostSheets::materials(entries);
        const CostSheet perMaterial = CostSheets::materials(C_CostReport::Offers(all, C_CostReport::PerMaterial));
        QCOMPARE(perMaterial.rows, byEntry.rows);
        QCOMPARE(perMaterial.totals, byEntry.totals);
        QCOMPARE(perMaterial.rows.first().value(2).toLongLong(), 3);  // MDF: three lines, two providers
        const CostSheet perProvider = CostSheets::providers(C_CostReport::Offers(all, C_CostReport::PerProvider));
        const CostSheet providersByEntry = CostSheets::providers(entries);
        QCOMPARE(perProvider.rows, providersByEntry.rows);
        QCOMPARE(perProvider.totals, providersByEntry.totals);
        QCOMPARE(perProvider.rows.size(), 3);
    }

    // Closing an invoice keeps its sums, and a price changed later on the day
    // of the closing moves them as it moves the day's price: the report's
    // tables, read from the kept sums, give what the lines themselves give.
    void sumsKeptOnClosingFollowTheDaysPrice() {
        Fixture f;
        const QString today = Formats::todayIso();
        const double price = f.db.scalar("SELECT Price FROM Suppliers_List_Prices WHERE Id = ?", {f.mdf}).toDouble();
        C_Project::Document d;
        d.CampoType_Operator = C_Project::invoice();
        d.Id_Operator = 50;
        d.Id_Client = 1;
        d.Description = QStringLiteral("COCINA");
        d.CreateDate = today;
        d.VR_Total = 3000;
        d.Id_User = 1;
        d.lines << C_Project::Line{QStringLiteral("MDF CRUDO 15 MM"), QStringLiteral("UNIDAD"), 2, 1000, 2000, f.mdf}
                << C_Project::Line{QStringLiteral("LACA"), QStringLiteral("GALÓN"), 1, 1000, 1000, 0};
        const qint64 key = C_Project::Store_Project(d);
        const RowTable ids = C_Project::SearchDetailsProject_ID(key);
        // The material's cost history, as the quotation screen reads it.
        const RowTable material =
            f.db.query("SELECT Id_TC_Inputs, Id_TC_Measure FROM Suppliers_List_Prices WHERE Id = ?", {f.mdf});
        const auto history = [&] {
            const RowTable h = C_Project::Cost_History(material.value(0, 0).toLongLong(),
                                                       material.value(1, 0).toLongLong());
            return QList<qint64>{h.value(0, 0).toLongLong(), h.value(1, 0).toLongLong(), h.value(2, 0).toLongLong()};
        };
        const QList<qint64> before = history();
        QCOMPARE(C_Project::Reconcile_Project(key, {{ids.value(0, 0).toLongLong(), "FV-1", "2500", "-500"},
                                                    {ids.value(0, 1).toLongLong(), "FV-2", "900", "100"}}),
                 DataAccess::ok());
        const QList<qint64> closed = {before[0] + 1, before[1] + 200000, before[2] + 250000};
        QCOMPARE(history(), closed);
        // Its sums made again take off what they held before adding.
        QCOMPARE(DataAccess::transaction(C_Connections::StringConnect_Access(),
                                         [&] { return CostSums::keep(C_Connections::StringConnect_Access(), key); }),
                 DataAccess::ok());
        QCOMPARE(history(), closed);
        const C_CostReport::Filter day{today, today, 0};
        const auto sameBothWays = [&](qint64 byPrice) {
            const CostSheet byEntry = CostSheets::materials(C_CostReport::Offers(day));
            const CostSheet perMaterial = CostSheets::materials(C_CostReport::Offers(day, C_CostReport::PerMaterial));
            QCOMPARE(perMaterial.rows, byEntry.rows);
            QCOMPARE(perMaterial.totals, byEntry.totals);
            QCOMPARE(perMaterial.totals.value(7).toLongLong(), byPrice);
            const RowTable jobs = C_CostReport::Jobs(day);
            QCOMPARE(jobs.rowCount(), 1);
            QCOMPARE(QList<qint64>({jobs.value(3, 0).toLongLong(), jobs.value(4, 0).toLongLong(),
                                    jobs.value(5, 0).toLongLong()}),
                     QList<qint64>({2, 300000, 340000}));
        };
        // Bought - invoiced by the price: 2 x (the day's price - 1000), below zero for a rise.
        sameBothWays(-qRound64(2 * (price - 1000)));
        QCOMPARE(C_List_Price::Update_List(QString::number(f.mdf), QStringLiteral("MDF CRUDO 15 MM"),
                                           QString::number(qint64(price) + 100), 1),
                 DataAccess::ok());
        sameBothWays(-2 * (qint64(price) + 100 - 1000));
        // The price moved the price part alone: the history stays.
        QCOMPARE(history(), closed);
        QCOMPARE(f.messages.count(), 0);
    }

    // How much of a material's difference the price's changes between the
    // document and its reconciliation account for, and the rest. One line:
    // quantity 2 invoiced at 1000 each (2000), reconciled on 2026-04-10;
    // the entry's changes as "day:before>after", its price now, and the
    // differences as the table shows them (invoiced - bought: negative for
    // an overrun), by the prices and by the rest.
    void priceSplit_data() {
        QTest::addColumn<QString>("changes");
        QTest::addColumn<double>("priceNow");
        QTest::addColumn<QString>("reconciled");  // empty: closed before the day was kept
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<double>("bought");
        QTest::addColumn<qint64>("difference");
        QTest::addColumn<qint64>("byPrice");
        QTest::addColumn<qint64>("byRest");
        QTest::newRow("a rise only") << "2026-04-05:1000>1100" << 1100.0 << "2026-04-10" << true << 2200.0
                                     << qint64(-200) << qint64(-200) << qint64(0);
        QTest::newRow("more material only") << "" << 1000.0 << "2026-04-10" << true << 2500.0 << qint64(-500)
                                            << qint64(0) << qint64(-500);
        QTest::newRow("a rise and more material") << "2026-04-05:1000>1100" << 1100.0 << "2026-04-10" << true
                                                  << 2500.0 << qint64(-500) << qint64(-200) << qint64(-300);
        QTest::newRow("a line without entry key") << "2026-04-05:1000>1100" << 1100.0 << "2026-04-10" << false
                                                  << 2200.0 << qint64(-200) << qint64(0) << qint64(-200);
        // The later rise came after the reconciliation: the price of the
        // day is the one it replaced, not today's 1300.
        QTest::newRow("changed twice, reconciled between")
            << "2026-04-05:1000>1100;2026-04-20:1100>1300" << 1300.0 << "2026-04-10" << true << 2200.0
            << qint64(-200) << qint64(-200) << qint64(0);
        QTest::newRow("a rise after the reconciliation only") << "2026-04-20:1000>1300" << 1300.0 << "2026-04-10"
                                                              << true << 2000.0 << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("a change on the reconciliation day counts") << "2026-04-10:1000>1100" << 1100.0
                                                                   << "2026-04-10" << true << 2200.0 << qint64(-200)
                                                                   << qint64(-200) << qint64(0);
        // Bought cheaper than invoiced although the price rose: the rise
        // cost 200, the rest (another provider) saved 500.
        QTest::newRow("a rise, a cheaper provider") << "2026-04-05:1000>1100" << 1100.0 << "2026-04-10" << true
                                                    << 1700.0 << qint64(300) << qint64(-200) << qint64(500);
        QTest::newRow("a fall") << "2026-04-05:1000>900" << 900.0 << "2026-04-10" << true << 1800.0 << qint64(200)
                                << qint64(200) << qint64(0);
        QTest::newRow("closed before the day was kept") << "2026-04-05:1000>1100" << 1100.0 << "" << true << 2200.0
                                                        << qint64(-200) << qint64(0) << qint64(-200);
    }
    void priceSplit() {
        QFETCH(QString, changes);
        QFETCH(double, priceNow);
        QFETCH(QString, reconciled);
        QFETCH(bool, keyed);
        QFETCH(double, bought);
        QFETCH(qint64, difference);
        QFETCH(qint64, byPrice);
        QFETCH(qint64, byRest);
        RecordingMessageService messages;
        TestDatabase db(true);
        db.exec("INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, Id_Provider, Description, Price) "
                "SELECT TC_Measure.Id_TC_Inputs, TC_Measure.Id, (SELECT min(Id) FROM Provider), 'PRUEBA', ? "
                "FROM TC_Measure WHERE TC_Measure.Id = (SELECT min(Id) FROM TC_Measure)",
                {priceNow});
        const qint64 entry = db.scalar("SELECT max(Id) FROM Suppliers_List_Prices").toLongLong();
        for (const QString& change : changes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList dayAndPrices = change.split(QLatin1Char(':'));
            const QStringList prices = dayAndPrices.value(1).split(QLatin1Char('>'));
            db.exec("INSERT INTO Price_History (Id_Price, Price_Before, Price, Id_User, CreateDate) "
                    "VALUES (?, ?, ?, 1, ?)",
                    {entry, prices.value(0).toDouble(), prices.value(1).toDouble(), dayAndPrices.value(0)});
        }
        db.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, CreateDate, "
                "Reconcile_Date) VALUES ('Factura', 'Cancelado', 1, (SELECT min(Id) FROM Client), '2026-04-01', ?)",
                {reconciled.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(reconciled)});
        db.exec("INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, VR_Unit, "
                "VR_Total, Vr_FactProvider, Id_Price) VALUES ((SELECT max(Id) FROM Project), 'Factura', 'X', 'Y', 2, "
                "1000, 2000, ?, ?)",
                {bought, keyed ? QVariant(entry) : QVariant(QMetaType::fromType<qint64>())});

        const C_CostReport::Filter april = period("2026-04-01", "2026-04-30");
        for (C_CostReport::Grouping grouping : {C_CostReport::PerEntry, C_CostReport::PerMaterial}) {
            const CostSheet materials = CostSheets::materials(C_CostReport::Offers(april, grouping));
            QCOMPARE(materials.headings.mid(7),
                     (QStringList{"Diferencia por precios", "Diferencia por lo demás"}));
            QCOMPARE(materials.rows.size(), 1);
            const QVariantList& row = materials.rows.first();
            QCOMPARE(row.value(5).toLongLong(), difference);
            QCOMPARE(row.value(7).toLongLong(), byPrice);
            QCOMPARE(row.value(8).toLongLong(), byRest);
            QCOMPARE(materials.totals.mid(7), (QVariantList{byPrice, byRest}));
        }
        QCOMPARE(messages.count(), 0);
    }

    // The sheets a job's cut list computed against those bought: each
    // reconciled line of the board's measure, its real cost over the sheet's
    // price on the reconciliation day.
    void cutSheetsAgainstSheetsBought_data() {
        QTest::addColumn<double>("realCost");
        QTest::addColumn<QString>("change");  // a price change of the offer: "day:before>after"
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<double>("bought");
        QTest::addColumn<QString>("realWaste");
        QTest::newRow("as computed") << 196000.0 << "" << true << 2.0 << "32,8 %";
        QTest::newRow("one sheet more") << 294000.0 << "" << true << 3.0 << "55,2 %";
        QTest::newRow("half a sheet less") << 147000.0 << "" << true << 1.5 << "10,4 %";
        // 215 600 at the 107 800 of the reconciliation day: still two sheets.
        QTest::newRow("the price rose first") << 215600.0 << "2026-04-05:98000>107800" << true << 2.0 << "32,8 %";
        QTest::newRow("a line of no offer") << 196000.0 << "" << false << 0.0 << "";
    }
    void cutSheetsAgainstSheetsBought() {
        QFETCH(double, realCost);
        QFETCH(QString, change);
        QFETCH(bool, keyed);
        QFETCH(double, bought);
        QFETCH(QString, realWaste);
        Fixture f;
        TestDatabase& db = f.db;
        const qint64 measure =
            db.scalar("SELECT Id_TC_Measure FROM Suppliers_List_Prices WHERE Id = ?", {f.mdf}).toLongLong();
        if (!change.isEmpty()) {
            const QStringList dayAndPrices = change.split(QLatin1Char(':'));
            const QStringList prices = dayAndPrices.value(1).split(QLatin1Char('>'));
            db.exec("INSERT INTO Price_History (Id_Price, Price_Before, Price, Id_User, CreateDate) VALUES (?, ?, ?, 1, ?)",
                    {f.mdf, prices.value(0).toDouble(), prices.value(1).toDouble(), dayAndPrices.value(0)});
            db.exec("UPDATE Suppliers_List_Prices SET Price = ? WHERE Id = ?", {prices.value(1).toDouble(), f.mdf});
        }
        // Two invoices with the same cut list: one reconciled, one still open.
        int number = 10;
        for (const char* state : {"Cancelado", "inicial"}) {
            const qint64 job = f.project("Factura", QString::fromLatin1(state), number++, 1, "2026-04-20");
            db.exec("UPDATE Project SET Reconcile_Date = '2026-04-25' WHERE Id = ?", {job});
            db.exec("INSERT INTO Cut_List (Id_Project, Kerf, Banding_Extra) VALUES (?, 4, 30)", {job});
            db.exec("INSERT INTO Cut_Material (Id_Project, Material, Id_TC_Measure, Banding, Quantity, Used_Area, "
                    "Waste, Length, Width, Thickness, Grain, Id_Price) VALUES (?, 'TABLERO MDF 15 MM', ?, 0, 2, "
                    "6000000, 32.8, 2440, 1830, 15, 0, ?)",
                    {job, measure, f.mdf});
            db.exec("INSERT INTO Cut_Material (Id_Project, Material, Id_TC_Measure, Banding, Quantity) "
                    "VALUES (?, 'CANTO PVC ROLLO', 1, 1, 14.88)",
                    {job});
            db.exec("INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, VR_Unit, "
                    "VR_Total, Vr_FactProvider, Id_Price) VALUES (?, 'Factura', 'MDF CRUDO 15 MM', 'Y', 2, 98000, "
                    "196000, ?, ?)",
                    {job, realCost, keyed ? QVariant(f.mdf) : QVariant(QMetaType::fromType<qint64>())});
        }

        const CostSheet sheets = CostSheets::cutSheets(C_CostReport::CutSheets(period("2026-04-01", "2026-04-30")));
        QCOMPARE(sheets.rows.size(), 1);
        const QVariantList& row = sheets.rows.first();
        QCOMPARE(row.mid(0, 3), (QVariantList{QStringLiteral("TABLERO MDF 15 MM"), qint64(1), qint64(2)}));
        QCOMPARE(row.value(3).toDouble(), bought);
        QCOMPARE(row.value(4).toDouble(), bought - 2.0);
        QCOMPARE(CostTable::cellText(CostSheet::Percent, row.value(5)), QStringLiteral("32,8 %"));
        QCOMPARE(CostTable::cellText(CostSheet::Percent, row.value(6)), realWaste);

        // As the user reads it, under its own tab.
        f.consult(QDate(2026, 4, 1), QDate(2026, 4, 30));
        f.child<QTabWidget>("TabTables")->setCurrentWidget(f.child<QWidget>("TabSheets"));
        const QStringList table = shown(f.table("GridList_Sheets"));
        QCOMPARE(table.size(), 2);
        QCOMPARE(table.first().section(QLatin1Char('|'), 0, 4),
                 QStringLiteral("TABLERO MDF 15 MM|1|2|%1|%2")
                     .arg(CostTable::cellText(CostSheet::Quantity, bought),
                          CostTable::cellText(CostSheet::Quantity, bought - 2.0)));
        QVERIFY(table.last().startsWith(QStringLiteral("TOTAL|1|2|")));
        QCOMPARE(f.messages.count(), 0);
    }

    // The split as the user reads it: two more columns in the per-material
    // table, and the chart's bar of a material in its two parts.
    void splitShownAndCharted() {
        Fixture f;
        // The MDF entry rose from 1000 to 1150 after invoice #1 and before
        // its reconciliation on 2026-03-20: of its MDF line's overrun (1000
        // -> 1100.50) the rise accounts for 150, and the rest saved 49.50.
        f.db.exec("UPDATE Project SET Reconcile_Date = '2026-03-20' WHERE Id_Operator = 1 AND "
                  "CampoType_Operator = 'Factura'");
        f.db.exec("UPDATE Project_Detail SET VR_Unit = 1000, Quantity = 1 WHERE Id_Price = ?", {f.mdf});
        f.db.exec("UPDATE Suppliers_List_Prices SET Price = 1150 WHERE Id = ?", {f.mdf});
        f.db.exec("INSERT INTO Price_History (Id_Price, Price_Before, Price, Id_User, CreateDate) "
                  "VALUES (?, 1000, 1150, 1, '2026-03-15')",
                  {f.mdf});
        CostReport* s = f.consult(QDate(2026, 3, 1), QDate(2026, 3, 31));
        f.child<QTabWidget>("TabTables")->setCurrentIndex(1);
        const QStringList rows = shown(f.table("GridList_Materials"));
        QCOMPARE(rows.first(), QStringLiteral("TABLERO MDF|15 MM 1.83 X 2.44 M|1|%1|%2|%3|%4|%5|%6")
                                   .arg(money(1000), money(1100), money(-100), percent(-10050.0 / 100000 * 100),
                                        money(-150), money(50)));
        QCOMPARE(s->topOverruns().size(), 1);
        QCOMPARE(s->topOverruns().first().second, 100);
        QCOMPARE(s->topPriceOverruns(), QVector<qint64>{150});
        QCOMPARE(f.messages.count(), 0);
    }

    // Both days of the period count; the client narrows the jobs.
    void periodAndClient_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<qint64>("client");
        QTest::addColumn<QList<qint64>>("numbers");
        QTest::newRow("first day included") << "2026-04-01" << "2026-05-31" << qint64(0) << QList<qint64>{2, 4};
        QTest::newRow("a day later") << "2026-04-02" << "2026-05-31" << qint64(0) << QList<qint64>{4};
        QTest::newRow("last day included") << "2026-05-31" << "2026-06-01" << qint64(0) << QList<qint64>{4, 5};
        QTest::newRow("a day before") << "2026-03-01" << "2026-03-09" << qint64(0) << QList<qint64>{};
        QTest::newRow("one client") << "2026-01-01" << "2026-12-31" << qint64(1) << QList<qint64>{1, 5};
        QTest::newRow("another client") << "2026-01-01" << "2026-12-31" << qint64(2) << QList<qint64>{2, 4};
    }
    void periodAndClient() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(qint64, client);
        QFETCH(QList<qint64>, numbers);
        Fixture f;
        sumClosedInvoices();
        const RowTable jobs = C_CostReport::Jobs({from, to, client});
        QList<qint64> found;
        for (int r = 0; r < jobs.rowCount(); ++r) found << jobs.value(0, r).toLongLong();
        std::sort(found.begin(), found.end());
        QCOMPARE(found, numbers);
        // An empty period is an answer, not an error.
        QCOMPARE(f.messages.count(), 0);
    }

    // The screen: the tables as the user reads them, the chart series, sorting
    // that keeps the totals row last, and a period that ends before it starts.
    void theScreen() {
        Fixture f;
        CostReport* s = f.consult(QDate(2026, 3, 10), QDate(2026, 5, 31));
        QCOMPARE(generalColor(s), Palette::DarkGreen);
        QCOMPARE(general(s), QStringLiteral("3 facturas conciliadas del %1 al %2.")
                                 .arg(Formats::shortDate(QDate(2026, 3, 10)), Formats::shortDate(QDate(2026, 5, 31))));
        const QStringList jobs = shown(f.table("GridList_Jobs"));
        QCOMPARE(jobs.size(), 4);
        QCOMPARE(jobs.first(), QStringLiteral("2|%1|MARÍA FERNANDA LÓPEZ|%2|%3|%4|%5")
                                   .arg(Formats::shortDate(QDate(2026, 4, 1)), money(2700), money(2850), money(-150),
                                        percent(-15025.0 / 270000.0 * 100)));
        QCOMPARE(jobs.last(), QStringLiteral("TOTAL|||%1|%2|%3|%4")
                                  .arg(money(4300), money(4451), money(-151), percent(-15125.0 / 430000.0 * 100)));
        // An overrun in dark red.
        QCOMPARE(valueFromColor(f.table("GridList_Jobs")->textColor(0, 5)), Palette::NegativeText);
        QVERIFY(valueFromColor(f.table("GridList_Jobs")->textColor(0, 3)) != Palette::NegativeText);

        // Sorted by client, then the other way: the totals row stays last.
        CostTable* t = f.table("GridList_Jobs");
        QHeaderView* header = t->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(2) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(t->text(0, 2).startsWith(QStringLiteral("CARLOS")));
        // A second click at once would be a double click: the header's signal stands for it.
        emit header->sectionClicked(2);
        QVERIFY(t->text(0, 2).startsWith(QStringLiteral("MARÍA")));
        QCOMPARE(t->text(3, 0), QStringLiteral("TOTAL"));

        QCOMPARE(s->months().size(), 3);
        QCOMPARE(s->topOverruns().size(), 1);
        QCOMPARE(s->topOverruns().first(), (QPair<QString, qint64>{"TABLERO MDF · 15 MM 1.83 X 2.44 M", 301}));

        // One client: only its job.
        const int carlos = f.list("CbnClient")->findText(QStringLiteral("CARLOS ALBERTO RUIZ"));
        f.consult(QDate(2026, 3, 10), QDate(2026, 5, 31), carlos);
        QCOMPARE(shown(f.table("GridList_Jobs")).size(), 2);
        QCOMPARE(f.table("GridList_Jobs")->text(0, 0), QStringLiteral("1"));

        // Upside-down period: refused, and the tables keep what they showed.
        f.consult(QDate(2026, 6, 1), QDate(2026, 3, 1), carlos);
        QCOMPARE(generalColor(s), Palette::DarkRed);
        QVERIFY(general(s).contains(QStringLiteral("posterior")));
        QCOMPARE(shown(f.table("GridList_Jobs")).size(), 2);
        QCOMPARE(f.messages.count(), 0);
    }

    // A period of many jobs: a table is given a page of them at first, with
    // the totals row of all of them last; scrolling down gives the others,
    // before the totals row; a sort orders every job, not the page shown,
    // and the totals row stays last.
    void manyJobsKeepTheTotalsLast() {
        Fixture f;
        // Jobs 101 to 220, one line each: invoiced 1000, bought 900 + the
        // number, so the overrun grows with the number; clients 1 and 2 in turn.
        f.db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120) "
                  "INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, CreateDate) "
                  "SELECT 'Factura', 'Cancelado', 100 + i, 1 + i % 2, " + TestDatabase::dayAfter("2025-01-01", "i") +
                  " FROM n");
        f.db.exec("INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, VR_Unit, "
                  "VR_Total, Vr_FactProvider) SELECT Id, 'Factura', 'X', 'Y', 1, 1000, 1000, 900 + Id_Operator "
                  "FROM Project WHERE Id_Operator > 100");
        CostReport* s = f.consult(QDate(2025, 1, 1), QDate(2025, 12, 31));
        s->show();
        CostTable* t = f.table("GridList_Jobs");
        const QString totals = QStringLiteral("TOTAL|||%1|%2|%3|%4")
                                   .arg(money(120000), money(127260), money(-7260), percent(-7260.0 / 120000 * 100));
        auto scrollToTheEnd = [t] {
            for (int i = 0; i < 20 && t->model()->canFetchMore(QModelIndex()); ++i) {
                t->scrollToBottom();
                QApplication::processEvents();
            }
        };
        auto numbers = [t] {
            QStringList out;
            for (int r = 0; r + 1 < t->rows(); ++r) out << t->text(r, 0);
            return out;
        };
        auto from = [](int first, int step) {
            QStringList out;
            for (int n = first; n >= 101 && n <= 220; n += step) out << QString::number(n);
            return out;
        };

        QCOMPARE(t->rows(), CostTableModel::pageSize() + 1);
        QCOMPARE(shown(t).last(), totals);
        QCOMPARE(numbers(), from(220, -1).mid(0, CostTableModel::pageSize()));
        scrollToTheEnd();
        QCOMPARE(numbers(), from(220, -1));
        QCOMPARE(shown(t).last(), totals);

        t->sortBy(0, Qt::AscendingOrder);
        QCOMPARE(t->rows(), CostTableModel::pageSize() + 1);
        QCOMPARE(t->text(0, 0), QStringLiteral("101"));
        QCOMPARE(shown(t).last(), totals);
        scrollToTheEnd();
        QCOMPARE(numbers(), from(101, 1));
        QCOMPARE(shown(t).last(), totals);

        // By client from the heading: every job of the first client comes first.
        QHeaderView* header = t->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
        scrollToTheEnd();
        QCOMPARE(t->rows(), 121);
        QVERIFY(t->text(59, 2).startsWith(QStringLiteral("CARLOS")));
        QVERIFY(t->text(60, 2).startsWith(QStringLiteral("MARÍA")));
        QCOMPARE(shown(t).last(), totals);
        QCOMPARE(f.messages.count(), 0);
    }

    // Thousands of clients: the list reads them by name a page at a time, as
    // it is scrolled, after "Todos los clientes"; the one chosen far down is
    // the one the report is narrowed to.
    void clientsReadAsTheListScrolls() {
        Fixture f;
        f.db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250) "
                  "INSERT INTO Client (Name, IdDocument, Documents, Id_user) "
                  "SELECT 'ZZ CLIENTE ' || " + TestDatabase::padded("i", 3) + ", 0, 70000000 + i, 1 FROM n");
        sumClosedInvoices();
        CostReport* s = f.make();
        QComboBox* clients = f.list("CbnClient");
        QVERIFY(clients->count() < 250);
        QCOMPARE(clients->itemText(0), QStringLiteral("Todos los clientes"));
        QCOMPARE(clients->itemText(1), QStringLiteral("CARLOS ALBERTO RUIZ"));
        while (clients->model()->canFetchMore(QModelIndex())) clients->model()->fetchMore(QModelIndex());
        QCOMPARE(clients->count(), 1 + 5 + 250);
        QCOMPARE(clients->itemText(clients->count() - 1), QStringLiteral("ZZ CLIENTE 250"));
        clients->setCurrentIndex(clients->count() - 1);
        QCOMPARE(s->filter().client,
                 f.db.scalar("SELECT Id FROM Client WHERE Name = 'ZZ CLIENTE 250'").toLongLong());
    }

    // The demo year: the report has jobs, overruns and savings to show, and
    // the last invoices are left open for the payments screen.
    void demoYear() {
        RecordingMessageService messages;
        QTemporaryDir dir;
        C_Connections::setProgramFolder(dir.path());
        const QString server = TestDatabase::onServer() ? TestDatabase::emptyServerDatabase() : QString();
        const auto dropServer = qScopeGuard([&] {
            if (!server.isEmpty()) TestDatabase::dropServerDatabase(server);
        });
        QString password = TestDatabase::adminPassword();
        QString error;
        QVERIFY2(DatabaseSetup::createConfigured(true, &password, &error, DatabaseSetup::reconciledYear(), nullptr),
                 qPrintable(error));
        const QDate today = QDate::currentDate();
        const C_CostReport::Filter year{Formats::isoDate(today.addMonths(-12).addDays(1)), Formats::isoDate(today),
                                        0};
        QCOMPARE(C_CostReport::Jobs(year).rowCount(), 34);
        bool over = false;
        bool under = false;
        for (const CostSheets::Month& m : CostSheets::months(C_CostReport::Jobs(year))) {
            over = over || m.figures.difference() < 0;
            under = under || m.figures.difference() > 0;
        }
        QVERIFY(over && under);
        // Priced as the offers stood on each document's day: the rises
        // between an invoice and its reconciliation show in the split, and
        // the quotations made before the last rise are out of date, not the
        // newest (three weeks old, after it).
        const CostSheet materials = CostSheets::materials(C_CostReport::Offers(year, C_CostReport::PerMaterial));
        QVERIFY(materials.totals.value(7).toLongLong() < 0);
        const QVector<C_StaleQuotations::Quotation> stale = C_StaleQuotations::Quotations(today.addYears(-1), today);
        QVERIFY(!stale.isEmpty());
        QVERIFY(stale.first().CreateDate < Formats::isoDate(today.addDays(-21)));
        QCOMPARE(C_Project::Q_Charge_GProject(), 2);
        QCOMPARE(messages.count(), 0);
        Database::closeAll();
        C_Connections::setProgramFolder(QString());
    }

    // A new database, without clients or invoices: the report opens empty,
    // says so, and asks nothing.
    void emptyDatabase() {
        RecordingMessageService messages;
        TestDatabase db;
        CostReport s;
        QCOMPARE(messages.count(), 0);
        QCOMPARE(generalColor(&s), Palette::DarkRed);
        QVERIFY(general(&s).startsWith(QStringLiteral("No hay facturas conciliadas")));
        QCOMPARE(child<CostTable>(&s, QStringLiteral("GridList_Jobs"))->text(0, 0), QStringLiteral("TOTAL"));
        QCOMPARE(child<QComboBox>(&s, QStringLiteral("CbnClient"))->count(), 1);
        QVERIFY(!s.Export());
        QCOMPARE(messages.count(), 0);
    }

    void opensOnTheLastTwelveMonths() {
        Fixture f;
        sumClosedInvoices();
        CostReport* s = f.make();
        QCOMPARE(f.child<QDateEdit>("DtpTo")->date(), QDate::currentDate());
        QCOMPARE(f.child<QDateEdit>("DtpFrom")->date(), QDate::currentDate().addMonths(-12).addDays(1));
        QCOMPARE(f.list("CbnClient")->currentText(), QStringLiteral("Todos los clientes"));
        QCOMPARE(s->filter().client, 0);
    }

    // The three tables in one workbook, read back by an independent reader.
    void exportedWorkbook() {
        Fixture f;
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_TEMPLATES_DIR "/") + CostWorkbook::templateName(),
                            C_Connections::templateFolder() + "/" + CostWorkbook::templateName()));
        CostReport* s = f.consult(QDate(2026, 3, 10), QDate(2026, 5, 31));
        f.click("BtnExport");
        QCOMPARE(generalColor(s), Palette::DarkGreen);
        const QString path = C_Connections::dataFolder() + "/INFORMES/" +
                             CostWorkbook::fileName(QDate(2026, 3, 10), QDate(2026, 5, 31));
        QVERIFY2(QFile::exists(path), qPrintable(general(s)));

        const QJsonObject dump = WorkbookReader::read(path);
        QCOMPARE(dump.value("sheets").toArray().size(), 4);
        const QJsonObject jobs = WorkbookReader::cells(dump, QStringLiteral("Obras"));
        auto cell = [](const QJsonObject& sheet, const char* ref) {
            return sheet.value(QLatin1String(ref)).toObject().value(QStringLiteral("value"));
        };
        QCOMPARE(cell(WorkbookReader::cells(dump, QStringLiteral("Láminas")), "D5").toString(),
                 QStringLiteral("Láminas compradas"));
        QCOMPARE(cell(jobs, "A5").toString(), QStringLiteral("Factura"));
        QCOMPARE(cell(jobs, "A6").toDouble(), 2.0);
        QCOMPARE(cell(jobs, "B6"), WorkbookReader::dateValue(QDate(2026, 4, 1)));
        QCOMPARE(cell(jobs, "C6").toString(), QStringLiteral("MARÍA FERNANDA LÓPEZ"));
        QCOMPARE(cell(jobs, "E6").toDouble(), 2850.0);
        QCOMPARE(cell(jobs, "A9").toString(), QStringLiteral("TOTAL"));
        QCOMPARE(cell(jobs, "E9").toDouble(), 4451.0);
        QCOMPARE(cell(jobs, "F9").toDouble(), -151.0);
        QVERIFY(qAbs(cell(jobs, "G9").toDouble() - (-15125.0 / 430000.0)) < 1e-9);
        QCOMPARE(jobs.value("G9").toObject().value("format").toString(), QStringLiteral("0.0%"));
        QVERIFY(cell(jobs, "A10").isUndefined() || cell(jobs, "A10").isNull());
        const QJsonObject materials = WorkbookReader::cells(dump, QStringLiteral("Materiales"));
        QCOMPARE(cell(materials, "A6").toString(), QStringLiteral("TABLERO MDF"));
        QCOMPARE(cell(materials, "C6").toDouble(), 2.0);
        // The split: none of these invoices kept its reconciliation's day,
        // so all of the difference is in the rest.
        QCOMPARE(cell(materials, "H5").toString(), QStringLiteral("Diferencia por precios"));
        QCOMPARE(cell(materials, "I5").toString(), QStringLiteral("Diferencia por lo demás"));
        QCOMPARE(cell(materials, "H6").toDouble(), 0.0);
        QCOMPARE(cell(materials, "I6").toDouble(), -301.0);
        QCOMPARE(materials.value("I6").toObject().value("format").toString(), QStringLiteral("#,##0"));
        const QJsonObject providers = WorkbookReader::cells(dump, QStringLiteral("Proveedores"));
        QCOMPARE(cell(providers, "A8").toString(), QStringLiteral("FERRETERÍA LA ESCUADRA"));
        QCOMPARE(cell(providers, "B2").toString(),
                 Formats::shortDate(QDate(2026, 3, 10)) + " a " + Formats::shortDate(QDate(2026, 5, 31)));

        // A second export keeps the first file.
        f.click("BtnExport");
        QVERIFY(QFile::exists(C_Connections::dataFolder() + "/INFORMES/" +
                              CostWorkbook::fileName(QDate(2026, 3, 10), QDate(2026, 5, 31), 2)));
    }
};

QTEST_MAIN(tst_CostReport)
#include "tst_costreport.moc"
