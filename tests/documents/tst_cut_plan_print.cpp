/*
 * Writes cutting plans to PDF in a temporary folder and reads the text back, so the checks cover
 * what a reader of the paper sees. The layouts come from a real calculation over a small parts
 * list, not from hand-made data. They go to the PDF writer, whose result carries the outcome, the
 * path and the message for the user. File naming is also checked on its own, without writing
 * anything.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "cut_list.h"
#include "cut_plan_print.h"
#include "pdf_text.h"

namespace {

// Two materials: white melamine on two boards, oak with grain on one.
QList<CutLayout> kitchen() {
    // The four tall sides alone need 4 × 2100 × 560 = 4,704,000 mm², more than the 4,465,200 mm²
    // of one 2440 × 1830 board, so the white material cannot fit on a single sheet.
    CutList list;
    list.setBoard(QStringLiteral("MELAMINA BLANCA 18"), {2440, 1830, 18, false, 4});
    list.setBoard(QStringLiteral("MELAMINA ROBLE 18"), {2440, 1830, 18, true, 4});
    auto add = [&](const char* name, const char* material, int length, int width, int quantity) {
        CutPart p;
        p.description = QString::fromUtf8(name);
        p.material = QString::fromUtf8(material);
        p.length = length;
        p.width = width;
        p.quantity = quantity;
        list.addPart(p);
    };
    add("LATERAL TORRE", "MELAMINA BLANCA 18", 2100, 560, 4);
    add("ENTREPAÑO", "MELAMINA BLANCA 18", 762, 540, 6);
    add("PUERTA", "MELAMINA ROBLE 18", 716, 396, 4);
    QString error;
    // A helper that returns a value cannot use QVERIFY, which returns nothing from the function it
    // stands in, so a failed calculation aborts the run with its reason.
    if (!list.calculate(&error)) qFatal("%s", qPrintable(error));
    return list.layouts();
}

}  // namespace

// The cutting plan on paper: a page per sheet, each headed by what it is,
// the parts' labels readable in the PDF.
class TestCutPlanPrint : public QObject {
    Q_OBJECT

private slots:
    void pagePerSheet() {
        const QList<CutLayout> layouts = kitchen();
        QCOMPARE(layouts.size(), 2);
        QCOMPARE(layouts.at(0).sheetCount(), 2);
        QCOMPARE(layouts.at(1).sheetCount(), 1);
        QTemporaryDir dir;
        const ExportResult written =
            CutPlanPrint::writePdf(layouts, QStringLiteral("Cocina Pérez"), dir.path());
        QVERIFY2(written.ok, qPrintable(written.message));
        QCOMPARE(QFileInfo(written.path).fileName(), QStringLiteral("DESPIECE_COCINA_PÉREZ.PDF"));
        QCOMPARE(written.message, QStringLiteral("PDF guardado en %1").arg(written.path));
        const QStringList pages = PdfText::pages(written.path);
        // Two white sheets and one oak sheet make three pages, in the order of the layouts, so the
        // oak is at index 2.
        QCOMPARE(pages.size(), 3);
        const QString first = PdfText::flat(pages.at(0));
        QVERIFY2(first.contains(QStringLiteral("DESPIECE · Cocina Pérez")), qPrintable(first));
        QVERIFY2(first.contains(
                     QStringLiteral("MELAMINA BLANCA 18 · Tablero 1 de 2 · 2440 × 1830 × 18 mm")),
                 qPrintable(first));
        QVERIFY2(first.contains(QStringLiteral("LATERAL TORRE 2100 × 560")), qPrintable(first));
        const QString last = PdfText::flat(pages.at(2));
        QVERIFY2(last.contains(QStringLiteral(
                     "MELAMINA ROBLE 18 · Tablero 1 de 1 · 2440 × 1830 × 18 mm, con veta")),
                 qPrintable(last));
        QVERIFY2(last.contains(QStringLiteral("PUERTA 716 × 396")), qPrintable(last));

        // A second plan of the same job never replaces the first.
        const ExportResult again =
            CutPlanPrint::writePdf(layouts, QStringLiteral("Cocina Pérez"), dir.path());
        QVERIFY(again.ok);
        QCOMPARE(QFileInfo(again.path).fileName(), QStringLiteral("DESPIECE_COCINA_PÉREZ (2).PDF"));
        QVERIFY(QFile::exists(written.path));
    }

    void nothingToDraw() {
        QTemporaryDir dir;
        const ExportResult written =
            CutPlanPrint::writePdf({}, QStringLiteral("Vacío"), dir.path());
        QVERIFY(!written.ok);
        QVERIFY2(
            written.message.contains(QStringLiteral("el despiece no tiene tableros que dibujar")),
            qPrintable(written.message));
    }

    void fileName_data() {
        QTest::addColumn<QString>("job");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Closet 3" << 1 << "DESPIECE_CLOSET_3.PDF";
        QTest::newRow("numbered") << "Closet 3" << 2 << "DESPIECE_CLOSET_3 (2).PDF";
        // Dots and slashes become underscores: the three of "../" follow the one after DESPIECE,
        // which gives four in a row.
        QTest::newRow("no folders in a name")
            << "../otra/carpeta" << 1 << "DESPIECE____OTRA_CARPETA.PDF";
        // A blank name is not turned into underscores but replaced by a fixed one.
        QTest::newRow("nothing") << "  " << 1 << "DESPIECE_SIN_NOMBRE.PDF";
    }
    void fileName() {
        QFETCH(QString, job);
        QFETCH(int, n);
        QFETCH(QString, name);
        QCOMPARE(CutPlanPrint::fileName(job, n), name);
    }
};

QTEST_MAIN(TestCutPlanPrint)
#include "tst_cut_plan_print.moc"
