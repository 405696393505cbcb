// Price list at workshop scale: 2,000 providers, 300 supplies and 50,000 price
// entries. Measures the creation of an entry on the supply entry screen (its
// duplicate check included) and leaving the measure list of the price editing
// screen for a provider with 200 entries of one supply and measure.
//
// Run: build-dir/bench/bench_pricelist [runs]

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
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

#include "c_connections.h"
#include "c_general_procedures.h"
#include "c_list_price.h"
#include "current_user.h"
#include "database.h"
#include "database_setup.h"
#include "flex_grid.h"
#include "list_price.h"
#include "list_priceedit.h"
#include "message_service.h"

namespace {

const int kProviders = 2000;
const int kSupplies = 300;
const int kMeasuresPerNewSupply = 3;
const int kEntries = 50000;
const int kEntriesOfListedProvider = 200;

// Boxes are counted, never shown.
class SilentMessages : public MessageService {
public:
    Answer ask(const QString& text, const QString&, Icon, Buttons) override {
        ++count;
        last = text;
        return Ok;
    }
    int count = 0;
    QString last;
};

bool run(QSqlQuery& q, const QVariantList& binds) {
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (!q.exec()) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

bool populate(const QString& path) {
    bool ok = false;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-fill"));
        DbError error;
        if (!Database::openFile(db, path, false, &error)) return false;
        db.transaction();
        QSqlQuery q(db);
        ok = true;
        // Supplies beyond the initial ones, three measures each.
        q.exec(QStringLiteral("SELECT max(Id) FROM TC_Inputs"));
        q.next();
        const int firstSupply = q.value(0).toInt() + 1;
        q.exec(QStringLiteral("SELECT max(Id) FROM TC_Measure"));
        q.next();
        int measureId = q.value(0).toInt() + 1;
        QSqlQuery supply(db), measure(db), provider(db), entry(db);
        supply.prepare(QStringLiteral("INSERT INTO TC_Inputs (Id, Description) VALUES (?, ?)"));
        measure.prepare(QStringLiteral(
            "INSERT INTO TC_Measure (Id, Description, Id_TC_Inputs) VALUES (?, ?, ?)"));
        for (int s = firstSupply; ok && s < kSupplies; ++s) {
            ok = run(supply, {s, QStringLiteral("INSUMO %1").arg(s, 3, 10, QLatin1Char('0'))});
            for (int m = 0; ok && m < kMeasuresPerNewSupply; ++m)
                ok = run(measure, {measureId++, QStringLiteral("MEDIDA %1-%2").arg(s).arg(m), s});
        }
        provider.prepare(QStringLiteral(
            "INSERT INTO Provider (Name, IdDocument, Documents, StreetAddress, Phone, "
            "Email, Observations, Id_User, CreateDate) "
            "VALUES (?, 1, ?, 'CALLE 1', '6010000000', '', '', 1, '2026-01-01')"));
        for (int p = 1; ok && p <= kProviders; ++p)
            ok = run(provider, {QStringLiteral("PROVEEDOR %1").arg(p, 4, 10, QLatin1Char('0')),
                                900000000 + p});

        // The measures of each supply, to keep every entry consistent.
        std::vector<std::vector<int>> measures(kSupplies);
        q.exec(QStringLiteral("SELECT Id, Id_TC_Inputs FROM TC_Measure ORDER BY Id"));
        while (q.next()) measures[q.value(1).toInt()].push_back(q.value(0).toInt());

        entry.prepare(QStringLiteral(
            "INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, Id_Provider, "
            "Description, Price, Id_User, CreateDate) VALUES (?, ?, ?, ?, ?, 1, '2026-01-01')"));
        // Provider 1 sells supply 0 in its first measure under 200 descriptions.
        for (int i = 0; ok && i < kEntriesOfListedProvider; ++i)
            ok = run(entry,
                     {0, measures[0][0], 1,
                      QStringLiteral("ENTRADA %1").arg(i, 3, 10, QLatin1Char('0')), 1000 + i});
        for (int i = kEntriesOfListedProvider; ok && i < kEntries; ++i) {
            const int s = 1 + i % (kSupplies - 1);
            const std::vector<int>& ms = measures[s];
            ok = run(entry,
                     {s, ms[(i / kSupplies) % ms.size()], 2 + i % (kProviders - 1),
                      QStringLiteral("DESCRIPCION %1").arg(i, 5, 10, QLatin1Char('0')), 500.0 + i});
        }
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
    return ok;
}

double medianMs(std::vector<qint64> ns) {
    std::sort(ns.begin(), ns.end());
    const size_t n = ns.size();
    const double mid = n % 2 ? double(ns[n / 2]) : (ns[n / 2 - 1] + ns[n / 2]) / 2.0;
    return mid / 1e6;
}

void report(const char* what, const std::vector<qint64>& ns, double goalMs) {
    const double median = medianMs(ns);
    const auto [lo, hi] = std::minmax_element(ns.begin(), ns.end());
    std::printf("%-58s median %7.2f ms  (min %.2f, max %.2f, %zu runs)  goal <= %.0f ms: %s\n",
                what, median, *lo / 1e6, *hi / 1e6, ns.size(), goalMs,
                median <= goalMs ? "met" : "NOT MET");
}

void leave(QWidget* list) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(list, &out);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(3, QString::fromLocal8Bit(argv[1]).toInt()) : 41;

    SilentMessages messages;
    MessageService::install(&messages);
    QTemporaryDir dir;
    C_Connections::setProgramFolder(dir.path());
    QString password = QStringLiteral("Clave-Banco-1");
    QString error;
    if (!DatabaseSetup::create(C_Connections::databasePath(), false, &password, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QElapsedTimer fill;
    fill.start();
    if (!populate(C_Connections::databasePath())) return 1;
    std::printf("database: %lld providers, %lld supplies, %lld price entries (filled in %.1f s)\n",
                C_General_Procedures::Q_Combo(QStringLiteral("Provider")),
                C_General_Procedures::Q_Combo(QStringLiteral("TC_Inputs")),
                C_General_Procedures::Q_Combo(QStringLiteral("Suppliers_List_Prices")),
                fill.elapsed() / 1000.0);
    CurrentUser::setNick(QStringLiteral("ADMIN"));

    // Creating entries on the supply entry screen.
    {
        List_Price screen;
        auto* provider = screen.findChild<QComboBox*>(QStringLiteral("CbnProvider"));
        auto* supply = screen.findChild<QComboBox*>(QStringLiteral("CbnImputs"));
        auto* measure = screen.findChild<QComboBox*>(QStringLiteral("CbnMeasure"));
        auto* description = screen.findChild<QLineEdit*>(QStringLiteral("TxtDescription"));
        auto* value = screen.findChild<QLineEdit*>(QStringLiteral("TxtValues"));
        auto* create = screen.findChild<QPushButton*>(QStringLiteral("BtnCreate"));
        auto* line = screen.findChild<QLabel*>(QStringLiteral("LblhelpGeneral"));
        std::vector<qint64> created, refused;
        for (int i = 0; i < runs; ++i) {
            for (const bool duplicate : {false, true}) {
                provider->setEditText(
                    QStringLiteral("PROVEEDOR %1").arg(1500 + i % 100, 4, 10, QLatin1Char('0')));
                supply->setCurrentIndex(150 + i % 100);
                leave(supply);
                measure->setCurrentIndex(1);
                description->setText(QStringLiteral("Nueva entrada %1").arg(i));
                value->setText(QStringLiteral("1234.5"));
                QElapsedTimer t;
                t.start();
                create->click();
                const qint64 ns = t.nsecsElapsed();
                const bool expected =
                    duplicate ? line->text().contains(QLatin1String("ya existe"))
                              : line->text() == QLatin1String("Insumo creado con exito!");
                if (!expected) {
                    std::fprintf(stderr, "unexpected outcome: %s (%s)\n", qPrintable(line->text()),
                                 qPrintable(messages.last));
                    return 1;
                }
                (duplicate ? refused : created).push_back(ns);
            }
        }
        report("supply entry screen: create an entry (duplicate check incl.)", created, 50);
        report("supply entry screen: refuse a duplicate", refused, 50);
    }

    // The duplicate check alone.
    {
        std::vector<qint64> checks;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            C_List_Price::Q_Datos_Charge_S(
                QStringLiteral("INSUMO 150"), QStringLiteral("MEDIDA 150-1"),
                QStringLiteral("PROVEEDOR 1500"), QStringLiteral("NUEVA ENTRADA %1").arg(i));
            checks.push_back(t.nsecsElapsed());
        }
        report("duplicate check query alone", checks, 50);
        // For comparison: reading the whole listing, as a walk over it would.
        std::vector<qint64> listings;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            C_List_Price::Datos_Charge_S();
            listings.push_back(t.nsecsElapsed());
        }
        std::printf("%-58s median %7.2f ms  (for comparison only)\n",
                    "full listing read (Datos_Charge_S)", medianMs(listings));
    }

    // Leaving the measure list of the price editing screen.
    {
        List_PriceEdit screen;
        auto* provider = screen.findChild<QComboBox*>(QStringLiteral("CbnProvider"));
        auto* supply = screen.findChild<QComboBox*>(QStringLiteral("CbnImputs"));
        auto* measure = screen.findChild<QComboBox*>(QStringLiteral("CbnMeasure"));
        auto* entries = screen.findChild<QComboBox*>(QStringLiteral("CbnDescription"));
        auto* grid = screen.findChild<FlexGrid*>(QStringLiteral("GridList"));
        std::vector<qint64> listed;
        for (int i = 0; i < runs; ++i) {
            provider->setEditText(QStringLiteral("PROVEEDOR 0001"));
            supply->setCurrentIndex(0);
            leave(supply);
            measure->setCurrentIndex(0);
            QElapsedTimer t;
            t.start();
            leave(measure);
            listed.push_back(t.nsecsElapsed());
            if (grid->Rows() != kEntriesOfListedProvider + 1 ||
                entries->count() != kEntriesOfListedProvider) {
                std::fprintf(stderr, "unexpected listing: %d rows (%s)\n", grid->Rows(),
                             qPrintable(messages.last));
                return 1;
            }
        }
        report("price editing screen: leave the measure list (200 entries)", listed, 100);
    }
    std::printf("message boxes during the runs: %d (one per refused duplicate)\n", messages.count);
    MessageService::install(nullptr);
    Database::closeAll();
    return 0;
}
