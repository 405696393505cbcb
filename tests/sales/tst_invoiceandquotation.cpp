#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QDir>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QtTest>

#include "c_connections.h"
#include "c_project.h"
#include "current_user.h"
#include "flex_grid.h"
#include "formats.h"
#include "invoiceandquotation.h"
#include "screen_opening.h"
#include "screen_test.h"
#include "twips.h"
#include "../export/workbook_reader.h"
#include "pdf_text.h"

using namespace ScreenTest;

namespace {

const QString kMdf = QStringLiteral("TABLERO MDF");
const QString k15 = QStringLiteral("15 MM 1.83 X 2.44 M");
const QString kCarlos = QStringLiteral("80123456");

// The demo database and the screen opened by a command, shown so that grid
// cells can be clicked.
struct Fixture : ScreenFixture<InvoiceAndQuotation> {
    explicit Fixture(const QString& command = QStringLiteral("invoice")) { open(command); }

    FlexGrid* offers() const { return child<FlexGrid>(QStringLiteral("GridList_Input")); }
    FlexGrid* lines() const { return child<FlexGrid>(QStringLiteral("GridList_Operative")); }
    QString caption(const QString& name) const { return label(name)->text(); }
    QString text(const QString& name) const { return box(name)->text(); }

    void search(const QString& client = kCarlos) {
        list("CbnSearch")->setEditText(client);
        click("BtnSearch");
    }
    // As the user does it: into the supply list, out of it, then out of the measure list.
    void choose(const QString& supply, const QString& measure) {
        focus(list("CbnImputs"), QEvent::FocusIn);
        list("CbnImputs")->setEditText(supply);
        focusOut(list("CbnImputs"));
        list("CbnMeasure")->setEditText(measure);
        focusOut(list("CbnMeasure"));
    }
    void clickCell(FlexGrid* grid, int row, int col) {
        if (row == 0) {  // the heading row shows in the column header
            QHeaderView* header = grid->horizontalHeader();
            QVERIFY(header->isVisible());
            const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
            return;
        }
        QTableWidgetItem* item = grid->item(row, col);
        QVERIFY2(item, "no such cell");
        grid->scrollToItem(item);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(item).center());
    }
    void add(const QString& quantity, int offerRow) {
        box("TxtQuanty")->setText(quantity);
        clickCell(offers(), offerRow, 5);
    }
    void remove(int row, MessageService::Answer answer = MessageService::Yes) {
        messages.answers = {answer};
        clickCell(lines(), row, 5);
    }
    QStringList lineRow(int row) const {
        QStringList out;
        for (int c = 0; c < 6; ++c) out << lines()->TextMatrix(row, c);
        return out;
    }
    // One offer of its own for the supply and measure chosen, at this price.
    void addOffer(double price) {
        db.exec("INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, Id_Provider, Description, Price, "
                "Id_User, CreateDate) VALUES (0, 0, 1, 'PRUEBA', ?, 1, '2026-12-13')",
                {price});
    }
    // Shown and active, holding the keyboard as the user has it.
    void activate() {
        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    }
    // The screen's control that holds the keyboard (a list's own line, a
    // calendar's inner view count as the control).
    QString focused() const {
        for (QWidget* w = QApplication::focusWidget(); w && w != screen.get(); w = w->parentWidget())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
        return QString();
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    // Tab (or Shift+Tab) from the focused control until the focus is back,
    // each control once.
    QStringList tabOrder(Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QString first = focused();
        QStringList order{first};
        for (int i = 0; i < 60; ++i) {
            key(Qt::Key_Tab, modifiers);
            if (focused() == first) break;
            if (focused() != order.last()) order << focused();
        }
        return order;
    }
    // A choice from the list's drop-down, by mouse: the list takes the focus,
    // opens, and the entry is clicked.
    void pick(const QString& name, const QString& entry) {
        QComboBox* l = list(name);
        const int i = l->findText(entry);
        QVERIFY2(i >= 0, qPrintable(entry));
        l->setFocus(Qt::MouseFocusReason);
        l->showPopup();
        QAbstractItemView* view = l->view();
        QTRY_VERIFY(view->isVisible());
        const QModelIndex index = view->model()->index(i, l->modelColumn());
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(l->currentText(), entry);
    }
    // The totals labels, from materials to suggested deposit.
    QStringList totals() const {
        QStringList out;
        for (const char* name : {"LblValue_Neto", "LdValue_Double", "LblValue_Winner", "LblValue_Subtotal",
                                 "LblValue_Iva", "LblValue_Total", "LblValue_CastSugery"})
            out << caption(QString::fromLatin1(name));
        return out;
    }
};

QStringList money(std::initializer_list<qint64> values) {
    QStringList out;
    for (qint64 v : values) out << Formats::money(v);
    return out;
}

}  // namespace

class tst_InvoiceAndQuotation : public QObject {
    Q_OBJECT
private slots:
    void modes_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("texts");  // title, capture heading, number heading, action, type
        QTest::addColumn<bool>("payments");
        QTest::newRow("quotation") << QStringLiteral("quotation")
                                   << QStringList{"Cotización Tornavel", "ESCOJA MATERIALES PARA COTIZACIÓN",
                                                  "COTIZACIÓN N°", "COTIZAR", "Cotización"}
                                   << false;
        QTest::newRow("invoice") << QStringLiteral("invoice")
                                 << QStringList{"Facturación Tornavel", "ESCOJA MATERIALES PARA FACTURACIÓN",
                                                "FACTURA N°", "FACTURAR", "Factura"}
                                 << true;
    }
    void modes() {
        QFETCH(QString, command);
        QFETCH(QStringList, texts);
        QFETCH(bool, payments);
        Fixture f(command);
        InvoiceAndQuotation* s = f.screen.get();
        QCOMPARE(s->windowTitle(), texts[0]);
        QCOMPARE(f.caption("LblTittleCapture"), texts[1]);
        QCOMPARE(f.caption("Lbltitle_in"), texts[2]);
        QCOMPARE(f.child<QPushButton>("BtnCreate")->text(), texts[3]);
        QCOMPARE(s->property("GType_operation").toString(), texts[4]);
        QVERIFY(f.child<QAbstractButton>("Opdoc")->isChecked());
        QVERIFY(f.child<QAbstractButton>("OpNot")->isChecked());
        // Only the client search to begin with, listing document numbers.
        for (const char* hidden : {"FrmBody", "FrmCapture", "FrmDescription", "FrmOperative", "LblhelpGeneral",
                                   "LblTittleCapture", "Lbltittledescrip", "BtnCreate"})
            QVERIFY2(!shown(s, hidden), hidden);
        QCOMPARE(f.list("CbnSearch")->count(), 5);
        QVERIFY(showsNothingChosen(f.list("CbnSearch")));
        QCOMPARE(f.list("CbnSearch")->width(), Twips::toPixelsX(2500, s));
        QVERIFY(!f.list("CbnMeasure")->isEnabled());
        QCOMPARE(f.caption("LblValue_Date"), Formats::shortDate(QDate::currentDate()));
        QCOMPARE(f.offers()->TextMatrix(0, 5), QStringLiteral("Seleccionar"));
        QCOMPARE(f.lines()->TextMatrix(0, 2), QStringLiteral("Valor Unidad"));

        f.search();
        QCOMPARE(f.caption("LbltittleInfo"), QStringLiteral("INFORMACIÓN PRINCIPAL DE CARLOS ALBERTO RUIZ"));
        QCOMPARE(f.text("TxtDocument"), kCarlos);
        QCOMPARE(f.child<QPlainTextEdit>("TxtObservations")->toPlainText(),
                 QStringLiteral("COCINA INTEGRAL APARTAMENTO 502"));
        QVERIFY(!f.box("TxtPhone")->isEnabled());
        for (const char* now : {"FrmBody", "FrmCapture", "FrmDescription", "LblTittleCapture"})
            QVERIFY2(shown(s, now), now);
        QVERIFY(!shown(s, "FrmOperative"));
        f.choose(kMdf, k15);
        f.add("1", 1);
        QVERIFY(shown(s, "FrmOperative"));
        QVERIFY(shown(s, "BtnCreate"));
        QCOMPARE(shown(s, "frmPagos"), payments);

        // A second opening command re-modes the screen and keeps its lines.
        ScreenModes::apply(s, payments ? QStringLiteral("quotation") : QStringLiteral("invoice"));
        QCOMPARE(shown(s, "frmPagos"), !payments);
        QCOMPARE(f.lines()->TextMatrix(1, 4), QStringLiteral("98000"));
        QCOMPARE(f.messages.count(), 0);
    }

    void searchingTheClient() {
        Fixture f(QStringLiteral("quotation"));
        InvoiceAndQuotation* s = f.screen.get();
        f.click("BtnSearch");
        QCOMPARE(f.messages.texts(), QStringList{"no se ha seleccionado Cliente!!!"});
        QCOMPARE(f.messages.last().title, QStringLiteral("Información!"));
        QCOMPARE(f.messages.last().icon, MessageService::Exclamation);
        QCOMPARE(general(s),
                 QStringLiteral("Para poder generar la Cotización Debe almenos seleccionar un cliente por favor!"));
        QCOMPARE(generalColor(s), Palette::DarkRed);

        f.search(QStringLiteral("11111"));
        QCOMPARE(f.messages.last().text, QStringLiteral("La consulta realizada NO existe!!!"));
        QVERIFY(!shown(s, "FrmCapture"));

        // By name: a wider list of names; quotes in a name are no problem.
        f.click("OpName");
        QCOMPARE(f.list("CbnSearch")->width(), Twips::toPixelsX(5865, s));
        QVERIFY(f.list("CbnSearch")->findText(QStringLiteral("HOTEL CASA O'NEIL")) >= 0);
        f.search(QStringLiteral("HOTEL CASA O'NEIL"));
        QCOMPARE(f.text("TxtDocument"), QStringLiteral("901555222"));
        QCOMPARE(s->GName(), QStringLiteral("HOTEL CASA O'NEIL"));
        QCOMPARE(f.caption("LblNumber"), QStringLiteral("1"));
    }

    // The number is the count of stored documents of the mode's type plus 1.
    void numberingPerType() {
        Fixture f;
        for (int i = 0; i < 13; ++i)
            f.db.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client) "
                      "VALUES (?, 'x', ?, 1)",
                      {i < 4 ? C_Project::invoice() : C_Project::quotation(), i + 1});
        f.search();
        QCOMPARE(f.caption("LblNumber"), QStringLiteral("5"));
        ScreenModes::apply(f.screen.get(), QStringLiteral("quotation"));
        f.search();
        QCOMPARE(f.caption("LblNumber"), QStringLiteral("10"));
    }

    void creatingAClientRebuildsTheList() {
        Fixture f;
        QString opened;
        ScreenOpening::setHandler([&](const QString& command) -> QWidget* {
            opened = command;
            f.db.exec("INSERT INTO Client (Name, IdDocument, Documents, Id_user, CreateDate) "
                      "VALUES ('NUEVA', 0, '777', 1, '2026-12-13')");
            return nullptr;
        });
        f.list("CbnSearch")->setEditText(QStringLiteral("80"));
        f.click("BtnCreateClient");
        QCOMPARE(opened, QStringLiteral("ClientCreate"));
        focus(f.list("CbnSearch"), QEvent::FocusIn);
        QCOMPARE(f.list("CbnSearch")->count(), 6);
        QVERIFY(f.list("CbnSearch")->findText(QStringLiteral("777")) >= 0);
        QVERIFY(showsNothingChosen(f.list("CbnSearch")));
        // Only once: the user's choice is not wiped on the next visit.
        f.list("CbnSearch")->setEditText(QStringLiteral("777"));
        focus(f.list("CbnSearch"), QEvent::FocusIn);
        QCOMPARE(f.list("CbnSearch")->currentText(), QStringLiteral("777"));
        ScreenOpening::setHandler(nullptr);
    }

    void offersOfASupplyAndMeasure() {
        Fixture f;
        f.search();
        f.choose(kMdf, k15);
        FlexGrid* g = f.offers();
        QVERIFY(shown(f.screen.get(), "GridList_Input"));
        QCOMPARE(g->Rows(), 3);
        QCOMPARE(g->TextMatrix(1, 0), QStringLiteral("MADERAS Y TABLEROS DEL CENTRO"));
        QCOMPARE(g->TextMatrix(2, 3), QStringLiteral("MDF 15 MM NACIONAL"));
        QCOMPARE(g->TextMatrix(2, 4), QStringLiteral("95500"));
        QCOMPARE(g->TextMatrix(2, 5), QStringLiteral("INGRESAR"));
        QCOMPARE(g->cellBackColor(2, 5), Palette::ButtonBack);
        QCOMPARE(g->cellForeColor(2, 5), Palette::ButtonText);
        QCOMPARE(g->cellBackColor(1, 0), Palette::BandStripe);
        QVERIFY(g->ColWidth(3) >= g->textWidth(g->TextMatrix(2, 3)) + 400);

        // A measure that is not one of the supply's keeps the offers shown.
        f.list("CbnMeasure")->setEditText(QStringLiteral("GALÓN"));
        focusOut(f.list("CbnMeasure"));
        QCOMPARE(f.messages.texts(),
                 (QStringList{"No se encontro id seleccionado!!!", "El insumo NO existe!!!"}));
        QCOMPARE(g->Rows(), 3);
    }

    // Lines go into rows 1, 2, 3; a deleted line stays as an emptied row and
    // the next line goes below the last one.
    void addingAndDeletingLines() {
        Fixture f;
        f.search();
        f.choose(kMdf, k15);
        f.add("3", 1);
        QCOMPARE(f.lineRow(1), (QStringList{"MDF CRUDO 15 MM", k15, "98000", "3", "294000", "ELIMINAR"}));
        QCOMPARE(f.text("TxtQuanty"), QString());
        f.add("1", 2);
        f.add("2", 1);
        QCOMPARE(f.lines()->Rows(), 4);
        QCOMPARE(f.caption("LblValue_Neto"), Formats::money(294000 + 95500 + 196000));
        QCOMPARE(f.lines()->cellBackColor(3, 5), Palette::ButtonBack);

        f.remove(2, MessageService::No);
        QCOMPARE(f.lines()->TextMatrix(2, 4), QStringLiteral("95500"));
        QCOMPARE(f.messages.last().text, QStringLiteral("Esta seguro de eliminar el insumo??"));
        QCOMPARE(f.messages.last().title, QStringLiteral("Confirmacion"));
        QCOMPARE(f.messages.last().icon, MessageService::NoIcon);
        QCOMPARE(f.messages.last().buttons, MessageService::YesNo);

        f.remove(2);
        QCOMPARE(f.lineRow(2), (QStringList{"", "", "", "", "", "ELIMINAR"}));
        QCOMPARE(f.caption("LblValue_Neto"), Formats::money(294000 + 196000));
        f.remove(2);
        QCOMPARE(f.messages.last().text, QStringLiteral("El insumo fue eliminado!"));
        QCOMPARE(f.caption("LblValue_Neto"), Formats::money(294000 + 196000));

        f.add("1", 2);
        QCOMPARE(f.lines()->Rows(), 5);
        QCOMPARE(f.lines()->TextMatrix(4, 4), QStringLiteral("95500"));
        QCOMPARE(f.screen->Count_GOperative(), 5);
        QCOMPARE(f.caption("LblValue_Neto"), Formats::money(294000 + 196000 + 95500));

        // The document holds the lines that are left, in grid order.
        const C_Project::Document d = f.screen->document();
        QCOMPARE(d.lines.size(), 3);
        QCOMPARE(d.lines[2].VR_Total, 95500);
        QCOMPARE(d.VR_Inputs, 294000 + 196000 + 95500);
    }

    // A click on either heading row adds and deletes nothing.
    void headingClicksDoNothing() {
        Fixture f;
        f.search();
        f.choose(kMdf, k15);
        f.add("1", 1);
        f.clickCell(f.offers(), 0, 5);
        f.box("TxtQuanty")->setText(QStringLiteral("2"));
        f.clickCell(f.offers(), 0, 5);
        f.clickCell(f.lines(), 0, 5);
        QCOMPARE(f.lines()->Rows(), 2);
        QCOMPARE(f.caption("LblValue_Neto"), Formats::money(98000));
        QCOMPARE(f.messages.count(), 0);
    }

    void quantityRules_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("line");      // the line total, or empty when none is added
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << QString() << QString() << "El campo cantidad debe estar diligenciado!";
        // A fraction is used as typed; the line total is rounded once.
        QTest::newRow("two and a half") << "2,5" << "245000" << QString();
        QTest::newRow("a third of a board") << "0,333" << "32634" << QString();
        QTest::newRow("grouped units") << "1.000" << "98000000" << QString();
        QTest::newRow("unfinished grouping")
            << "2.5" << QString()
            << "El campo Cantidad no tiene un número bien escrito: \"2.5\" (por ejemplo 61.500 o 1,5). No se agregó la línea.";
        QTest::newRow("line total beyond 64 bits")
            << "9223372036854775807" << QString()
            << "La cantidad o el valor es demasiado grande para calcular los totales. No se agregó la línea.";
    }
    void quantityRules() {
        QFETCH(QString, quantity);
        QFETCH(QString, line);
        QFETCH(QString, message);
        Fixture f;
        f.search();
        f.choose(kMdf, k15);
        f.add(quantity, 1);
        QCOMPARE(f.lines()->Rows(), line.isEmpty() ? 1 : 2);
        QCOMPARE(f.lines()->TextMatrix(1, 4), line);
        QCOMPARE(f.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(shown(f.screen.get(), "FrmOperative"), !line.isEmpty());
    }

    // A document total that would not fit adds no line, and the figures stay.
    void documentTotalBeyond64Bits() {
        Fixture f;
        f.addOffer(6e18);
        f.search();
        f.choose(kMdf, QStringLiteral("3 MM 1.83 X 2.44 M"));
        f.add("1", 1);
        QCOMPARE(f.lines()->Rows(), 1);
        QCOMPARE(f.messages.count(), 1);
        QCOMPARE(f.caption("LblValue_Neto"), QString());
    }

    // Without the rates row no totals can be computed, so no line is added.
    void missingRatesAddNoLine() {
        Fixture f;
        f.db.exec("DELETE FROM TC_OperatingValues");
        f.search();
        f.choose(kMdf, k15);
        f.add("1", 1);
        QCOMPARE(f.messages.texts(), QStringList{"El insumo NO existe!!!"});
        QCOMPARE(f.lines()->Rows(), 1);
        QVERIFY(!shown(f.screen.get(), "FrmOperative"));
    }

    // The worked example on the screen: the VAT answer counts at once, and
    // the balance follows every change of the total.
    void totalsDepositAndBalance() {
        Fixture f;
        f.addOffer(123457);
        f.search();
        f.choose(kMdf, QStringLiteral("3 MM 1.83 X 2.44 M"));
        f.add("1", 1);
        QStringList withoutVat = money({123457, 61728, 30864, 216049, 0, 216049, 108024});
        withoutVat[4] = QStringLiteral("0");
        QCOMPARE(f.totals(), withoutVat);
        QCOMPARE(f.caption("LblValue_Sald"), Formats::money(216049));

        f.box("TxtCast")->setText(QStringLiteral("300000"));
        QCOMPARE(f.caption("LblValue_Sald"), Formats::money(-83951));
        f.click("OpYes");
        QCOMPARE(f.totals(), money({123457, 61728, 30864, 216049, 41049, 257098, 128549}));
        QCOMPARE(f.caption("LblValue_Sald"), Formats::money(-42902));
        QCOMPARE(f.screen->totals().total, 257098);

        f.box("TxtCast")->setText(QStringLiteral("257098"));
        QCOMPARE(f.caption("LblValue_Sald"), QString());
        f.add("1", 1);
        QCOMPARE(f.caption("LblValue_Total"), Formats::money(514198));
        QCOMPARE(f.caption("LblValue_Sald"), Formats::money(257100));
        f.click("OpNot");
        QCOMPARE(f.caption("LblValue_Iva"), QStringLiteral("0"));
        QCOMPARE(f.caption("LblValue_Sald"), Formats::money(432099 - 257098));

        f.box("TxtCast")->setText(QStringLiteral("12a"));
        QCOMPARE(f.text("TxtCast"), QStringLiteral("12"));
        QCOMPARE(f.caption("LblValue_Sald"), Formats::money(432099 - 12));
    }

    void deletingTheOnlyLine_data() {
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("ivaCaption");
        QTest::newRow("NO") << QStringLiteral("OpNot") << QStringLiteral("0");
        QTest::newRow("SI") << QStringLiteral("OpYes") << QString();
    }
    void deletingTheOnlyLine() {
        QFETCH(QString, vat);
        QFETCH(QString, ivaCaption);
        Fixture f;
        f.search();
        f.click(vat);
        f.choose(kMdf, k15);
        f.add("2", 1);
        f.remove(1);
        QStringList expected(7, QString());
        expected[4] = ivaCaption;
        QCOMPARE(f.totals(), expected);
        QCOMPARE(f.caption("LblValue_Sald"), QString());
        QCOMPARE(f.lines()->Rows(), 2);
        QCOMPARE(f.lines()->TextMatrix(1, 5), QStringLiteral("ELIMINAR"));
    }

    void daysMoveTheCalendar() {
        Fixture f;
        auto* calendar = f.child<QCalendarWidget>("DPSale");
        const QDate today = QDate::currentDate();
        QCOMPARE(calendar->selectedDate(), today);
        f.box("TxtDaysEnd")->setText(QStringLiteral("15"));
        QCOMPARE(calendar->selectedDate(), today.addDays(15));
        QCOMPARE(calendar->monthShown(), today.addDays(15).month());
        f.box("TxtDaysEnd")->setText(QStringLiteral("2"));
        QCOMPARE(calendar->selectedDate(), today.addDays(2));
        // Days are whole: a fraction moves nothing (saving names the field).
        f.box("TxtDaysEnd")->setText(QStringLiteral("2,5"));
        QCOMPARE(calendar->selectedDate(), today.addDays(2));
        f.box("TxtDaysEnd")->clear();
        QCOMPARE(calendar->selectedDate(), today);
        f.box("TxtDaysEnd")->setText(QStringLiteral("x"));
        QCOMPARE(f.text("TxtDaysEnd"), QString());
        QCOMPARE(f.messages.count(), 1);
    }

    // Fields the mode needs, painted dark red when missing; nothing stored.
    void mandatoryFieldsPerMode_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("depositNeeded");
        QTest::newRow("quotation") << QStringLiteral("quotation") << QStringLiteral("Cotización") << false;
        QTest::newRow("invoice") << QStringLiteral("invoice") << QStringLiteral("Factura") << true;
    }
    void mandatoryFieldsPerMode() {
        QFETCH(QString, command);
        QFETCH(QString, type);
        QFETCH(bool, depositNeeded);
        Fixture f(command);
        InvoiceAndQuotation* s = f.screen.get();
        f.search();
        f.choose(kMdf, k15);
        f.add("1", 1);
        f.box("TxtDaysEnd")->setText(QStringLiteral("5"));
        f.click("BtnCreate");
        QCOMPARE(general(s), QStringLiteral("Para poder generar la ") + type +
                                 QStringLiteral(" Debe llenar los campos en Rojo!!!"));
        QCOMPARE(generalColor(s), Palette::DarkRed);
        auto base = [&](const char* name) {
            return valueFromColor(f.child<QWidget>(QString::fromLatin1(name))->palette().color(QPalette::Base));
        };
        QCOMPARE(base("TxtDescripProject"), Palette::DarkRed);
        QVERIFY(base("TxtDaysEnd") != Palette::DarkRed);
        QCOMPARE(base("TxtCast") == Palette::DarkRed, depositNeeded);
        QCOMPARE(f.db.scalar("SELECT count(*) FROM Project").toInt(), 0);
    }

    // Total 900 with deposit 400: balance 500; deleted lines are not stored;
    // a second press takes the next number; the client is the one searched.
    void savingAnInvoice() {
        Fixture f;
        InvoiceAndQuotation* s = f.screen.get();
        for (const char* name : {"Factura.xlsx", "C_Cobro.xlsx", "Cotizacion.xlsx"})
            QVERIFY(QFile::copy(QStringLiteral(VELMORA_TEMPLATES_DIR "/") + name,
                                C_Connections::dataFolder() + "/" + name));
        f.db.exec("UPDATE TC_OperatingValues SET IVA = 0, Winner = 0, Labor = 0");
        f.addOffer(300);
        f.search();
        const qint64 carlos = f.db.scalar("SELECT Id FROM Client WHERE Documents = ?", {kCarlos}).toLongLong();
        f.choose(kMdf, QStringLiteral("3 MM 1.83 X 2.44 M"));
        f.add("3", 1);
        f.add("1", 1);
        f.remove(2);
        // Another entry chosen after the search does not change the client.
        f.list("CbnSearch")->setEditText(QStringLiteral("901555222"));
        f.child<QPlainTextEdit>("TxtDescripProject")->setPlainText(QStringLiteral("COCINA"));
        f.box("TxtDaysEnd")->setText(QStringLiteral("5"));
        f.box("TxtCast")->setText(QStringLiteral("400"));
        f.click("BtnCreate");
        // The line names where both workbooks went.
        QCOMPARE(general(s), QStringLiteral("Factura realizada con exito! En %1: %2, %3")
                                 .arg(QDir::toNativeSeparators(C_Connections::dataFolder()),
                                      QDir::toNativeSeparators("FACTURAS/FACTURA_1.XLSX"),
                                      QDir::toNativeSeparators("C_COBROS/C_Cobro_1_N1.XLSX")));
        QCOMPARE(generalColor(s), Palette::DarkGreen);
        QVERIFY(shown(s, "BtnOpenFolder"));
        QVERIFY(QFile::exists(C_Connections::dataFolder() + "/FACTURAS/FACTURA_1.XLSX"));
        QVERIFY(QFile::exists(C_Connections::dataFolder() + "/C_COBROS/C_Cobro_1_N1.XLSX"));
        const RowTable row = f.db.query("SELECT State_Project, Id_Operator, Id_Client, VR_Total, VR_Abono, VR_Saldo, "
                                        "VR_Iva, CreateDate, Id FROM Project");
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(row.text(0, 0), QStringLiteral("inicial"));
        QCOMPARE(row.value(1, 0).toLongLong(), 1);
        QCOMPARE(row.value(2, 0).toLongLong(), carlos);
        QCOMPARE(row.value(3, 0).toLongLong(), 900);
        QCOMPARE(row.value(4, 0).toLongLong(), 400);
        QCOMPARE(row.value(5, 0).toLongLong(), 500);
        QCOMPARE(row.value(6, 0).toLongLong(), 0);
        QCOMPARE(row.text(7, 0), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(f.db.scalar("SELECT count(*) FROM Project_Detail WHERE Id_Project = ?", {row.value(8, 0)}).toInt(), 1);
        // The line keeps the price entry it was chosen from.
        QCOMPARE(f.db.scalar("SELECT Id_Price FROM Project_Detail WHERE Id_Project = ?", {row.value(8, 0)}),
                 f.db.scalar("SELECT Id FROM Suppliers_List_Prices WHERE Description = 'PRUEBA'"));

        // Saved: a second press stores nothing and writes no workbook.
        QVERIFY(s->isSaved());
        QVERIFY(!f.child<QPushButton>("BtnCreate")->isEnabled());
        f.click("BtnCreate");
        QCOMPARE(f.db.scalar("SELECT count(*) FROM Project").toInt(), 1);
        QVERIFY(!QFile::exists(C_Connections::dataFolder() + "/FACTURAS/FACTURA_2.XLSX"));
        // Changed, it is another invoice: stored under the next number.
        f.box("TxtCast")->setText(QStringLiteral("450"));
        QVERIFY(f.child<QPushButton>("BtnCreate")->isEnabled());
        f.click("BtnCreate");
        QCOMPARE(f.caption("LblNumber"), QStringLiteral("2"));
        QCOMPARE(f.db.scalar("SELECT " + TestDatabase::joined("Id_Operator") + " FROM Project").toString(), QStringLiteral("1,2"));
        QVERIFY(QFile::exists(C_Connections::dataFolder() + "/FACTURAS/FACTURA_2.XLSX"));
    }

    // The print and PDF buttons wait for the saved invoice, then print what
    // was stored: its number, client, lines, the deposit stored (typed
    // "400,00") and the balance, the words of the total and the workshop's
    // heading. The workbook's deposit cell is that stored deposit too. The
    // setting that hides materials counts at the next press; a change to
    // the invoice leaves nothing to print until it is saved again.
    void printingTheSavedInvoice() {
        Fixture f;
        InvoiceAndQuotation* s = f.screen.get();
        for (const char* name : {"Factura.xlsx", "C_Cobro.xlsx", "Cotizacion.xlsx"})
            QVERIFY(QFile::copy(QStringLiteral(VELMORA_TEMPLATES_DIR "/") + name,
                                C_Connections::dataFolder() + "/" + name));
        f.db.exec("UPDATE TC_OperatingValues SET IVA = 0, Winner = 0, Labor = 0");
        f.addOffer(300);
        f.search();
        f.choose(kMdf, QStringLiteral("3 MM 1.83 X 2.44 M"));
        f.add("3", 1);
        f.child<QPlainTextEdit>("TxtDescripProject")->setPlainText(QStringLiteral("COCINA"));
        f.box("TxtDaysEnd")->setText(QStringLiteral("5"));
        f.box("TxtCast")->setText(QStringLiteral("400,00"));
        auto* print = f.child<QPushButton>("BtnPrint");
        auto* pdf = f.child<QPushButton>("BtnPdf");
        QVERIFY(!print->isEnabled() && !pdf->isEnabled());
        f.click("BtnCreate");
        QVERIFY2(s->isSaved(), qPrintable(general(s)));
        QCOMPARE(f.db.scalar("SELECT VR_Abono FROM Project").toLongLong(), 400);
        const QJsonObject book = WorkbookReader::read(C_Connections::dataFolder() + "/FACTURAS/FACTURA_1.XLSX");
        QCOMPARE(WorkbookReader::value(book, "N27"), QJsonValue(400));
        QVERIFY(print->isEnabled() && pdf->isEnabled());

        f.click("BtnPdf");
        const QString path = QDir::toNativeSeparators(C_Connections::dataFolder() + "/PDF/FACTURA_1.PDF");
        QCOMPARE(general(s), QStringLiteral("PDF guardado en ") + path);
        QCOMPARE(generalColor(s), Palette::DarkGreen);
        QVERIFY(shown(s, "BtnOpenFolder"));
        const QString text = PdfText::all(path);
        for (const char* e : {"FACTURA DE VENTA", "No. 1", "CARLOS ALBERTO RUIZ", "80123456", "CALLE 45 # 12-30",
                              "PRUEBA 3 MM 1.83 X 2.44 M 3 300 900", "TOTAL 900", "ABONO 400", "SALDO 500",
                              "SON: NOVECIENTOS PESOS M/CTE", "CARPINTERÍA Y EBANISTERÍA VELMORA",
                              "NIT 900.482.317-5", "Atendido por: ADMIN", "CUENTA DE COBRO", "No. 1_01"})
            QVERIFY2(text.contains(QString::fromUtf8(e)), e);

        f.db.exec("UPDATE Workshop SET ShowMaterials = 0");
        f.click("BtnPdf");
        const QString again = PdfText::all(C_Connections::dataFolder() + "/PDF/FACTURA_1 (2).PDF");
        QVERIFY(again.contains(QStringLiteral("TOTAL 900")));
        QVERIFY(!again.contains(QStringLiteral("PRUEBA")));

        // The preview opens over the screen without holding the test.
        f.click("BtnPrint");
        QPrintPreviewDialog* preview = nullptr;
        QTRY_VERIFY((preview = s->findChild<QPrintPreviewDialog*>(QStringLiteral("DocumentPreview"))));
        QTRY_VERIFY(preview->isVisible());
        preview->close();

        f.box("TxtCast")->setText(QStringLiteral("450"));
        QVERIFY(!print->isEnabled() && !pdf->isEnabled());
        QCOMPARE(f.messages.count(), 0);
    }

    // Amounts typed the way a Colombian workshop types them reach the
    // database as typed: a fraction of a unit, a grouped deposit; a deposit
    // with cents is refused, naming the field, and nothing is stored.
    void colombianAmountsStored() {
        Fixture f;
        for (const char* name : {"Factura.xlsx", "C_Cobro.xlsx"})
            QVERIFY(QFile::copy(QStringLiteral(VELMORA_TEMPLATES_DIR "/") + name,
                                C_Connections::dataFolder() + "/" + name));
        f.db.exec("UPDATE TC_OperatingValues SET IVA = 0, Winner = 0, Labor = 0");
        f.addOffer(61500);
        f.search();
        f.choose(kMdf, QStringLiteral("3 MM 1.83 X 2.44 M"));
        f.add(QStringLiteral("1,5"), 1);
        QCOMPARE(f.lineRow(1).mid(2, 3), (QStringList{"61500", "1,5", "92250"}));
        QCOMPARE(f.caption("LblValue_Total"), QStringLiteral("92.250"));
        f.child<QPlainTextEdit>("TxtDescripProject")->setPlainText(QStringLiteral("LACA"));
        f.box("TxtDaysEnd")->setText(QStringLiteral("5"));

        f.box("TxtCast")->setText(QStringLiteral("40.000,5"));
        QCOMPARE(f.caption("LblValue_Sald"), QString());
        f.click("BtnCreate");
        QCOMPARE(f.messages.texts(),
                 QStringList{"El campo Abono admite solo números enteros, sin decimales: \"40.000,5\". No se guardó nada."});
        QCOMPARE(f.db.scalar("SELECT count(*) FROM Project").toInt(), 0);

        f.box("TxtCast")->setText(QStringLiteral("50.000"));
        QCOMPARE(f.caption("LblValue_Sald"), QStringLiteral("42.250"));
        f.click("BtnCreate");
        QVERIFY2(general(f.screen.get()).startsWith(QStringLiteral("Factura realizada con exito!")),
                 qPrintable(general(f.screen.get())));
        const RowTable project = f.db.query("SELECT VR_Total, VR_Abono, VR_Saldo FROM Project");
        QCOMPARE(project.rowCount(), 1);
        QCOMPARE(project.value(0, 0).toLongLong(), 92250);
        QCOMPARE(project.value(1, 0).toLongLong(), 50000);
        QCOMPARE(project.value(2, 0).toLongLong(), 42250);
        const RowTable line = f.db.query("SELECT Quantity, VR_Unit, VR_Total FROM Project_Detail");
        QCOMPARE(line.value(0, 0).toDouble(), 1.5);
        QCOMPARE(line.value(1, 0).toDouble(), 61500.0);
        QCOMPARE(line.value(2, 0).toLongLong(), 92250);
    }

    // After a save the screen waits for a change to the document before it
    // stores again; what is no change keeps it waiting.
    void whatMakesAnotherDocument_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("another");
        for (const char* change : {"line added", "line deleted", "description", "days", "deposit", "VAT answer",
                                   "client searched", "other document type"})
            QTest::newRow(change) << QString::fromLatin1(change) << true;
        QTest::newRow("deletion not confirmed") << "deletion not confirmed" << false;
        QTest::newRow("same document type again") << "same document type again" << false;
        QTest::newRow("offers of another measure") << "offers of another measure" << false;
    }
    void whatMakesAnotherDocument() {
        QFETCH(QString, change);
        QFETCH(bool, another);
        Fixture f(QStringLiteral("quotation"));
        InvoiceAndQuotation* s = f.screen.get();
        auto* create = f.child<QPushButton>("BtnCreate");
        f.search();
        f.choose(kMdf, k15);
        f.add("1", 1);
        f.add("2", 2);
        f.child<QPlainTextEdit>("TxtDescripProject")->setPlainText(QStringLiteral("COCINA"));
        f.box("TxtDaysEnd")->setText(QStringLiteral("5"));
        f.click("BtnCreate");
        QCOMPARE(f.db.scalar("SELECT count(*) FROM Project").toInt(), 1);
        QVERIFY(!create->isEnabled());

        if (change == "line added") f.add("1", 1);
        else if (change == "line deleted") f.remove(1);
        else if (change == "deletion not confirmed") f.remove(1, MessageService::No);
        else if (change == "description")
            f.child<QPlainTextEdit>("TxtDescripProject")->setPlainText(QStringLiteral("COCINA Y CLÓSET"));
        else if (change == "days") f.box("TxtDaysEnd")->setText(QStringLiteral("8"));
        else if (change == "deposit") f.box("TxtCast")->setText(QStringLiteral("1000"));
        else if (change == "VAT answer") f.click("OpYes");
        else if (change == "client searched") f.search(QStringLiteral("52987654"));
        else if (change == "other document type") ScreenModes::apply(s, QStringLiteral("invoice"));
        else if (change == "same document type again") ScreenModes::apply(s, QStringLiteral("quotation"));
        else if (change == "offers of another measure") f.choose(kMdf, QStringLiteral("18 MM 1.83 X 2.44 M"));
        QCOMPARE(create->isEnabled(), another);
        QCOMPARE(s->isSaved(), !another);

        if (change == "other document type") {
            // The new mode lists the clients afresh: the one found is named again.
            f.list("CbnSearch")->setEditText(kCarlos);
            f.box("TxtCast")->setText(QStringLiteral("1000"));
        }
        f.click("BtnCreate");
        QCOMPARE(f.db.scalar("SELECT count(*) FROM Project").toInt(), another ? 2 : 1);
    }

    // Offers of a supply and measure reconciled before tell how far the real
    // cost ran; the expected cost of the lines follows that history. Only
    // closed invoices count, whichever provider's entry the lines came from.
    void costHistoryOfTheOffers() {
        Fixture f;
        auto entry = [&f](const char* description) {
            return f.db.scalar("SELECT Id FROM Suppliers_List_Prices WHERE Description = ?",
                               {QString::fromUtf8(description)});
        };
        const QVariant national = entry("MDF 15 MM NACIONAL");
        auto invoice = [&f](const char* state, int number) {
            f.db.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, CreateDate) "
                      "VALUES ('Factura', ?, ?, 1, '2026-05-01')",
                      {QString::fromUtf8(state), number});
            return f.db.scalar("SELECT max(Id) FROM Project");
        };
        const QVariant closed = invoice("Cancelado", 1);
        const QVariant open = invoice("inicial", 2);
        const QString line = QStringLiteral(
            "INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, VR_Unit, VR_Total, "
            "Vr_FactProvider, Id_Price) VALUES (?, 'Factura', 'MDF', '15 MM', 1, ?, ?, ?, ?)");
        f.db.exec(line, {closed, 1000, 1000, 1100, national});
        f.db.exec(line, {closed, 1000, 1000, 1140, national});
        f.db.exec(line, {closed, 500, 500, QVariant(), national});  // never reconciled
        f.db.exec(line, {open, 1000, 1000, 9000, national});
        TestDatabase::sumClosedInvoices();

        f.search();
        f.choose(kMdf, k15);
        const QString history = QStringLiteral("Costo real histórico: +12 % en 2 líneas");
        QCOMPARE(f.offers()->item(1, 0)->toolTip(), history);
        QCOMPARE(f.offers()->item(2, 3)->toolTip(), history);
        QCOMPARE(f.offers()->item(0, 0)->toolTip(), QString());  // the heading row has none
        QCOMPARE(f.offers()->Cols(), 6);
        f.add("1", 1);  // 98,000 that may really cost 12 % more
        QCOMPARE(f.caption("LblValue_RealCost"), Formats::money(109760));

        // No history: the line counts at its own total.
        f.choose(kMdf, QStringLiteral("18 MM 1.83 X 2.44 M"));
        QCOMPARE(f.offers()->item(1, 0)->toolTip(), QString());
        f.add("1", 1);
        QCOMPARE(f.caption("LblValue_RealCost"), Formats::money(109760 + 112000));
        f.remove(1);
        QCOMPARE(f.caption("LblValue_RealCost"), Formats::money(112000));
        QCOMPARE(f.messages.count(), 1);  // the question before deleting
    }

    // The quotation workbook, read back by an independent reader, carries
    // what the screen showed when it was stored.
    void quotationWorkbookAsShown() {
        Fixture f(QStringLiteral("quotation"));
        InvoiceAndQuotation* s = f.screen.get();
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_TEMPLATES_DIR "/Cotizacion.xlsx"),
                            C_Connections::dataFolder() + "/Cotizacion.xlsx"));
        f.search();
        f.choose(kMdf, k15);
        f.add("3", 1);
        f.add("2", 2);
        f.child<QPlainTextEdit>("TxtDescripProject")->setPlainText(QStringLiteral("COCINA INTEGRAL EN MDF"));
        f.box("TxtDaysEnd")->setText(QStringLiteral("12"));
        f.click("BtnCreate");
        QVERIFY2(general(s).startsWith(QStringLiteral("Cotización realizada con exito! En ")), qPrintable(general(s)));

        const QString number = f.caption("LblNumber");
        const QString path = C_Connections::dataFolder() + "/COTIZACIONES/COTIZACION_" + number + ".XLSX";
        QVERIFY(QFile::exists(path));
        const QJsonObject dump = WorkbookReader::read(path);
        QVERIFY2(!dump.isEmpty(), "the workbook could not be read (python3-openpyxl missing?)");
        using WorkbookReader::value;
        const QString client = f.caption("LbltittleInfo").remove(QStringLiteral("INFORMACIÓN PRINCIPAL DE "));
        QVERIFY(!client.isEmpty());
        QCOMPARE(value(dump, "A10").toString(), QStringLiteral("Sr(es). ") + client);
        QCOMPARE(value(dump, "H7").toDouble(), number.toDouble());
        QCOMPARE(value(dump, "B7"), WorkbookReader::dateValue(QDate::currentDate()));
        QCOMPARE(value(dump, "A15").toString(), QStringLiteral("COCINA INTEGRAL EN MDF"));
        QCOMPARE(value(dump, "E30").toDouble(), 12.0);
        // The total of both lines with labour, profit and VAT, as the label shows it.
        double total = 0;
        QVERIFY(Formats::parseNumber(f.caption("LblValue_Total"), &total));
        QVERIFY(total > f.lines()->TextMatrix(1, 4).toDouble() + f.lines()->TextMatrix(2, 4).toDouble());
        QCOMPARE(value(dump, "G23").toDouble(), total);
        QVERIFY(value(dump, "A26").toString().contains(QStringLiteral("no incluyen i.v.a.")));
    }

    // A line refused in the middle: no project, no line, no workbook.
    void failureInTheMiddleStoresNothing() {
        Fixture f(QStringLiteral("quotation"));
        InvoiceAndQuotation* s = f.screen.get();
        f.db.refuse("INSERT", "Project_Detail",
                    "(SELECT count(*) FROM Project_Detail WHERE Id_Project = NEW.Id_Project) = 1");
        f.search();
        f.choose(kMdf, k15);
        for (const char* quantity : {"1", "2", "3"}) f.add(QString::fromLatin1(quantity), 1);
        f.child<QPlainTextEdit>("TxtDescripProject")->setPlainText(QStringLiteral("COCINA"));
        f.box("TxtDaysEnd")->setText(QStringLiteral("5"));
        f.click("BtnCreate");
        QCOMPARE(f.messages.last().title, QStringLiteral("Error"));
        QCOMPARE(general(s), QStringLiteral("No guardo revisar insercion a la BD!"));
        QCOMPARE(generalColor(s), Palette::DarkRed);
        QCOMPARE(f.db.scalar("SELECT count(*) FROM Project").toInt(), 0);
        QCOMPARE(f.db.scalar("SELECT count(*) FROM Project_Detail").toInt(), 0);
        QVERIFY(!QDir(C_Connections::dataFolder() + "/COTIZACIONES").exists());
        QVERIFY(!shown(s, "BtnOpenFolder"));
    }

    // Lines all deleted, or an author no longer there: nothing is stored.
    void refusedDocuments() {
        Fixture f(QStringLiteral("quotation"));
        InvoiceAndQuotation* s = f.screen.get();
        f.search();
        f.choose(kMdf, k15);
        f.add("1", 1);
        f.child<QPlainTextEdit>("TxtDescripProject")->setPlainText(QStringLiteral("COCINA"));
        f.box("TxtDaysEnd")->setText(QStringLiteral("5"));
        CurrentUser::setNick(QStringLiteral("NADIE"));
        f.click("BtnCreate");
        QCOMPARE(general(s), CurrentUser::notFoundText());
        CurrentUser::setNick(QStringLiteral("ADMIN"));
        f.remove(1);
        f.click("BtnCreate");
        QVERIFY(general(s).contains(QStringLiteral("no tiene insumos")));
        QCOMPARE(generalColor(s), Palette::DarkRed);
        QCOMPARE(f.db.scalar("SELECT count(*) FROM Project").toInt(), 0);
    }

    // Quotes and inch marks reach the stores as bound values and come back as typed.
    void textsAsTyped() {
        Fixture f;
        f.search();
        f.choose(QStringLiteral("MADERA PINO"), QStringLiteral("TABLA 1\" X 10\" X 3 M"));
        f.add("2", 1);
        QCOMPARE(f.lineRow(1).mid(0, 2),
                 (QStringList{"TABLA PINO CEPILLADA 1\" X 10\"", "TABLA 1\" X 10\" X 3 M"}));
        f.child<QPlainTextEdit>("TxtDescripProject")->setPlainText(QStringLiteral("CLÓSET 3/4\" DE O'NEIL"));
        C_Project::Document d = f.screen->document();
        d.Id_Client = 1;
        d.Id_User = 1;
        const qint64 key = C_Project::Store_Project(d);
        QVERIFY(key > 0);
        QCOMPARE(f.db.scalar("SELECT Description FROM Project WHERE Id = ?", {key}).toString(),
                 QStringLiteral("CLÓSET 3/4\" DE O'NEIL"));
        QCOMPARE(C_Project::SearchDetailsProject(key).text(1, 0), QStringLiteral("TABLA 1\" X 10\" X 3 M"));
    }

    // A quotation made with the keyboard alone: Enter in the search list
    // searches, Tab walks the lists into the offer grid, the arrows choose an
    // offer and Enter adds it; Space on a line's ELIMINAR asks as a click
    // does; Alt+R presses the action button and never types an "r"; Alt+N
    // and Alt+D choose the search option; Esc closes the screen.
    void quotationByKeyboard() {
        Fixture f(QStringLiteral("quotation"));
        InvoiceAndQuotation* s = f.screen.get();
        f.activate();
        f.list("CbnSearch")->setFocus(Qt::TabFocusReason);
        f.type(kCarlos);
        f.key(Qt::Key_Return);
        QCOMPARE(f.caption("LbltittleInfo"), QStringLiteral("INFORMACIÓN PRINCIPAL DE CARLOS ALBERTO RUIZ"));

        f.list("CbnImputs")->setFocus(Qt::TabFocusReason);
        f.type(kMdf);
        f.key(Qt::Key_Tab);
        QCOMPARE(f.focused(), QStringLiteral("CbnMeasure"));
        f.type(k15);
        f.key(Qt::Key_Tab);
        QCOMPARE(f.focused(), QStringLiteral("TxtQuanty"));
        // Nothing to store yet: Alt+R does nothing, and types nothing.
        f.key(Qt::Key_R, Qt::AltModifier);
        QCOMPARE(f.text("TxtQuanty"), QString());
        QCOMPARE(f.messages.count(), 0);
        f.type(QStringLiteral("2"));
        f.key(Qt::Key_Tab);
        QCOMPARE(f.focused(), QStringLiteral("OpYes"));
        f.key(Qt::Key_Right);
        QCOMPARE(f.focused(), QStringLiteral("OpNot"));
        QVERIFY(f.child<QAbstractButton>("OpNot")->isChecked());
        f.key(Qt::Key_Tab);
        QCOMPARE(f.focused(), QStringLiteral("GridList_Input"));
        QCOMPARE(f.offers()->currentRow(), 1);
        QCOMPARE(f.offers()->currentColumn(), 5);
        QCOMPARE(f.offers()->TextMatrix(1, 5), QStringLiteral("INGRESAR"));
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Return);
        QCOMPARE(f.lineRow(1), (QStringList{"MDF 15 MM NACIONAL", k15, "95500", "2", "191000", "ELIMINAR"}));
        QCOMPARE(f.focused(), QStringLiteral("GridList_Input"));

        f.key(Qt::Key_Tab);
        QCOMPARE(f.focused(), QStringLiteral("GridList_Operative"));
        f.messages.answers = {MessageService::No};
        f.key(Qt::Key_Space);
        QCOMPARE(f.messages.last().text, QStringLiteral("Esta seguro de eliminar el insumo??"));
        QCOMPARE(f.lines()->TextMatrix(1, 4), QStringLiteral("191000"));

        // With a line the action button is there: Alt+R presses it.
        f.box("TxtQuanty")->setFocus(Qt::TabFocusReason);
        f.key(Qt::Key_R, Qt::AltModifier);
        QCOMPARE(general(s), QStringLiteral("Para poder generar la Cotización Debe llenar los campos en Rojo!!!"));
        QCOMPARE(f.text("TxtQuanty"), QString());

        f.key(Qt::Key_N, Qt::AltModifier);
        QVERIFY(f.child<QAbstractButton>("OpName")->isChecked());
        QCOMPARE(f.list("CbnSearch")->width(), Twips::toPixelsX(5865, s));
        f.key(Qt::Key_D, Qt::AltModifier);
        QVERIFY(f.child<QAbstractButton>("Opdoc")->isChecked());

        f.messages.answers = {MessageService::Yes};
        f.key(Qt::Key_Escape);
        QCOMPARE(f.messages.last().text, QStringLiteral("¿Desea salir sin guardar?"));
        QVERIFY(!s->isVisible());
    }

    // Tab reaches every control in reading order, the grids' action cells
    // included; Shift+Tab walks back the same way.
    void tabFollowsReadingOrder() {
        Fixture f;
        f.search();
        f.choose(kMdf, k15);
        f.add("1", 1);
        f.activate();
        f.child<QWidget>("Opdoc")->setFocus(Qt::TabFocusReason);
        // A pair of option buttons is one stop, as option buttons are: the
        // arrows choose within it.
        const QStringList order = {"Opdoc",      "CbnSearch", "BtnSearch",         "BtnCreateClient",
                                   "BtnExit",    "TxtDescripProject", "CbnImputs", "CbnMeasure",
                                   "TxtQuanty",  "OpYes",     "GridList_Input",    "GridList_Operative",
                                   "TxtDaysEnd", "DPSale",    "TxtCast",           "BtnCreate",
                                   "BtnCutList"};
        QCOMPARE(f.tabOrder(), order);
        QStringList back = order.mid(1);
        std::reverse(back.begin(), back.end());
        back.prepend(order.first());
        QCOMPARE(f.tabOrder(Qt::ShiftModifier), back);
        QCOMPARE(f.messages.count(), 0);
    }

    // Passing an empty "Material" or "Medida" list, with Tab or Shift+Tab,
    // shows no box: the lists say nothing until something is chosen.
    void passingEmptyListsSaysNothing() {
        Fixture f;
        f.search();
        f.activate();
        f.child<QWidget>("TxtDescripProject")->setFocus(Qt::TabFocusReason);
        for (const char* next : {"CbnImputs", "CbnMeasure", "TxtQuanty"}) {
            f.key(Qt::Key_Tab);
            QCOMPARE(f.focused(), QString::fromLatin1(next));
        }
        for (const char* next : {"CbnMeasure", "CbnImputs", "TxtDescripProject"}) {
            f.key(Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(f.focused(), QString::fromLatin1(next));
        }
        QCOMPARE(f.messages.texts(), QStringList());
        QCOMPARE(f.list("CbnMeasure")->count(), 0);
        QCOMPARE(f.offers()->Rows(), 1);
    }

    // A supply and measure chosen from the lists with the mouse fill the
    // offer grid at once, while the focus stays in the list; an offer click
    // never adds a line of another supply or measure than the lists name.
    void offersFollowTheChosenMaterial() {
        Fixture f;
        f.search();
        f.activate();
        f.pick("CbnImputs", kMdf);
        f.pick("CbnMeasure", QStringLiteral("18 MM 1.83 X 2.44 M"));
        QCOMPARE(f.offers()->TextMatrix(1, 3), QStringLiteral("MDF CRUDO 18 MM"));
        f.pick("CbnImputs", QStringLiteral("BISAGRA"));
        QCOMPARE(f.offers()->Rows(), 1);  // no measure chosen: no offers
        f.pick("CbnMeasure", QStringLiteral("CAZOLETA 35 MM CURVA"));
        QCOMPARE(f.focused(), QStringLiteral("CbnMeasure"));
        QCOMPARE(f.offers()->Rows(), 2);
        f.add("1", 1);
        QCOMPARE(f.lineRow(1).mid(0, 2), (QStringList{"BISAGRA CAZOLETA CURVA", "CAZOLETA 35 MM CURVA"}));

        // Another measure typed, the list not left: the click finds the grid
        // stale, refills it and adds nothing.
        f.list("CbnMeasure")->setEditText(QStringLiteral("CAZOLETA 35 MM RECTA"));
        f.add("1", 1);
        QCOMPARE(f.lines()->Rows(), 2);
        QCOMPARE(f.offers()->Rows(), 3);
        QCOMPARE(f.offers()->TextMatrix(1, 2), QStringLiteral("CAZOLETA 35 MM RECTA"));
        // A text that is no measure: the offers go.
        f.list("CbnMeasure")->setEditText(QStringLiteral("DE PIANO"));
        f.add("1", 1);
        QCOMPARE(f.offers()->Rows(), 1);
        QCOMPARE(f.lines()->Rows(), 2);
        QCOMPARE(f.messages.count(), 0);
    }

    // Closing with lines not yet stored asks first, No being the default; No
    // keeps the screen and its lines. Nothing is asked with no lines or
    // after the lines were stored.
    void closingAsksForUnsavedLines() {
        Fixture f(QStringLiteral("quotation"));
        InvoiceAndQuotation* s = f.screen.get();
        f.search();
        f.click("BtnExit");
        QVERIFY(!s->isVisible());
        QCOMPARE(f.messages.count(), 0);

        s->show();
        f.choose(kMdf, k15);
        f.add("1", 1);
        f.messages.answers = {MessageService::No};
        f.click("BtnExit");
        QCOMPARE(f.messages.count(), 1);
        QCOMPARE(f.messages.last().text, QStringLiteral("¿Desea salir sin guardar?"));
        QCOMPARE(f.messages.last().title, QStringLiteral("Confirmacion"));
        QCOMPARE(f.messages.last().buttons, MessageService::YesNoDefaultNo);
        QVERIFY(s->isVisible());
        QCOMPARE(f.lines()->TextMatrix(1, 4), QStringLiteral("98000"));

        f.child<QPlainTextEdit>("TxtDescripProject")->setPlainText(QStringLiteral("COCINA"));
        f.box("TxtDaysEnd")->setText(QStringLiteral("5"));
        f.click("BtnCreate");
        QCOMPARE(f.db.scalar("SELECT count(*) FROM Project").toInt(), 1);
        f.messages.clear();
        f.click("BtnExit");
        QVERIFY(!s->isVisible());
        QCOMPARE(f.messages.count(), 0);

        // A line added after the save is unsaved again.
        s->show();
        f.add("1", 2);
        f.messages.answers = {MessageService::Yes};
        f.click("BtnExit");
        QCOMPARE(f.messages.texts(), QStringList{"¿Desea salir sin guardar?"});
        QVERIFY(!s->isVisible());
    }
};

QTEST_MAIN(tst_InvoiceAndQuotation)
#include "tst_invoiceandquotation.moc"
