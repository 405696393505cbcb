/*
 * Drives the provider screen as a user would, by filling fields and clicking buttons, then checks
 * its messages, its layout and the rows left in the Provider table. Each test gets a fresh fixture
 * holding the database, the recorded messages and the screen, so tests may change rows freely. The
 * screen is opened in a create, update or delete mode, and BtnCreate confirms the work in all
 * three; update and delete need a search first to load the provider. The last test skips the
 * screen and calls the data functions directly.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

#include "c_crud_provider.h"
#include "colors.h"
#include "flex_grid.h"
#include "provider_crud.h"
#include "screen_modes.h"
#include "screen_test.h"
#include "twips.h"

using namespace ScreenTest;

namespace {

// Fills the form without saving it; the caller clicks BtnCreate. The texts are in lower case and
// the observations hold quotes and an accent, so that a caller can check both upper-casing and
// quoting in the stored row. Entry 1 of the document type list is the one later read back as
// IdDocument 1.
void fill(QWidget* screen, const QString& name, const QString& document) {
    box(screen, "TxtName")->setText(name);
    list(screen, "CbnTypeDocument")->setCurrentIndex(1);
    box(screen, "TxtDocument")->setText(document);
    box(screen, "TxtPhone")->setText(QStringLiteral("6015551234"));
    box(screen, "TxtAddress")->setText(QStringLiteral("calle 9 # 9-9"));
    box(screen, "TxtEmail")->setText(QStringLiteral("ventas@proveedor.com"));
    child<QPlainTextEdit>(screen, "TxtObservations")->setPlainText(QStringLiteral("entrega 'rápida'"));
}

}  // namespace

class TestProviderCrud : public QObject {
    Q_OBJECT

    std::unique_ptr<ScreenFixture<Provider_Crud>> f;

    // Counts in the table itself, not through the screen, so a refused write is proved by the
    // number staying at 4, the count each fixture starts with.
    qint64 providers() const { return f->db.scalar(QStringLiteral("SELECT count(*) FROM Provider")).toLongLong(); }

private slots:
    // Qt Test calls init before each test slot and cleanup after it, even when a check has failed
    // and left the slot early. Resetting there destroys the old fixture before the next one is
    // built, so two never exist together.
    void init() { f = std::make_unique<ScreenFixture<Provider_Crud>>(); }
    void cleanup() { f.reset(); }

    // Part of a provider's name, without its accents, finds it; several
    // providers holding it are offered in the list.
    void searchByPartOfTheName() {
        Provider_Crud* s = f->open(QStringLiteral("UpdateProvider"));
        click(s, "OpName");
        chooseSearch(s, QStringLiteral("ferreteria"));
        click(s, "BtnSearch");
        QCOMPARE(text(s, "TxtName"), QStringLiteral("FERRETERÍA LA ESCUADRA"));
        QCOMPARE(text(s, "TxtDocument"), QStringLiteral("830045678"));

        // "La" stands as a word in FERRETERÍA LA ESCUADRA and inside LACAS in the other name, so
        // the match is on any part of the name, in any letter case.
        chooseSearch(s, QStringLiteral("La"));
        click(s, "BtnSearch");
        QCOMPARE(general(s),
                 QStringLiteral("Hay 2 proveedores cuyo nombre contiene \"La\": escoja uno en la lista."));
        QCompleter* completer = list(s, "CbnSearch")->completer();
        // The popup may open only after the event loop has run, so this polls instead of checking
        // once.
        QTRY_VERIFY(completer->popup()->isVisible());
        QStringList listed;
        // setCurrentRow returns false past the last completion, which ends the loop; the list is
        // thus read without knowing its length.
        for (int r = 0; completer->setCurrentRow(r); ++r) listed << completer->currentCompletion();
        QCOMPARE(listed, (QStringList{"FERRETERÍA LA ESCUADRA", "PINTURAS Y LACAS ANDINAS"}));
        QCOMPARE(f->messages.count(), 0);
    }

    void createWithQuotesAndGrid() {
        Provider_Crud* s = f->open(QStringLiteral("CreateProvider"));
        // Without the search panel the screen is shorter by its room.
        auto* designed = new Provider_Crud;
        // The room is the distance between the tops of the two frames on a screen that no mode has
        // been applied to. It is measured on a second instance because the opened one has already
        // been rearranged.
        const int room = child<QWidget>(designed, "FrmBody")->y() - child<QWidget>(designed, "FrmClient")->y();
        delete designed;
        QCOMPARE(s->height(), Twips::toPixelsY(6000, s) - room);
        QCOMPARE(child<FlexGrid>(s, "GridList")->TextMatrix(0, 0), QStringLiteral("Proveedor"));
        fill(s, QStringLiteral("maderas d'la sabana"), QStringLiteral("811222333"));
        click(s, "BtnCreate");
        QCOMPARE(general(s), QStringLiteral("El Proveedor creado con exito!"));
        QCOMPARE(generalColor(s), Palette::DarkGreen);
        // Saving makes the form taller, from 6000 to 7910 twips less the same room, as the grid
        // now has a row to show.
        QCOMPARE(s->height(), Twips::toPixelsY(7910, s) - room);
        const RowTable row = f->db.query(QStringLiteral(
            "SELECT Name, IdDocument, Observations, Id_User, CreateDate FROM Provider WHERE Documents = '811222333'"));
        // RowTable takes the column first and the row second, so (2, 0) is Observations of the
        // only row. FlexGrid below takes the row first: (1, 0) is the name in the first row under
        // the heading.
        QCOMPARE(row.text(0, 0), QStringLiteral("MADERAS D'LA SABANA"));
        QCOMPARE(row.value(1, 0).toLongLong(), 1);
        QCOMPARE(row.text(2, 0), QStringLiteral("ENTREGA 'RÁPIDA'"));
        QCOMPARE(row.value(3, 0).toLongLong(), 1);
        QCOMPARE(row.text(4, 0), QDate::currentDate().toString(Qt::ISODate));
        auto* grid = child<FlexGrid>(s, "GridList");
        QCOMPARE(grid->Rows(), 2);
        QCOMPARE(grid->TextMatrix(1, 0), QStringLiteral("MADERAS D'LA SABANA"));
        QCOMPARE(grid->cellBackColor(1, 3), Palette::BandStripe);

        // Found again as typed, quote and letter case included.
        ScreenModes::apply(s, QStringLiteral("UpdateProvider"));
        click(s, "OpName");
        chooseSearch(s, QStringLiteral("maderas d'la sabana"));
        click(s, "BtnSearch");
        QCOMPARE(box(s, "TxtDocument")->text(), QStringLiteral("811222333"));
        QCOMPARE(f->messages.count(), 0);
    }

    void refusalTexts() {
        Provider_Crud* s = f->open(QStringLiteral("UpdateProvider"));
        click(s, "BtnSearch");
        QCOMPARE(general(s), QStringLiteral("Para poder generar el PROVEEDOR debe registrar los campos obligatorios "
                                            "señalados en la parte superior!"));
        // OpName is not clicked here, so the search goes by document number.
        chooseSearch(s, QStringLiteral("860001234"));
        click(s, "BtnSearch");
        box(s, "TxtPhone")->clear();
        click(s, "BtnCreate");
        // isHidden tells whether the label itself was hidden; isVisible would also depend on its
        // parents being shown.
        QVERIFY(!child<QLabel>(s, "LlbhelpPhone")->isHidden());
        QCOMPARE(general(s), QStringLiteral("Para poder generar el prveedor debe registrar los campos obligatorios "
                                            "señalados en la parte superior!"));
        QCOMPARE(generalColor(s), Palette::DarkRed);

        ScreenModes::apply(s, QStringLiteral("CreateProvider"));
        // Only the document number repeats an existing one. The name differs, yet the refusal
        // names the provider already holding that number, and exactly one message is recorded.
        fill(s, QStringLiteral("Copia"), QStringLiteral("860001234"));
        click(s, "BtnCreate");
        const QString duplicate = QStringLiteral("el Proveedor  MADERAS Y TABLEROS DEL CENTRO   ya existe en la base de datos!!!");
        QCOMPARE(f->messages.texts(), QStringList{duplicate});
        QCOMPARE(f->messages.last().icon, MessageService::Information);
        QCOMPARE(general(s), duplicate);
        QCOMPARE(providers(), 4);
    }

    void modificationRewritesTheRecord() {
        // An old date is set first, so finding today's date afterwards proves that the
        // modification wrote CreateDate again.
        f->db.exec(QStringLiteral("UPDATE Provider SET CreateDate = '2001-01-01'"));
        Provider_Crud* s = f->open(QStringLiteral("UpdateProvider"));
        chooseSearch(s, QStringLiteral("830045678"));
        click(s, "BtnSearch");
        QCOMPARE(box(s, "TxtName")->text(), QStringLiteral("FERRETERÍA LA ESCUADRA"));
        box(s, "TxtName")->setText(QStringLiteral("ferretería la escuadra s.a.s."));
        click(s, "BtnCreate");
        QCOMPARE(general(s), QStringLiteral("El Proveedor ha sido modificado con exito!"));
        const RowTable row =
            f->db.query(QStringLiteral("SELECT Name, CreateDate, Id_User, IdDocument FROM Provider WHERE Id = 2"));
        QCOMPARE(row.text(0, 0), QStringLiteral("FERRETERÍA LA ESCUADRA S.A.S."));
        QCOMPARE(row.text(1, 0), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(row.value(2, 0).toLongLong(), 1);
        QCOMPARE(row.value(3, 0).toLongLong(), 1);
    }

    void deletionRefusedWhilePricesNameTheProvider() {
        Provider_Crud* s = f->open(QStringLiteral("DeleteProvider"));
        QCOMPARE(s->windowTitle(), QStringLiteral("Modificar Datos del Proveedor"));
        chooseSearch(s, QStringLiteral("860001234"));
        click(s, "BtnSearch");
        click(s, "BtnCreate");
        QCOMPARE(f->messages.count(), 2);  // the question, then the refusal
        QCOMPARE(f->messages.last().title, QStringLiteral("Error"));
        QVERIFY2(f->messages.last().text.contains(QStringLiteral("en uso")), qPrintable(f->messages.last().text));
        QCOMPARE(general(s), QStringLiteral("No elimino revisar insercion a la BD!"));
        QCOMPARE(generalColor(s), Palette::DarkRed);
        QCOMPARE(providers(), 4);

        // Once no price names it, it goes.
        f->db.exec(QStringLiteral("DELETE FROM Suppliers_List_Prices WHERE Id_Provider = 1"));
        // The refused deletion left the provider loaded, so a second click is enough and no new
        // search is made. Success also empties the form.
        click(s, "BtnCreate");
        QCOMPARE(general(s), QStringLiteral("El Proveedor ha sido eliminado con exito!"));
        QCOMPARE(generalColor(s), Palette::DarkGreen);
        QCOMPARE(providers(), 3);
        QCOMPARE(box(s, "TxtName")->text(), QString());
    }

    void writesOfAMissingProvider() {
        // No provider has Id 9999. Both writes return an empty string and leave one message each,
        // compared below in call order.
        QCOMPARE(C_CRUD_Provider::Update_Provider(9999, QStringLiteral("X"), QStringLiteral("1"), QStringLiteral("1"),
                                                  QString(), QStringLiteral("1"), QString(), QString(), 1),
                 QString());
        QCOMPARE(C_CRUD_Provider::Delete_Provider(QStringLiteral("9999")), QString());
        QCOMPARE(f->messages.texts(),
                 (QStringList{QStringLiteral("El proveedor no existe en la base de datos, intentelo de nuevo!"),
                              QStringLiteral("El usuario no existe en la base de datos, intentelo de nuevo!")}));
        QCOMPARE(f->messages.last().title, QStringLiteral("Error"));
        // A lookup without a match gives a table of zero rows and an informative message, unlike
        // the failed writes, whose title is Error.
        QCOMPARE(C_CRUD_Provider::Charge_List_Provider(QStringLiteral("Doc"), QStringLiteral("1")).rowCount(), 0);
        QCOMPARE(f->messages.last().text, QStringLiteral("La consulta realizada NO existe!!!"));
        QCOMPARE(f->messages.last().title, QStringLiteral("Información!"));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so the moc output has to be included after it for
// the test slots to be found and linked.
QTEST_MAIN(TestProviderCrud)
#include "tst_provider_crud.moc"
