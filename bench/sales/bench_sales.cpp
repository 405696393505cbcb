// The quotation and invoice screen at workshop scale: 20,000 clients and 500
// offers of one supply and measure. Measures filling the client search list
// (its first page; the rest is read as it is scrolled), a key typed into it
// (the clients holding the text asked of the database), leaving the measure
// list (the offer grid filled, widened and coloured) and adding the 200th
// material line (grid, widening, colours and totals).
//
// Run: build-dir/bench/bench_sales [runs] [--db FILE]
// With --db the offers are those of the supply and measure offered most.

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_database.h"
#include "bench_measure.h"
#include "bench_report.h"
#include "bench_widgets.h"
#include "c_general_procedures.h"
#include "current_user.h"
#include "database.h"
#include "flex_grid.h"
#include "invoiceandquotation.h"
#include "party_search_list.h"
#include "screen_modes.h"
#include "silent_messages.h"

namespace {

using BenchWidgets::control;
using BenchWidgets::sendFocus;

// Clients serve the search list and the typing; providers and offers serve the offer grid. kLines
// is the length at which adding a line is timed.
const int kClients = 20000;
const int kProviders = 50;
const int kOffers = 500;
const int kLines = 200;

// Fills the file at path over a connection of its own, removed again at the end. The first insert
// that fails clears ok, which stops the remaining loops and prevents the commit.
bool populate(const QString& path) {
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-fill"));
        DbError error;
        if (!Database::openFile(db, path, false, &error)) return false;
        // A single transaction spares SQLite a commit for each of the more than 20,000 rows.
        db.transaction();
        QSqlQuery client(db), provider(db), entry(db);
        // Clients and providers share this statement. The table name is put in as text because SQL
        // does not accept a table name as a bound value; the question marks stay for the name and
        // the document.
        const QString party = QStringLiteral(
            "INSERT INTO %1 (Name, IdDocument, Documents, StreetAddress, Phone, Email, Observations, Id_User, "
            "CreateDate) VALUES (?, 0, ?, 'CALLE 1', '6010000000', '', '', 1, '2026-01-01')");
        client.prepare(party.arg(QStringLiteral("Client")));
        // Client 7 becomes CLIENTE 00007 with document 10000007.
        for (int c = 1; ok && c <= kClients; ++c)
            ok = BenchDatabase::run(client, {QStringLiteral("CLIENTE %1").arg(c, 5, 10, QLatin1Char('0')), 10000000 + c});
        provider.prepare(party.arg(QStringLiteral("Provider")));
        for (int p = 1; ok && p <= kProviders; ++p)
            ok = BenchDatabase::run(provider, {QStringLiteral("PROVEEDOR %1").arg(p, 2, 10, QLatin1Char('0')), 900000000 + p});
        // Every offer for supply 0 in its measure 0.
        entry.prepare(QStringLiteral(
            "INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, Id_Provider, Description, Price, "
            "Id_User, CreateDate) VALUES (0, 0, ?, ?, ?, 1, '2026-01-01')"));
        // The offers rotate over provider Ids 1 to 50, ten for each, which relies on the providers
        // having been numbered from 1. Prices rise from 20,000 to 38,463 and no two are equal.
        for (int i = 0; ok && i < kOffers; ++i)
            ok = BenchDatabase::run(entry, {1 + i % kProviders,
                             QStringLiteral("TABLERO MDF CRUDO 3 MM REFERENCIA %1").arg(i, 3, 10, QLatin1Char('0')),
                             20000 + 37 * i});
        ok = ok && db.commit();
        db.close();
    }
    // Outside the block, once the database and query objects that used the connection are gone.
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
    return ok;
}

// The supply and measure chosen as the user does; the offers are then listed.
void chooseOffers(QWidget* screen, int supplyIndex, const QString& measureText) {
    auto* supply = control<QComboBox>(screen, "CbnImputs");
    sendFocus(supply, QEvent::FocusIn);
    supply->setCurrentIndex(supplyIndex);
    sendFocus(supply, QEvent::FocusOut);
    auto* measure = control<QComboBox>(screen, "CbnMeasure");
    // Only selects the measure. The focus loss that lists the offers is left to the caller, so
    // that it can be timed by itself. A text that is not in the list gives index -1, no selection.
    measure->setCurrentIndex(measure->findText(measureText));
}

}  // namespace

int main(int argc, char* argv[]) {
    // Set before the QApplication, which picks its platform when constructed; a value from the
    // environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchDatabase database(argc, argv, 21);
    const int runs = database.runs();

    SilentMessages messages;
    if (!database.prepare(false, populate)) return 1;
    database.describe();
    CurrentUser::setNick(QStringLiteral("ADMIN"));
    const qint64 clients = C_General_Procedures::Q_Combo(QStringLiteral("Client"));
    // Counts the offers of each supply and measure over all providers, with ties going to the
    // lowest Ids. The filled database gives supply 0 and 500 offers.
    const QVariantList most = database.rows(QStringLiteral(
        "SELECT s.Id_TC_Inputs, m.Description, count(*) AS n FROM Suppliers_List_Prices s "
        "JOIN TC_Measure m ON m.Id = s.Id_TC_Measure GROUP BY s.Id_TC_Inputs, s.Id_TC_Measure, m.Description "
        "ORDER BY n DESC, s.Id_TC_Inputs, s.Id_TC_Measure LIMIT 1")).value(0);
    // The Id serves as the position in the supply list, so the list must follow the Ids from 0
    // without gaps.
    const int supplyIndex = most.value(0).toInt();
    const QString measureText = most.value(1).toString();
    const int offerCount = most.value(2).toInt();
    BenchReport::note(QStringLiteral("%1 clients; the supply and measure offered most have %2 offers")
                          .arg(clients)
                          .arg(offerCount));

    // Filling the client search list (the "Documento" and "Nombre" options).
    {
        InvoiceAndQuotation screen;
        ScreenModes::apply(&screen, QStringLiteral("invoice"));
        auto* search = control<QComboBox>(&screen, "CbnSearch");
        std::vector<double> ms, cpu;
        for (int i = 0; i < runs; ++i) {
            // The two options alternate, so no click repeats the option of the click before it.
            auto* option = control<QAbstractButton>(&screen, i % 2 ? "OpName" : "Opdoc");
            BenchMeasure t;
            t.start();
            option->click();
            ms.push_back(t.wallMs());
            cpu.push_back(t.cpuMs());
            // A list of fewer clients than one page must hold them all; a longer one must hold
            // exactly a page. More entries would mean that the whole table was read or that the
            // previous fill was not cleared.
            if (search->count() != qMin<qint64>(clients, PartySearchList::pageSize())) {
                std::fprintf(stderr, "client list holds %d entries\n", search->count());
                return 1;
            }
        }
        BenchReport::times(QStringLiteral("sales: client search list filled (first page)"), ms, 50, cpu);
    }

    // Typing a name into the client list: each key narrows the list.
    {
        InvoiceAndQuotation screen;
        ScreenModes::apply(&screen, QStringLiteral("invoice"));
        screen.show();
        control<QAbstractButton>(&screen, "OpName")->click();
        QLineEdit* edit = control<QComboBox>(&screen, "CbnSearch")->lineEdit();
        std::vector<double> ms, cpu;
        for (int i = 0; i < runs; ++i) {
            // Emptied outside the timing. The text then grows from G to GOMEZ, and each key is a
            // sample of its own: 10 runs give 50 times.
            edit->clear();
            for (const char key : {'G', 'O', 'M', 'E', 'Z'}) {
                BenchMeasure t;
                t.start();
                QTest::keyClick(edit, key);
                // Part of the time measured, so that work the key press leaves in the event queue,
                // such as repainting, is counted too.
                QApplication::processEvents();
                ms.push_back(t.wallMs());
                cpu.push_back(t.cpuMs());
            }
        }
        BenchReport::times(QStringLiteral("sales: a key typed in the client list (list narrowed)"), ms, 50, cpu);
    }

    // Leaving the measure list: the offers listed, widened and coloured.
    {
        InvoiceAndQuotation screen;
        ScreenModes::apply(&screen, QStringLiteral("invoice"));
        // The choice is made once; the loop below only repeats leaving the measure list with the
        // same supply and measure.
        chooseOffers(&screen, supplyIndex, measureText);
        auto* measure = control<QComboBox>(&screen, "CbnMeasure");
        auto* offers = control<FlexGrid>(&screen, "GridList_Input");
        std::vector<double> ms, cpu;
        for (int i = 0; i < runs; ++i) {
            BenchMeasure t;
            t.start();
            sendFocus(measure, QEvent::FocusOut);
            ms.push_back(t.wallMs());
            cpu.push_back(t.cpuMs());
            // One row is the heading. Since every round lists the same offers, the count must stay
            // the same and not grow.
            if (offers->Rows() != offerCount + 1) {
                std::fprintf(stderr, "offer grid holds %d rows: %s\n", offers->Rows(), qPrintable(messages.last));
                return 1;
            }
        }
        BenchReport::times(QStringLiteral("sales: leaving the measure list (offers of the most offered)"), ms, 100, cpu);
    }

    // Adding the 200th line to a document of 199 lines.
    {
        std::vector<double> ms, cpu;
        // Each sample needs a new screen and 200 added lines, so half the runs are made, but at
        // least 3: 21 runs give 10 screens, 4 runs give 3.
        const int screens = qMax(3, runs / 2);
        for (int i = 0; i < screens; ++i) {
            InvoiceAndQuotation screen;
            ScreenModes::apply(&screen, QStringLiteral("invoice"));
            screen.show();
            chooseOffers(&screen, supplyIndex, measureText);
            // The offers must be in the grid before the loop, because each line is added by a
            // click on one of its rows.
            sendFocus(control<QComboBox>(&screen, "CbnMeasure"), QEvent::FocusOut);
            auto* offers = control<FlexGrid>(&screen, "GridList_Input");
            auto* quantity = control<QLineEdit>(&screen, "TxtQuanty");
            for (int line = 1; line <= kLines; ++line) {
                quantity->setText(QString::number(1 + line % 7));
                BenchMeasure t;
                t.start();
                emit offers->cellClicked(1 + (line * 13) % offerCount, 5);
                // The timer restarts with every line, but only the last one is kept, when the grid
                // already holds 199.
                if (line == kLines) ms.push_back(t.wallMs()), cpu.push_back(t.cpuMs());
            }
            // Handles what the clicks left in the queue before the lines are counted, outside the
            // time measured.
            QApplication::processEvents();
            // The count includes the heading row, so 200 lines give 201. A click that added
            // nothing shows up here as a lower number.
            if (screen.Count_GOperative() != kLines + 1) {
                std::fprintf(stderr, "%lld lines added: %s\n", screen.Count_GOperative() - 1,
                             qPrintable(messages.last));
                return 1;
            }
        }
        BenchReport::times(QStringLiteral("sales: adding the 200th line (grid, widening, totals)"), ms, 30, cpu);
    }
    // The screens belong to the blocks above and no longer exist when the connections are closed.
    Database::closeAll();
    return 0;
}
