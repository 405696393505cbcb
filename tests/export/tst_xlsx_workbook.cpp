/*
 * Tests that filling in a template workbook changes the requested cells and leaves the rest of the
 * file alone. Scripts make the fixtures in a temporary folder, XlsxWorkbook opens one, edits go
 * through the XlsxSheet it hands out, and saveAs() writes a new file. A second script then dumps
 * that file as JSON, so the result is judged by a separate reader and not by the code that wrote
 * it. The tests share one fixture and one folder. Two of them compare the folder's full listing,
 * so a test has to remove the files it makes.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "cell_address.h"
#include "workbook_reader.h"
#include "xlsx_sheet.h"
#include "xlsx_workbook.h"

using namespace WorkbookReader;

// Qt Test runs the private slots in the order they are declared, all on one object, so m_dir and
// m_fixture carry over from one test to the next.
class TestXlsxWorkbook : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set once in initTestCase() and only opened, read or copied afterwards. Saving over it would
    // spoil the before and after comparisons.
    QString m_fixture;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Hidden files are listed too, so a temporary file left behind by a save shows up. QDir sorts
    // by name by default, which lets callers compare against a fixed list.
    QStringList filesIn(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    // Qt Test calls this before the other slots and skips them if a check here fails.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_fixture = path(QStringLiteral("fixture.xlsx"));
        // run() only warns and returns an empty array when the script fails, so the check that the
        // file exists is what stops the tests.
        run("make_fixture.py", {m_fixture});
        QVERIFY2(QFile::exists(m_fixture),
                 "the fixture could not be made (python3-openpyxl missing?)");
    }

    // Supplies the rows for addresses(), which runs once for each. Row 0 and column 0 mark a text
    // that must be refused, with an empty string as its written form.
    void addresses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("written");
        QTest::newRow("first") << "A1" << 1 << 1 << "A1";
        QTest::newRow("lower case") << "n22" << 22 << 14 << "N22";
        // Letters count in base 26 without a zero: AA is 1 * 26 + 1 = 27.
        QTest::newRow("two letters") << "AA10" << 10 << 27 << "AA10";
        // XFD is 24 * 676 + 6 * 26 + 4 = 16384, the last column. The next two rows go one step
        // past each limit.
        QTest::newRow("last cell") << "XFD1048576" << 1048576 << 16384 << "XFD1048576";
        QTest::newRow("column past XFD") << "XFE1" << 0 << 0 << "";
        QTest::newRow("row past the sheet") << "A1048577" << 0 << 0 << "";
        QTest::newRow("four letters") << "AAAA1" << 0 << 0 << "";
        QTest::newRow("row zero") << "A0" << 0 << 0 << "";
        // Accepting this would give one cell two spellings, and A01 would be written back as A1.
        QTest::newRow("leading zero") << "A01" << 0 << 0 << "";
        QTest::newRow("no row") << "AB" << 0 << 0 << "";
        QTest::newRow("no column") << "12" << 0 << 0 << "";
        QTest::newRow("reversed") << "1A" << 0 << 0 << "";
        QTest::newRow("empty") << "" << 0 << 0 << "";
        QTest::newRow("blank before") << " A1" << 0 << 0 << "";
        QTest::newRow("blank after") << "A1 " << 0 << 0 << "";
        QTest::newRow("absolute") << "$A$1" << 0 << 0 << "";
        QTest::newRow("sign") << "A-1" << 0 << 0 << "";
        QTest::newRow("decimal") << "A1.5" << 0 << 0 << "";
        QTest::newRow("range") << "A1:B2" << 0 << 0 << "";
        // This number overflows even a signed 64-bit integer, so a parser that wraps around could
        // take it for a valid row.
        QTest::newRow("huge row") << "A99999999999999999999" << 0 << 0 << "";
        // QChar::isLetter() and isDigit() accept characters beyond ASCII, so these two rows fail
        // if the parser relies on them.
        QTest::newRow("accented letter") << QString::fromUtf8("Á1") << 0 << 0 << "";
        QTest::newRow("full-width digit") << QString::fromUtf8("A１") << 0 << 0 << "";
    }
    void addresses() {
        QFETCH(QString, text);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, written);
        const CellAddress a = CellAddress::parse(text);
        QCOMPARE(a.isValid(), row != 0);
        if (a.isValid()) {
            QCOMPARE(a.row(), row);
            QCOMPARE(a.column(), column);
        }
        // Checked for refused texts as well: an invalid address must be written as an empty
        // string.
        QCOMPARE(a.toString(), written);
    }

    // Every column and a spread of rows read back as written; any other text
    // is either refused or exactly an address in another letter case.
    void addressesRoundTrip() {
        for (int column = 1; column <= CellAddress::MaxColumn; ++column) {
            // Spreads the rows while keeping them between 1 and MaxRow. Column 1 gives row 7920;
            // column 133 gives 1053227, which wraps to row 4652. The largest product, 16384 *
            // 7919, still fits in an int.
            const int row = 1 + (column * 7919) % CellAddress::MaxRow;
            const CellAddress a(row, column);
            const CellAddress back = CellAddress::parse(a.toString());
            QVERIFY2(back.isValid() && back.row() == row && back.column() == column,
                     qPrintable(a.toString()));
        }
        // QStringLiteral takes its length from the literal itself, so the NUL and the letter after
        // it stay in the alphabet.
        const QString alphabet = QStringLiteral("AZaz019$:+-. XFD\x00Ñ");
        // The fixed seed gives the same texts on each run, so a failure can be repeated.
        QRandomGenerator random(12);
        for (int i = 0; i < 20000; ++i) {
            QString text;
            // Lengths run from 0 to 11: the empty text is covered, and the longest valid address,
            // 10 characters, fits.
            const int length = random.bounded(12);
            for (int k = 0; k < length; ++k) text += alphabet[random.bounded(alphabet.size())];
            const CellAddress a = CellAddress::parse(text);
            if (a.isValid())
                QCOMPARE(a.toString(), text.toUpper());
            else
                QVERIFY(a.toString().isEmpty());
        }
    }

    // New cells and rows land in order, set cells keep their style, formulas
    // are left to be worked out again, and every other part is the template's.
    void writesCellsInto() {
        XlsxWorkbook book;
        QVERIFY(book.open(m_fixture));
        XlsxSheet* sheet = book.sheet(QStringLiteral("Hoja1"));
        QVERIFY(sheet);
        // H2 is set before A2 on purpose, since cells must end up in sheet order and not in call
        // order.
        QVERIFY(sheet->setText(QStringLiteral("H2"), QStringLiteral("después")));
        // The outer blanks and the characters &, < and > must survive being stored as XML.
        QVERIFY(sheet->setText(QStringLiteral("A2"), QStringLiteral(" Peña & Hijos <Ltda> ")));
        QVERIFY(sheet->setNumber(QStringLiteral("C2"), 1234567));
        QVERIFY(sheet->setText(QStringLiteral("b4"), QStringLiteral("fila nueva\ncon salto")));
        QVERIFY(sheet->setNumber(QStringLiteral("Z50"), -42.5));
        QVERIFY(sheet->setDate(QStringLiteral("D3"), QDate(2026, 12, 13)));
        // XML 1.0 cannot hold U+0001, so the call succeeds and the character is dropped: the text
        // reads back without it.
        QVERIFY(sheet->setText(QStringLiteral("A1"), QString::fromUtf8("Ñandú\x01")));
        // Blanking empties the cell but keeps its place: E5 is still in the order list below.
        QVERIFY(sheet->setBlank(QStringLiteral("E5")));
        QVERIFY(!sheet->setText(QStringLiteral("A0"), QStringLiteral("x")));
        // Infinity is refused, and the refused call leaves no cell behind: A3 is absent from the
        // order list below.
        QVERIFY(!sheet->setNumber(QStringLiteral("A3"), qInf()));
        const QString out = path(QStringLiteral("out.xlsx"));
        QVERIFY(book.saveAs(out));

        const QJsonObject before = read(m_fixture);
        const QJsonObject after = read(out);
        // read() returns an empty object on failure, so this separates an unreadable file from a
        // wrong value.
        QVERIFY(!after.isEmpty());
        QCOMPARE(value(after, "H2").toString(), QString::fromUtf8("después"));
        QCOMPARE(value(after, "A2").toString(), QStringLiteral(" Peña & Hijos <Ltda> "));
        QCOMPARE(value(after, "C2").toDouble(), 1234567.0);
        QCOMPARE(value(after, "B4").toString(), QStringLiteral("fila nueva\ncon salto"));
        QCOMPARE(value(after, "Z50").toDouble(), -42.5);
        // The cell must come back as a date, not as a bare serial number.
        QCOMPARE(value(after, "D3"), dateValue(QDate(2026, 12, 13)));
        QCOMPARE(value(after, "A1").toString(), QString::fromUtf8("Ñandú"));
        QVERIFY(value(after, "E5").isNull() || value(after, "E5").isUndefined());
        QCOMPARE(value(after, "B5").toString(), QStringLiteral("=C2*2"));

        // Styles stay with their cells.
        for (const char* ref : {"A1", "C2", "D3"})
            QCOMPARE(cells(after).value(ref).toObject().value("style"),
                     cells(before).value(ref).toObject().value("style"));
        // Comparing before with after would also pass if both lacked a style, so one format is
        // checked by its text.
        QCOMPARE(cells(after).value("C2").toObject().value("format").toString(),
                 QStringLiteral("#,##0"));

        const QStringList order =
            after.value("order").toObject().value("Hoja1").toVariant().toStringList();
        // Rows come first, then columns within a row: D3 stands before B4.
        QCOMPARE(order, (QStringList{"A1", "A2", "C2", "H2", "D3", "B4", "B5", "E5", "Z50"}));
        // B5 is =C2*2, so a stored result would be stale once C2 changes. None may remain, and
        // fullCalcOnLoad makes the spreadsheet program work it out on opening.
        QCOMPARE(after.value("cached").toObject().value("Hoja1").toArray().size(), 0);
        QVERIFY(!before.value("fullCalcOnLoad").toBool());
        QVERIFY(after.value("fullCalcOnLoad").toBool());

        QCOMPARE(cells(after, "Otra"), cells(before, "Otra"));
        const QJsonObject partsBefore = before.value("parts").toObject();
        const QJsonObject partsAfter = after.value("parts").toObject();
        QCOMPARE(partsAfter.keys(), partsBefore.keys());
        for (const QString& part : partsBefore.keys()) {
            // These two parts must differ and the others must be identical. New text therefore
            // cannot go into another existing part, such as a shared string table.
            const bool edited = part == "xl/workbook.xml" || part == "xl/worksheets/sheet2.xml";
            QVERIFY2((partsAfter.value(part) == partsBefore.value(part)) != edited,
                     qPrintable(part));
        }
        // Saving must leave no temporary file next to the result.
        QCOMPARE(filesIn(m_dir.path()), (QStringList{"fixture.xlsx", "out.xlsx"}));
        QVERIFY(QFile::remove(out));
    }

    // An entry of the template that no relationship reaches is not carried
    // into the workbooks made from it; every part that is reached is.
    void strayEntriesLeftBehind() {
        const QString fixture = path(QStringLiteral("stray.xlsx"));
        run("make_fixture.py", {fixture, "--stray"});
        XlsxWorkbook book;
        QVERIFY(book.open(fixture));
        QVERIFY(book.sheet(QStringLiteral("Hoja1"))->setText(QStringLiteral("A2"), QStringLiteral("x")));
        const QString out = path(QStringLiteral("stray-out.xlsx"));
        QVERIFY(book.saveAs(out));
        const QStringList before = read(fixture).value("parts").toObject().keys();
        const QStringList after = read(out).value("parts").toObject().keys();
        // Without the stray entry in the template, the comparison below would prove nothing.
        QVERIFY(before.contains(QStringLiteral("extra/stray.bin")));
        QStringList expected = before;
        expected.removeAll(QStringLiteral("extra/stray.bin"));
        QCOMPARE(after, expected);
        QVERIFY(QFileInfo(out).size() < 1024 * 1024);
        QCOMPARE(value(read(out), "A2").toString(), QStringLiteral("x"));
        QVERIFY(QFile::remove(out));
        QVERIFY(QFile::remove(fixture));
    }

    // Parts may spell the namespace with a prefix; new elements follow it.
    void prefixedSheet() {
        const QString fixture = path(QStringLiteral("prefixed.xlsx"));
        run("make_fixture.py", {fixture, "--prefixed"});
        XlsxWorkbook book;
        QVERIFY(book.open(fixture));
        XlsxSheet* sheet = book.sheet(QStringLiteral("Hoja1"));
        QVERIFY(sheet);
        QVERIFY(sheet->setText(QStringLiteral("A2"), QStringLiteral("nuevo")));
        QVERIFY(sheet->setNumber(QStringLiteral("B4"), 7));
        const QString out = path(QStringLiteral("prefixed-out.xlsx"));
        QVERIFY(book.saveAs(out));
        const QJsonObject after = read(out);
        QCOMPARE(value(after, "A2").toString(), QStringLiteral("nuevo"));
        QCOMPARE(value(after, "B4").toInt(), 7);
        // C2 was not edited, so this shows that existing prefixed cells are still readable after
        // the save.
        QCOMPARE(value(after, "C2").toInt(), 1500);
        QCOMPARE(after.value("order").toObject().value("Hoja1").toVariant().toStringList(),
                 (QStringList{"A1", "A2", "C2", "D3", "B4", "B5", "E5"}));
        QVERIFY(QFile::remove(fixture));
        QVERIFY(QFile::remove(out));
    }

    void failures() {
        // One book serves all the cases, so a failed open() must not prevent a later one from
        // working.
        XlsxWorkbook book;
        QVERIFY(!book.open(path(QStringLiteral("none.xlsx"))));
        QCOMPARE(book.error(), XlsxWorkbook::Error::TemplateMissing);

        const QString notZip = path(QStringLiteral("text.xlsx"));
        QFile f(notZip);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("no soy un libro");
        f.close();
        QVERIFY(!book.open(notZip));
        QCOMPARE(book.error(), XlsxWorkbook::Error::TemplateInvalid);
        QVERIFY(QFile::remove(notZip));

        // Gigabytes (sparse: no disk used) are refused before any is read.
        const QString huge = path(QStringLiteral("huge.xlsx"));
        QVERIFY(QFile::copy(m_fixture, huge));
        // The qint64 keeps the product, 3221225472, from overflowing an int. Divided by 1024 *
        // 1024 it is the 3072 MB expected in the message.
        QVERIFY(QFile(huge).resize(qint64(3) * 1024 * 1024 * 1024));
        QVERIFY(!book.open(huge));
        QCOMPARE(book.error(), XlsxWorkbook::Error::TemplateTooLarge);
        QVERIFY2(book.errorDetail().contains(QDir::toNativeSeparators(huge)), qPrintable(book.errorDetail()));
        QVERIFY(book.errorDetail().contains(QStringLiteral("3072 MB, más de los 20 MB")));
        QVERIFY(QFile::remove(huge));

        const QString damaged = path(QStringLiteral("damaged.xlsx"));
        run("make_fixture.py", {damaged, "--damaged"});
        // Opening succeeds although one sheet is damaged. The error appears when that sheet is
        // asked for, and the other sheet stays usable.
        QVERIFY(book.open(damaged));
        QVERIFY(!book.sheet(QStringLiteral("Hoja1")));
        QCOMPARE(book.error(), XlsxWorkbook::Error::SheetInvalid);
        QVERIFY(book.sheet(QStringLiteral("Otra")));
        QVERIFY(QFile::remove(damaged));

        QVERIFY(book.open(m_fixture));
        QVERIFY(!book.sheet(QStringLiteral("Hoja9")));
        QCOMPARE(book.error(), XlsxWorkbook::Error::SheetMissing);
        QVERIFY(!book.sheet(QStringLiteral("hoja1")));  // sheet names are taken as written
        XlsxSheet* sheet = book.sheet(QStringLiteral("Hoja1"));
        QVERIFY(sheet);
        // Makes the book differ from the file on disk, so an overwrite of existing.xlsx would show
        // in A1.
        QVERIFY(sheet->setText(QStringLiteral("A1"), QStringLiteral("nuevo")));

        // An existing file is never replaced.
        const QString existing = path(QStringLiteral("existing.xlsx"));
        QVERIFY(QFile::copy(m_fixture, existing));
        QVERIFY(!book.saveAs(existing));
        QCOMPARE(book.error(), XlsxWorkbook::Error::TargetExists);
        QCOMPARE(value(read(existing), "A1").toString(), QString::fromUtf8("Título"));

        QVERIFY(!book.saveAs(path(QStringLiteral("no/such/folder/out.xlsx"))));
        QCOMPARE(book.error(), XlsxWorkbook::Error::SaveFailed);
        QVERIFY(!book.errorDetail().isEmpty());
        // Neither refused save may leave a partial file in the folder.
        QCOMPARE(filesIn(m_dir.path()), (QStringList{"existing.xlsx", "fixture.xlsx"}));
        QVERIFY(QFile::remove(existing));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestXlsxWorkbook)
#include "tst_xlsx_workbook.moc"
