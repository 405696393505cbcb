#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

#include "c_crud_client.h"
#include "client_crud.h"
#include "colors.h"
#include "current_user.h"
#include "flex_grid.h"
#include "recording_exit.h"
#include "recording_message_service.h"
#include "screen_modes.h"
#include "test_database.h"
#include "twips.h"

namespace {

const QString kMissing = QStringLiteral(
    "Para poder generar el cliente debe registrar los campos obligatorios señalados en la parte superior!");

template <class T>
T* child(QWidget* screen, const char* name) {
    T* c = screen->findChild<T*>(QLatin1String(name));
    if (!c) qFatal("no control %s", name);
    return c;
}

void click(QWidget* screen, const char* name) {
    QTest::mouseClick(child<QAbstractButton>(screen, name), Qt::LeftButton);
}

QString text(QWidget* screen, const char* name) { return child<QLineEdit>(screen, name)->text(); }

bool shown(QWidget* screen, const char* name) { return !child<QWidget>(screen, name)->isHidden(); }

QString general(QWidget* screen) { return child<QLabel>(screen, "LblhelpGeneral")->text(); }

qint32 generalColor(QWidget* screen) {
    return valueFromColor(child<QLabel>(screen, "LblhelpGeneral")->palette().color(QPalette::WindowText));
}

struct Fields {
    QString name, type, document, phone, address, email, observations;
};

// Types into the body the way the user does; the document type is chosen from
// the list when it is one of its entries, else typed.
void fill(QWidget* screen, const Fields& f) {
    child<QLineEdit>(screen, "TxtName")->setText(f.name);
    auto* type = child<QComboBox>(screen, "CbnTypeDocument");
    const int pos = type->findText(f.type);
    if (pos >= 0) type->setCurrentIndex(pos);
    else type->setEditText(f.type);
    child<QLineEdit>(screen, "TxtDocument")->setText(f.document);
    child<QLineEdit>(screen, "TxtPhone")->setText(f.phone);
    child<QLineEdit>(screen, "TxtAddress")->setText(f.address);
    child<QLineEdit>(screen, "TxtEmail")->setText(f.email);
    child<QPlainTextEdit>(screen, "TxtObservations")->setPlainText(f.observations);
}

Fields goodClient() {
    return {QStringLiteral("juan pérez"), QStringLiteral("NIT"), QStringLiteral("123456"),
            QStringLiteral("3001112233"), QStringLiteral("calle 1"), QStringLiteral("juan@correo.com"),
            QStringLiteral("nada")};
}

void chooseSearch(QWidget* screen, const QString& value) {
    child<QComboBox>(screen, "CbnSearch")->setEditText(value);
}

}  // namespace

Q_DECLARE_METATYPE(Fields)

class TestClientCrud : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordingMessageService> boxes;
    std::unique_ptr<RecordingExit> exitService;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<Client_Crud> screen;

    Client_Crud* open(const QString& command) {
        screen = std::make_unique<Client_Crud>();
        ScreenModes::apply(screen.get(), command);
        return screen.get();
    }
    qint64 clients() const { return db->scalar(QStringLiteral("SELECT count(*) FROM Client")).toLongLong(); }

private slots:
    void init() {
        boxes = std::make_unique<RecordingMessageService>();
        exitService = std::make_unique<RecordingExit>();
        db = std::make_unique<TestDatabase>(true);
        CurrentUser::setNick(QStringLiteral("ADMIN"));
    }
    void cleanup() {
        screen.reset();
        db.reset();
        exitService.reset();
        boxes.reset();
    }

    void loadFillsTypesAndHeadings() {
        Client_Crud* s = open(QStringLiteral("ClientCreate"));
        auto* type = child<QComboBox>(s, "CbnTypeDocument");
        QCOMPARE(type->count(), 5);
        QCOMPARE(type->itemText(1), QStringLiteral("NIT"));
        QCOMPARE(type->currentText(), QStringLiteral("Seleccione..."));
        auto* grid = child<FlexGrid>(s, "GridList");
        QCOMPARE(grid->Cols(), 6);
        QCOMPARE(grid->Rows(), 1);
        QCOMPARE(grid->TextMatrix(0, 0), QStringLiteral("Cliente"));
        QCOMPARE(grid->TextMatrix(0, 5), QStringLiteral("Observaciones"));
        QCOMPARE(s->height(), Twips::toPixelsY(6400, s));
        for (const char* label : {"LblhelpName", "LblhelpDoc", "LlbhelpPhone", "LblhelpEmail", "LblhelpGeneral",
                                  "LblEditCrud"})
            QVERIFY2(!shown(s, label), label);
        QVERIFY(!shown(s, "FrmClient"));
        QVERIFY(shown(s, "FrmBody"));
    }

    void searchOptionsFillTheList() {
        Client_Crud* s = open(QStringLiteral("ClientChange"));
        auto* search = child<QComboBox>(s, "CbnSearch");
        QVERIFY(child<QAbstractButton>(s, "Opdoc")->isChecked());
        QCOMPARE(search->count(), 5);
        QCOMPARE(search->itemText(0), QStringLiteral("80123456"));
        QCOMPARE(search->currentText(), QStringLiteral("Seleccione..."));
        QVERIFY(!shown(s, "FrmBody"));
        const int narrow = search->width();
        click(s, "OpName");
        QCOMPARE(search->itemText(3), QStringLiteral("HOTEL CASA O'NEIL"));
        QCOMPARE(search->currentText(), QStringLiteral("Seleccione..."));
        QVERIFY(search->width() > narrow);
    }

    void createStoresUpperCasedRecordAndGrowsGrid() {
        Client_Crud* s = open(QStringLiteral("ClientCreate"));
        fill(s, {QStringLiteral("patrick o'brien"), QStringLiteral("NIT"), QStringLiteral("900777"),
                 QStringLiteral("311 555"), QStringLiteral("calle 5 # 2-3 'b'"), QStringLiteral("pob@correo.com"),
                 QStringLiteral("dijo: 'pronto'")});
        click(s, "BtnCreate");

        QCOMPARE(general(s), QStringLiteral("Cliente creado con exito!"));
        QCOMPARE(generalColor(s), Palette::DarkGreen);
        const RowTable row = db->query(QStringLiteral(
            "SELECT Name, IdDocument, Documents, StreetAddress, Phone, Email, Observations, Id_user, CreateDate "
            "FROM Client WHERE Documents = '900777'"));
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(row.text(0, 0), QStringLiteral("PATRICK O'BRIEN"));
        QCOMPARE(row.value(1, 0).toLongLong(), 1);
        QCOMPARE(row.text(3, 0), QStringLiteral("CALLE 5 # 2-3 'B'"));
        QCOMPARE(row.text(4, 0), QStringLiteral("311 555"));
        QCOMPARE(row.text(5, 0), QStringLiteral("POB@CORREO.COM"));
        QCOMPARE(row.text(6, 0), QStringLiteral("DIJO: 'PRONTO'"));
        QCOMPARE(row.value(7, 0).toLongLong(), 1);
        QCOMPARE(row.text(8, 0), QDate::currentDate().toString(Qt::ISODate));

        auto* grid = child<FlexGrid>(s, "GridList");
        QCOMPARE(grid->Rows(), 2);
        QCOMPARE(grid->TextMatrix(1, 0), QStringLiteral("PATRICK O'BRIEN"));
        QCOMPARE(grid->TextMatrix(1, 1), QStringLiteral("900777"));
        QCOMPARE(grid->TextMatrix(1, 2), QStringLiteral("311 555"));
        QCOMPARE(grid->TextMatrix(1, 5), QStringLiteral("DIJO: 'PRONTO'"));
        QCOMPARE(grid->cellAlignment(1, 1), Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(grid->cellAlignment(1, 2), Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(grid->cellBackColor(1, 0), Palette::BandStripe);
        QCOMPARE(grid->BackColor(), Palette::BandBase);
        QVERIFY(grid->ColWidth(0) >= grid->textWidth(QStringLiteral("PATRICK O'BRIEN")) + 400);
        QCOMPARE(s->height(), Twips::toPixelsY(7875, s));

        // The fields are cleared for the next client.
        QCOMPARE(text(s, "TxtName"), QString());
        QCOMPARE(child<QComboBox>(s, "CbnTypeDocument")->currentText(), QStringLiteral("Seleccione..."));

        // A second creation adds a banded second row.
        fill(s, goodClient());
        click(s, "BtnCreate");
        QCOMPARE(grid->Rows(), 3);
        QCOMPARE(grid->TextMatrix(2, 0), QStringLiteral("JUAN PÉREZ"));
        QCOMPARE(grid->cellBackColor(2, 0), -1);
    }

    void searchFindsValuesHoldingQuotes() {
        Client_Crud* s = open(QStringLiteral("ClientChange"));
        click(s, "OpName");
        chooseSearch(s, QStringLiteral("hotel casa o'neil"));
        click(s, "BtnSearch");
        QVERIFY(shown(s, "FrmBody"));
        QCOMPARE(text(s, "TxtName"), QStringLiteral("HOTEL CASA O'NEIL"));
        QCOMPARE(text(s, "TxtDocument"), QStringLiteral("901555222"));
        QCOMPARE(text(s, "TxtPhone"), QStringLiteral("6017778899"));
        QCOMPARE(text(s, "TxtAddress"), QStringLiteral("CALLE 10 # 3-45"));
        QCOMPARE(text(s, "TxtEmail"), QStringLiteral("ADMIN@CASAONEIL.COM"));
        QCOMPARE(child<QPlainTextEdit>(s, "TxtObservations")->toPlainText(),
                 QStringLiteral("CLOSETS PARA 12 HABITACIONES"));
        QCOMPARE(child<QComboBox>(s, "CbnTypeDocument")->currentText(), QStringLiteral("NIT"));
        QCOMPARE(s->G_IdDocument, QStringLiteral("1"));
        QCOMPARE(boxes->count(), 0);
    }

    void searchWithoutMatchOrValue() {
        Client_Crud* s = open(QStringLiteral("ClientChange"));
        click(s, "BtnSearch");
        QVERIFY(shown(s, "LblEditCrud"));
        QVERIFY(shown(s, "FrmBody"));
        QCOMPARE(general(s), kMissing);
        QCOMPARE(generalColor(s), Palette::DarkRed);
        QCOMPARE(boxes->count(), 0);

        child<QLineEdit>(s, "TxtName")->setText(QStringLiteral("KEEP"));
        chooseSearch(s, QStringLiteral("11111"));
        click(s, "BtnSearch");
        QVERIFY(!shown(s, "LblEditCrud"));
        QCOMPARE(boxes->count(), 1);
        QCOMPARE(boxes->last().text, QStringLiteral("La consulta realizada NO existe!!!"));
        QCOMPARE(boxes->last().title, QStringLiteral("Información!"));
        QCOMPARE(boxes->last().icon, MessageService::Exclamation);
        QCOMPARE(text(s, "TxtName"), QStringLiteral("KEEP"));
    }

    void validationLabels_data() {
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QStringList>("labels");  // shown; all others hidden
        Fields f = goodClient();
        QTest::newRow("complete") << f << QStringList();
        Fields blanks = f;
        blanks.phone = QStringLiteral("   ");
        QTest::newRow("blanks are not empty") << blanks << QStringList();
        Fields noName = f;
        noName.name.clear();
        QTest::newRow("name") << noName << QStringList{QStringLiteral("LblhelpName")};
        Fields noType = f;
        noType.type = QStringLiteral("Seleccione...");
        QTest::newRow("type not chosen") << noType << QStringList{QStringLiteral("LblhelpDoc")};
        Fields typedType = f;
        typedType.type = QStringLiteral("CEDULA");
        QTest::newRow("type typed, not an entry") << typedType << QStringList{QStringLiteral("LblhelpDoc")};
        Fields noDocument = f;
        noDocument.document.clear();
        QTest::newRow("document") << noDocument << QStringList{QStringLiteral("LblhelpDoc")};
        Fields noPhone = f;
        noPhone.phone.clear();
        QTest::newRow("phone") << noPhone << QStringList{QStringLiteral("LlbhelpPhone")};
        Fields none;
        none.type = QStringLiteral("Seleccione...");
        QTest::newRow("all") << none
                             << QStringList{QStringLiteral("LblhelpName"), QStringLiteral("LblhelpDoc"),
                                            QStringLiteral("LlbhelpPhone")};
        Fields badMail = f;
        badMail.email = QStringLiteral("juan.correo.com");
        QTest::newRow("e-mail without @") << badMail << QStringList{QStringLiteral("LblhelpEmail")};
        Fields noExtension = f;
        noExtension.email = QStringLiteral("juan@correo");
        QTest::newRow("e-mail without extension") << noExtension << QStringList{QStringLiteral("LblhelpEmail")};
        Fields noMail = f;
        noMail.email.clear();
        QTest::newRow("no e-mail") << noMail << QStringList();
    }

    void validationLabels() {
        QFETCH(Fields, fields);
        QFETCH(QStringList, labels);
        Client_Crud* s = open(QStringLiteral("ClientCreate"));
        const qint64 before = clients();
        fill(s, fields);
        click(s, "BtnCreate");
        for (const char* l : {"LblhelpName", "LblhelpDoc", "LlbhelpPhone", "LblhelpEmail"})
            QCOMPARE(shown(s, l), labels.contains(QLatin1String(l)));
        if (labels.isEmpty()) {
            QCOMPARE(general(s), QStringLiteral("Cliente creado con exito!"));
            QCOMPARE(clients(), before + 1);
        } else {
            QCOMPARE(general(s), kMissing);
            QCOMPARE(generalColor(s), Palette::DarkRed);
            QCOMPARE(clients(), before);
            // Nothing typed is lost.
            QCOMPARE(text(s, "TxtName"), fields.name);
            QCOMPARE(text(s, "TxtEmail"), fields.email);
        }
        QCOMPARE(boxes->count(), 0);
    }

    void emailLabelClearsOnceAccepted() {
        Client_Crud* s = open(QStringLiteral("ClientCreate"));
        Fields f = goodClient();
        f.email = QStringLiteral("juan@correo");
        fill(s, f);
        click(s, "BtnCreate");
        QVERIFY(shown(s, "LblhelpEmail"));
        child<QLineEdit>(s, "TxtEmail")->setText(QStringLiteral("juan@correo.net"));
        click(s, "BtnCreate");
        QVERIFY(!shown(s, "LblhelpEmail"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT Email FROM Client WHERE Documents = '123456'")).toString(),
                 QStringLiteral("JUAN@CORREO.NET"));
    }

    void duplicateDocument_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same number") << "ClientCreate" << "80123456" << true;
        QTest::newRow("leading zero differs") << "ClientCreate" << "080123456" << false;
        QTest::newRow("modification not checked") << "ClientChange" << "80123456" << false;
    }

    void duplicateDocument() {
        QFETCH(QString, command);
        QFETCH(QString, document);
        QFETCH(bool, refused);
        Client_Crud* s = open(command);
        if (command == QLatin1String("ClientChange")) {
            chooseSearch(s, QStringLiteral("52987654"));
            click(s, "BtnSearch");
        }
        Fields f = goodClient();
        f.name = QStringLiteral("Otro");
        f.document = document;
        fill(s, f);
        const qint64 before = clients();
        click(s, "BtnCreate");
        const qint64 holders =
            db->scalar(QStringLiteral("SELECT count(*) FROM Client WHERE Documents = ?"), {document}).toLongLong();
        if (refused) {
            const QString expected = QStringLiteral("el Cliente  Otro   ya existe en la base de datos!!!");
            QCOMPARE(boxes->count(), 1);
            QCOMPARE(boxes->last().text, expected);
            QCOMPARE(boxes->last().title, QStringLiteral("Información!"));
            QCOMPARE(boxes->last().icon, MessageService::Information);
            QCOMPARE(general(s), expected);
            QCOMPARE(generalColor(s), Palette::DarkRed);
            QCOMPARE(clients(), before);
            QCOMPARE(holders, 1);
        } else {
            QCOMPARE(boxes->count(), 0);
            QCOMPARE(generalColor(s), Palette::DarkGreen);
            QCOMPARE(holders, command == QLatin1String("ClientChange") ? 2 : 1);
        }
    }

    void modificationWritesTheClientTheSearchTextNames() {
        db->exec(QStringLiteral("UPDATE Client SET CreateDate = '2001-01-01'"));
        Client_Crud* s = open(QStringLiteral("ClientChange"));
        chooseSearch(s, QStringLiteral("80123456"));
        click(s, "BtnSearch");
        QCOMPARE(text(s, "TxtName"), QStringLiteral("CARLOS ALBERTO RUIZ"));
        // Another type chosen in modify mode changes only the display.
        child<QComboBox>(s, "CbnTypeDocument")->setCurrentIndex(3);
        child<QLineEdit>(s, "TxtName")->setText(QStringLiteral("carlos a. ruiz"));
        child<QLineEdit>(s, "TxtDocument")->setText(QStringLiteral("80123457"));
        // The search text now names another client: that one is written.
        chooseSearch(s, QStringLiteral("52987654"));
        click(s, "BtnCreate");

        QCOMPARE(general(s), QStringLiteral("Cliente ha sido modificado con exito!"));
        QCOMPARE(generalColor(s), Palette::DarkGreen);
        const RowTable second = db->query(QStringLiteral(
            "SELECT Name, Documents, IdDocument, CreateDate, Id_user FROM Client WHERE Id = 2"));
        QCOMPARE(second.text(0, 0), QStringLiteral("CARLOS A. RUIZ"));
        QCOMPARE(second.text(1, 0), QStringLiteral("80123457"));
        QCOMPARE(second.value(2, 0).toLongLong(), 0);
        QCOMPARE(second.text(3, 0), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(second.value(4, 0).toLongLong(), 1);
        const RowTable first = db->query(QStringLiteral("SELECT Name, CreateDate FROM Client WHERE Id = 1"));
        QCOMPARE(first.text(0, 0), QStringLiteral("CARLOS ALBERTO RUIZ"));
        QCOMPARE(first.text(1, 0), QStringLiteral("2001-01-01"));
        // Cleared after the change; the grid only lists creations.
        QCOMPARE(text(s, "TxtName"), QString());
        QCOMPARE(child<QComboBox>(s, "CbnSearch")->currentText(), QStringLiteral("Seleccione..."));
        QCOMPARE(child<FlexGrid>(s, "GridList")->Rows(), 1);
    }

    void modificationOfUnknownClientWritesNothing() {
        Client_Crud* s = open(QStringLiteral("ClientChange"));
        chooseSearch(s, QStringLiteral("80123456"));
        click(s, "BtnSearch");
        chooseSearch(s, QStringLiteral("999"));
        child<QLineEdit>(s, "TxtName")->setText(QStringLiteral("NADIE"));
        click(s, "BtnCreate");
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("No se encontro id seleccionado!!!")});
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Client WHERE Name = 'NADIE'")).toLongLong(), 0);
        QVERIFY(!shown(s, "LblhelpGeneral"));
    }

    void deletion() {
        Client_Crud* s = open(QStringLiteral("ClientDelete"));
        chooseSearch(s, QStringLiteral("52987654"));
        click(s, "BtnSearch");
        QVERIFY(!child<QWidget>(s, "TxtName")->isEnabled());
        QVERIFY(!child<QWidget>(s, "CbnTypeDocument")->isEnabled());
        QVERIFY(!child<QWidget>(s, "TxtObservations")->isEnabled());
        click(s, "BtnCreate");
        QCOMPARE(general(s), QStringLiteral("Cliente ha sido eliminado con exito!"));
        QCOMPARE(generalColor(s), Palette::DarkGreen);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Client WHERE Documents = '52987654'")).toLongLong(),
                 0);
        QCOMPARE(clients(), 4);
        QCOMPARE(boxes->count(), 0);
    }

    void deletionRefusedWhileADocumentNamesTheClient() {
        db->exec(QStringLiteral("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, "
                                "CreateDate) VALUES ('Factura', 'inicial', 1, 1, '2026-01-05')"));
        Client_Crud* s = open(QStringLiteral("ClientDelete"));
        chooseSearch(s, QStringLiteral("80123456"));
        click(s, "BtnSearch");
        click(s, "BtnCreate");
        QCOMPARE(boxes->count(), 1);
        QCOMPARE(boxes->last().title, QStringLiteral("Error"));
        QVERIFY2(boxes->last().text.contains(QStringLiteral("en uso")), qPrintable(boxes->last().text));
        QCOMPARE(general(s), QStringLiteral("No elimino revisar insercion a la BD!"));
        QCOMPARE(generalColor(s), Palette::DarkRed);
        QCOMPARE(clients(), 5);
        QCOMPARE(text(s, "TxtName"), QStringLiteral("CARLOS ALBERTO RUIZ"));
        QCOMPARE(exitService->requests, 0);
    }

    void actionWithoutSearchValueWritesNothing() {
        Client_Crud* s = open(QStringLiteral("ClientDelete"));
        click(s, "BtnCreate");
        QVERIFY(shown(s, "LblEditCrud"));
        QCOMPARE(general(s), kMissing);
        QCOMPARE(clients(), 5);
    }

    void documentBoxKeepsDigitsOnly() {
        Client_Crud* s = open(QStringLiteral("ClientCreate"));
        QTest::keyClicks(child<QLineEdit>(s, "TxtDocument"), QStringLiteral("12a"));
        QCOMPARE(text(s, "TxtDocument"), QStringLiteral("12"));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("Solo acepta numero  ")});
    }

    // The sales screens open the client screen inside the main window with
    // "ClientCreate"; a screen switched from modify to create must still
    // create.
    void openedInsideTheMainWindowAndSwitchedToCreate() {
        QMdiArea area;
        auto* s = new Client_Crud;
        QMdiSubWindow* frame = area.addSubWindow(s);
        ScreenModes::apply(s, QStringLiteral("ClientChange"));
        ScreenModes::apply(s, QStringLiteral("ClientCreate"));
        QCOMPARE(s->windowTitle(), QStringLiteral("Nuevo Cliente"));
        QVERIFY(!shown(s, "FrmClient"));
        QVERIFY(shown(s, "FrmBody"));
        fill(s, goodClient());
        click(s, "BtnCreate");
        QCOMPARE(general(s), QStringLiteral("Cliente creado con exito!"));
        QCOMPARE(clients(), 6);

        QSignalSpy destroyed(frame, &QObject::destroyed);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        click(s, "BtnExit");
        QTRY_COMPARE(destroyed.count(), 1);
    }

    void dataClassWriteOfMissingClientFails() {
        QCOMPARE(C_CRUD_client::Update_Client(9999, QStringLiteral("X"), QStringLiteral("0"), QStringLiteral("1"),
                                              QString(), QStringLiteral("1"), QString(), QString(), 1),
                 QString());
        QCOMPARE(C_CRUD_client::Delete_client(QStringLiteral("9999")), QString());
        QCOMPARE(boxes->texts(),
                 QStringList(2, QStringLiteral("El usuario no existe en la base de datos, intentelo de nuevo!")));
        QCOMPARE(boxes->last().title, QStringLiteral("Error"));
    }
};

QTEST_MAIN(TestClientCrud)
#include "tst_client_crud.moc"
