// Writing the three document workbooks from their templates: the invoice,
// the collection bill and the quotation, each timed from opening the
// template to the renamed file in its folder.
//
// Run: build-dir/bench/bench_export [runs]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "c_connections.h"
#include "document_workbooks.h"
#include "formats.h"

namespace {

double medianMs(std::vector<qint64> ns) {
    std::sort(ns.begin(), ns.end());
    const size_t n = ns.size();
    const double mid = n % 2 ? double(ns[n / 2]) : (ns[n / 2 - 1] + ns[n / 2]) / 2.0;
    return mid / 1e6;
}

// Processor time of this process: on a machine shared with other work the
// wall-clock figures also hold the time spent waiting for a core.
qint64 cpuNs() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void report(const char* what, const std::vector<qint64>& ns, const std::vector<qint64>& cpu,
            double goalMs) {
    const double median = medianMs(ns);
    const auto [lo, hi] = std::minmax_element(ns.begin(), ns.end());
    std::printf(
        "%-26s median %6.2f ms  (min %.2f, max %.2f, %zu runs; processor time median %.2f ms)"
        "  goal <= %.0f ms: %s\n",
        what, median, *lo / 1e6, *hi / 1e6, ns.size(), medianMs(cpu), goalMs,
        median <= goalMs ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(3, QString::fromLocal8Bit(argv[1]).toInt()) : 41;

    // The templates built beside the program, used from a scratch program folder.
    const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    QTemporaryDir dir;
    C_Connections::setProgramFolder(dir.path());
    for (const auto d : {DocumentWorkbooks::Invoice, DocumentWorkbooks::CollectionBill,
                         DocumentWorkbooks::Quotation}) {
        if (!QFile::copy(built + u'/' + DocumentWorkbooks::templateName(d),
                         DocumentWorkbooks::templatePath(d))) {
            std::fprintf(stderr, "template %s not found in %s\n",
                         qPrintable(DocumentWorkbooks::templateName(d)), qPrintable(built));
            return 1;
        }
    }

    DocumentSheet sheet;
    sheet.date = Formats::shortDate(QDate::currentDate());
    sheet.deliveryDate = QDate::currentDate().addDays(15);
    sheet.clientName = QStringLiteral("JOSÉ ÁLVAREZ PEÑA");
    sheet.clientDocument = QStringLiteral("80123456");
    sheet.clientAddress = QStringLiteral("CRA 7 # 12-34");
    sheet.clientPhone = QStringLiteral("3001234567");
    sheet.description =
        QStringLiteral("Cocina integral en roble con mesón en granito, 3 m lineales");
    sheet.manufactureDays = QStringLiteral("15");
    sheet.deposit = QStringLiteral("128549");
    sheet.subtotal = Formats::money(216049);
    sheet.vat = Formats::money(41049);
    sheet.total = Formats::money(257098);
    sheet.balance = Formats::money(128549);
    sheet.vatChosen = true;

    const struct {
        DocumentWorkbooks::Document document;
        const char* name;
    } documents[] = {{DocumentWorkbooks::Invoice, "invoice workbook"},
                     {DocumentWorkbooks::CollectionBill, "collection-bill workbook"},
                     {DocumentWorkbooks::Quotation, "quotation workbook"}};
    for (const auto& d : documents) {
        std::vector<qint64> ns, cpu;
        for (int i = 0; i < runs; ++i) {
            sheet.number = QString::number(1000 + i);  // a fresh file each run
            QElapsedTimer t;
            const qint64 cpuStart = cpuNs();
            t.start();
            const ExportResult r = DocumentWorkbooks::write(d.document, sheet);
            ns.push_back(t.nsecsElapsed());
            cpu.push_back(cpuNs() - cpuStart);
            if (!r.ok || r.renamed) {
                std::fprintf(stderr, "unexpected outcome: %s\n", qPrintable(r.message));
                return 1;
            }
        }
        report(d.name, ns, cpu, 10);
    }
    C_Connections::setProgramFolder(QString());
    return 0;
}
