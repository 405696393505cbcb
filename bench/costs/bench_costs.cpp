// The cost report and the offers' cost history on ten years of work: 25,000
// invoices of ten lines (250,000 lines), closed and reconciled but for the
// last 50, and 7,500 quotations of ten lines, none invoiced. Measures opening
// the report for the last twelve months (the screen made, its two sums read,
// its tables filled and its charts drawn), changing the period to another
// twelve months, the cost history the quotation screen shows in an offer's
// tooltip, and the list of open quotations whose prices rose (last twelve
// months, and the whole ten years). Before measuring, a fifth of the price
// entries rise 8 % six months ago, with their history, as an imported list
// does (on the generated database as on a given one).
//
// Run: build-dir/bench/bench_costs [runs] [--db FILE]
// With a database file (for instance the one `velmora --init-db --scale 10`
// makes), a copy of that file is measured instead of the generated one; it is
// opened as the program opens it, and is brought up to date if older.

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_database.h"
#include "bench_measure.h"
#include "bench_report.h"
#include "c_connections.h"
#include "c_costreport.h"
#include "c_project.h"
#include "cost_figures.h"
#include "cost_table.h"
#include "costreport.h"
#include "current_user.h"
#include "database.h"
#include "database_setup.h"
#include "message_service.h"
#include "silent_messages.h"
#include "stalequotations.h"

namespace {

// Sets both the span populate() fills and how far back the last measurement looks, so the two stay
// in step.
const int kYears = 10;
const int kInvoices = 25000;
const int kLinesPerInvoice = 10;
// Invoices and quotations take clients in turn with 1 + i % kClients, which relies on the clients
// getting the ids 1 to 2000. Each client ends up with 12 or 13 of the 25,000 invoices.
const int kClients = 2000;
// Must stay a multiple of 4 for an even share: the price insert pairs a measure with the providers
// whose id leaves the same remainder by 4, and 40 / 4 gives the ten per measure.
const int kProviders = 40;
const int kOpen = 50;
const int kQuotations = 7500;

// Ten years up to today, invoices spread evenly; every measure of every
// supply offered by ten of the providers.
bool populate(const QString& path) {
    // Carries the first failure through the whole fill: the loops test it before each insert,
    // later statements are skipped, and the commit is not reached.
    bool ok = true;
    const QString name = QStringLiteral("bench-fill");
    {
        // The connection and its queries live in this inner block so that they are gone before
        // removeDatabase() below; Qt warns and leaves queries unusable when a connection is
        // removed while still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        DbError error;
        if (!Database::openFile(db, path, false, &error)) return false;
        // One transaction for the whole fill. Without it SQLite would commit each of the several
        // hundred thousand inserts on its own, which is far slower. It also means that a failed
        // fill leaves no rows behind.
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
            "INSERT INTO Client (Name, IdDocument, Documents, StreetAddress, Phone, Email, Observations, Id_User, "
            "CreateDate) VALUES (?, 0, ?, 'CALLE 1', '6010000000', '', '', 1, '2016-01-01')"));
        for (int c = 1; ok && c <= kClients; ++c)
            ok = BenchDatabase::run(q, {QStringLiteral("CLIENTE %1").arg(c, 5, 10, QLatin1Char('0')), 10000000 + c});
        q.prepare(QStringLiteral(
            "INSERT INTO Provider (Name, IdDocument, Documents, StreetAddress, Phone, Email, Observations, Id_User, "
            "CreateDate) VALUES (?, 1, ?, 'CALLE 2', '6010000000', '', '', 1, '2016-01-01')"));
        for (int p = 1; ok && p <= kProviders; ++p)
            ok = BenchDatabase::run(q, {QStringLiteral("PROVEEDOR %1").arg(p, 3, 10, QLatin1Char('0')), 900000000 + p});
        // The price is computed from the ids, so it is the same in each generated database.
        // Measure 3 with provider 7 (both leave 3 when divided by 4) costs 1000 + 37 * 3 + 7 =
        // 1118.
        ok = ok && q.exec(QStringLiteral(
                       "INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, Id_Provider, Description, "
                       "Price, Id_User, CreateDate) SELECT TC_Measure.Id_TC_Inputs, TC_Measure.Id, Provider.Id, "
                       "'ARTICULO ' || TC_Measure.Id || '-' || Provider.Id, 1000 + 37 * TC_Measure.Id + Provider.Id, "
                       "1, '2016-01-01' FROM TC_Measure, Provider WHERE Provider.Id % 4 = TC_Measure.Id % 4"));
        // Prices are kept as whole numbers, so quantity times price below is exact integer
        // arithmetic. Reading them in Id order makes the generator's picks fall on the same
        // entries in each fill.
        std::vector<std::pair<qint64, qint64>> entries;  // id, price
        QSqlQuery e(db);
        ok = ok && e.exec(QStringLiteral("SELECT Id, Price FROM Suppliers_List_Prices ORDER BY Id"));
        while (ok && e.next()) entries.push_back({e.value(0).toLongLong(), qRound64(e.value(1).toDouble())});
        // An empty list has to stop the fill here: next(0) would divide by zero when a line picks
        // its entry.
        ok = ok && !entries.empty();

        // Both statements are prepared once and run again with new values for each row; the
        // quotations further down use them too.
        QSqlQuery project(db), line(db);
        project.prepare(QStringLiteral(
            "INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, Description, "
            "CreateDate, TimeOfManufacture, VR_Inputs, VR_Labor, VR_Winner, VR_Subtotal, VR_Iva, VR_Total, "
            "VR_Abono, VR_Saldo, Id_User, Reconcile_Date) "
            "VALUES (?, ?, ?, ?, 'COCINA', ?, 15, 0, 0, 0, 0, 0, 0, 0, 0, 1, ?)"));
        line.prepare(QStringLiteral(
            "INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, VR_Unit, VR_Total, "
            "NumberProviderFact, Vr_FactProvider, Winner_Loser, Id_Price) "
            "VALUES (?, 'Factura', 'ARTICULO', 'MEDIDA', ?, ?, ?, ?, ?, ?, ?)"));
        const QDate first = QDate::currentDate().addYears(-kYears);
        const qint64 days = first.daysTo(QDate::currentDate());
        // A fixed seed gives the same quantities and entries on each fill; only the dates move,
        // since they count back from today.
        quint64 seed = 7;
        // A linear congruential generator whose 64-bit overflow is the intended modulus. Its low
        // bits repeat after short periods, so the upper 31 are used. The result lies in 0 to n -
        // 1, and n must be above zero.
        auto next = [&seed](int n) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            return int((seed >> 33) % quint64(n));
        };
        for (int i = 0; ok && i < kInvoices; ++i) {
            // With 25,000 invoices, those from i = 24,950 on stay open. Dates grow with i, so the
            // open ones are also the newest.
            const bool open = i >= kInvoices - kOpen;
            // Integer division spreads the dates evenly: the first invoice falls on the day after
            // first, the last one on today. Over about 3,652 days that is six or seven invoices a
            // day.
            const QDate date = first.addDays(days * i / kInvoices + 1);
            // The values follow the order of the placeholders: type, state, number, client, date,
            // reconcile date. An open invoice binds a null string as its reconcile date.
            ok = BenchDatabase::run(project, {QStringLiteral("Factura"),
                               open ? QStringLiteral("inicial") : QStringLiteral("Cancelado"), i + 1,
                               1 + i % kClients, date.toString(Qt::ISODate),
                               open ? QVariant(QMetaType::fromType<QString>())
                                    : QVariant(date.addDays(15).toString(Qt::ISODate))});
            // Read before project runs again, because the next insert replaces the id. The lines
            // below are tied to their invoice by it.
            const qint64 key = project.lastInsertId().toLongLong();
            for (int l = 0; ok && l < kLinesPerInvoice; ++l) {
                const auto& entry = entries[size_t(next(int(entries.size())))];
                const qint64 quantity = 1 + next(8);
                const qint64 total = quantity * entry.second;
                // The provider's real cost is 90 % to 114 % of the line's total, so some lines
                // gain and some lose. Three units at 1118 make 3354; at 104 % the cost is 3488.16
                // and the result stored is -134.16. For an open invoice the 0 is not stored: null
                // is bound instead.
                const double real = open ? 0 : total * (90 + next(25)) / 100.0;
                ok = BenchDatabase::run(line, {key, quantity, entry.second, total,
                                open ? QVariant() : QVariant(QString::number(50000 + i)),
                                open ? QVariant() : QVariant(real), open ? QVariant() : QVariant(total - real),
                                entry.first});
            }
        }
        // Quotations at the prices of their day, none invoiced.
        for (int i = 0; ok && i < kQuotations; ++i) {
            // The same spread as for the invoices, from the day after first up to today, at about
            // two quotations a day.
            const QDate date = first.addDays(days * i / kQuotations + 1);
            // The numbering starts again at 1, so a quotation and an invoice can share an
            // Id_Operator and differ by their type.
            ok = BenchDatabase::run(project, {QStringLiteral("Cotización"), QStringLiteral("N/A"), i + 1,
                                              1 + i % kClients, date.toString(Qt::ISODate),
                                              QVariant(QMetaType::fromType<QString>())});
            const qint64 key = project.lastInsertId().toLongLong();
            for (int l = 0; ok && l < kLinesPerInvoice; ++l) {
                // The generator goes on from where the invoices left it, so changing the number of
                // invoices or of their lines also changes what the quotations hold.
                const auto& entry = entries[size_t(next(int(entries.size())))];
                const qint64 quantity = 1 + next(8);
                // The three nulls are the provider's invoice number, its amount and the gain or
                // loss, which a quotation does not have yet.
                ok = BenchDatabase::run(line, {key, quantity, entry.second, quantity * entry.second, QVariant(),
                                               QVariant(), QVariant(), entry.first});
            }
        }
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

}  // namespace

// Prepares the database, raises a fifth of the prices, warms the engine up and then times one
// operation per block. The order matters: the price rise has to precede the readings, as the list
// of stale quotations depends on it. Returns 1 when the data cannot be prepared or there are no
// price entries.
int main(int argc, char* argv[]) {
    // Must come before QApplication, which picks its platform plugin when constructed. A platform
    // already set in the environment is kept, so the screens can also be watched.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchDatabase database(argc, argv, 21);
    const int runs = database.runs();
    SilentMessages messages;
    BenchMeasure fill;
    fill.start();
    if (!database.prepare(false, populate)) return 1;
    if (!database.given()) BenchReport::note(QStringLiteral("generated in %1 s").arg(fill.wallMs() / 1000, 0, 'f', 1));
    // Prices as they move: a fifth of the entries 8 % dearer since six months ago.
    if (!database.transaction([](QSqlDatabase& db) {
            const QString when = QDate::currentDate().addMonths(-6).toString(Qt::ISODate);
            QSqlQuery q(db);
            // The history has to be written before the update, while Price still holds the old
            // value. In the other order Price_Before would get the raised price and Price a second
            // rise. An entry at 1118 is recorded as 1118 to ROUND(1207.44) = 1207.
            q.prepare(QStringLiteral("INSERT INTO Price_History (Id_Price, Price_Before, Price, Id_User, CreateDate) "
                                     "SELECT Id, Price, ROUND(Price * 1.08), 1, ? FROM Suppliers_List_Prices "
                                     "WHERE Id % 5 = 0"));
            // The update runs only if the history was stored, so no price rises without its entry.
            return BenchDatabase::run(q, {when}) &&
                   q.exec(QStringLiteral("UPDATE Suppliers_List_Prices SET Price = ROUND(Price * 1.08) "
                                         "WHERE Id % 5 = 0"));
        }))
        return 1;
    database.describe();
    CurrentUser::setNick(QStringLiteral("ADMIN"));

    // The engine's statistics and caches as a program that has run a while.
    {
        // This first screen is not timed; it takes the cost of the first reads so that they do not
        // weigh on the first sample below.
        CostReport warm;
        BenchReport::note(QStringLiteral("last twelve months: %1 jobs")
                              .arg(warm.findChild<CostTable*>(QStringLiteral("GridList_Jobs"))->rows() - 1));
    }

    // Where the time goes: the engine's two sums alone.
    {
        const QDate today = QDate::currentDate();
        // The extra day makes the period exactly twelve months with both ends counted: for 15 June
        // it starts on 16 June of the year before.
        const C_CostReport::Filter year{today.addMonths(-12).addDays(1).toString(Qt::ISODate),
                                        today.toString(Qt::ISODate), 0};
        // std::function lets plain functions and lambdas share one array. Offers needs the lambdas
        // because it has a second parameter, and a default argument is lost when a function is
        // called through a pointer.
        const std::pair<const char*, std::function<RowTable(const C_CostReport::Filter&)>> sums[] = {
            {"costs: of which the sums per job", C_CostReport::Jobs},
            {"costs: of which the sums per material",
             [](const C_CostReport::Filter& f) { return C_CostReport::Offers(f, C_CostReport::PerMaterial); }},
            {"costs: sums per price entry, for comparison",
             [](const C_CostReport::Filter& f) { return C_CostReport::Offers(f); }}};
        for (const auto& sum : sums) {
            std::vector<double> ms, cpu;
            for (int i = 0; i < runs; ++i) {
                BenchMeasure t;
                t.start();
                sum.second(year);
                ms.push_back(t.wallMs());
                cpu.push_back(t.cpuMs());
            }
            BenchReport::times(QString::fromLatin1(sum.first), ms, 0, cpu);
        }
    }

    {
        std::vector<double> ms, cpu;
        for (int i = 0; i < runs; ++i) {
            BenchMeasure t;
            t.start();
            // The screen is destroyed at the end of the pass, after both clocks were read, so the
            // figure holds its making but not its destruction.
            auto screen = std::make_unique<CostReport>();
            ms.push_back(t.wallMs());
            cpu.push_back(t.cpuMs());
        }
        BenchReport::times(QStringLiteral("costs: opening the report, last twelve months"), ms, 300, cpu);
    }

    {
        // One screen serves all the passes and is made outside the clock, so only the change of
        // period is timed.
        CostReport screen;
        // The widgets are found by object name and used without a check, so renaming them in the
        // screen means changing the names here as well.
        auto* from = screen.findChild<QDateEdit*>(QStringLiteral("DtpFrom"));
        auto* to = screen.findChild<QDateEdit*>(QStringLiteral("DtpTo"));
        auto* consult = screen.findChild<QPushButton*>(QStringLiteral("BtnSearch"));
        std::vector<double> ms, cpu;
        const QDate today = QDate::currentDate();
        // The remainder by 96 keeps the periods inside the ten generated years: the oldest ends 96
        // months ago and starts about 108 months ago. From the 97th run on, periods repeat.
        for (int i = 0; i < runs; ++i) {
            // Twelve months ending i + 1 months ago, a different period each time.
            const QDate end = today.addMonths(-(i % 96) - 1);
            BenchMeasure t;
            t.start();
            from->setDate(end.addMonths(-12).addDays(1));
            to->setDate(end);
            // click() emits the signal at once and returns after the directly connected slots have
            // run, so their work falls inside the measured time. A disabled button would do
            // nothing.
            consult->click();
            ms.push_back(t.wallMs());
            cpu.push_back(t.cpuMs());
        }
        BenchReport::times(QStringLiteral("costs: changing the period to another twelve months"), ms, 200, cpu);
    }

    {
        std::vector<std::pair<qint64, qint64>> offers;
        QSqlQuery q(Database::connection());
        q.exec(QStringLiteral("SELECT DISTINCT Id_TC_Inputs, Id_TC_Measure FROM Suppliers_List_Prices"));
        while (q.next()) offers.push_back({q.value(0).toLongLong(), q.value(1).toLongLong()});
        // Also guards the remainder by offers.size() below against a division by zero.
        if (offers.empty()) {
            std::fprintf(stderr, "no price entries\n");
            return 1;
        }
        std::vector<double> ms, cpu;
        qint64 lines = 0;
        // Five times the samples of the other blocks, since a single reading is short: 21 runs
        // give 105. Offers are taken in turn and start over when the list is shorter than that.
        for (int i = 0; i < runs * 5; ++i) {
            const auto& offer = offers[size_t(i) % offers.size()];
            BenchMeasure t;
            t.start();
            const RowTable history = C_Project::Cost_History(offer.first, offer.second);
            // value() takes the column first, so these are the first three columns of the first
            // row.
            const CostFigures f{history.value(0, 0).toLongLong(), history.value(1, 0).toLongLong(),
                                history.value(2, 0).toLongLong()};
            // Building the text is timed too, as it is part of what showing the tooltip costs; the
            // text itself is not used.
            const QString tip = f.historyText();
            ms.push_back(t.wallMs());
            cpu.push_back(t.cpuMs());
            lines += f.lines;
        }
        // Divided by the number of samples, not by runs, and rounded down to a whole number.
        BenchReport::note(QStringLiteral("cost history: %1 lines per offer on average").arg(lines / qint64(ms.size())));
        BenchReport::times(QStringLiteral("costs: an offer's cost history (tooltip)"), ms, 5, cpu);
    }
    {
        std::vector<double> ms, cpu;
        int listed = 0;
        for (int i = 0; i < runs; ++i) {
            BenchMeasure t;
            t.start();
            auto screen = std::make_unique<StaleQuotations>();
            ms.push_back(t.wallMs());
            cpu.push_back(t.cpuMs());
            // Read after the clocks, and overwritten in each pass, so the note gives the count of
            // the last one.
            listed = int(screen->quotations().size());
        }
        BenchReport::note(QStringLiteral("stale quotations, last twelve months: %1 listed").arg(listed));
        BenchReport::times(QStringLiteral("stale quotations: opening the list, last twelve months"), ms, 300, cpu);
    }

    {
        StaleQuotations screen;
        auto* from = screen.findChild<QDateEdit*>(QStringLiteral("DtpFrom"));
        auto* consult = screen.findChild<QPushButton*>(QStringLiteral("BtnSearch"));
        // Set once, outside the clock. It lies a day before populate()'s first date, so no
        // generated quotation falls out of the period; the end date stays as the screen set it.
        from->setDate(QDate::currentDate().addYears(-kYears).addDays(-1));
        std::vector<double> ms, cpu;
        for (int i = 0; i < runs; ++i) {
            BenchMeasure t;
            t.start();
            // The period is the same in each pass, so apart from the first these are repeated
            // readings of the same rows.
            consult->click();
            ms.push_back(t.wallMs());
            cpu.push_back(t.cpuMs());
        }
        BenchReport::note(QStringLiteral("stale quotations, ten years: %1 listed").arg(screen.quotations().size()));
        BenchReport::times(QStringLiteral("stale quotations: the whole ten years"), ms, 300, cpu);
    }
    // Messages gathered during the run are reported here but do not change the exit code.
    if (messages.count) std::printf("message boxes: %d, last: %s\n", messages.count, qPrintable(messages.last));
    return 0;
}
