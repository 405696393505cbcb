/*
 * Checks the import of a provider's price list at three levels. Raw bytes go straight to
 * PriceListFile::parse, parsed rows go straight to C_Price_Import::Build, and whole files are
 * taken through the Price_Import screen, from reading to preview and then apply or cancel. The
 * helpers at the top make the bytes of each file format in memory, and the fixture writes them to
 * a temporary file for the screen. Build and the screen work against the demo database, so
 * expected counts, identifiers and old prices depend on its contents. The program locale must be
 * set before the tests run, because prices are compared as text.
 */
#include <zip.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

#include "c_price_import.h"
#include "demo_data.h"
#include "flex_grid.h"
#include "formats.h"
#include "price_import.h"
#include "price_list_file.h"
#include "screen_test.h"
#include "test_files.h"

using namespace ScreenTest;

namespace {

// Must name the demo provider with Id 1, because the database checks after an apply select on
// Id_Provider = 1.
const QString kProvider = QStringLiteral("MADERAS Y TABLEROS DEL CENTRO");
// The column order matters to manyRows() and to the cells expected in fileReading_data(): the
// description is column 2 and the price column 3, counting from 0.
const QByteArray kHeadings = "Insumo;Medida;Descripción;Precio\r\n";

// A workbook package as a spreadsheet program writes one: shared strings,
// an inline string and numbers on its first sheet.
QByteArray workbook() {
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("list.xlsx").toUtf8();
    int err = 0;
    zip_t* z = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return {};
    // Holds the bytes until zip_close(), since libzip reads a buffer source only then and keeps no
    // copy. The sheet's file name is reachable only through the rId7 relationship, "Descripción"
    // is split into two text runs, and row 2 is absent. The reader therefore has to follow
    // relationships, join runs and keep the gap: row 3 of the sheet is expected at index 2 of the
    // result.
    const std::vector<std::pair<const char*, QByteArray>> parts = {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Precios\" sheetId=\"1\" r:id=\"rId7\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/precios.xml\"/>"
         "<Relationship Id=\"rId8\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
         "Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml",
         "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<si><t>Insumo</t></si><si><t>Medida</t></si><si><r><t>Descrip</t></r><r><t>ción</t></r></si>"
         "<si><t>Precio</t></si><si><t>TABLERO MDF</t></si></sst>"},
        {"xl/worksheets/precios.xml",
         "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
         "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>3</v></c></row>"
         "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>4</v></c><c r=\"B3\" t=\"inlineStr\"><is><t>15 MM 1.83 X 2.44 M</t></is></c>"
         "<c r=\"C3\" t=\"inlineStr\"><is><t>MDF CRUDO 15 MM</t></is></c><c r=\"D3\"><v>152000.5</v></c></row>"
         "</sheetData></worksheet>"},
    };
    for (const auto& p : parts) {
        // The last argument, 0, leaves the buffer owned by parts, so libzip does not free memory
        // that belongs to a QByteArray.
        zip_source_t* s = zip_source_buffer(z, p.second.constData(), zip_uint64_t(p.second.size()), 0);
        if (!s || zip_file_add(z, p.first, s, ZIP_FL_ENC_UTF_8) < 0) return {};
    }
    // The archive reaches the disk only here, so it can be read back only after a successful
    // close. Any failure gives empty bytes, which the "workbook" case then reports as a mismatch,
    // since it expects three rows and no message.
    if (zip_close(z) != 0) return {};
    return TestFiles::contents(dir.filePath("list.xlsx"));
}

// The byte order mark is put in by hand because QStringEncoder writes none unless asked. It must
// agree with the little-endian encoding chosen below.
QByteArray utf16(const QString& text) {
    QByteArray out("\xFF\xFE");
    auto encode = QStringEncoder(QStringEncoder::Utf16LE);
    return out + QByteArray(encode(text));
}

// Numbers the descriptions from 0 so that no two rows are alike. The result has one line more than
// asked for, the headings: manyRows(2) gives the headings, "MDF 0" and "MDF 1".
QByteArray manyRows(int rows) {
    QByteArray out = kHeadings;
    for (int r = 0; r < rows; ++r) out += "TABLERO MDF;15 MM 1.83 X 2.44 M;MDF " + QByteArray::number(r) + ";98.000\r\n";
    return out;
}

// Opens the screen on construction and keeps a temporary directory for as long as the fixture
// lives, so a path typed into the screen stays valid through a later preview or apply.
struct Fixture : ScreenFixture<Price_Import> {
    QTemporaryDir dir;
    Fixture() { open("PriceImport"); }

    // The file written, the provider chosen and "LEER" pressed.
    void read(const QByteArray& bytes, const QString& provider = kProvider) {
        // The name ends in .csv whatever the bytes are, and each read in a test uses the same
        // path. Tests that read twice therefore differ only in the provider or in what the
        // database holds.
        const QString path = dir.filePath("lista.csv");
        TestFiles::writeFile(path, bytes);
        // Provider and path must both be in place before the click, because reading also looks up
        // the column mapping kept for that provider.
        list("CbnProvider")->setEditText(provider);
        box("TxtFile")->setText(path);
        click("BtnRead");
    }
    FlexGrid* preview() const { return child<FlexGrid>("GridPreview"); }
    // Starts at 1 because row 0 holds the grid's headings. The comparison is exact, including
    // case, and -1 means the description is not in the preview.
    int rowOf(const QString& description) const {
        for (int r = 1; r < preview()->Rows(); ++r)
            if (preview()->TextMatrix(r, 3) == description) return r;
        return -1;
    }
    // What the import may change, to compare before and after.
    QString stored() const {
        // Prices enter the text one by one with their identifiers and descriptions, so a single
        // changed price shows. History, mappings, supplies and measures enter as counts, which
        // reveal rows added or removed. All four counted tables must exist when this is called.
        return db.scalar("SELECT (SELECT " + TestDatabase::joined("Id || ':' || Price || ':' || Description", " ") +
                         " FROM Suppliers_List_Prices) || (SELECT count(*) FROM Price_History) || '/' || "
                         "(SELECT count(*) FROM Import_Mapping) || '/' || (SELECT count(*) FROM TC_Inputs) || '/' || "
                         "(SELECT count(*) FROM TC_Measure)")
            .toString();
    }
};

}  // namespace

// Each test that needs a database or a screen builds its own, so no test relies on what another
// stored.
class tst_Price_Import : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other slots. Expected texts such as "152000,5" and "168.000" need a
    // decimal comma and a point between thousands.
    void initTestCase() { Formats::useProgramLocale(); }

    // Every kind of file either gives its rows, or a message and no rows.
    void fileReading_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");  // a part of it; empty when the file is read
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("cell");  // "row,column=text"
        QTest::newRow("semicolons, UTF-8 with its mark")
            << QByteArray("\xEF\xBB\xBF") + kHeadings + "TABLERO MDF;15 MM;MDF CRUDO;98.000\r\n" << QString() << 2
            << "0,2=Descripción";
        // The commas inside quotes belong to the values, in the price "96.000,5" as well as in the
        // description, and a doubled quote stands for one. The row must still give four cells.
        QTest::newRow("commas, Latin-1, quoted values")
            << QString("Insumo,Medida,Descripción,Precio\nLACA,GALÓN,\"LACA, \"\"MATE\"\"\",\"96.000,5\"\n").toLatin1()
            << QString() << 2 << "1,2=LACA, \"MATE\"";
        // In Latin-1 the "Ó" is a single byte that cannot be followed by "N" in UTF-8, so the
        // bytes are not valid UTF-8 and have to be read the other way.
        QTest::newRow("Latin-1 accents") << QString("Insumo;Medida\nLACA;GALÓN\n").toLatin1() << QString() << 2
                                         << "1,1=GALÓN";
        QTest::newRow("UTF-16 with its mark") << utf16("Insumo;Medida\nLACA;GALÓN\n") << QString() << 2
                                              << "1,1=GALÓN";
        // Six lines go in and two rows come out: empty lines and lines of bare separators before
        // the headings and after the data are dropped, and row 0 is then the headings.
        QTest::newRow("blank rows around") << QByteArray("\r\n;;\r\n") + kHeadings + "A;B;C;1\r\n\r\n;;;\r\n"
                                           << QString() << 2 << "1,3=1";
        // Three rows, not two, because the gap at row 2 lies between filled rows and is kept. The
        // stored 152000.5 comes back with the locale's comma, so later steps can treat it like a
        // price from a text file.
        QTest::newRow("workbook") << workbook() << QString() << 3 << "2,3=152000,5";
        QTest::newRow("empty") << QByteArray() << "El archivo está vacío" << 0 << "";
        QTest::newRow("only separators") << QByteArray(";;;\r\n\r\n") << "El archivo está vacío" << 0 << "";
        QTest::newRow("headings only") << kHeadings << "solo la fila de títulos" << 0 << "";
        QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10", 24)
                                   << "no es una hoja de cálculo (.xlsx) ni" << 0 << "";
        // The length is given because the bytes contain zeros, at which a QByteArray built from
        // the pointer alone would stop.
        QTest::newRow("an old binary workbook") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12)
                                                << "no es una hoja de cálculo (.xlsx) ni" << 0 << "";
        // The first bytes are those of a zip, so the message is that the workbook cannot be read,
        // not that the file is of the wrong kind.
        QTest::newRow("a zip that is no workbook") << QByteArray("PK\x03\x04garbage and more garbage")
                                                   << "no se puede leer como hoja de cálculo" << 0 << "";
        QTest::newRow("100,000 rows") << manyRows(100000) << "impórtelo en partes" << 0 << "";
        // The limit counts data rows without the headings, hence MaxRows + 1 rows read. Index
        // 20000 holds "MDF 19999" because the headings take index 0 and the numbering starts at 0.
        QTest::newRow("the largest list") << manyRows(PriceListFile::MaxRows) << QString()
                                          << PriceListFile::MaxRows + 1 << "20000,2=MDF 19999";
    }
    void fileReading() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(int, rows);
        QFETCH(QString, cell);
        QList<QStringList> read;
        QString said;
        QCOMPARE(PriceListFile::parse(bytes, &read, &said), message.isEmpty());
        QVERIFY2(message.isEmpty() ? said.isEmpty() : said.contains(message), qPrintable(said));
        // Each refusal must tell the user that nothing was imported, whatever the cause.
        if (!message.isEmpty()) QVERIFY(said.endsWith(QStringLiteral("No se importó nada.")));
        QCOMPARE(read.size(), rows);
        if (cell.isEmpty()) return;
        const int r = cell.section(',', 0, 0).toInt();
        // Taking everything after the first comma keeps commas inside the expected text.
        // "1,2=LACA, "MATE"" gives row 1, column 2 and the text LACA, "MATE".
        const int c = cell.section(',', 1).section('=', 0, 0).toInt();
        // value() yields an empty text for a row or column that is absent, so a short result fails
        // the comparison instead of stopping the program.
        QCOMPARE(read.value(r).value(c), cell.section('=', 1));
    }

    // Each row against the first provider's demo offers; the row checked is
    // the last one.
    void preview_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<double>("oldPrice");
        QTest::addColumn<bool>("creatable");
        // Plain integers, because the state travels through an int test column and also indexes
        // the preview's counts.
        const int New = C_Price_Import::New, Changed = C_Price_Import::Changed,
                  Same = C_Price_Import::Unchanged, Bad = C_Price_Import::NotUnderstood;
        QTest::newRow("price rose") << QStringList{"TABLERO MDF;15 MM 1.83 X 2.44 M;MDF CRUDO 15 MM;104.500"}
                                    << Changed << "" << 98000.0 << false;
        QTest::newRow("same price, other case and accents")
            << QStringList{"tablero mdf;18 mm 1.83 x 2.44 m;Mdf Crudo 18 mm;112000,00"} << Same << "" << 112000.0
            << false;
        QTest::newRow("new offer") << QStringList{"TABLERO MDF;3 MM 1.83 X 2.44 M;MDF CRUDO 3 MM;31.800"} << New
                                   << "" << 0.0 << false;
        QTest::newRow("another provider's offer is new here")
            << QStringList{"BISAGRA;CAZOLETA 35 MM CURVA;BISAGRA CAZOLETA CURVA;4.200"} << New << "" << 0.0 << false;
        // Only an unknown supply or measure can be created from the preview. The other rows not
        // understood have faults in the file itself, so creatable stays false for them.
        QTest::newRow("unknown supply") << QStringList{"CHAPILLA;ROLLO 50 M;CHAPILLA ROBLE;245.000"} << Bad
                                        << "Insumo desconocido" << 0.0 << true;
        QTest::newRow("unknown measure") << QStringList{"TRIPLEX;4 MM 1.20 X 2.40 M;TRIPLEX 4 MM;20.000"} << Bad
                                         << "Medida desconocida" << 0.0 << true;
        QTest::newRow("price is no number") << QStringList{"TRIPLEX;4 MM 1.22 X 2.44 M;TRIPLEX 4 MM;consultar"}
                                            << Bad << "El precio \"consultar\" no es un número" << 0.0 << false;
        // The point separates thousands here, and two digits after it make no group. The price has
        // to be refused, as dropping the point would turn 98000.50 into 9800050.
        QTest::newRow("price with an English decimal point")
            << QStringList{"TRIPLEX;4 MM 1.22 X 2.44 M;TRIPLEX 4 MM;98000.50"} << Bad << "no es un número" << 0.0
            << false;
        QTest::newRow("price below zero") << QStringList{"TRIPLEX;4 MM 1.22 X 2.44 M;TRIPLEX 4 MM;-5"} << Bad
                                          << "mayor que cero" << 0.0 << false;
        QTest::newRow("no price") << QStringList{"TRIPLEX;4 MM 1.22 X 2.44 M;TRIPLEX 4 MM;"} << Bad
                                  << "Falta el precio" << 0.0 << false;
        QTest::newRow("no measure") << QStringList{"TRIPLEX;;TRIPLEX 4 MM;1"} << Bad << "Falta la medida" << 0.0
                                    << false;
        // The lines differ in case and price yet name the same offer, so the second is refused.
        // "Fila 2" is the first data line, since the headings count as row 1. Its old price stays
        // 0 although the offer is stored.
        QTest::newRow("row repeated")
            << QStringList{"TABLERO MDF;15 MM 1.83 X 2.44 M;MDF CRUDO 15 MM;104.500",
                           "TABLERO MDF;15 MM 1.83 X 2.44 M;mdf crudo 15 mm;105.000"}
            << Bad << "Fila repetida (igual a la fila 2)" << 0.0 << false;
    }
    void preview() {
        QFETCH(QStringList, lines);
        QFETCH(int, state);
        QFETCH(QString, reason);
        QFETCH(double, oldPrice);
        QFETCH(bool, creatable);
        // Records message boxes so the test can show that Build reports through its result and
        // opens none.
        RecordingMessageService boxes;
        TestDatabase db(true);
        QList<QStringList> rows = {{"Insumo", "Medida", "Descripción", "Precio"}};
        // split() keeps empty parts, so a line with no measure or no price still has four cells
        // and the missing value stays in its own column.
        for (const QString& l : lines) rows << l.split(';');
        const C_Price_Import::Preview p =
            C_Price_Import::Build(1, rows, C_Price_Import::Guess(rows.first()));
        QVERIFY(p.error.isEmpty());
        QCOMPARE(p.lines.size(), lines.size());
        const C_Price_Import::Line& line = p.lines.last();
        QCOMPARE(int(line.state), state);
        // Needed on its own, because contains() with an empty text is true for any reason and
        // would let an unexpected one pass.
        if (reason.isEmpty()) QVERIFY(line.reason.isEmpty());
        QVERIFY2(line.reason.contains(reason), qPrintable(line.reason));
        QCOMPARE(line.oldPrice, oldPrice);
        QCOMPARE(line.creatable(), creatable);
        QCOMPARE(p.counts[state], 1);
        QCOMPARE(boxes.count(), 0);
    }

    // A column the mapping names but the file lacks, or none chosen: a
    // message and no lines.
    void missingColumn() {
        TestDatabase db(true);
        const QList<QStringList> rows = {{"Insumo", "Medida", "Descripción", "Precio"}, {"A", "B", "C", "1"}};
        // The mapping holds heading texts in the order supply, measure, description, price. A text
        // not among the headings is reported by name, while an empty one means that no column was
        // chosen.
        C_Price_Import::Preview p = C_Price_Import::Build(1, rows, {"Insumo", "Medida", "Descripción", "Valor"});
        QCOMPARE(p.error, QStringLiteral("Falta la columna \"Valor\" (precio) en el archivo."));
        QVERIFY(p.lines.isEmpty());
        p = C_Price_Import::Build(1, rows, {"Insumo", QString(), "Descripción", "Precio"});
        QCOMPARE(p.error, QStringLiteral("Escoja la columna de la medida."));
    }

    // The demo provider's list: previewed with its counts, the unknown
    // supply created from the preview, applied in one go with its history;
    // read again, everything is as stored.
    void demoListPreviewedAndApplied() {
        Fixture f;
        const QString before = f.stored();
        f.read(DemoData::providerPriceList());
        QCOMPARE(f.label("LblCounts")->text(),
                 QStringLiteral("Nuevos: 2 · Cambiados: 6 · Sin cambio: 3 · No entendidos: 2"));
        QCOMPARE(f.list("CbnColSupply")->currentText(), QStringLiteral("Artículo"));
        QCOMPARE(f.list("CbnColPrice")->currentText(), QStringLiteral("Precio unitario"));
        const int rose = f.rowOf("MELAMINA ROBLE MIEL 18 MM");
        QCOMPARE(f.preview()->TextMatrix(rose, 4), QStringLiteral("168.000"));
        QCOMPARE(f.preview()->TextMatrix(rose, 5), QStringLiteral("179.750,50"));
        // From 168000 to 179750.5 is a rise of 11750.5, or 6.99 %, shown with one decimal.
        QCOMPARE(f.preview()->TextMatrix(rose, 6), QStringLiteral("+7,0 %"));
        QCOMPARE(f.preview()->TextMatrix(rose, 8), QStringLiteral("Cambia"));
        const int unknown = f.rowOf("CHAPILLA ROBLE NATURAL");
        QCOMPARE(f.preview()->TextMatrix(unknown, 8), QStringLiteral("No entendido: Insumo desconocido"));
        QCOMPARE(f.preview()->TextMatrix(unknown, 7), QStringLiteral("OMITIR"));
        QCOMPARE(f.stored(), before);  // a preview stores nothing

        // Emits the grid's own signal in place of a mouse click. Column 7 holds the action for a
        // row that can be created, and the click turns it from "OMITIR" to "CREAR".
        emit f.preview()->cellClickedAt(unknown, 7);
        QCOMPARE(f.preview()->TextMatrix(unknown, 7), QStringLiteral("CREAR"));
        QVERIFY(f.label("LblCounts")->text().endsWith(QStringLiteral("(1 se crearán)")));
        f.click("BtnApply");
        // Three new prices are the two counted as new plus the one whose supply is created. The
        // other row not understood is left out.
        QCOMPARE(f.generalLine()->text(), QStringLiteral("Lista de precios importada: 3 precios nuevos, 6 cambiados."));
        QCOMPARE(f.messages.count(), 0);

        const QString today = Formats::todayIso();
        // Takes the newest entry only, since the demo price may already have older changes.
        const RowTable change = f.db.query("SELECT Price_Before, Price, Id_User, CreateDate FROM Price_History "
                                           "WHERE Id_Price = (SELECT Id FROM Suppliers_List_Prices WHERE "
                                           "Description = 'MELAMINA ROBLE MIEL 18 MM') ORDER BY Id DESC LIMIT 1");
        QCOMPARE(TestDatabase::realText(change.value(0, 0)) + '>' + TestDatabase::realText(change.value(1, 0)) + ' ' +
                     change.text(2, 0) + ' ' + change.text(3, 0),
                 "168000.0>179750.5 1 " + today);
        // Six, not nine: a changed price leaves a history entry, a new one does not.
        QCOMPARE(f.db.scalar("SELECT count(*) FROM Price_History WHERE CreateDate = ?", {today}).toInt(), 6);
        QCOMPARE(f.db.scalar("SELECT count(*) FROM Suppliers_List_Prices WHERE Id_Provider = 1").toInt(), 9 + 3);
        QCOMPARE(f.db.scalar("SELECT TC_Inputs.Id || ' ' || TC_Measure.Description FROM TC_Inputs JOIN TC_Measure ON "
                             "TC_Measure.Id_TC_Inputs = TC_Inputs.Id WHERE TC_Inputs.Description = 'CHAPILLA'")
                     .toString(),
                 QStringLiteral("13 ROLLO 0.6 MM X 50 M"));
        QCOMPARE(f.db.scalar("SELECT count(*) FROM Suppliers_List_Prices WHERE Description = 'TRIPLEX PINO 4 MM'")
                     .toInt(),
                 0);
        // The mapping is kept as the headings of the file, not as column positions.
        QCOMPARE(f.db.scalar("SELECT Col_Supply || '|' || Col_Measure || '|' || Col_Description || '|' || Col_Price "
                             "FROM Import_Mapping WHERE Id_Provider = 1")
                     .toString(),
                 QStringLiteral("Artículo|Presentación|Referencia|Precio unitario"));
        QCOMPARE(f.preview()->Rows(), 1);

        // The same file again: the 3 unchanged, 6 changed and 3 new prices now all match what is
        // stored, which makes 12, and one row is still not understood.
        f.read(DemoData::providerPriceList());
        QCOMPARE(f.label("LblCounts")->text(),
                 QStringLiteral("Nuevos: 0 · Cambiados: 0 · Sin cambio: 12 · No entendidos: 1"));
    }

    // "CANCELAR", and an apply that fails half-way, store nothing at all.
    void nothingStoredUnlessAllIs() {
        Fixture f;
        const QString before = f.stored();
        f.read(DemoData::providerPriceList());
        f.click("BtnCancel");
        QCOMPARE(f.generalLine()->text(), QStringLiteral("Importación cancelada. No se guardó nada."));
        QCOMPARE(f.preview()->Rows(), 1);
        QVERIFY(!f.child<QPushButton>("BtnApply")->isEnabled());
        QCOMPARE(f.stored(), before);

        f.read(DemoData::providerPriceList());
        // The mapping is written last: without its table the whole import rolls back.
        f.db.exec("ALTER TABLE Import_Mapping RENAME TO Gone");
        f.click("BtnApply");
        QCOMPARE(f.generalLine()->text(), QStringLiteral("No se pudo guardar la lista de precios. No se guardó nada."));
        QCOMPARE(f.messages.count(), 1);
        // The table must have its name back before stored() runs, because that query counts its
        // rows.
        f.db.exec("ALTER TABLE Gone RENAME TO Import_Mapping");
        QCOMPARE(f.stored(), before);
    }

    // Headings no guess recognises: the columns are chosen by hand, and the
    // provider's next list finds them chosen.
    void mappingKeptPerProvider() {
        Fixture f;
        // The description comes before the measure here, unlike in the other lists, so columns
        // taken by position would be wrong. The price of 99.000 differs from the stored 98000,
        // which gives the one change expected below.
        const QByteArray file = "Ref;Detalle;Und;Vr\r\nTABLERO MDF;MDF CRUDO 15 MM;15 MM 1.83 X 2.44 M;99.000\r\n";
        f.read(file);
        QCOMPARE(f.generalLine()->text(), QStringLiteral("Escoja la columna del insumo. No se importó nada."));
        QVERIFY(!f.child<QPushButton>("BtnApply")->isEnabled());
        f.list("CbnColSupply")->setCurrentText("Ref");
        f.list("CbnColMeasure")->setCurrentText("Und");
        f.list("CbnColDescription")->setCurrentText("Detalle");
        f.list("CbnColPrice")->setCurrentText("Vr");
        f.click("BtnPreview");
        QCOMPARE(f.label("LblCounts")->text(),
                 QStringLiteral("Nuevos: 0 · Cambiados: 1 · Sin cambio: 0 · No entendidos: 0"));
        f.click("BtnApply");

        // Opens the screen anew, so the columns found chosen can only come from the mapping saved
        // by the apply.
        f.open("PriceImport");
        f.read(file);
        QCOMPARE(f.list("CbnColMeasure")->currentText(), QStringLiteral("Und"));
        QCOMPARE(f.label("LblCounts")->text(),
                 QStringLiteral("Nuevos: 0 · Cambiados: 0 · Sin cambio: 1 · No entendidos: 0"));
        // Another provider has no mapping of its own yet.
        f.read(file, QStringLiteral("FERRETERÍA LA ESCUADRA"));
        QCOMPARE(f.list("CbnColMeasure")->currentText(), QString());
    }

    // A bad file on the screen: its message, an empty preview, nothing to apply.
    void badFileOnTheScreen() {
        Fixture f;
        f.read(QByteArray("\x89PNG\r\n\x1A\n\0\0\0", 11));
        QVERIFY(f.generalLine()->text().startsWith(QStringLiteral("El archivo no es una hoja de cálculo")));
        QCOMPARE(f.preview()->Rows(), 1);
        QVERIFY(!f.child<QPushButton>("BtnApply")->isEnabled());
        // The bad file is still in its box, yet the message is about the provider: that choice is
        // checked before the file is reported on.
        f.list("CbnProvider")->setEditText(QString());
        f.click("BtnRead");
        QCOMPARE(f.generalLine()->text(), QStringLiteral("Escoja el proveedor de la lista."));
    }
};

// Creates a QApplication, which the widgets need. The include after it is required because a class
// with Q_OBJECT is defined in a source file.
QTEST_MAIN(tst_Price_Import)
#include "tst_price_import.moc"
