// Writing the three document workbooks from their templates: the invoice,
// the collection bill and the quotation, each timed from opening the
// template to the renamed file in its folder.
//
// Run: build-dir/bench/bench_export [runs]

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "bench_measure.h"
#include "bench_report.h"
#include "document_workbooks.h"
#include "formats.h"

// Copies the templates into a temporary folder, fills one sheet with made-up figures, then writes
// that sheet repeatedly as each kind of document and reports the wall and CPU times per kind. The
// sheet is shared by every write, and only its number changes between runs. A missing template or
// an unexpected result ends the program with 1, before that kind's times are reported.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Text that is not a number converts to 0, so it runs 3 times, as does any count below 3.
    const int runs = argc > 1 ? qMax(3, QString::fromLocal8Bit(argv[1]).toInt()) : 41;

    // The templates built beside the program, used from a scratch program folder.
    const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    // Deleted with its contents when main returns, on the failure paths too, so the workbooks
    // written do not pile up.
    QTemporaryDir dir;
    for (const auto d : {DocumentWorkbooks::Invoice, DocumentWorkbooks::CollectionBill,
                         DocumentWorkbooks::Quotation}) {
        // QFile::copy does not overwrite and returns false when the source is missing.
        if (!QFile::copy(built + u'/' + DocumentWorkbooks::templateName(d),
                         DocumentWorkbooks::templatePath(d, dir.path()))) {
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
    // The amounts agree with each other: 216049 + 41049 = 257098, and less the deposit of 128549
    // leaves a balance of 128549. The deposit is set as a number, the others as formatted text.
    sheet.deposit = 128549;
    sheet.subtotal = Formats::money(216049);
    sheet.vat = Formats::money(41049);
    sheet.total = Formats::money(257098);
    sheet.balance = Formats::money(128549);
    sheet.vatChosen = true;

    const struct {
        DocumentWorkbooks::Document document;
        const char* name;
    } documents[] = {{DocumentWorkbooks::Invoice, "export: invoice workbook"},
                     {DocumentWorkbooks::CollectionBill, "export: collection-bill workbook"},
                     {DocumentWorkbooks::Quotation, "export: quotation workbook"}};
    for (const auto& d : documents) {
        std::vector<double> ms, cpu;
        for (int i = 0; i < runs; ++i) {
            // Numbers restart at 1000 for each kind, so 41 runs use 1000 to 1040.
            sheet.number = QString::number(1000 + i);  // a fresh file each run
            BenchMeasure t;
            t.start();
            const ExportResult r = DocumentWorkbooks::write(d.document, sheet, dir.path());
            ms.push_back(t.wallMs());
            cpu.push_back(t.cpuMs());
            // Checked after both clocks are read, so the test adds nothing to the times. A renamed
            // result stops the run even when the write succeeded.
            if (!r.ok || r.renamed) {
                std::fprintf(stderr, "unexpected outcome: %s\n", qPrintable(r.message));
                return 1;
            }
        }
        BenchReport::times(QLatin1String(d.name), ms, 10, cpu);
    }
    return 0;
}
