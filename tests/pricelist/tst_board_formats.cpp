/*
 * Works the screen that keeps the board formats, that is length, width, thickness and grain for a
 * supply's measure, together with the two workshop settings for saw cut and extra banding. The
 * Fixture opens the screen on the demo database, choose() and type() or a click on a row fill the
 * form, and a button saves or deletes. Results are then read from both sides, the grid through
 * rows() and the tables through stored() and formats(). A refused save or delete must change
 * nothing in the database and say so in its message.
 */
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QtTest>

#include "board_formats.h"
#include "flex_grid.h"
#include "screen_test.h"

using namespace ScreenTest;

namespace {

struct Fixture : ScreenFixture<Board_Formats> {
    // The screen opens with the fixture, so the grid is already filled when a test begins.
    Fixture() { open(QStringLiteral("BoardFormats")); }

    // The supply is committed before the measure is set, because a measure belongs to a supply and
    // is looked up under it. setEditText() alone does not leave the box, so the focus events are
    // sent by hand to make the screen take the text.
    void choose(const QString& supply, const QString& measure) {
        focus(list("CbnImputs"), QEvent::FocusIn);
        list("CbnImputs")->setEditText(supply);
        focusOut(list("CbnImputs"));
        list("CbnMeasure")->setEditText(measure);
        focusOut(list("CbnMeasure"));
    }
    void type(const QString& length, const QString& width, const QString& thickness, bool grain) {
        box("TxtLength")->setText(length);
        box("TxtWidth")->setText(width);
        box("TxtThickness")->setText(thickness);
        child<QCheckBox>("ChkGrain")->setChecked(grain);
    }
    // The rows of the list, a text each.
    QStringList rows() const {
        // Row 0, the heading, is included, so the list has one entry more than there are formats.
        QStringList out;
        for (int r = 0; r < grid()->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid()->Cols(); ++c) cells << grid()->TextMatrix(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Returns -1 when the pair is not listed. The heading is skipped, so a row that was found is
    // always greater than 0.
    int rowOf(const QString& supply, const QString& measure) const {
        for (int r = 1; r < grid()->Rows(); ++r)
            if (grid()->TextMatrix(r, 0) == supply && grid()->TextMatrix(r, 1) == measure) return r;
        return -1;
    }
    void clickRow(int row) {
        QTableWidgetItem* item = grid()->item(row, 0);
        QVERIFY(item);
        // A row outside the visible part has to be scrolled in first, or the click would miss it.
        grid()->scrollToItem(item);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          grid()->visualItemRect(item).center());
    }
    // The stored format of a measure: length x width x thickness / grain, by whom.
    QString stored(const QString& supply, const QString& measure) const {
        // The text reads like "2500x1830x18/1/ADMIN". Users is joined from the left and its name
        // defaults to "-", since a format without an author would otherwise drop out or turn the
        // whole text null. Supply and measure are both matched, as the measure's text alone need
        // not be unique.
        const RowTable row = db.query(
            "SELECT Length || 'x' || Width || 'x' || Thickness || '/' || Grain || '/' || "
            "coalesce(Users.Nick, '-') "
            "FROM Board_Format JOIN TC_Measure ON TC_Measure.Id = Board_Format.Id_TC_Measure "
            "JOIN TC_Inputs ON TC_Inputs.Id = TC_Measure.Id_TC_Inputs "
            "LEFT JOIN Users ON Users.Id = Board_Format.Id_User WHERE TC_Inputs.Description = ? "
            "AND "
            "TC_Measure.Description = ?",
            {supply, measure});
        return row.isEmpty() ? QStringLiteral("none") : row.text(0, 0);
    }
    int formats() const { return db.scalar("SELECT count(*) FROM Board_Format").toInt(); }
};

// The MDF measure has a format in the demo data and serves for changing and deleting. The pine
// plank has none, so it serves for new formats and for refusals, where "none" must remain.
const QString kMdf = QStringLiteral("TABLERO MDF");
const QString kMdf18 = QStringLiteral("18 MM 1.83 X 2.44 M");
const QString kPine = QStringLiteral("MADERA PINO");
const QString kPlank = QStringLiteral("TABLA 1\" X 10\" X 3 M");

}  // namespace

class TestBoardFormats : public QObject {
    Q_OBJECT

private slots:
    void showsTheFormatsAndSettings() {
        Fixture f;
        QCOMPARE(f.screen->windowTitle(), QStringLiteral("Formatos de tablero"));
        const QStringList rows = f.rows();
        QCOMPARE(rows.first(), QStringLiteral("Insumo|Medida|Largo|Ancho|Espesor|Veta"));
        QCOMPARE(rows.size(), f.formats() + 1);
        // Sizes are in millimetres with the length first, so the 1.83 X 2.44 M of the name appears
        // as 2440 and then 1830.
        QVERIFY(rows.contains(QStringLiteral("TABLERO MDF|18 MM 1.83 X 2.44 M|2440|1830|18|NO")));
        QVERIFY(rows.contains(QStringLiteral("TRIPLEX|9 MM 1.22 X 2.44 M|2440|1220|9|SÍ")));
        QCOMPARE(f.box("TxtKerf")->text(), QStringLiteral("4"));
        QCOMPARE(f.box("TxtBandingExtra")->text(), QStringLiteral("30"));
        QCOMPARE(f.messages.count(), 0);
    }

    // A row opens its format; changed and saved it is stored with its
    // author, and the list shows it.
    void changeARow() {
        Fixture f;
        const int row = f.rowOf(kMdf, kMdf18);
        QVERIFY(row > 0);
        f.clickRow(row);
        QCOMPARE(f.list("CbnImputs")->currentText(), kMdf);
        QCOMPARE(f.list("CbnMeasure")->currentText(), kMdf18);
        QCOMPARE(f.box("TxtLength")->text(), QStringLiteral("2440"));
        QCOMPARE(f.box("TxtWidth")->text(), QStringLiteral("1830"));
        QCOMPARE(f.box("TxtThickness")->text(), QStringLiteral("18"));
        QVERIFY(!f.child<QCheckBox>("ChkGrain")->isChecked());

        const int before = f.formats();
        // The width keeps its value and changes just its writing. Storing 1830 shows that the
        // point was read as a thousands mark and not as a decimal one.
        f.box("TxtWidth")->setText(QStringLiteral("1.830"));  // grouped the Colombian way
        f.child<QCheckBox>("ChkGrain")->setChecked(true);
        f.box("TxtLength")->setText(QStringLiteral("2500"));
        f.click("BtnCreate");
        QCOMPARE(f.messages.count(), 0);
        QCOMPARE(f.generalColor(), Palette::DarkGreen);
        QCOMPARE(f.stored(kMdf, kMdf18), QStringLiteral("2500x1830x18/1/ADMIN"));
        // The same count before and after means the existing format was changed and no second one
        // was added for the measure.
        QCOMPARE(f.formats(), before);
        QVERIFY(
            f.rows().contains(QStringLiteral("TABLERO MDF|18 MM 1.83 X 2.44 M|2500|1830|18|SÍ")));
    }

    void newFormat() {
        Fixture f;
        const int before = f.formats();
        f.choose(kPine, kPlank);
        // The demo data has no format for this measure, so the same button now has to add one and
        // the count goes up by one.
        f.type("3000", "254", "25", true);
        f.click("BtnCreate");
        QCOMPARE(f.messages.count(), 0);
        QCOMPARE(f.stored(kPine, kPlank), QStringLiteral("3000x254x25/1/ADMIN"));
        QCOMPARE(f.formats(), before + 1);
        QVERIFY(f.rowOf(kPine, kPlank) > 0);
    }

    void refusals_data() {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("thickness");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // The three sizes are valid here, so the missing choice is the sole reason to refuse, and
        // the focus goes to the supply, the first box to fill.
        QTest::newRow("no measure") << false << "3000"
                                    << "254"
                                    << "25"
                                    << "Escoja el insumo y la medida del tablero."
                                    << "CbnImputs";
        QTest::newRow("empty length") << true << ""
                                      << "254"
                                      << "25"
                                      << "El campo Largo está vacío."
                                      << "TxtLength";
        // With the comma as decimal mark 254,5 is a proper number, so it gets the message about
        // whole millimetres and not the one about bad numbers.
        QTest::newRow("fraction of a mm") << true << "3000"
                                          << "254,5"
                                          << "25"
                                          << "El campo Ancho va en milímetros enteros: 254,5."
                                          << "TxtWidth";
        QTest::newRow("zero") << true << "0"
                              << "254"
                              << "25"
                              << "El campo Largo admite de 1 a 10000 mm: 0."
                              << "TxtLength";
        QTest::newRow("negative") << true << "3000"
                                  << "-254"
                                  << "25"
                                  << "El campo Ancho admite de 1 a 10000 mm: -254."
                                  << "TxtWidth";
        // One above the limit of 10000, as 0 is one below the lower limit of 1. The thickness has
        // a lower limit of its own, 200, which the next row passes by one.
        QTest::newRow("too long") << true << "10001"
                                  << "254"
                                  << "25"
                                  << "El campo Largo admite de 1 a 10000 mm: 10001."
                                  << "TxtLength";
        QTest::newRow("too thick") << true << "3000"
                                   << "254"
                                   << "201"
                                   << "El campo Espesor admite de 1 a 200 mm: 201."
                                   << "TxtThickness";
        // Letters never get into the box; a sign alone does, while typing.
        QTest::newRow("not yet a number") << true << "3000" << "254" << "-"
                                          << "El campo Espesor no es un número: -." << "TxtThickness";
    }
    void refusals() {
        QFETCH(bool, chosen);
        QFETCH(QString, length);
        QFETCH(QString, width);
        QFETCH(QString, thickness);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Fixture f;
        const int before = f.formats();
        if (chosen) f.choose(kPine, kPlank);
        f.type(length, width, thickness, false);
        f.click("BtnCreate");
        // Each refusal ends in the same sentence, so the rows above list just the part that
        // differs.
        const QString full = message + QStringLiteral(" No se guardó nada.");
        // Comparing the whole list also proves that a single message came up, and the general line
        // has to repeat it word for word.
        QCOMPARE(f.messages.texts(), QStringList{full});
        QCOMPARE(general(f.screen.get()), full);
        QCOMPARE(f.formats(), before);
        QCOMPARE(f.stored(kPine, kPlank), QStringLiteral("none"));
        // The focus may move after the click has been handled, so the check is repeated until it
        // holds or time runs out. With no focused widget the name is empty instead of a null
        // pointer being read.
        QTRY_COMPARE(
            QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
            focus);
    }

    // Deleting asks first; No keeps the format.
    void deleteAsksFirst() {
        Fixture f;
        const int before = f.formats();
        f.clickRow(f.rowOf(kMdf, kMdf18));
        // One answer is queued, and it serves the first click. The second click goes through with
        // the deletion.
        f.messages.answers = {MessageService::No};
        f.click("BtnDelete");
        QCOMPARE(f.messages.count(), 1);
        QCOMPARE(
            f.messages.last().text,
            QStringLiteral("¿Eliminar el formato de tablero de TABLERO MDF 18 MM 1.83 X 2.44 M?"));
        QCOMPARE(f.formats(), before);
        f.click("BtnDelete");
        QCOMPARE(f.formats(), before - 1);
        QCOMPARE(f.stored(kMdf, kMdf18), QStringLiteral("none"));
        // The row has to leave the grid as well as the table.
        QCOMPARE(f.rowOf(kMdf, kMdf18), -1);
        // Again: that measure has no format left.
        f.click("BtnDelete");
        QCOMPARE(
            f.messages.last().text,
            QStringLiteral(
                "La medida 18 MM 1.83 X 2.44 M no tiene formato de tablero. No se guardó nada."));
    }

    void settings_data() {
        QTest::addColumn<QString>("kerf");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("message");  // empty when stored
        QTest::addColumn<QString>("stored");
        // Stored values read as saw cut, a slash and banding extra. Where a message is expected
        // the result stays "4/30", the values the demo data starts with.
        QTest::newRow("changed") << "3"
                                 << "25" << QString() << "3/25";
        // Zero is the lower limit for the saw cut and is allowed, so it must not be treated like
        // an empty box.
        QTest::newRow("no kerf, no extra") << "0"
                                           << "0" << QString() << "0/0";
        QTest::newRow("kerf too wide") << "21"
                                       << "25"
                                       << "El campo Corte de la sierra admite de 0 a 20 mm: 21."
                                       << "4/30";
        // The saw cut of 3 is valid by itself, yet 4 has to remain: both settings are saved
        // together or not at all.
        QTest::newRow("extra empty") << "3"
                                     << ""
                                     << "El campo Canto de más está vacío."
                                     << "4/30";
    }
    void settings() {
        QFETCH(QString, kerf);
        QFETCH(QString, extra);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        Fixture f;
        f.box("TxtKerf")->setText(kerf);
        f.box("TxtBandingExtra")->setText(extra);
        f.click("BtnSettings");
        // The settings are read from the row of Workshop with Id 1, not from the boxes, which keep
        // the typed text even when it is refused.
        QCOMPARE(
            f.db.scalar("SELECT Kerf || '/' || BandingExtra FROM Workshop WHERE Id = 1").toString(),
            stored);
        // An empty message marks the rows that are stored: no message box, just the green general
        // line.
        if (message.isEmpty()) {
            QCOMPARE(f.messages.count(), 0);
            QCOMPARE(f.generalColor(), Palette::DarkGreen);
        } else {
            QCOMPARE(f.messages.texts(),
                     QStringList{message + QStringLiteral(" No se guardó nada.")});
        }
    }
};

QTEST_MAIN(TestBoardFormats)
#include "tst_board_formats.moc"
