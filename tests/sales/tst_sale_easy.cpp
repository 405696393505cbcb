#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "c_connections.h"
#include "c_crud_client.h"
#include "c_project.h"
#include "formats.h"
#include "party_search_list.h"
#include "pdf_text.h"
#include "sale_easy.h"
#include "screen_test.h"

using namespace ScreenTest;

namespace {

struct Fixture : ScreenFixture<Sale_Easy> {
    Fixture() { open(QStringLiteral("SaleEasy")); }
    void search(const QString& client = QStringLiteral("80123456")) {
        list("CbnSearch")->setEditText(client);
        click("BtnSearch");
    }
    void fill(const QString& description, const QString& amount) {
        child<QPlainTextEdit>(QStringLiteral("TxtDescripProject"))->setPlainText(description);
        box("TxtValue")->setText(amount);
    }
    qint64 projects() { return db.scalar("SELECT count(*) FROM Project").toLongLong(); }
    void activate() {
        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    }
    QString focused() const {
        for (QWidget* w = QApplication::focusWidget(); w && w != screen.get(); w = w->parentWidget())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
        return QString();
    }
    // More clients than the list reads at once: 250 "CLIENTE nnn" (numbers
    // 70000001 on), then the client of the far end, stored as the client
    // screen stores it; the list then shows names.
    void manyClients() {
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250) "
                "INSERT INTO Client (Name, IdDocument, Documents, Id_user, CreateDate, NameKey) "
                "SELECT 'CLIENTE ' || " + TestDatabase::padded("i", 3) + ", 0, 70000000 + i, 1, '2026-12-13', "
                "'cliente ' || " + TestDatabase::padded("i", 3) + " FROM n");
        QCOMPARE(C_CRUD_client::Add_Client(kFarClient, QStringLiteral("1"), QStringLiteral("900900900"),
                                           QStringLiteral("CALLE 1"), QStringLiteral("6010000000"), QString(),
                                           QString(), 1),
                 QStringLiteral("OK"));
        click("OpName");
    }
    // What the completion offers for the list's text, in its order.
    QStringList offered() const {
        QCompleter* completer = list("CbnSearch")->completer();
        QStringList shown;
        for (int i = 0; completer->setCurrentRow(i); ++i) shown << completer->currentCompletion();
        return shown;
    }
    static inline const QString kFarClient = QStringLiteral("CARPINTERÍA ROBLEDO Y CÍA");
};

}  // namespace

class tst_Sale_Easy : public QObject {
    Q_OBJECT
private slots:
    // The client list shared with the quotation and invoice screen: what is
    // typed narrows it to the entries holding it anywhere, in any case.
    void typingNarrowsTheClientList_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("names") << "OpName" << "ro"
                               << QStringList{"CONSTRUCTORA EL ROBLE S.A.S.", "PEDRO ANTONIO SUÁREZ"};
        QTest::newRow("documents") << "Opdoc" << "123" << QStringList{"80123456", "900123456"};
        QTest::newRow("nothing") << "OpName" << "xyz" << QStringList{};
    }
    void typingNarrowsTheClientList() {
        QFETCH(QString, option);
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        Fixture f;
        f.child<QAbstractButton>(option)->click();
        QComboBox* list = f.list("CbnSearch");
        QTest::keyClicks(list->lineEdit(), typed);
        QCompleter* completer = list->completer();
        QStringList shown;
        for (int i = 0; completer->setCurrentRow(i); ++i) shown << completer->currentCompletion();
        shown.sort();
        QCOMPARE(shown, listed);
        QCOMPARE(completer->completionMode(), QCompleter::PopupCompletion);
    }

    // Hundreds of clients: the list reads a page of them, and what is typed
    // is looked for among all of them in the database, as the demo's few
    // clients are: anywhere in the name, letter case and accents aside, the
    // wildcards of the database's own matching taken as plain characters.
    void typingFindsClientsNotReadYet_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("part of two names") << "robl"
                                           << QStringList{"CONSTRUCTORA EL ROBLE S.A.S.", Fixture::kFarClient};
        QTest::newRow("without accents") << "robledo y cia" << QStringList{Fixture::kFarClient};
        QTest::newRow("many, in the list's order") << "cliente 24"
                                                   << QStringList{"CLIENTE 240", "CLIENTE 241",
                                                                  "CLIENTE 242", "CLIENTE 243", "CLIENTE 244",
                                                                  "CLIENTE 245", "CLIENTE 246", "CLIENTE 247",
                                                                  "CLIENTE 248", "CLIENTE 249"};
        QTest::newRow("percent sign") << "%" << QStringList{};
        QTest::newRow("underscore") << "cliente 2_0" << QStringList{};
    }
    void typingFindsClientsNotReadYet() {
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        Fixture f;
        f.manyClients();
        QComboBox* list = f.list("CbnSearch");
        QCOMPARE(list->count(), PartySearchList::pageSize());
        QCOMPARE(list->findText(Fixture::kFarClient), -1);
        QTest::keyClicks(list->lineEdit(), typed);
        QCOMPARE(f.offered(), listed);
    }

    // The client picked in the pop-up, one the list has not read, is the one
    // searched; typed whole without its accents it is found as well.
    void pickingAClientNotReadYet() {
        Fixture f;
        f.manyClients();
        f.activate();
        QComboBox* list = f.list("CbnSearch");
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(list->lineEdit(), QStringLiteral("robl"));
        QAbstractItemView* popup = list->completer()->popup();
        QTRY_VERIFY(popup->isVisible());
        popup->setCurrentIndex(popup->model()->index(1, 0));
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(list->currentText(), Fixture::kFarClient);
        f.click("BtnSearch");
        QCOMPARE(f.label("LbltittleInfo")->text(), QStringLiteral("CLIENTE: ") + Fixture::kFarClient);

        list->setEditText(QStringLiteral("carpinteria robledo y cia"));
        focusOut(list);
        QCOMPARE(list->currentText(), Fixture::kFarClient);
        f.click("BtnSearch");
        QCOMPARE(f.label("LbltittleInfo")->text(), QStringLiteral("CLIENTE: ") + Fixture::kFarClient);
        QCOMPARE(f.messages.count(), 0);
    }

    // After typing, the completion pop-up is open: one click on "BUSCAR"
    // closes it and searches, as the window system delivers that click.
    void oneClickSearchesPastTheCompletion() {
        Fixture f;
        f.activate();
        QComboBox* list = f.list("CbnSearch");
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(list->lineEdit(), QStringLiteral("80123456"));
        QAbstractItemView* popup = list->completer()->popup();
        QTRY_VERIFY(popup->isVisible());
        QWidget* search = f.child<QWidget>(QStringLiteral("BtnSearch"));
        const QPoint at = search->mapTo(f.screen.get(), search->rect().center());
        QTest::mouseClick(f.screen->windowHandle(), Qt::LeftButton, {}, at);
        QVERIFY(!popup->isVisible());
        QCOMPARE(f.label("LbltittleInfo")->text(), QStringLiteral("CLIENTE: CARLOS ALBERTO RUIZ"));
        QCOMPARE(f.messages.count(), 0);
    }

    // Enter in the search list searches; Tab walks the screen in reading
    // order; Alt+R presses "VENTA"; Esc closes.
    void saleByKeyboard() {
        Fixture f;
        Sale_Easy* s = f.screen.get();
        f.activate();
        f.list("CbnSearch")->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("80123456"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.label("LbltittleInfo")->text(), QStringLiteral("CLIENTE: CARLOS ALBERTO RUIZ"));

        f.child<QWidget>("Opdoc")->setFocus(Qt::TabFocusReason);
        QStringList order;
        for (int i = 0; i < 8; ++i) {
            order << f.focused();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order, (QStringList{"Opdoc", "CbnSearch", "BtnSearch", "BtnCreateClient", "TxtDescripProject",
                                     "TxtValue", "BtnCreate", "BtnExit"}));
        QCOMPARE(f.focused(), QStringLiteral("Opdoc"));

        f.box("TxtValue")->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("450"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        QCOMPARE(f.box("TxtValue")->text(), QStringLiteral("450"));
        QCOMPARE(general(s), QStringLiteral("Para poder generar la Venta Debe llenar los campos en Rojo!!!"));

        f.messages.answers = {MessageService::Yes};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(f.messages.texts(), QStringList{"¿Desea salir sin guardar?"});
        QVERIFY(!s->isVisible());
    }

    // A sale typed and not stored is not lost without asking; once stored,
    // closing asks nothing.
    void closingAsksForAnUnsavedSale() {
        Fixture f;
        Sale_Easy* s = f.screen.get();
        f.search();
        f.fill(QStringLiteral("REPARACIÓN DE PUERTA"), QStringLiteral("450"));
        f.messages.answers = {MessageService::No};
        f.click("BtnExit");
        QCOMPARE(f.messages.texts(), QStringList{"¿Desea salir sin guardar?"});
        QCOMPARE(f.messages.last().buttons, MessageService::YesNoDefaultNo);
        QVERIFY(s->isVisible());
        QCOMPARE(f.box("TxtValue")->text(), QStringLiteral("450"));

        f.click("BtnCreate");
        QCOMPARE(f.projects(), 1);
        f.messages.clear();
        f.click("BtnExit");
        QVERIFY(!s->isVisible());
        QCOMPARE(f.messages.count(), 0);
    }

    // The first sale is number 1 beside other documents; 450 is stored as a
    // settled sale with one placeholder line.
    void aSaleOf450() {
        Fixture f;
        Sale_Easy* s = f.screen.get();
        QCOMPARE(s->windowTitle(), QStringLiteral("Venta y chicharrones Tornavel"));
        QCOMPARE(f.child<QPushButton>("BtnCreate")->text(), QStringLiteral("VENTA"));
        QVERIFY(!shown(s, "FrmDescription") && !shown(s, "FrmValue"));
        f.db.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client) "
                  "VALUES ('Factura', 'inicial', 1, 1)");
        f.search();
        QCOMPARE(f.label("LbltittleInfo")->text(), QStringLiteral("CLIENTE: CARLOS ALBERTO RUIZ"));
        QCOMPARE(f.label("LblNumber")->text(), QStringLiteral("1"));
        f.fill(QStringLiteral("REPARACIÓN DE PUERTA"), QStringLiteral("450"));
        f.click("BtnCreate");
        QCOMPARE(general(s), QStringLiteral("Venta realizada con exito!"));
        QCOMPARE(generalColor(s), Palette::DarkGreen);
        const RowTable row = f.db.query(
            "SELECT State_Project, Id_Operator, VR_Total, VR_Inputs + VR_Labor + VR_Winner + VR_Subtotal + VR_Iva + "
            "VR_Abono + VR_Saldo + TimeOfManufacture, Id FROM Project WHERE CampoType_Operator = 'Venta'");
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(row.text(0, 0), QStringLiteral("Cancelado"));
        QCOMPARE(row.value(1, 0).toLongLong(), 1);
        QCOMPARE(row.value(2, 0).toLongLong(), 450);
        QCOMPARE(row.value(3, 0).toLongLong(), 0);
        const RowTable line = C_Project::SearchDetailsProject(row.value(4, 0).toLongLong());
        QCOMPARE(line.rowCount(), 1);
        QCOMPARE(line.text(0, 0), QStringLiteral("N/A"));
        QCOMPARE(line.text(1, 0), QStringLiteral("N/A"));
        QCOMPARE(line.value(4, 0).toLongLong(), 0);
        // The placeholder line comes from no offer.
        QVERIFY(f.db.scalar("SELECT Id_Price FROM Project_Detail WHERE Id_Project = ?", {row.value(4, 0)}).isNull());
        // Pressed again right away: the same sale is not stored twice.
        QVERIFY(s->isSaved());
        QVERIFY(!f.child<QPushButton>("BtnCreate")->isEnabled());
        f.click("BtnCreate");
        QCOMPARE(f.projects(), 2);
    }

    // The receipt of the sale just stored, as a PDF beside the workbooks:
    // its number, client, concept, amount and the amount in words. Nothing
    // to print before the sale is stored, nor once it changes.
    void printingTheReceipt() {
        Fixture f;
        Sale_Easy* s = f.screen.get();
        auto* pdf = f.child<QPushButton>("BtnPdf");
        auto* print = f.child<QPushButton>("BtnPrint");
        f.search();
        f.fill(QStringLiteral("REPARACIÓN DE PUERTA"), QStringLiteral("1000000"));
        QVERIFY(!pdf->isEnabled() && !print->isEnabled());
        f.click("BtnCreate");
        QVERIFY(pdf->isEnabled() && print->isEnabled());
        f.click("BtnPdf");
        const QString path = QDir::toNativeSeparators(C_Connections::dataFolder() + "/PDF/VENTA_1.PDF");
        QCOMPARE(general(s), QStringLiteral("PDF guardado en ") + path);
        const QString text = PdfText::all(path);
        for (const char* e : {"RECIBO DE VENTA", "No. 1", "CARLOS ALBERTO RUIZ", "80123456", "REPARACIÓN DE PUERTA",
                              "VALOR 1.000.000", "SON: UN MILLÓN DE PESOS M/CTE", "CANCELADO",
                              "CARPINTERÍA Y EBANISTERÍA VELMORA"})
            QVERIFY2(text.contains(QString::fromUtf8(e)), e);
        QVERIFY(!text.contains(QStringLiteral("N/A")));
        f.box("TxtValue")->setText(QStringLiteral("4500"));
        QVERIFY(!pdf->isEnabled() && !print->isEnabled());
    }

    // After a sale "VENTA" waits for another amount, description or client;
    // the sale then stored is a new one, with the next number.
    void whatMakesAnotherSale_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("amount") << "amount";
        QTest::newRow("description") << "description";
        QTest::newRow("client searched") << "client searched";
    }
    void whatMakesAnotherSale() {
        QFETCH(QString, change);
        Fixture f;
        f.search();
        f.fill(QStringLiteral("REPARACIÓN DE PUERTA"), QStringLiteral("450"));
        f.click("BtnCreate");
        // Typing another client without searching it is no other sale yet.
        f.list("CbnSearch")->setEditText(QStringLiteral("52987654"));
        QVERIFY(!f.child<QPushButton>("BtnCreate")->isEnabled());
        if (change == "amount") f.box("TxtValue")->setText(QStringLiteral("4500"));
        else if (change == "description")
            f.child<QPlainTextEdit>(QStringLiteral("TxtDescripProject"))->setPlainText(QStringLiteral("PUERTA"));
        else f.search(QStringLiteral("52987654"));
        QVERIFY(f.child<QPushButton>("BtnCreate")->isEnabled());
        f.click("BtnCreate");
        QCOMPARE(f.label("LblNumber")->text(), QStringLiteral("2"));
        QCOMPARE(f.projects(), 2);
        QCOMPARE(f.db.scalar("SELECT " + TestDatabase::joined("Id_Operator") + " FROM Project").toString(), QStringLiteral("1,2"));
    }

    void amountShownGrouped() {
        Fixture f;
        f.search();
        f.box("TxtValue")->setText(QStringLiteral("1234567"));
        QCOMPARE(f.label("LblValueView")->text(), Formats::money(1234567));
        QCOMPARE(f.box("TxtValue")->text(), QStringLiteral("1234567"));
        f.box("TxtValue")->clear();
        QCOMPARE(f.label("LblValueView")->text(), QString());
    }

    // Missing fields in dark red; no client found, no sale.
    void refusals() {
        Fixture f;
        Sale_Easy* s = f.screen.get();
        f.click("BtnSearch");
        QCOMPARE(f.messages.texts(), QStringList{"no se ha seleccionado Cliente!!!"});
        f.fill(QStringLiteral("ARREGLO"), QString());
        f.click("BtnCreate");
        QCOMPARE(general(s), QStringLiteral("Para poder generar la Venta Debe llenar los campos en Rojo!!!"));
        QCOMPARE(valueFromColor(f.box("TxtValue")->palette().color(QPalette::Base)), Palette::DarkRed);
        QCOMPARE(valueFromColor(f.list("CbnSearch")->palette().color(QPalette::Base)), Palette::DarkRed);

        // A client typed after a failed search: still no number taken.
        f.fill(QStringLiteral("ARREGLO"), QStringLiteral("450"));
        f.list("CbnSearch")->setEditText(QStringLiteral("80123456"));
        f.click("BtnCreate");
        QVERIFY(general(s).contains(QStringLiteral("BUSCAR")));
        QCOMPARE(generalColor(s), Palette::DarkRed);
        QCOMPARE(f.projects(), 0);
    }
};

QTEST_MAIN(tst_Sale_Easy)
#include "tst_sale_easy.moc"
