/*
 * Drives the cut-list screen as a user would: parts are typed and added, sheets and banding
 * calculated, and the priced materials sent to a quotation. The Fixture owns the screens and
 * answers ScreenOpening, so a button that asks for another screen gets one the test can inspect.
 * The longest test follows one cut list from the grid into the quotation lines, through the
 * database, back into a read-only view and on into an invoice. The others cover refused parts,
 * grain, rounding and what stops an addition.
 */
#include <QCheckBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

#include "c_cut_list.h"
#include "c_project.h"
#include "despiece.h"
#include "documents.h"
#include "flex_grid.h"
#include "invoiceandquotation.h"
#include "screen_opening.h"
#include "screen_test.h"

using namespace ScreenTest;

namespace {

// These texts are looked up word for word in the screen's lists, so they must match the demo data
// exactly.
const QString kMdf15 = QStringLiteral("TABLERO MDF 15 MM 1.83 X 2.44 M");
const QString kTriplex4 = QStringLiteral("TRIPLEX 4 MM 1.22 X 2.44 M");  // a board no provider offers
const QString kRoll = QStringLiteral("CANTO PVC ROLLO 22 MM X 100 M");
const QString kCarlos = QStringLiteral("80123456");

// The order of the fields matters: kDoors and the floor part below are filled in by position.
// Measures are texts because the tests also type values that are no valid whole number, such as
// "600,5".
struct Part {
    QString description;
    QString board;
    QString length;
    QString width;
    QString quantity;
    int bandedLengths = 0;
    int bandedWidths = 0;
    QString banding;
    bool mayRotate = true;
};

// A part without banding.
Part plain(const QString& description, const QString& board, const QString& length, const QString& width,
           const QString& quantity) {
    Part p;
    p.description = description;
    p.board = board;
    p.length = length;
    p.width = width;
    p.quantity = quantity;
    return p;
}

// The cut-list screen under test; the quotation screen and the other screens
// it asks for are made here, as the menu would make them.
struct Fixture : ScreenFixture<Despiece> {
    Fixture() {
        make();
        // The handler looks up the screen at each call, so it returns the current one even after
        // make() has replaced it. The invoice is made at the first request and kept; a command not
        // listed here opens nothing.
        ScreenOpening::setHandler([this](const QString& command) -> QWidget* {
            if (command == QLatin1String("Despiece")) return screen.get();
            if (command == QLatin1String("invoice")) {
                if (!invoice) invoice = std::make_unique<InvoiceAndQuotation>();
                ScreenModes::apply(invoice.get(), command);
                return invoice.get();
            }
            return nullptr;
        });
    }
    ~Fixture() {
        // The handler goes first, because it holds this fixture's address and is kept outside it;
        // left in place, it would reach into a destroyed object when the next screen is opened.
        ScreenOpening::setHandler(nullptr);
        documents.reset();
        invoice.reset();
        quotation.reset();
    }

    FlexGrid* parts() const { return child<FlexGrid>(QStringLiteral("GridParts")); }
    FlexGrid* results() const { return child<FlexGrid>(QStringLiteral("GridResults")); }

    bool add(const Part& p) {
        const int before = parts()->Rows();
        list("CbnBoard")->setCurrentIndex(list("CbnBoard")->findText(p.board));
        box("TxtPartDescription")->setText(p.description);
        box("TxtLength")->setText(p.length);
        box("TxtWidth")->setText(p.width);
        box("TxtPartQuantity")->setText(p.quantity);
        child<QCheckBox>(QStringLiteral("ChkRotate"))->setChecked(p.mayRotate);
        // The number of banded edges serves directly as the list index, so the entries must stand
        // in the order 0, 1, 2.
        list("CbnBandLengths")->setCurrentIndex(p.bandedLengths);
        list("CbnBandWidths")->setCurrentIndex(p.bandedWidths);
        // An empty banding picks the first entry, which the screen treats as no banding chosen;
        // the test of refused parts relies on it.
        list("CbnBanding")->setCurrentIndex(p.banding.isEmpty() ? 0 : list("CbnBanding")->findText(p.banding));
        click(QStringLiteral("BtnAddPart"));
        // Success is judged by the grid alone: an accepted part adds exactly one row. Messages are
        // left for the test to check.
        return parts()->Rows() == before + 1;
    }
    QStringList resultRow(int row) const {
        QStringList out;
        for (int c = 0; c < results()->Cols(); ++c) out << results()->TextMatrix(row, c);
        return out;
    }

    // The quotation screen with the client found, the cut list working for it.
    InvoiceAndQuotation* openQuotation() {
        // The order counts: the mode sets the document type, the search finds the client, and the
        // last button then opens the cut list through the handler, tied to this quotation.
        quotation = std::make_unique<InvoiceAndQuotation>();
        ScreenModes::apply(quotation.get(), QStringLiteral("quotation"));
        ScreenTest::list(quotation.get(), QStringLiteral("CbnSearch"))->setEditText(kCarlos);
        ScreenTest::click(quotation.get(), QStringLiteral("BtnSearch"));
        ScreenTest::click(quotation.get(), QStringLiteral("BtnCutList"));
        return quotation.get();
    }
    FlexGrid* quotationLines() const {
        return ScreenTest::child<FlexGrid>(quotation.get(), QStringLiteral("GridList_Operative"));
    }

    std::unique_ptr<InvoiceAndQuotation> quotation;
    std::unique_ptr<InvoiceAndQuotation> invoice;
    std::unique_ptr<Documents> documents;
};

// A kitchen cabinet's doors: two long edges and two short edges banded.
const Part kDoors{QStringLiteral("PUERTA"), kMdf15, QStringLiteral("1200"), QStringLiteral("600"),
                  QStringLiteral("4"), 2, 2, kRoll};

}  // namespace

// QTest needs the type registered to carry a Part in a data column, and the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Part)

class TestDespiece : public QObject {
    Q_OBJECT
private slots:
    void partsRefusedWithTheirReason_data() {
        QTest::addColumn<Part>("part");
        QTest::addColumn<QString>("message");
        // Each row starts again from the valid doors and spoils one thing, so the expected message
        // can have no other cause.
        Part p = kDoors;
        p.length = QString();
        QTest::newRow("no length") << p << "El campo Largo está vacío. No se agregó la pieza.";
        p = kDoors;
        p.width = QStringLiteral("0");
        QTest::newRow("zero width") << p << "El campo Ancho admite de 1 a 100000: 0. No se agregó la pieza.";
        p = kDoors;
        p.length = QStringLiteral("-5");
        QTest::newRow("negative") << p << "El campo Largo admite de 1 a 100000: -5. No se agregó la pieza.";
        p = kDoors;
        p.width = QStringLiteral("600,5");
        QTest::newRow("fraction") << p << "El campo Ancho va en números enteros: 600,5. No se agregó la pieza.";
        p = kDoors;
        p.banding = QString();
        QTest::newRow("banded, no banding") << p
                                            << "Escoja el canto de los bordes con canto. No se agregó la pieza.";
        p = kDoors;
        p.description = QStringLiteral("COSTADO ALTO");
        p.length = QStringLiteral("2500");
        // 2500 passes the field's range of 1 to 100000 but exceeds both sides of the 2440 × 1830
        // sheet, so turning does not help. The empty message tells the test to look for the
        // engine's reason instead.
        QTest::newRow("longer than the sheet") << p << QString();
    }
    void partsRefusedWithTheirReason() {
        QFETCH(Part, part);
        QFETCH(QString, message);
        Fixture f;
        QVERIFY(!f.add(part));
        QCOMPARE(f.messages.boxes.size(), 1);
        if (message.isEmpty()) {
            // The engine's own reason names the part and what is wrong.
            QVERIFY2(f.messages.boxes.first().text.contains(QStringLiteral("COSTADO ALTO")),
                     qPrintable(f.messages.boxes.first().text));
            QVERIFY(f.messages.boxes.first().text.endsWith(QStringLiteral("No se agregó la pieza.")));
        } else {
            QCOMPARE(f.messages.boxes.first().text, message);
        }
        // One row is the heading alone. The grid and the screen's own list of parts are both
        // checked, since a refused part must be in neither.
        QCOMPARE(f.parts()->Rows(), 1);
        QVERIFY(f.screen->parts().isEmpty());
    }

    void grainForbidsTurningAPartThatOnlyFitsTurned() {
        Fixture f;
        // 1300 mm fits across the plywood's 1220 mm only lengthwise; its grain
        // keeps the part's length along the board.
        const QString triplex = QStringLiteral("TRIPLEX 15 MM 1.22 X 2.44 M");
        // plain() leaves turning allowed, yet the part is refused: the board's grain outweighs the
        // part's own setting. The same rectangle entered as 1300 × 1000 fits, with 1300 along 2440
        // and 1000 across 1220.
        QVERIFY(!f.add(plain(QStringLiteral("TAPA"), triplex, QStringLiteral("1000"), QStringLiteral("1300"),
                            QStringLiteral("1"))));
        QVERIFY(f.add(plain(QStringLiteral("TAPA"), triplex, QStringLiteral("1300"), QStringLiteral("1000"),
                           QStringLiteral("1"))));
    }

    void calculatesSheetsWasteAndBanding() {
        Fixture f;
        QVERIFY(f.add(kDoors));
        QVERIFY(f.add({QStringLiteral("PISO"), kMdf15, QStringLiteral("800"), QStringLiteral("560"),
                       QStringLiteral("2"), 1, 0, kRoll, true}));
        f.click(QStringLiteral("BtnCalculate"));
        QCOMPARE(f.messages.boxes.size(), 0);
        QCOMPARE(f.screen->layouts().size(), 1);
        // 4 × 1200 × 600 + 2 × 800 × 560 = 3 776 000 mm² of a 2440 × 1830 sheet.
        QCOMPARE(f.screen->layouts().first().sheetCount(), 1);
        QCOMPARE(f.results()->Rows(), 3);
        const QStringList board = f.resultRow(1);
        // The used area is 3.776 m², shown as 3,78. The sheet has 4,465,200 mm², so 1 − 3,776,000
        // / 4,465,200 leaves 15.4 % as waste.
        QCOMPARE(board.mid(0, 5), (QStringList{kMdf15, "1 lámina", "1", "3,78", "15,4 %"}));
        // The cheapest of the two offers of the measure is chosen first.
        QCOMPARE(board.at(Despiece::ColOffer), QStringLiteral("MDF 15 MM NACIONAL (FERRETERÍA LA ESCUADRA)"));
        QCOMPARE(board.at(Despiece::ColTotal), QStringLiteral("95.500"));
        // Doors: 4 × (2 × 1230 + 2 × 630) = 14 880 mm; floors: 2 × 830 = 1660 mm.
        const QStringList banding = f.resultRow(2);
        // Each banded edge counts 30 mm more than its length, hence 1230 for 1200. Together 14,880
        // + 1660 = 16,540 mm, or 16.54 m; of a 100 m roll that is 0.1654, rounded up to 0.17, and
        // at 58,000 a roll it costs 9,860.
        QCOMPARE(banding.mid(0, 3), (QStringList{kRoll, "16,54 m", "0,17"}));
        QCOMPARE(banding.at(Despiece::ColTotal), QStringLiteral("9.860"));
        QCOMPARE(f.label(QStringLiteral("LblSheet"))->text(),
                 QStringLiteral("Lámina 1 de 1: ") + kMdf15 + QStringLiteral(", tablero 1 de 1"));
        QCOMPARE(f.parts()->TextMatrix(1, Despiece::ColEdges), QStringLiteral("2 L + 2 A"));
    }

    void bandingUnitsRoundUpToHundredths_data() {
        QTest::addColumn<double>("metres");
        QTest::addColumn<double>("perUnit");
        QTest::addColumn<double>("units");
        // A quotient that is already a whole hundredth must stay as it is, although doubles cannot
        // hold 16.54 or 0.30 exactly: a bare round-up could turn 0.30 into 0.31. By contrast 37.4
        // / 100 = 0.374 has to become 0.38.
        QTest::newRow("metres sold by the metre") << 16.54 << 1.0 << 16.54;
        QTest::newRow("part of a roll") << 37.4 << 100.0 << 0.38;
        QTest::newRow("exact hundredth") << 30.0 << 100.0 << 0.30;
        QTest::newRow("more than a roll") << 120.0 << 100.0 << 1.20;
    }
    void bandingUnitsRoundUpToHundredths() {
        QFETCH(double, metres);
        QFETCH(double, perUnit);
        QFETCH(double, units);
        QCOMPARE(Despiece::bandingUnits(metres, perUnit), units);
    }

    void linesGoIntoTheQuotationAndTheCutListIsStoredWithIt() {
        Fixture f;
        InvoiceAndQuotation* q = f.openQuotation();
        QVERIFY(f.add(kDoors));
        f.click(QStringLiteral("BtnCalculate"));
        // The board priced with the other offer.
        emit f.results()->cellClicked(1, 0);
        QCOMPARE(f.list("CbnOffer")->count(), 2);
        f.list("CbnOffer")->setCurrentIndex(1);
        // setCurrentIndex does not send activated, which Qt keeps for a choice by the user, so the
        // test sends it itself; otherwise the screen would not learn of the new offer.
        emit f.list("CbnOffer")->activated(1);
        f.click(QStringLiteral("BtnAddToQuotation"));
        QCOMPARE(f.messages.boxes.size(), 0);
        QCOMPARE(f.generalLine()->text(), QStringLiteral("Se agregaron 2 líneas a la cotización."));

        FlexGrid* lines = f.quotationLines();
        QCOMPARE(lines->TextMatrix(1, 0), QStringLiteral("MDF CRUDO 15 MM"));
        QCOMPARE(lines->TextMatrix(1, 3), QStringLiteral("1"));
        QCOMPARE(lines->TextMatrix(1, 4), QStringLiteral("98000"));
        QCOMPARE(lines->TextMatrix(2, 0), QStringLiteral("CANTO PVC BLANCO 22 MM"));
        QCOMPARE(lines->TextMatrix(2, 1), QStringLiteral("ROLLO 22 MM X 100 M"));
        // The doors alone need 14.88 m, which is 0.1488 of a roll and becomes 0.15; 0.15 × 58,000
        // = 8,700. The line holds the rounded share of a roll, not the metres.
        QCOMPARE(lines->TextMatrix(2, 3), QStringLiteral("0,15"));
        QCOMPARE(lines->TextMatrix(2, 4), QStringLiteral("8700"));
        QCOMPARE(q->totals().materials, 98000 + 8700);

        // A quotation is not saved without a description and the days, so both are filled in
        // before the button is pressed.
        ScreenTest::child<QPlainTextEdit>(q, QStringLiteral("TxtDescripProject"))->setPlainText("PUERTAS");
        ScreenTest::box(q, QStringLiteral("TxtDaysEnd"))->setText(QStringLiteral("8"));
        ScreenTest::click(q, QStringLiteral("BtnCreate"));
        QVERIFY(q->isSaved());
        const qint64 key = C_Project::Recover_IDProject(C_Project::quotation());
        CutListRecord stored;
        QVERIFY(C_Cut_List::Read(key, &stored));
        QCOMPARE(stored, f.screen->record());
        QCOMPARE(stored.parts.size(), 1);
        QCOMPARE(stored.materials.size(), 2);
        // The stored cut list keeps the metres needed, 14.88, whereas the quotation line holds
        // 0.15 rolls. The price key below ties the board to the offer it was priced with.
        QCOMPARE(stored.materials.at(1).quantity, 14.88);
        QVERIFY(stored.materials.at(0).Id_Price > 0);

        // Shown again from "Documentos", read-only, as it was quoted.
        f.documents = std::make_unique<Documents>();
        f.documents->showDocument(key);
        QVERIFY(shown(f.documents.get(), QStringLiteral("BtnCutList")));
        // A new screen replaces the one just used, so the parts compared below must come from the
        // stored record and not from what was still in memory.
        f.make();
        ScreenTest::click(f.documents.get(), QStringLiteral("BtnCutList"));
        QCOMPARE(f.screen->parts(), stored.parts);
        QVERIFY(!shown(f.screen.get(), QStringLiteral("FrmPart")));
        QVERIFY(!shown(f.screen.get(), QStringLiteral("BtnAddToQuotation")));
        QCOMPARE(f.screen->layouts().size(), 1);
        QCOMPARE(f.resultRow(1).at(Despiece::ColAmount), QStringLiteral("1 lámina"));
        QCOMPARE(f.resultRow(2).mid(Despiece::ColAmount, 2), (QStringList{"14,88 m", "0,15"}));
        QVERIFY(f.label(QStringLiteral("LblJob"))->text().contains(QStringLiteral("Cotización N° ")));

        // The invoice made from the quotation keeps its cut list.
        f.messages.answers = {MessageService::No};
        ScreenTest::click(f.documents.get(), QStringLiteral("BtnInvoiceQuote"));
        // The invoice screen exists only if the button asked the handler for it, so this also
        // checks that the request was made.
        QVERIFY(f.invoice);
        QCOMPARE(f.invoice->cutList(), stored);
    }

    void nothingIsAddedWithoutADocumentOrAnOffer() {
        Fixture f;
        QVERIFY(f.add(kDoors));
        f.click(QStringLiteral("BtnAddToQuotation"));
        QCOMPARE(f.messages.boxes.size(), 1);
        QVERIFY(f.messages.boxes.first().text.startsWith(QStringLiteral("Abra el despiece con \"DESPIECE\"")));

        // Clearing the first message lets the next check count one box for the second attempt
        // alone.
        f.messages.boxes.clear();
        f.openQuotation();
        QVERIFY(f.add(plain(QStringLiteral("FONDO"), kTriplex4, QStringLiteral("700"), QStringLiteral("500"),
                           QStringLiteral("2"))));
        // The calculate button is not pressed here, and the addition still gets as far as checking
        // for offers. A board without one stops it completely: the quotation keeps its heading row
        // alone and receives no cut list.
        f.click(QStringLiteral("BtnAddToQuotation"));
        QCOMPARE(f.messages.boxes.size(), 1);
        QCOMPARE(f.messages.boxes.first().text,
                 kTriplex4 + QStringLiteral(" no tiene ofertas en la lista de precios: agréguela antes. No se "
                                            "agregó nada al documento."));
        QCOMPARE(f.quotationLines()->Rows(), 1);
        QVERIFY(f.quotation->cutList().isEmpty());
    }
};

QTEST_MAIN(TestDespiece)
#include "tst_despiece.moc"
