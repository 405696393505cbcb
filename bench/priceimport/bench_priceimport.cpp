// A provider's price list of 10,000 rows imported against the price list:
// the preview (the file's text read and every row compared with the
// provider's entries) and applying it (a third of the prices changed, each
// with its history row, and new entries) in one transaction.
//
// Run: build-dir/bench/bench_priceimport [runs] [--db FILE]
// With --db the list is made from the entries of the file's provider with
// the most entries, completed with new descriptions up to 10,000 rows;
// without, a new database is filled with such a provider.

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QLocale>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench_database.h"
#include "bench_measure.h"
#include "bench_report.h"
#include "c_price_import.h"
#include "current_user.h"
#include "database.h"
#include "formats.h"
#include "price_list_file.h"
#include "silent_messages.h"

namespace {

const int kRows = 10000;

// Without a given file: provider 1 sells 8,000 entries over the initial
// supplies and measures.
bool populate(const QString& path) {
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-fill"));
        DbError error;
        if (!Database::openFile(db, path, false, &error)) return false;
        db.transaction();
        QSqlQuery measures(db), entry(db);
        measures.exec(QStringLiteral("SELECT Id, Id_TC_Inputs FROM TC_Measure ORDER BY Id"));
        std::vector<std::pair<int, int>> pairs;
        while (measures.next()) pairs.push_back({measures.value(1).toInt(), measures.value(0).toInt()});
        entry.prepare(QStringLiteral("INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, Id_Provider, "
                                     "Description, Price, Id_User, CreateDate) VALUES (?, ?, 1, ?, ?, 1, '2026-01-01')"));
        ok = !pairs.empty();
        for (int i = 0; ok && i < 8000; ++i) {
            const auto& p = pairs[size_t(i) % pairs.size()];
            ok = BenchDatabase::run(entry, {p.first, p.second, QStringLiteral("REFERENCIA %1").arg(i), 1000 + i * 10});
        }
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
    return ok;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    Formats::useProgramLocale();
    BenchDatabase database(argc, argv, 11);
    const int runs = database.runs();
    SilentMessages messages;
    if (!database.prepare(true, populate)) return 1;
    database.describe();
    CurrentUser::setNick(QStringLiteral("ADMIN"));

    const QVariantList most = database
                                  .rows(QStringLiteral("SELECT Id_Provider, count(*) AS n FROM Suppliers_List_Prices "
                                                       "GROUP BY Id_Provider ORDER BY n DESC LIMIT 1"))
                                  .value(0);
    const qint64 provider = most.value(0).toLongLong();
    const QList<QVariantList> entries = database.rows(
        QStringLiteral("SELECT i.Description, m.Description, s.Description, s.Price FROM Suppliers_List_Prices s "
                       "JOIN TC_Inputs i ON i.Id = s.Id_TC_Inputs JOIN TC_Measure m ON m.Id = s.Id_TC_Measure "
                       "WHERE s.Id_Provider = %1 ORDER BY s.Id LIMIT %2")
            .arg(provider)
            .arg(kRows));
    if (entries.isEmpty()) {
        std::fprintf(stderr, "the database has no price entries\n");
        return 1;
    }
    BenchReport::note(QStringLiteral("provider %1 with %2 entries; %3 rows of the list are its own")
                          .arg(provider)
                          .arg(most.value(1).toInt())
                          .arg(entries.size()));

    // The list as the provider would send it, completed with new offers up to
    // 10,000 rows (new in the first run, known from then on); run r raises a
    // third of the prices by r + 1 percent over their first price.
    const auto listText = [&](int run) {
        QByteArray out = "Insumo;Medida;Descripción;Precio\r\n";
        for (int i = 0; i < kRows; ++i) {
            const QVariantList& e = entries[i % entries.size()];
            const bool own = i < entries.size();
            double price = e.value(3).toDouble();
            if (i % 3 == 0) price = std::round(price * (100 + run + 1)) / 100;
            const QString description = own ? e.value(2).toString() : QStringLiteral("NUEVA %1").arg(i);
            out += (e.value(0).toString() + u';' + e.value(1).toString() + u';' + description + u';' +
                    QLocale().toString(price, 'f', 2) + QStringLiteral("\r\n"))
                       .toUtf8();
        }
        return out;
    };
    const C_Price_Import::Mapping mapping = {QStringLiteral("Insumo"), QStringLiteral("Medida"),
                                             QStringLiteral("Descripción"), QStringLiteral("Precio")};
    const qint64 user = CurrentUser::id();

    std::vector<double> previews, previewsCpu, applies, appliesCpu;
    for (int run = 0; run < runs; ++run) {
        const QByteArray text = listText(run);
        BenchMeasure t;
        t.start();
        QList<QStringList> rows;
        QString message;
        if (!PriceListFile::parse(text, &rows, &message)) {
            std::fprintf(stderr, "the list was not read: %s\n", qPrintable(message));
            return 1;
        }
        const C_Price_Import::Preview preview = C_Price_Import::Build(provider, rows, mapping);
        previews.push_back(t.wallMs());
        previewsCpu.push_back(t.cpuMs());
        if (preview.lines.size() != kRows || !preview.error.isEmpty()) {
            std::fprintf(stderr, "unexpected preview: %d lines, %d not understood (%s)\n", int(preview.lines.size()),
                         preview.counts[C_Price_Import::NotUnderstood],
                         qPrintable(preview.error + preview.lines.value(0).reason));
            return 1;
        }
        BenchMeasure a;
        a.start();
        if (C_Price_Import::Apply(provider, preview, mapping, user) != QLatin1String("OK")) {
            std::fprintf(stderr, "the list was not stored: %s\n", qPrintable(messages.last));
            return 1;
        }
        applies.push_back(a.wallMs());
        appliesCpu.push_back(a.cpuMs());
        if (run == 0)
            BenchReport::note(QStringLiteral("first run (later runs find the new ones): %1 new, %2 changed, %3 unchanged, %4 not understood")
                                  .arg(preview.counts[C_Price_Import::New])
                                  .arg(preview.counts[C_Price_Import::Changed])
                                  .arg(preview.counts[C_Price_Import::Unchanged])
                                  .arg(preview.counts[C_Price_Import::NotUnderstood]));
    }
    BenchReport::times(QStringLiteral("priceimport: preview of a 10,000-row list (read and compared)"), previews, 500,
                       previewsCpu);
    BenchReport::times(QStringLiteral("priceimport: apply it (changes with history, new entries)"), applies, 1000,
                       appliesCpu);
    Database::closeAll();
    return 0;
}
