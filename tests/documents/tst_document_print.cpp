/*
 * Prints invoices, quotations and quick sales to PDF and checks the text that pdftotext reads back
 * from them. One sample invoice is the base, and the tests change the fields they are about before
 * writing it under a temporary folder. That folder is new for each test function and data row, so
 * file names start without a number suffix. Text is flattened before it is searched, so a table
 * row can be matched as one string in column order. The tests on files and logos also look at
 * permissions, links and embedded pictures.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "document_print.h"
#include "formats.h"
#include "pdf_text.h"
#include "test_files.h"

namespace {

WorkshopHeading workshop() {
    WorkshopHeading w;
    w.name = QStringLiteral("CARPINTERÍA Y EBANISTERÍA VELMORA");
    w.nit = QStringLiteral("900.482.317-5");
    w.address = QStringLiteral("CL 68 SUR # 24-37");
    w.city = QStringLiteral("Bogotá D.C.");
    w.phone = QStringLiteral("310 552 8814");
    w.email = QStringLiteral("ventas@velmora.com.co");
    w.foot = QStringLiteral("Gracias por su confianza");
    return w;
}

// The total is derived from quantity and unit price, so 1.5 × 11,500 gives 17,250 and the caller
// cannot pass one that disagrees.
C_Project::Line line(const QString& description, const QString& measure, double quantity, double unit) {
    C_Project::Line l;
    l.Description = description;
    l.Measure = measure;
    l.Quantity = quantity;
    l.VR_Unit = unit;
    l.VR_Total = Formats::roundHalfEven(quantity * unit);
    return l;
}

// Invoice 7: materials 184.750, labour and profit on top, VAT 19 %.
PrintedDocument invoiceSeven() {
    PrintedDocument p;
    C_Project::Document& d = p.document;
    d.CampoType_Operator = C_Project::invoice();
    d.Id_Operator = 7;
    d.CreateDate = QStringLiteral("2026-12-13");
    d.Description = QStringLiteral("Cocina integral en roble, 3 m");
    d.TimeOfManufacture = 15;
    d.lines = {line(QStringLiteral("TABLERO MDF BLANCO"), QStringLiteral("15 MM 1.83 X 2.44 M"), 2, 61500),
               line(QStringLiteral("BISAGRA CAZOLETA"), QStringLiteral("CAZOLETA 35 MM RECTA"), 12, 3900),
               line(QStringLiteral("LACA CATALIZADA"), QStringLiteral("GALÓN"), 1.5, 11500)};
    // The totals are stored figures, set by hand and not summed from the lines, so a test can swap
    // the lines and still expect the same totals. Labour is half of the materials and profit a
    // quarter, 46,187.5 rounded to 46,188. The three add up to 323,313, 19 % of that is 61,429.47
    // and gives the VAT, and the total of 384,742 less the deposit of 200,000 leaves 184,742.
    d.VR_Inputs = 184750;
    d.VR_Labor = 92375;
    d.VR_Winner = 46188;
    d.VR_Subtotal = 323313;
    d.VR_Iva = 61429;
    d.VR_Total = 384742;
    d.VR_Abono = 200000;
    d.VR_Saldo = 184742;
    p.clientName = QStringLiteral("JOSÉ ÁLVAREZ PEÑA");
    p.clientDocument = QStringLiteral("80123456");
    p.clientAddress = QStringLiteral("CRA 7 # 12-34");
    p.clientPhone = QStringLiteral("3001234567");
    p.authorName = QStringLiteral("ADMIN");
    p.deliveryDate = QStringLiteral("28/12/2026");
    p.workshop = workshop();
    return p;
}

using PdfText::flat;
using PdfText::pages;

}  // namespace

class TestDocumentPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_base;

    // Writes the document under the test's folder and returns where it landed. A refusal is logged
    // with its reason and comes back as an empty path.
    QString written(const PrintedDocument& d) {
        const ExportResult r = DocumentPrint::writePdf(d, m_base->path());
        if (!r.ok) qWarning("%s", qPrintable(r.message));
        return r.ok ? r.path : QString();
    }

private slots:
    // Qt Test runs this once before the tests and skips them if it fails, so a machine without
    // pdftotext reports one clear reason. The locale is set here too, before any document is
    // printed.
    void initTestCase() {
        Formats::useProgramLocale();
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
                 "pdftotext (poppler-utils) is needed to read the PDFs back");
    }
    // Runs before each test function and each data row. Assigning the new folder destroys the
    // previous one, which deletes its files from disk.
    void init() {
        m_base = std::make_unique<QTemporaryDir>();
        QVERIFY(m_base->isValid());
    }

    // Every figure of the invoice, the words of its total, the workshop's
    // heading and foot on every page, then its collection bill.
    void invoice() {
        const PrintedDocument d = invoiceSeven();
        const QString path = written(d);
        QCOMPARE(path, QDir::toNativeSeparators(m_base->filePath(QStringLiteral("PDF/FACTURA_7.PDF"))));
        const QStringList text = pages(path);
        QCOMPARE(text.size(), 2);
        const QString invoice = flat(text[0]);
        const QStringList expected = {
            "FACTURA DE VENTA", "No. 7", "Fecha: 13/12/2026", "Página 1 de 2", "JOSÉ ÁLVAREZ PEÑA", "80123456",
            "CRA 7 # 12-34", "3001234567", "28/12/2026", "Atendido por: ADMIN", "Cocina integral en roble, 3 m",
            // The lines: description, measure, quantity, unit price, total.
            "TABLERO MDF BLANCO 15 MM 1.83 X 2.44 M 2 61.500 123.000",
            "BISAGRA CAZOLETA CAZOLETA 35 MM RECTA 12 3.900 46.800",
            "LACA CATALIZADA GALÓN 1,5 11.500 17.250",
            "SUBTOTAL 323.313", "IVA 61.429", "TOTAL 384.742", "ABONO 200.000", "SALDO 184.742",
            "LA SUMA DE: SON: TRESCIENTOS OCHENTA Y CUATRO MIL SETECIENTOS CUARENTA Y DOS PESOS M/CTE",
        };
        for (const QString& e : expected) QVERIFY2(invoice.contains(e), qPrintable(e + " not in: " + invoice));
        QVERIFY(!invoice.contains(QStringLiteral("ANULADA")));

        const QString bill = flat(text[1]);
        // The bill asks for the full 384.742 and not for the balance of 184.742, and its number is
        // the invoice's with _01 added.
        for (const QString& e :
             QStringList{"CUENTA DE COBRO", "No. 7_01", "Página 2 de 2", "JOSÉ ÁLVAREZ PEÑA", "80123456", "3001234567",
              "DEBE A: CARPINTERÍA Y EBANISTERÍA VELMORA - NIT 900.482.317-5",
              "SON: TRESCIENTOS OCHENTA Y CUATRO MIL SETECIENTOS CUARENTA Y DOS PESOS M/CTE", "VALOR $ 384.742",
              "Cocina integral en roble, 3 m"})
            QVERIFY2(bill.contains(e), qPrintable(e + " not in: " + bill));
        for (const QString& page : text)
            for (const QString& e : QStringList{d.workshop.name, "NIT " + d.workshop.nit, d.workshop.address, d.workshop.city,
                                     "Tel. " + d.workshop.phone, d.workshop.email, d.workshop.foot})
                QVERIFY2(flat(page).contains(e), qPrintable(e));
    }

    // Each document type has its title, its file name and its closing.
    void kinds_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        // A quotation keeps the lines and adds the time of manufacture, and it drops the deposit
        // and balance even though the sample document carries both.
        QTest::newRow("quotation") << C_Project::quotation() << "COTIZACION_7.PDF"
                                   << QStringList{"COTIZACIÓN", "TOTAL 384.742", "Tiempo de fabricación: 15 días",
                                                  "TABLERO MDF BLANCO"}
                                   << QStringList{"CUENTA DE COBRO", "ABONO", "SALDO"};
        QTest::newRow("quick sale") << C_Project::sale() << "VENTA_7.PDF"
                                    << QStringList{"RECIBO DE VENTA", "VALOR 384.742", "CANCELADO",
                                                   "SON: TRESCIENTOS OCHENTA Y CUATRO MIL"}
                                    << QStringList{"CUENTA DE COBRO", "ABONO", "TABLERO MDF BLANCO"};
    }
    void kinds() {
        QFETCH(QString, type);
        QFETCH(QString, file);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        PrintedDocument d = invoiceSeven();
        // Changing the type alone is the point: lines, deposit and balance stay filled in, so what
        // is absent from the page was left out by the printing.
        d.document.CampoType_Operator = type;
        const QString path = written(d);
        QCOMPARE(QFileInfo(path).fileName(), file);
        const QStringList text = pages(path);
        QCOMPARE(text.size(), 1);
        const QString all = flat(text.join(u' '));
        for (const QString& e : expected) QVERIFY2(all.contains(e), qPrintable(e + " not in: " + all));
        for (const QString& a : absent) QVERIFY2(!all.contains(a), qPrintable(a));
    }

    // An annulled document says so on every page; the setting that hides
    // material lines leaves the totals.
    void marksAndSettings_data() {
        QTest::addColumn<bool>("annulled");
        QTest::addColumn<bool>("showMaterials");
        QTest::newRow("annulled") << true << true;
        QTest::newRow("materials hidden") << false << false;
    }
    void marksAndSettings() {
        QFETCH(bool, annulled);
        QFETCH(bool, showMaterials);
        PrintedDocument d = invoiceSeven();
        d.annulled = annulled;
        d.workshop.showMaterials = showMaterials;
        const QStringList text = pages(written(d));
        QCOMPARE(text.size(), 2);
        // Comparing with the flag checks both ways: the mark is on both pages when annulled and on
        // neither when not.
        for (const QString& page : text) QCOMPARE(flat(page).contains(QStringLiteral("ANULADA")), annulled);
        const QString invoice = flat(text[0]);
        for (const char* material : {"TABLERO MDF BLANCO", "CAZOLETA 35 MM RECTA", "LACA CATALIZADA", "VALOR UNITARIO"})
            QCOMPARE(invoice.contains(QString::fromUtf8(material)), showMaterials);
        QVERIFY(invoice.contains(QStringLiteral("TOTAL 384.742")));
        QVERIFY(invoice.contains(QStringLiteral("SALDO 184.742")));
    }

    // 200 lines run over several pages, each with the column heads, every
    // line once, the totals after the last.
    void manyLines() {
        PrintedDocument d = invoiceSeven();
        d.document.lines.clear();
        for (int i = 1; i <= 200; ++i)
            d.document.lines << line(QStringLiteral("PIEZA %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("UNIDAD"), i,
                                     1000);
        const QStringList text = pages(written(d));
        QVERIFY2(text.size() >= 5, qPrintable(QString::number(text.size())));
        const int invoicePages = int(text.size()) - 1;
        QString all;
        for (int p = 0; p < invoicePages; ++p) {
            const QString page = flat(text[p]);
            QVERIFY2(page.contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(text.size())), qPrintable(page));
            // The column heads may be missing on one page only: the last one of the invoice, when
            // the lines ended before it and it holds no line.
            QVERIFY2(page.contains(QStringLiteral("DESCRIPCIÓN MEDIDA CANTIDAD VALOR UNITARIO VALOR TOTAL")) ||
                         (p == invoicePages - 1 && !page.contains(QStringLiteral("PIEZA"))),
                     qPrintable(page));
            all += page + u' ';
        }
        for (int i = 1; i <= 200; ++i) {
            const QString row = QStringLiteral("PIEZA %1 UNIDAD %2 1.000 %3")
                                    .arg(i, 3, 10, QLatin1Char('0'))
                                    .arg(i)
                                    .arg(Formats::money(i * 1000));
            // A line lost at a page break would count 0, and one printed on both sides of it 2.
            QCOMPARE(all.count(row), 1);
        }
        QVERIFY(flat(text[invoicePages - 1]).contains(QStringLiteral("TOTAL 384.742")));
        QVERIFY(flat(text.last()).contains(QStringLiteral("CUENTA DE COBRO")));
    }

    // A PDF already there is kept; the new one takes the next numbered
    // name. Files and folder are the user's alone; a link in place of the
    // folder is refused.
    void neverReplaces() {
        // With this mask a plain new file would come out readable by everyone, so the private
        // permissions checked below must be set by the writer and not by the environment.
        const mode_t previous = ::umask(022);
        const ExportResult first = DocumentPrint::writePdf(invoiceSeven(), m_base->path());
        QVERIFY2(first.ok, qPrintable(first.message));
        const QByteArray bytes = TestFiles::contents(first.path);
        // Another client makes the second PDF differ from the first, so an overwrite would show in
        // the byte comparison.
        PrintedDocument other = invoiceSeven();
        other.clientName = QStringLiteral("OTRO CLIENTE");
        const ExportResult second = DocumentPrint::writePdf(other, m_base->path());
        ::umask(previous);
        QVERIFY2(second.ok, qPrintable(second.message));
        QVERIFY(second.renamed);
        QCOMPARE(QFileInfo(second.path).fileName(), QStringLiteral("FACTURA_7 (2).PDF"));
        // The message names the file that was already there, since "FACTURA_7 (2).PDF" does not
        // contain this text.
        QVERIFY(second.message.contains(QStringLiteral("FACTURA_7.PDF")));
        QCOMPARE(TestFiles::contents(first.path), bytes);
        QVERIFY(flat(pages(second.path).value(0)).contains(QStringLiteral("OTRO CLIENTE")));
        // Qt reports the owner's rights twice, as owner and as current user, when the test runs as
        // that owner. The mask keeps the read, write and execute bits of all four classes, so a
        // single bit for group or others fails the comparison.
        QCOMPARE(QFileInfo(second.path).permissions() & 0x7777,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        QCOMPARE(QFileInfo(m_base->filePath(QStringLiteral("PDF"))).permissions() & 0x7777,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
                     QFileDevice::WriteUser | QFileDevice::ExeUser);
        // No part file is left behind.
        QCOMPARE(QDir(m_base->filePath(QStringLiteral("PDF"))).entryList(QDir::Files | QDir::Hidden).size(), 2);

        const QTemporaryDir elsewhere;
        const QTemporaryDir linkedBase;
        // The PDF folder is now a link to another folder. Writing must stop before it follows the
        // link, which the empty target at the end proves.
        QVERIFY(QFile::link(elsewhere.path(), linkedBase.filePath(QStringLiteral("PDF"))));
        const ExportResult linked = DocumentPrint::writePdf(invoiceSeven(), linkedBase.path());
        QVERIFY(!linked.ok);
        QVERIFY2(linked.message.contains(QStringLiteral("enlace simbólico")), qPrintable(linked.message));
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }

    // A logo that is there is drawn; one that cannot be read leaves the
    // heading's words.
    void logo() {
        QImage picture(120, 60, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        const QString file = m_base->filePath(QStringLiteral("logo.png"));
        QVERIFY(picture.save(file));
        // Both passes write to the same folder, so the second PDF cannot have the first one's
        // name; the returned path is used and not a fixed one.
        for (const QString& logo : {file, m_base->filePath(QStringLiteral("missing.png"))}) {
            PrintedDocument d = invoiceSeven();
            d.workshop.logoPath = logo;
            const QString path = written(d);
            QVERIFY(flat(pages(path).value(0)).contains(d.workshop.name));
            QProcess images;
            // pdfimages lists the pictures embedded in the PDF, which the text check cannot see.
            // If it cannot be started the wait returns false and the test fails.
            images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
            QVERIFY(images.waitForFinished(60000));
            const int listed = int(QString::fromUtf8(images.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size());
            QCOMPARE(listed > 2, logo == file);  // two heading lines, then one per picture
        }
    }
};

QTEST_MAIN(TestDocumentPrint)
#include "tst_document_print.moc"
