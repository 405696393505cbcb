// What clients owe, at workshop scale: the generated database of one or ten
// years (--db FILE; without it, one year is generated here). Measures
// recording a receipt (the commit included), opening "Cartera" (every
// client's debt by age, read and shown), a client's statement over five
// years, and the glance figures the main window shows at start.
//
// Run: build-dir/bench/bench_collections [runs] [--db FILE]

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_database.h"
#include "bench_measure.h"
#include "bench_report.h"
#include "bench_widgets.h"
#include "c_cartera.h"
#include "c_receipts.h"
#include "cartera.h"
#include "current_user.h"
#include "database.h"
#include "flex_grid.h"
#include "scale_data.h"
#include "silent_messages.h"

namespace {

bool fill(const QString& path) {
    const QString name = QStringLiteral("bench-fill");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        DbError error;
        if (Database::openFile(db, path, false, &error)) {
            db.transaction();
            QString why;
            ok = ScaleData::insert(db, 1, ScaleData::defaultSeed(), BenchDatabase::password(), &why) && db.commit();
            if (!ok) std::fprintf(stderr, "%s\n", qPrintable(why));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchDatabase database(argc, argv, 21);
    const int runs = database.runs();
    SilentMessages messages;
    if (!database.prepare(false, fill)) return 1;
    database.describe();
    CurrentUser::setNick(QStringLiteral("ADMIN"));

    const qint64 receipts = database.value(QStringLiteral("SELECT count(*) FROM Receipt")).toLongLong();
    const qint64 invoices =
        database.value(QStringLiteral("SELECT count(*) FROM Project WHERE CampoType_Operator = 'Factura'"))
            .toLongLong();
    // The client with the most invoices, for the statement.
    const qint64 client = database
                              .value(QStringLiteral("SELECT Id_Client FROM Project WHERE CampoType_Operator = "
                                                    "'Factura' GROUP BY Id_Client ORDER BY count(*) DESC LIMIT 1"))
                              .toLongLong();
    const QString lastDay =
        database.value(QStringLiteral("SELECT max(CreateDate) FROM Project")).toString().left(10);
    const QDate today = QDate::fromString(lastDay, Qt::ISODate);
    BenchReport::note(QStringLiteral("%1 invoices, %2 receipts").arg(invoices).arg(receipts));

    // Recording a receipt: a small payment on an invoice that owes, stored
    // with its number in one unit.
    {
        const RowTable owing = C_Receipts::Invoices(QString(), runs);
        if (owing.rowCount() < runs) {
            std::fprintf(stderr, "too few invoices owe: %d\n", owing.rowCount());
            return 1;
        }
        std::vector<double> ms, cpu;
        for (int i = 0; i < runs; ++i) {
            C_Receipts::Receipt r;
            r.Id_Project = owing.value(C_Receipts::IKey, i).toLongLong();
            r.CreateDate = lastDay;
            r.Amount = 1000;
            r.Method = QStringLiteral("efectivo");
            r.Id_User = 1;
            QString refusal;
            BenchMeasure t;
            t.start();
            const qint64 key = C_Receipts::Store_Receipt(r, nullptr, &refusal);
            ms.push_back(t.wallMs());
            cpu.push_back(t.cpuMs());
            if (key <= 0) {
                std::fprintf(stderr, "receipt not stored: %s %s\n", qPrintable(refusal), qPrintable(messages.last));
                return 1;
            }
        }
        BenchReport::times(QStringLiteral("collections: recording a receipt (commit included)"), ms, 20, cpu);
    }

    // Opening "Cartera": every client's debt by age, read and shown.
    {
        std::vector<double> ms, cpu;
        for (int i = 0; i < runs; ++i) {
            BenchMeasure t;
            t.start();
            auto screen = std::make_unique<Cartera>();
            ms.push_back(t.wallMs());
            cpu.push_back(t.cpuMs());
            if (BenchWidgets::control<PagedGrid>(screen.get(), "GridAging")->Rows() < 2) {
                std::fprintf(stderr, "no client owes\n");
                return 1;
            }
        }
        BenchReport::times(QStringLiteral("collections: opening Cartera (every client's debt by age)"), ms, 300,
                           cpu);
    }

    // A client's statement over five years.
    {
        std::vector<double> ms, cpu;
        qint64 lines = 0;
        for (int i = 0; i < runs; ++i) {
            BenchMeasure t;
            t.start();
            const C_Cartera::Statement s = C_Cartera::Client_Statement(client, today.addYears(-5), today);
            ms.push_back(t.wallMs());
            cpu.push_back(t.cpuMs());
            lines = s.lines.size();
        }
        BenchReport::note(QStringLiteral("statement of %1 lines").arg(lines));
        BenchReport::times(QStringLiteral("collections: a client's statement over five years"), ms, 100, cpu);
    }

    // The glance figures at start.
    {
        std::vector<double> ms, cpu;
        for (int i = 0; i < runs; ++i) {
            BenchMeasure t;
            t.start();
            const C_Cartera::Glance g = C_Cartera::Figures(today);
            ms.push_back(t.wallMs());
            cpu.push_back(t.cpuMs());
            if (g.owed <= 0) {
                std::fprintf(stderr, "nothing owed\n");
                return 1;
            }
        }
        BenchReport::times(QStringLiteral("collections: the glance figures at start"), ms, 50, cpu);
    }
    return 0;
}
