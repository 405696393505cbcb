// Price list at workshop scale: 2,000 providers, 300 supplies and 50,000 price
// entries. Measures the creation of an entry on the supply entry screen (its
// duplicate check included) and leaving the measure list of the price editing
// screen for a provider with 200 entries of one supply and measure.
//
// Run: build-dir/bench/bench_pricelist [runs] [--db FILE]
// With --db the entries are created for that file's providers and supplies,
// and the listing is the provider, supply and measure with the most entries.

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_database.h"
#include "bench_measure.h"
#include "bench_report.h"
#include "c_list_price.h"
#include "current_user.h"
#include "database.h"
#include "flex_grid.h"
#include "list_price.h"
#include "list_priceedit.h"
#include "silent_messages.h"

namespace {

// The counts reach the database only through populate. Of the 50,000 entries, 200 go to provider 1
// alone and the other 49,800 are spread over providers 2 to 2,000.
const int kProviders = 2000;
// Bounds the supply Ids rather than the number added: the filling stops at Id 299, and the table
// of measures by supply has exactly this many places, so a supply Id of 300 or more must not
// occur.
const int kSupplies = 300;
const int kMeasuresPerNewSupply = 3;
const int kEntries = 50000;
const int kEntriesOfListedProvider = 200;

// Fills the file at path over its own connection and reports whether everything was stored. The ok
// flag is tested in each loop condition, so the first insert that fails ends the filling and the
// later loops do not start.
bool populate(const QString& path) {
    bool ok = false;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-fill"));
        DbError error;
        if (!Database::openFile(db, path, false, &error)) return false;
        // One transaction around all the inserts: without it SQLite would commit each of the more
        // than 50,000 rows by itself, which takes far longer.
        db.transaction();
        QSqlQuery q(db);
        ok = true;
        // Supplies beyond the initial ones, three measures each.
        q.exec(QStringLiteral("SELECT max(Id) FROM TC_Inputs"));
        q.next();
        // New supplies and measures continue after the highest Ids present, so they cannot collide
        // with the initial rows when their Ids are given explicitly.
        const int firstSupply = q.value(0).toInt() + 1;
        q.exec(QStringLiteral("SELECT max(Id) FROM TC_Measure"));
        q.next();
        int measureId = q.value(0).toInt() + 1;
        QSqlQuery supply(db), measure(db), provider(db), entry(db);
        supply.prepare(QStringLiteral("INSERT INTO TC_Inputs (Id, Description) VALUES (?, ?)"));
        measure.prepare(QStringLiteral(
            "INSERT INTO TC_Measure (Id, Description, Id_TC_Inputs) VALUES (?, ?, ?)"));
        for (int s = firstSupply; ok && s < kSupplies; ++s) {
            ok = BenchDatabase::run(supply, {s, QStringLiteral("INSUMO %1").arg(s, 3, 10, QLatin1Char('0'))});
            for (int m = 0; ok && m < kMeasuresPerNewSupply; ++m)
                ok = BenchDatabase::run(measure, {measureId++, QStringLiteral("MEDIDA %1-%2").arg(s).arg(m), s});
        }
        provider.prepare(QStringLiteral(
            "INSERT INTO Provider (Name, IdDocument, Documents, StreetAddress, Phone, "
            "Email, Observations, Id_User, CreateDate) "
            "VALUES (?, 1, ?, 'CALLE 1', '6010000000', '', '', 1, '2026-01-01')"));
        // Provider Ids are not given here. The entries below refer to Ids 1 to 2,000, so the table
        // must start empty and number its rows from 1. Provider 7 becomes PROVEEDOR 0007 with
        // document 900000007; the padding makes text order equal to numeric order.
        for (int p = 1; ok && p <= kProviders; ++p)
            ok = BenchDatabase::run(provider, {QStringLiteral("PROVEEDOR %1").arg(p, 4, 10, QLatin1Char('0')),
                                900000000 + p});

        // The measures of each supply, to keep every entry consistent.
        std::vector<std::vector<int>> measures(kSupplies);
        // Ordered by Id, so measures[0][0] below is the measure of supply 0 with the lowest Id.
        // The supply Id is used directly as the index.
        q.exec(QStringLiteral("SELECT Id, Id_TC_Inputs FROM TC_Measure ORDER BY Id"));
        while (q.next()) measures[q.value(1).toInt()].push_back(q.value(0).toInt());

        entry.prepare(QStringLiteral(
            "INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, Id_Provider, "
            "Description, Price, Id_User, CreateDate) VALUES (?, ?, ?, ?, ?, 1, '2026-01-01')"));
        // Provider 1 sells supply 0 in its first measure under 200 descriptions.
        for (int i = 0; ok && i < kEntriesOfListedProvider; ++i)
            ok = BenchDatabase::run(entry,
                     {0, measures[0][0], 1,
                      QStringLiteral("ENTRADA %1").arg(i, 3, 10, QLatin1Char('0')), 1000 + i});
        // Starts where the loop before stopped, so i stays unique over both. 299 supplies and
        // 1,999 providers have no common divisor, hence no pair of supply and provider repeats
        // within these rows and the 200 entries of provider 1 remain the largest group.
        for (int i = kEntriesOfListedProvider; ok && i < kEntries; ++i) {
            // Gives 1 to 299 and leaves out supply 0, which belongs to provider 1. For i = 1000:
            // 1000 % 299 = 103, so supply 104.
            const int s = 1 + i % (kSupplies - 1);
            const std::vector<int>& ms = measures[s];
            // The measure advances once every 300 rows, and each supply needs at least one measure
            // for the remainder to be defined. For i = 1000 and three measures: 1000 / 300 = 3, 3
            // % 3 = 0, the first measure; the provider is 2 + 1000 = 1002 and the price 1500.
            ok = BenchDatabase::run(entry,
                     {s, ms[(i / kSupplies) % ms.size()], 2 + i % (kProviders - 1),
                      QStringLiteral("DESCRIPCION %1").arg(i, 5, 10, QLatin1Char('0')), 500.0 + i});
        }
        // After a failed insert the commit is skipped, and closing the connection discards the
        // open transaction.
        ok = ok && db.commit();
        db.close();
    }
    // Done outside the block because Qt requires that no QSqlDatabase or QSqlQuery object still
    // uses the connection when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
    return ok;
}

// Delivers the focus loss directly to the widget, so it works on a screen that is not shown and
// never had the focus. sendEvent returns after the handler has run, which lets a caller time the
// work it does.
void leave(QWidget* list) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(list, &out);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Must precede the QApplication, which loads its platform plugin when constructed. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchDatabase database(argc, argv, 41);
    const int runs = database.runs();

    // Lives until the end of main, since its last text goes into the error output and its count
    // into the closing note.
    SilentMessages messages;
    BenchMeasure fill;
    fill.start();
    if (!database.prepare(false, populate)) return 1;
    BenchReport::note(QStringLiteral("database ready in %1 s").arg(fill.wallMs() / 1000, 0, 'f', 1));
    database.describe();
    CurrentUser::setNick(QStringLiteral("ADMIN"));

    // The providers that receive the new entries, and the supplies.
    QStringList providers;
    // Takes at most 100 providers, from a place that depends on how many there are: 2,000 give
    // offset 1499, so the 1,500th to the 1,599th; 350 give offset 250, the last hundred; 40 give
    // offset 0 and all of them.
    for (const QVariantList& row :
         database.rows(QStringLiteral("SELECT Name FROM Provider ORDER BY Id LIMIT 100 OFFSET "
                                      "(SELECT CASE WHEN count(*) < 100 THEN 0 WHEN count(*) > 1599 THEN 1499 "
                                      "ELSE count(*) - 100 END FROM Provider)")))
        providers << row.value(0).toString();
    const int supplies = database.value(QStringLiteral("SELECT count(*) FROM TC_Inputs")).toInt();
    if (providers.isEmpty() || supplies < 2) {
        std::fprintf(stderr, "the database has no providers or supplies\n");
        return 1;
    }

    // Creating entries on the supply entry screen.
    {
        List_Price screen;
        // The widgets are looked up by object name, so these names must match those of the screen:
        // findChild returns null for a name it does not find.
        auto* provider = screen.findChild<QComboBox*>(QStringLiteral("CbnProvider"));
        auto* supply = screen.findChild<QComboBox*>(QStringLiteral("CbnImputs"));
        auto* measure = screen.findChild<QComboBox*>(QStringLiteral("CbnMeasure"));
        auto* description = screen.findChild<QLineEdit*>(QStringLiteral("TxtDescription"));
        auto* value = screen.findChild<QLineEdit*>(QStringLiteral("TxtValues"));
        auto* create = screen.findChild<QPushButton*>(QStringLiteral("BtnCreate"));
        auto* line = screen.findChild<QLabel*>(QStringLiteral("LblhelpGeneral"));
        std::vector<double> created, refused, createdCpu, refusedCpu;
        for (int i = 0; i < runs; ++i) {
            // Each round enters the same data twice. The first click must create the entry and the
            // second must be refused because of it, so the order false, true matters.
            for (const bool duplicate : {false, true}) {
                provider->setEditText(providers.at(i % providers.size()));
                // With more than 250 supplies the rounds go through indexes 150 to 249, for
                // example 155 in round 205; with fewer they go through the whole list.
                supply->setCurrentIndex(supplies > 250 ? 150 + i % 100 : i % supplies);
                leave(supply);
                measure->setCurrentIndex(1);
                description->setText(QStringLiteral("Nueva entrada %1").arg(i));
                value->setText(QStringLiteral("1234.5"));
                // Started once the fields are filled, so only the click counts. click() runs the
                // directly connected slots before it returns.
                BenchMeasure t;
                t.start();
                create->click();
                const double ms = t.wallMs();
                (duplicate ? refusedCpu : createdCpu).push_back(t.cpuMs());
                // The outcome is read from the help line of the screen. Success needs the exact
                // text, a refusal only the words "ya existe", so rewording either message there
                // makes this benchmark stop.
                const bool expected =
                    duplicate ? line->text().contains(QLatin1String("ya existe"))
                              : line->text() == QLatin1String("Insumo creado con exito!");
                if (!expected) {
                    std::fprintf(stderr, "unexpected outcome: %s (%s)\n", qPrintable(line->text()),
                                 qPrintable(messages.last));
                    return 1;
                }
                (duplicate ? refused : created).push_back(ms);
            }
        }
        BenchReport::times(QStringLiteral("pricelist: supply entry screen: create an entry (duplicate check incl.)"), created, 50,
                           createdCpu);
        BenchReport::times(QStringLiteral("pricelist: supply entry screen: refuse a duplicate"), refused, 50,
                           refusedCpu);
    }

    // The duplicate check alone, for an entry in the middle of the list.
    {
        // The names are fetched before the timing. The offset is half the current count, which
        // includes the entries created above: 50,041 entries give offset 25,020.
        const QList<QVariantList> names = database.rows(QStringLiteral(
            "SELECT i.Description, m.Description, p.Name FROM Suppliers_List_Prices s "
            "JOIN TC_Inputs i ON i.Id = s.Id_TC_Inputs JOIN TC_Measure m ON m.Id = s.Id_TC_Measure "
            "JOIN Provider p ON p.Id = s.Id_Provider ORDER BY s.Id LIMIT 1 "
            "OFFSET (SELECT count(*) / 2 FROM Suppliers_List_Prices)"));
        const QVariantList n = names.value(0);
        std::vector<double> checks, checksCpu;
        for (int i = 0; i < runs; ++i) {
            BenchMeasure t;
            t.start();
            // Only the time matters and the result is dropped. The number in the description makes
            // each call ask for a different text.
            C_List_Price::Q_Datos_Charge_S(n.value(0).toString(), n.value(1).toString(), n.value(2).toString(),
                                           QStringLiteral("NUEVA ENTRADA %1").arg(i));
            checks.push_back(t.wallMs());
            checksCpu.push_back(t.cpuMs());
        }
        BenchReport::times(QStringLiteral("pricelist: duplicate check query alone"), checks, 50, checksCpu);
        // For comparison: reading the whole listing, as a walk over it would.
        std::vector<double> listings, listingsCpu;
        // Eleven rounds whatever number of runs was asked for, as each one reads the complete
        // listing.
        for (int i = 0; i < 11; ++i) {
            BenchMeasure t;
            t.start();
            C_List_Price::Datos_Charge_S();
            listings.push_back(t.wallMs());
            listingsCpu.push_back(t.cpuMs());
        }
        BenchReport::times(QStringLiteral("pricelist: full listing read (Datos_Charge_S), for comparison"), listings, 0,
                           listingsCpu);
    }

    // Leaving the measure list of the price editing screen, for the provider,
    // supply and measure with the most entries.
    {
        // Ties go to the lowest provider Id. In the filled database this finds provider 1 with
        // supply 0 and its 200 entries.
        const QVariantList most = database.rows(QStringLiteral(
            "SELECT p.Name, s.Id_TC_Inputs, m.Description, count(*) AS n FROM Suppliers_List_Prices s "
            "JOIN Provider p ON p.Id = s.Id_Provider JOIN TC_Measure m ON m.Id = s.Id_TC_Measure "
            "GROUP BY s.Id_Provider, s.Id_TC_Inputs, s.Id_TC_Measure, p.Name, m.Description ORDER BY n DESC, "
            "s.Id_Provider LIMIT 1"))
                                      .value(0);
        const int count = most.value(3).toInt();
        List_PriceEdit screen;
        auto* provider = screen.findChild<QComboBox*>(QStringLiteral("CbnProvider"));
        auto* supply = screen.findChild<QComboBox*>(QStringLiteral("CbnImputs"));
        auto* measure = screen.findChild<QComboBox*>(QStringLiteral("CbnMeasure"));
        auto* entries = screen.findChild<QComboBox*>(QStringLiteral("CbnDescription"));
        auto* grid = screen.findChild<FlexGrid*>(QStringLiteral("GridList"));
        std::vector<double> listed, listedCpu;
        for (int i = 0; i < runs; ++i) {
            provider->setEditText(most.value(0).toString());
            // Uses the supply Id as a position in the list, which holds as long as the list is in
            // Id order and the Ids run from 0 without gaps.
            supply->setCurrentIndex(most.value(1).toInt());
            leave(supply);
            measure->setCurrentIndex(measure->findText(most.value(2).toString()));
            BenchMeasure t;
            t.start();
            // The only step timed; the provider, supply and measure are chosen again before the
            // timer starts in each round.
            leave(measure);
            listed.push_back(t.wallMs());
            listedCpu.push_back(t.cpuMs());
            // The grid counts its heading row and the description list has none: 200 entries mean
            // 201 rows and 200 items. A listing that added to the previous one instead of
            // replacing it would be caught here in the second round.
            if (grid->Rows() != count + 1 || entries->count() != count) {
                std::fprintf(stderr, "unexpected listing: %d rows of %d (%s)\n", grid->Rows() - 1, count,
                             qPrintable(messages.last));
                return 1;
            }
        }
        BenchReport::note(QStringLiteral("the provider with the most entries of one supply and measure has %1").arg(count));
        BenchReport::times(QStringLiteral("pricelist: price editing screen, leave the measure list (200 entries)"), listed, 100,
                           listedCpu);
    }
    BenchReport::note(QStringLiteral("message boxes during the runs: %1 (one per refused duplicate)").arg(messages.count));
    // Both screens were local to their blocks and are already destroyed when the connections are
    // closed.
    Database::closeAll();
    return 0;
}
