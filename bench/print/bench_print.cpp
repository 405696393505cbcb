// Writing the PDF of an invoice of 200 material lines and its collection
// bill, from the document to the file renamed into its folder.
//
// Run: build-dir/bench/bench_print [runs]

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "bench_measure.h"
#include "bench_report.h"
#include "document_print.h"
#include "formats.h"
#include "offscreen_display.h"

// Fills one document in memory and writes it again in each run, changing nothing but its number.
// No database is opened.
int main(int argc, char* argv[]) {
    // Comes before the QApplication, which takes its platform settings when constructed.
    OffscreenDisplay::useFullHd();
    QApplication app(argc, argv);
    Formats::useProgramLocale();
    // 41 runs without an argument and never fewer than 3: "10" gives 10, while "2" and a text that
    // is not a number, which toInt turns into 0, both give 3.
    const int runs = argc > 1 ? qMax(3, QString::fromLocal8Bit(argv[1]).toInt()) : 41;

    PrintedDocument d;
    d.document.CampoType_Operator = C_Project::invoice();
    d.document.CreateDate = QStringLiteral("2026-12-13");
    d.document.Description = QStringLiteral("Cocinas integrales y closets del edificio, 12 apartamentos");
    d.document.TimeOfManufacture = 45;
    qint64 materials = 0;
    for (int i = 1; i <= 200; ++i) {
        C_Project::Line line;
        line.Description = QStringLiteral("TABLERO AGLOMERADO MELAMÍNICO BLANCO %1").arg(i);
        line.Measure = QStringLiteral("18 MM 1.83 X 2.44 M");
        line.Quantity = 1 + i % 7;
        line.VR_Unit = 168500;
        line.VR_Total = qint64(line.Quantity * line.VR_Unit);
        materials += line.VR_Total;
        d.document.lines << line;
    }
    d.document.VR_Inputs = materials;
    // Multiplied before dividing, because 7 / 4 alone would be 1 in whole numbers. The 200 lines
    // add up to 798 units and 134,463,000, which makes a subtotal of 235,310,250.
    d.document.VR_Subtotal = materials * 7 / 4;
    d.document.VR_Iva = d.document.VR_Subtotal * 19 / 100;
    d.document.VR_Total = d.document.VR_Subtotal + d.document.VR_Iva;
    d.document.VR_Abono = d.document.VR_Total / 2;
    // Taken as the difference and not as a second half, so deposit and balance add up to the total
    // even when halving it rounds.
    d.document.VR_Saldo = d.document.VR_Total - d.document.VR_Abono;
    d.clientName = QStringLiteral("CONSTRUCTORA EL ROBLE S.A.S.");
    d.clientDocument = QStringLiteral("900123456");
    d.clientAddress = QStringLiteral("AV CRA 68 # 13-20");
    d.clientPhone = QStringLiteral("6014445566");
    d.authorName = QStringLiteral("ADMIN");
    d.deliveryDate = QStringLiteral("27/01/2027");
    d.workshop.name = QStringLiteral("CARPINTERÍA Y EBANISTERÍA VELMORA");
    d.workshop.nit = QStringLiteral("900.482.317-5");
    d.workshop.address = QStringLiteral("CL 68 SUR # 24-37");
    d.workshop.city = QStringLiteral("Bogotá D.C.");
    d.workshop.phone = QStringLiteral("310 552 8814");
    d.workshop.email = QStringLiteral("ventas@velmora.com.co");
    d.workshop.foot = QStringLiteral("Gracias por su confianza");

    // Removed with the PDFs in it when main ends.
    QTemporaryDir base;
    std::vector<double> ms, cpu;
    for (int i = 0; i < runs; ++i) {
        d.document.Id_Operator = 1000 + i;  // a fresh file each run
        BenchMeasure t;
        t.start();
        const ExportResult r = DocumentPrint::writePdf(d, base.path());
        ms.push_back(t.wallMs());
        cpu.push_back(t.cpuMs());
        // A result marked as renamed also ends the benchmark, even if the file was written. Both
        // times are taken before this check.
        if (!r.ok || r.renamed) {
            std::fprintf(stderr, "unexpected outcome: %s\n", qPrintable(r.message));
            return 1;
        }
    }
    BenchReport::times(QStringLiteral("print: invoice PDF of 200 lines"), ms, 100, cpu);
    return 0;
}
