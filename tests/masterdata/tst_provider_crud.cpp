#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

#include "c_crud_provider.h"
#include "colors.h"
#include "current_user.h"
#include "flex_grid.h"
#include "provider_crud.h"
#include "recording_exit.h"
#include "recording_message_service.h"
#include "screen_modes.h"
#include "test_database.h"
#include "twips.h"

namespace {

template <class T>
T* child(QWidget* screen, const char* name) {
    T* c = screen->findChild<T*>(QLatin1String(name));
    if (!c) qFatal("no control %s", name);
    return c;
}

void click(QWidget* screen, const char* name) {
    QTest::mouseClick(child<QAbstractButton>(screen, name), Qt::LeftButton);
}

QString general(QWidget* screen) { return child<QLabel>(screen, "LblhelpGeneral")->text(); }

qint32 generalColor(QWidget* screen) {
    return valueFromColor(child<QLabel>(screen, "LblhelpGeneral")->palette().color(QPalette::WindowText));
}

void fill(QWidget* screen, const QString& name, const QString& document) {
    child<QLineEdit>(screen, "TxtName")->setText(name);
    child<QComboBox>(screen, "CbnTypeDocument")->setCurrentIndex(1);
    child<QLineEdit>(screen, "TxtDocument")->setText(document);
    child<QLineEdit>(screen, "TxtPhone")->setText(QStringLiteral("6015551234"));
    child<QLineEdit>(screen, "TxtAddress")->setText(QStringLiteral("calle 9 # 9-9"));
    child<QLineEdit>(screen, "TxtEmail")->setText(QStringLiteral("ventas@proveedor.com"));
    child<QPlainTextEdit>(screen, "TxtObservations")->setPlainText(QStringLiteral("entrega 'rápida'"));
}

void chooseSearch(QWidget* screen, const QString& value) {
    child<QComboBox>(screen, "CbnSearch")->setEditText(value);
}

}  // namespace

class TestProviderCrud : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordingMessageService> boxes;
    std::unique_ptr<RecordingExit> exitService;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<Provider_Crud> screen;

    Provider_Crud* open(const QString& command) {
        screen = std::make_unique<Provider_Crud>();
        ScreenModes::apply(screen.get(), command);
        return screen.get();
    }
    qint64 providers() const { return db->scalar(QStringLiteral("SELECT count(*) FROM Provider")).toLongLong(); }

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

    void createWithQuotesAndGrid() {
        Provider_Crud* s = open(QStringLiteral("CreateProvider"));
        QCOMPARE(s->height(), Twips::toPixelsY(6000, s));
        QCOMPARE(child<FlexGrid>(s, "GridList")->TextMatrix(0, 0), QStringLiteral("Proveedor"));
        fill(s, QStringLiteral("maderas d'la sabana"), QStringLiteral("811222333"));
        click(s, "BtnCreate");
        QCOMPARE(general(s), QStringLiteral("El Proveedor creado con exito!"));
        QCOMPARE(generalColor(s), Palette::DarkGreen);
        QCOMPARE(s->height(), Twips::toPixelsY(7910, s));
        const RowTable row = db->query(QStringLiteral(
            "SELECT Name, IdDocument, Observations, Id_User, CreateDate FROM Provider WHERE Documents = '811222333'"));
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
        QCOMPARE(child<QLineEdit>(s, "TxtDocument")->text(), QStringLiteral("811222333"));
        QCOMPARE(boxes->count(), 0);
    }

    void refusalTexts() {
        Provider_Crud* s = open(QStringLiteral("UpdateProvider"));
        click(s, "BtnSearch");
        QCOMPARE(general(s), QStringLiteral("Para poder generar el PROVEEDOR debe registrar los campos obligatorios "
                                            "señalados en la parte superior!"));
        chooseSearch(s, QStringLiteral("860001234"));
        click(s, "BtnSearch");
        child<QLineEdit>(s, "TxtPhone")->clear();
        click(s, "BtnCreate");
        QVERIFY(!child<QLabel>(s, "LlbhelpPhone")->isHidden());
        QCOMPARE(general(s), QStringLiteral("Para poder generar el prveedor debe registrar los campos obligatorios "
                                            "señalados en la parte superior!"));
        QCOMPARE(generalColor(s), Palette::DarkRed);

        ScreenModes::apply(s, QStringLiteral("CreateProvider"));
        fill(s, QStringLiteral("Copia"), QStringLiteral("860001234"));
        click(s, "BtnCreate");
        const QString duplicate = QStringLiteral("el Proveedor  Copia   ya existe en la base de datos!!!");
        QCOMPARE(boxes->texts(), QStringList{duplicate});
        QCOMPARE(boxes->last().icon, MessageService::Information);
        QCOMPARE(general(s), duplicate);
        QCOMPARE(providers(), 4);
    }

    void modificationRewritesTheRecord() {
        db->exec(QStringLiteral("UPDATE Provider SET CreateDate = '2001-01-01'"));
        Provider_Crud* s = open(QStringLiteral("UpdateProvider"));
        chooseSearch(s, QStringLiteral("830045678"));
        click(s, "BtnSearch");
        QCOMPARE(child<QLineEdit>(s, "TxtName")->text(), QStringLiteral("FERRETERÍA LA ESCUADRA"));
        child<QLineEdit>(s, "TxtName")->setText(QStringLiteral("ferretería la escuadra s.a.s."));
        click(s, "BtnCreate");
        QCOMPARE(general(s), QStringLiteral("El Proveedor ha sido modificado con exito!"));
        const RowTable row =
            db->query(QStringLiteral("SELECT Name, CreateDate, Id_User, IdDocument FROM Provider WHERE Id = 2"));
        QCOMPARE(row.text(0, 0), QStringLiteral("FERRETERÍA LA ESCUADRA S.A.S."));
        QCOMPARE(row.text(1, 0), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(row.value(2, 0).toLongLong(), 1);
        QCOMPARE(row.value(3, 0).toLongLong(), 1);
    }

    void deletionRefusedWhilePricesNameTheProvider() {
        Provider_Crud* s = open(QStringLiteral("DeleteProvider"));
        QCOMPARE(s->windowTitle(), QStringLiteral("Modificar Datos del Proveedor"));
        chooseSearch(s, QStringLiteral("860001234"));
        click(s, "BtnSearch");
        click(s, "BtnCreate");
        QCOMPARE(boxes->count(), 1);
        QCOMPARE(boxes->last().title, QStringLiteral("Error"));
        QVERIFY2(boxes->last().text.contains(QStringLiteral("en uso")), qPrintable(boxes->last().text));
        QCOMPARE(general(s), QStringLiteral("No elimino revisar insercion a la BD!"));
        QCOMPARE(generalColor(s), Palette::DarkRed);
        QCOMPARE(providers(), 4);

        // Once no price names it, it goes.
        db->exec(QStringLiteral("DELETE FROM Suppliers_List_Prices WHERE Id_Provider = 1"));
        click(s, "BtnCreate");
        QCOMPARE(general(s), QStringLiteral("El Proveedor ha sido eliminado con exito!"));
        QCOMPARE(generalColor(s), Palette::DarkGreen);
        QCOMPARE(providers(), 3);
        QCOMPARE(child<QLineEdit>(s, "TxtName")->text(), QString());
    }

    void writesOfAMissingProvider() {
        QCOMPARE(C_CRUD_Provider::Update_Provider(9999, QStringLiteral("X"), QStringLiteral("1"), QStringLiteral("1"),
                                                  QString(), QStringLiteral("1"), QString(), QString(), 1),
                 QString());
        QCOMPARE(C_CRUD_Provider::Delete_Provider(QStringLiteral("9999")), QString());
        QCOMPARE(boxes->texts(),
                 (QStringList{QStringLiteral("El proveedor no existe en la base de datos, intentelo de nuevo!"),
                              QStringLiteral("El usuario no existe en la base de datos, intentelo de nuevo!")}));
        QCOMPARE(boxes->last().title, QStringLiteral("Error"));
        QCOMPARE(C_CRUD_Provider::Charge_List_Provider(QStringLiteral("Doc"), QStringLiteral("1")).rowCount(), 0);
        QCOMPARE(boxes->last().text, QStringLiteral("La consulta realizada NO existe!!!"));
        QCOMPARE(boxes->last().title, QStringLiteral("Información!"));
    }
};

QTEST_MAIN(TestProviderCrud)
#include "tst_provider_crud.moc"
