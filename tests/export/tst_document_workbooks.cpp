/*
 * Runs document exports into a temporary folder holding copies of the templates, then reads the
 * resulting workbooks back cell by cell. A DocumentSheet goes through Doc::write, the returned
 * ExportResult gives path and message, and WorkbookReader turns the saved file into JSON for
 * comparison. The fixture's init and cleanup surround each test, or each data row, so numbering
 * and leftover files start afresh. Later tests cover name clashes, permissions, failures, and the
 * button and status line that present a result to the user.
 */
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

#include "c_connections.h"
#include "colors.h"
#include "document_workbooks.h"
#include "export_line.h"
#include "formats.h"
#include "open_folder_button.h"
#include "workbook_reader.h"

using namespace WorkbookReader;
using Doc = DocumentWorkbooks;

namespace {

// Fixed dates make the expected cells independent of the day the tests run. The two differ, so a
// mix-up of document date and delivery date shows in cells H4 and H6.
const QDate kToday(2026, 12, 13);
const QDate kDelivery(2027, 1, 4);

// Invoice 7 as the screen holds it once stored: amounts as the labels show them.
DocumentSheet invoiceSeven(bool vat) {
    // The amounts agree with each other: 216049 + 41049 = 257098 with VAT, and a deposit of 100000
    // leaves 157098. Without VAT the total stays 216049 and the balance is 116049. Only the
    // deposit is a number; subtotal, VAT, total and balance are label texts such as "257.098", so
    // the export has to read them back.
    DocumentSheet s;
    s.number = QStringLiteral("7");
    // The document date is handed over as text while the delivery date stays a QDate. Tests still
    // expect a real date value for both, so the short format must be readable by the export.
    s.date = Formats::shortDate(kToday);
    s.deliveryDate = kDelivery;
    s.clientName = QStringLiteral("JOSÉ ÁLVAREZ PEÑA Ñ");
    s.clientDocument = QStringLiteral("80123456");
    s.clientAddress = QStringLiteral("CRA 7 # 12-34");
    s.clientPhone = QStringLiteral("3001234567");
    s.description = QStringLiteral("Cocina integral en roble, 3 m");
    s.manufactureDays = QStringLiteral("15");
    s.deposit = 100000;
    s.subtotal = Formats::money(216049);
    s.vatChosen = vat;
    // Without VAT the label holds "0", not an empty text. The invoice test expects that zero to
    // leave cell N24 empty.
    s.vat = vat ? Formats::money(41049) : QStringLiteral("0");
    const qint64 total = vat ? 257098 : 216049;
    s.total = Formats::money(total);
    s.balance = Formats::money(total - 100000);
    return s;
}

// Decodes the literal as UTF-8, so accented names and the amounts in words compare as characters
// against what was read from the workbook.
QJsonValue text(const char* s) {
    return QJsonValue(QString::fromUtf8(s));
}

}  // namespace

// Stands in for the desktop's file browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // The desktop service finds this slot through the name "open" given to setUrlHandler in
    // openFolder. Renaming one without the other breaks the link at run time, not at compile time.
    void open(const QUrl& url) { opened << url; }
};

// Qt Test calls the private slots itself. A slot ending in _data fills the rows for the slot of
// the same name, and init and cleanup run around each of those rows.
class TestDocumentWorkbooks : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_program;
    // The program's own folder as the data layer knows it: the workbooks go
    // to the folder they are handed, never here.
    std::unique_ptr<QTemporaryDir> m_elsewhere;

    QString base() const { return m_program->path(); }
    QString programFile(const QString& relative) const { return m_program->filePath(relative); }

    // Every file under the program folder, relative to it.
    QStringList allFiles() const {
        // Hidden files are included because part files of a save begin with a dot and must show up
        // in before-and-after comparisons. Only files are listed, so an empty folder makes no
        // difference to the result. Sorting is needed because directory iteration has no fixed
        // order.
        QStringList files;
        QDirIterator it(m_program->path(), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) files << QDir(m_program->path()).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    // Every cell not in the document's table is the template's own.
    void checkRestIsTemplate(const QJsonObject& written, Doc::Document document,
                             const DocumentSheet& sheet) {
        // The untouched template in the program folder is the reference, so this works only while
        // that copy is still intact.
        const QJsonObject original = read(Doc::templatePath(document, base()));
        QJsonObject expected = cells(original);
        QJsonObject got = cells(written);
        // Cells the document fills may change value but must keep the template's style. Each is
        // then dropped from both sides, so the final comparison covers the remaining cells and
        // also catches one that was added or lost. A failed QCOMPARE returns from this helper
        // only, not from the calling test, which is why callers run it as their last step.
        for (const WorkbookCell& c : Doc::cells(document, sheet)) {
            QCOMPARE(got.value(c.address).toObject().value("style"),
                     expected.value(c.address).toObject().value("style"));
            got.remove(c.address);
            expected.remove(c.address);
        }
        QCOMPARE(got, expected);
    }

private slots:
    void initTestCase() {
        // Regional settings with a dot for grouping, as a Colombian workshop has them.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia));
        // Confirms the locale took effect before anything depends on it: labels such as "157.098"
        // in the tests are written with dots as grouping marks. If this fails, Qt Test does not
        // run the test functions.
        QCOMPARE(Formats::money(1234567), QStringLiteral("1.234.567"));
    }

    void init() {
        // New folders for each row let "with VAT" and "without VAT" both write FACTURA_7.XLSX
        // without the second one being given a numbered name.
        m_program = std::make_unique<QTemporaryDir>();
        m_elsewhere = std::make_unique<QTemporaryDir>();
        QVERIFY(m_program->isValid() && m_elsewhere->isValid());
        // The data layer is pointed at a different folder from the one handed to Doc::write. An
        // export that used the data layer's folder would leave a file there, which cleanup
        // detects.
        C_Connections::setProgramFolder(m_elsewhere->path());
        for (const char* name : {"Factura.xlsx", "C_Cobro.xlsx", "Cotizacion.xlsx"})
            QVERIFY(
                QFile::copy(QStringLiteral(VELMORA_TEMPLATES_DIR "/") + name, programFile(name)));
    }

    void cleanup() {
        // The global folder setting is cleared before the directory it names is deleted, so it
        // does not outlive that directory.
        C_Connections::setProgramFolder(QString());
        QVERIFY2(QDir(m_elsewhere->path()).isEmpty(), "a workbook went to the program's folder, not the one handed");
        m_elsewhere.reset();
        m_program.reset();
    }

    void invoice_data() {
        QTest::addColumn<bool>("vat");
        QTest::newRow("with VAT") << true;
        QTest::newRow("without VAT") << false;
    }
    void invoice() {
        QFETCH(bool, vat);
        const DocumentSheet sheet = invoiceSeven(vat);
        // The output folder must be absent beforehand; otherwise the test would not show that the
        // export creates it.
        QVERIFY(!QDir(programFile("FACTURAS")).exists());
        const ExportResult result = Doc::write(Doc::Invoice, sheet, base());
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.path, QDir::toNativeSeparators(programFile("FACTURAS/FACTURA_7.XLSX")));
        QVERIFY(!result.renamed);
        QVERIFY(result.message.contains(result.path));

        const QJsonObject book = read(result.path);
        QCOMPARE(book.value("sheets").toVariant().toStringList(), QStringList{"Hoja1"});
        // A default QJsonValue stands for an empty cell, as in N24 without VAT. M5, M6 and M8
        // expect fixed texts that invoiceSeven does not set. The invoice number is expected as the
        // number 7, not as text, and L11, N11 and N22 all carry the subtotal because there is a
        // single item.
        const QList<QPair<const char*, QJsonValue>> expected = {
            {"H4", dateValue(kToday)},
            {"N3", 7},
            {"H6", dateValue(kDelivery)},
            {"M5", text("N/A")},
            {"M6", text("Efectivo")},
            {"C7", text("JOSÉ ÁLVAREZ PEÑA Ñ")},
            {"M7", text("80123456")},
            {"C8", text("CRA 7 # 12-34")},
            {"H8", text("3001234567")},
            {"M8", text("Bogotá")},
            {"B11", text("Cocina integral en roble, 3 m")},
            {"L11", 216049},
            {"N11", 216049},
            {"N22", 216049},
            {"N24", vat ? QJsonValue(41049) : QJsonValue()},
            {"N25", vat ? 257098 : 216049},
            {"N27", 100000},
            {"N28", vat ? 157098 : 116049},
            {"C29", vat ? text("SON: DOSCIENTOS CINCUENTA Y SIETE MIL NOVENTA Y OCHO PESOS M/CTE")
                        : text("SON: DOSCIENTOS DIECISÉIS MIL CUARENTA Y NUEVE PESOS M/CTE")},
        };
        // The cell address doubles as the failure message, so a mismatch names the cell at once.
        for (const auto& [ref, want] : expected) QVERIFY2(value(book, ref) == want, ref);
        // The dates are real dates and the amounts grouped, by the template's formats.
        QCOMPARE(cells(book).value("H6").toObject().value("format").toString(),
                 QStringLiteral("mm-dd-yy"));
        QCOMPARE(cells(book).value("N25").toObject().value("format").toString(),
                 QStringLiteral("#,##0"));
        // This workbook setting asks the spreadsheet program to recalculate formulas on opening,
        // so results stored in the template are not shown as they were.
        QVERIFY(book.value("fullCalcOnLoad").toBool());
        checkRestIsTemplate(book, Doc::Invoice, sheet);
    }

    void collectionBill() {
        const DocumentSheet sheet = invoiceSeven(true);
        const ExportResult result = Doc::write(Doc::CollectionBill, sheet, base());
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.path, QDir::toNativeSeparators(programFile("C_COBROS/C_Cobro_7_N1.XLSX")));
        const QJsonObject book = read(result.path);
        // Unlike the invoice, this document carries its number as text with a suffix: 7 becomes
        // "7_01" in H7, while the file name uses "7_N1". The total appears twice, as a number in
        // G18 and in words in B16, and both must come from the same amount.
        const QList<QPair<const char*, QJsonValue>> expected = {
            {"B7", dateValue(kToday)},
            {"H7", text("7_01")},
            {"A10", text("JOSÉ ÁLVAREZ PEÑA Ñ")},
            {"A11", text("80123456")},
            {"A12", text("3001234567")},
            {"B16", text("SON: DOSCIENTOS CINCUENTA Y SIETE MIL NOVENTA Y OCHO PESOS M/CTE")},
            {"G18", 257098},
            {"A21", text("Cocina integral en roble, 3 m")},
        };
        for (const auto& [ref, want] : expected) QVERIFY2(value(book, ref) == want, ref);
        checkRestIsTemplate(book, Doc::CollectionBill, sheet);
    }

    void quotation_data() {
        QTest::addColumn<bool>("vat");
        QTest::addColumn<QString>("note");
        QTest::newRow("with VAT")
            << true
            << "Los precios especificados ya tiene el incluyen i.v.a. e impuestos a la Industria";
        QTest::newRow("without VAT")
            << false << "Los precios especificados no incluyen i.v.a. ni impuestos a la Industria";
    }
    void quotation() {
        QFETCH(bool, vat);
        QFETCH(QString, note);
        DocumentSheet sheet = invoiceSeven(vat);
        // A quotation is written here with no payment data: the deposit is zero and the balance
        // label is empty. The export must succeed without them.
        sheet.deposit = 0;
        sheet.balance.clear();
        const ExportResult result = Doc::write(Doc::Quotation, sheet, base());
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.path,
                 QDir::toNativeSeparators(programFile("COTIZACIONES/COTIZACION_7.XLSX")));
        const QJsonObject book = read(result.path);
        // The VAT choice drives two cells together, the total in G23 and the note in A26. The
        // manufacture days arrive as the text "15" but are expected as a number in E30, and the
        // client name gains a "Sr(es)." prefix that the sheet does not contain.
        const QList<QPair<const char*, QJsonValue>> expected = {
            {"B7", dateValue(kToday)},
            {"H7", 7},
            {"E30", 15},
            {"A10", text("Sr(es). JOSÉ ÁLVAREZ PEÑA Ñ")},
            {"A15", text("Cocina integral en roble, 3 m")},
            {"G23", vat ? 257098 : 216049},
            {"A26", note},
        };
        for (const auto& [ref, want] : expected) QVERIFY2(value(book, ref) == want, ref);
        checkRestIsTemplate(book, Doc::Quotation, sheet);
    }

    // The deposit goes in as stored; the labels' amounts are read back from
    // their grouped form, and zero or nothing leaves the cell empty.
    void amounts_data() {
        QTest::addColumn<qint64>("deposit");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QJsonValue>("depositCell");
        QTest::addColumn<QJsonValue>("balanceCell");
        // The rows follow the total of 257098. A deposit of 300000 exceeds it by 42902, so the
        // balance label is "-42.902" and the sign must survive into the cell. When paid in full
        // the balance label is empty and so is its cell.
        QTest::newRow("part paid") << qint64(100000)
                                   << "157.098" << QJsonValue(100000) << QJsonValue(157098);
        QTest::newRow("paid in full") << qint64(257098)
                                      << "" << QJsonValue(257098) << QJsonValue();
        QTest::newRow("paid too much") << qint64(300000)
                                       << "-42.902" << QJsonValue(300000) << QJsonValue(-42902);
        // A deposit of zero is still written as the number 0, unlike a zero VAT label, which
        // leaves its cell empty.
        QTest::newRow("nothing paid") << qint64(0)
                                      << "257.098" << QJsonValue(0) << QJsonValue(257098);
    }
    void amounts() {
        QFETCH(qint64, deposit);
        QFETCH(QString, balance);
        QFETCH(QJsonValue, depositCell);
        QFETCH(QJsonValue, balanceCell);
        DocumentSheet sheet = invoiceSeven(true);
        sheet.deposit = deposit;
        sheet.balance = balance;
        const ExportResult result = Doc::write(Doc::Invoice, sheet, base());
        QVERIFY2(result.ok, qPrintable(result.message));
        const QJsonObject book = read(result.path);
        QCOMPARE(value(book, "N27"), depositCell);
        QCOMPARE(value(book, "N28"), balanceCell);
    }

    void plainAmount_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("amount");
        // Grouping dots are dropped and a leading minus is kept, so "-42.902" gives -42902. Empty
        // text and text that is not a number both give 0, so the result alone does not tell them
        // apart from a real zero.
        QTest::newRow("grouped") << "1.234.567" << qint64(1234567);
        QTest::newRow("negative") << "-42.902" << qint64(-42902);
        QTest::newRow("zero") << "0" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("not a number") << "abc" << qint64(0);
    }
    void plainAmount() {
        QFETCH(QString, label);
        QFETCH(qint64, amount);
        QCOMPARE(Doc::plainAmount(label), amount);
    }

    // The folder is made by the first export and kept; a workbook already
    // there is kept and the new one takes the next numbered name.
    void existingFileKept() {
        const DocumentSheet sheet = invoiceSeven(true);
        const ExportResult first = Doc::write(Doc::Invoice, sheet, base());
        QVERIFY2(first.ok, qPrintable(first.message));
        // The bytes are taken before any further export so that they can be compared at the end.
        // Closing the file lets the same object be reopened later and read from the start.
        QFile original(first.path);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        original.close();

        DocumentSheet changed = sheet;
        changed.clientName = QStringLiteral("OTRO CLIENTE");
        // Two repeats are needed: the first shows that numbering begins at 2, the second that a
        // taken "(2)" is skipped in favour of "(3)". The changed client name proves that the new
        // content went to the new file, and the message must name both the file already there and
        // the one written.
        for (int n = 2; n <= 3; ++n) {
            const ExportResult again = Doc::write(Doc::Invoice, changed, base());
            QVERIFY2(again.ok, qPrintable(again.message));
            QVERIFY(again.renamed);
            const QString name = QStringLiteral("FACTURA_7 (%1).XLSX").arg(n);
            QCOMPARE(again.path, QDir::toNativeSeparators(programFile("FACTURAS/" + name)));
            QVERIFY(again.message.contains(QStringLiteral("FACTURA_7.XLSX")));
            QVERIFY(again.message.contains(again.path));
            QCOMPARE(value(read(again.path), "C7").toString(), QStringLiteral("OTRO CLIENTE"));
        }
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), bytes);
        // The order follows character codes: "C_" precedes "Co", "FACTURAS" precedes "Factura",
        // and the space in "FACTURA_7 (2)" precedes the dot in "FACTURA_7.XLSX". The list also
        // shows that no part file remained.
        QCOMPARE(allFiles(),
                 (QStringList{"C_Cobro.xlsx", "Cotizacion.xlsx", "FACTURAS/FACTURA_7 (2).XLSX",
                              "FACTURAS/FACTURA_7 (3).XLSX", "FACTURAS/FACTURA_7.XLSX",
                              "Factura.xlsx"}));
    }

    // Workbooks carry clients' data: new folders and files are the user's
    // alone, whatever the umask. What a killed save left (its hidden part
    // file) is removed by the next save of any workbook; a live process's
    // part file and other files are left alone. A symbolic link in place of
    // the folder is refused.
    void privateFilesAndLeftovers() {
        // With this mask, files and folders made with default modes would be readable by group and
        // others, so the private permissions checked below have to come from the export itself.
        // The old mask is put back right after the write, before its result is checked.
        const mode_t previous = ::umask(022);
        QVERIFY(QDir().mkpath(programFile("COTIZACIONES")));
        // A process that is gone, and this one, which is alive.
        QProcess gone;
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForStarted());
        // The process id has to be read between start and finish, because QProcess reports 0 once
        // the process has ended.
        const QString dead = QString::number(gone.processId());
        QVERIFY(gone.waitForFinished());
        const QString alive = QString::number(QCoreApplication::applicationPid());
        // The part files carry the final name between two dots, and some also a process id. With
        // an id, whether that process still runs decides; without one, the file's age does. These
        // lie in the quotations folder while the save below is an invoice, so the clean-up must
        // reach beyond the folder being written.
        const QStringList leftovers = {"COTIZACIONES/.COTIZACION_3.XLSX." + dead + "-0a1b2c3d.tmp",
                                       "COTIZACIONES/.COTIZACION_2.XLSX.0a1b2c3d.tmp"};  // an earlier version's
        const QStringList kept = {"COTIZACIONES/.COTIZACION_5.XLSX." + alive + "-0a1b2c3d.tmp",
                                  "COTIZACIONES/.COTIZACION_6.XLSX.0a1b2c3e.tmp",  // may still be written
                                  "COTIZACIONES/.notas.tmp", "COTIZACIONES/COTIZACION_9.XLSX"};
        for (const QString& f : leftovers + kept) {
            QFile file(programFile(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Ages this file by 7200 seconds, two hours, so that it counts as abandoned. The
            // similar one for COTIZACION_6 keeps its fresh time and must survive. The file has to
            // be open for setFileTime to work.
            if (f.endsWith(QStringLiteral("_2.XLSX.0a1b2c3d.tmp")))
                QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
        }

        const ExportResult result = Doc::write(Doc::Invoice, invoiceSeven(true), base());
        ::umask(previous);
        QVERIFY2(result.ok, qPrintable(result.message));
        // The mask keeps the read, write and execute bits for owner, current user, group and
        // others. Qt reports the current user's rights separately, and here that user is the
        // owner, so both sets are expected. Any bit for group or others makes the comparison fail.
        QCOMPARE(QFileInfo(result.path).permissions() & 0x7777,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        QCOMPARE(QFileInfo(programFile("FACTURAS")).permissions() & 0x7777,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
                     QFileDevice::WriteUser | QFileDevice::ExeUser);
        for (const QString& f : leftovers) QVERIFY2(!QFile::exists(programFile(f)), qPrintable(f));
        for (const QString& f : kept) QVERIFY2(QFile::exists(programFile(f)), qPrintable(f));

        const QTemporaryDir elsewhere;
        // The link leads to a real, writable folder, so a write through it would succeed if links
        // were followed. Checking that the target is still empty shows that the refusal came
        // before anything was stored there.
        QVERIFY(QFile::link(elsewhere.path(), programFile("C_COBROS")));
        const ExportResult linked = Doc::write(Doc::CollectionBill, invoiceSeven(true), base());
        QVERIFY(!linked.ok);
        QVERIFY2(linked.message.contains(QStringLiteral("enlace simbólico")), qPrintable(linked.message));
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }

    // Each failure names the file, and nothing half-written stays behind.
    void failures_data() {
        QTest::addColumn<QString>("arrange");
        QTest::addColumn<QString>("expected");
        QTest::newRow("template missing") << "remove"
                                          << "no se encontró la plantilla";
        QTest::newRow("template damaged") << "damage"
                                          << "no es un libro .xlsx válido";
        QTest::newRow("no sheet Hoja1") << "other sheet"
                                        << "no tiene la hoja \"Hoja1\"";
        QTest::newRow("sheet Hoja1 damaged") << "damaged sheet"
                                             << "la hoja \"Hoja1\" de la plantilla";
        QTest::newRow("template of gigabytes") << "huge" << "más de los 20 MB que puede pesar una plantilla";
        QTest::newRow("folder blocked by a file") << "block folder"
                                                  << "no se pudo crear la carpeta";
        QTest::newRow("save fails") << "long name"
                                    << "No se pudo guardar";
    }
    void failures() {
        QFETCH(QString, arrange);
        QFETCH(QString, expected);
        DocumentSheet sheet = invoiceSeven(false);
        const QString templateFile = programFile("Factura.xlsx");
        // Each row disturbs one thing only, chosen by the text in arrange, so the expected message
        // can be tied to a single cause.
        if (arrange == "remove") QVERIFY(QFile::remove(templateFile));
        if (arrange == "damage") {
            QFile f(templateFile);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The content starts with the signature of a zip archive, the container of .xlsx
            // files, but no archive follows. A check of the first bytes alone would accept it.
            f.write("PK\x03\x04 cortado");
        }
        if (arrange == "other sheet" || arrange == "damaged sheet") {
            // Removing the good template first means the existence check afterwards proves that
            // the script really produced a replacement.
            QVERIFY(QFile::remove(templateFile));
            run("make_fixture.py",
                {templateFile, arrange == "other sheet" ? "--without-hoja1" : "--damaged"});
            QVERIFY(QFile::exists(templateFile));
        }
        // The factor is qint64 because 3 × 1024 × 1024 × 1024 is 3221225472, more than a 32-bit
        // int can hold. Only the length is set and no content is written.
        if (arrange == "huge") QVERIFY(QFile(templateFile).resize(qint64(3) * 1024 * 1024 * 1024));
        if (arrange == "block folder") {
            // A plain file takes the folder's name, so a folder of that name cannot be created.
            QFile f(programFile("FACTURAS"));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // The resulting file name has more than 300 characters, beyond the 255 that common file
        // systems allow. The template is fine here, so the failure arises only on saving.
        if (arrange == "long name") sheet.number = QString(300, u'7');
        // Taken after the arrangement, so the deliberate damage is part of the baseline and only
        // files left by the failed export would count as a difference.
        const QStringList before = allFiles();

        const ExportResult result = Doc::write(Doc::Invoice, sheet, base());
        QVERIFY(!result.ok);
        QVERIFY(result.path.isEmpty());
        QVERIFY2(result.message.contains(expected), qPrintable(result.message));
        QVERIFY2(result.message.contains(arrange == "long name"
                                             ? Doc::fileName(Doc::Invoice, sheet.number)
                                             : QStringLiteral("FACTURA_7.XLSX")),
                 qPrintable(result.message));
        // The other cases stem from the template, so their message must give its full path. A
        // blocked folder or a failed save has nothing to do with it.
        if (arrange != "block folder" && arrange != "long name")
            QVERIFY2(result.message.contains(QDir::toNativeSeparators(templateFile)),
                     qPrintable(result.message));
        QCOMPARE(allFiles(), before);
    }

    // The button beside the line opens the written workbook's folder. On a
    // machine without a program to open folders (the test platform has
    // none), the line says so, names the folder and the files, and its text
    // can be selected for copying.
    void openFolder() {
        const ExportResult quotation = Doc::write(Doc::Quotation, invoiceSeven(false), base());
        const ExportResult invoice = Doc::write(Doc::Invoice, invoiceSeven(false), base());
        QVERIFY2(quotation.ok && invoice.ok, qPrintable(quotation.message + invoice.message));
        QLabel line;
        OpenFolderButton button(&line);
        QVERIFY(line.textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(button.isHidden());
        // The two files lie in different folders. A click opens one folder only, that of the first
        // file in the list, so the order passed here decides which.
        button.setFiles({quotation.path, invoice.path});
        QVERIFY(!button.isHidden());
        QCOMPARE(button.objectName(), QStringLiteral("BtnOpenFolder"));
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        button.click();
        // With the handler removed, the next click reaches the platform itself and takes the path
        // where opening fails. The first click must have left the line empty, so the text checked
        // afterwards comes from the second.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(programFile("COTIZACIONES"))});
        QVERIFY(line.text().isEmpty());

        button.click();
        // The message gives the folder common to both files once, then each path relative to it,
        // in the order passed to setFiles.
        QCOMPARE(line.text(), QStringLiteral("No se pudo abrir la carpeta: este equipo no tiene un programa para "
                                             "abrir carpetas. En %1: %2, %3")
                                  .arg(QDir::toNativeSeparators(m_program->path()),
                                       QDir::toNativeSeparators("COTIZACIONES/COTIZACION_7.XLSX"),
                                       QDir::toNativeSeparators("FACTURAS/FACTURA_7.XLSX")));
        QCOMPARE(valueFromColor(line.palette().color(QPalette::WindowText)), Palette::DarkRed);
        QVERIFY(!button.isHidden());
        // An empty path means there is nothing to open, so the button hides again.
        button.setFile(QString());
        QVERIFY(button.isHidden());
    }

    // The line the screen shows once the document is stored.
    void outcomeLine() {
        // The results are built by hand in the order success, path, message, renamed. The paths
        // need not exist, as the line is made from the results alone.
        ExportResult written{true, "/p/FACTURAS/FACTURA_7.XLSX",
                             "Libro guardado en /p/FACTURAS/FACTURA_7.XLSX", false};
        ExportResult renamed{true, "/p/C_COBROS/C_Cobro_7_N1 (2).XLSX",
                             "Ya existía C_Cobro_7_N1.XLSX; …", true};
        ExportResult failed{false, QString(), "No se pudo generar C_Cobro_7_N1.XLSX: …", false};
        const QString op = QStringLiteral("Factura");
        QLabel line;
        // A single file is shown as its own folder plus the bare name. The result's own message is
        // not used for a plain success.
        ExportLine::showOutcome(&line, op, {written});
        QCOMPARE(line.text(), QStringLiteral("Factura realizada con exito! En %1: FACTURA_7.XLSX")
                                  .arg(QDir::toNativeSeparators("/p/FACTURAS")));
        QCOMPARE(valueFromColor(line.palette().color(QPalette::WindowText)), Palette::DarkGreen);
        // The folder that holds them all, and each file within it.
        ExportLine::showOutcome(&line, op, {written, renamed});
        QCOMPARE(line.text(), QStringLiteral("Factura realizada con exito! En %1: %2, %3 ")
                                      .arg(QDir::toNativeSeparators("/p"),
                                           QDir::toNativeSeparators("FACTURAS/FACTURA_7.XLSX"),
                                           QDir::toNativeSeparators("C_COBROS/C_Cobro_7_N1 (2).XLSX")) +
                                  renamed.message);
        QCOMPARE(valueFromColor(line.palette().color(QPalette::WindowText)), Palette::DarkGreen);
        // One failure is enough to turn the line red and change its opening to say that the
        // document is stored. Only the failure's message follows; the workbook that was written is
        // not mentioned.
        ExportLine::showOutcome(&line, op, {written, failed});
        QCOMPARE(line.text(), QStringLiteral("Factura guardada. ") + failed.message);
        QCOMPARE(valueFromColor(line.palette().color(QPalette::WindowText)), Palette::DarkRed);
    }
};

// Supplies main with the application object that the label and button tests need. The .moc include
// has to come after the classes, since they use Q_OBJECT inside a .cpp file.
QTEST_MAIN(TestDocumentWorkbooks)
#include "tst_document_workbooks.moc"
