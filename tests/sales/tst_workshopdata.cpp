/*
 * Drives the workshop data screen through its named controls and checks three results: the row in
 * the database, the coloured status line and the message boxes. A fixture signs a nick in, opens
 * the screen and reads the whole row back as one text, so a single comparison covers all the
 * fields. Saves that must be refused compare this text before and after, which also catches a
 * partly stored row.
 */
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QtTest>

#include "screen_test.h"
#include "workshopdata.h"

using namespace ScreenTest;

namespace {

struct Fixture : ScreenFixture<WorkshopData> {
    // The screen as the user of that nick opens it.
    explicit Fixture(const QString& nick = QStringLiteral("ADMIN")) {
        // The nick comes before open(), because roles() checks what is enabled as soon as the
        // fixture exists and nothing signs in later.
        CurrentUser::setNick(nick);
        open(QStringLiteral("WorkshopData"));
    }
    // The workshop's row: every field, the setting, who changed it, when.
    QString stored() const {
        // In SQL a NULL joined with || makes the whole text NULL, so coalesce() guards the columns
        // that may be empty. The LEFT JOIN keeps the row when Id_User matches no user; the nick
        // then reads "-".
        return db.scalar("SELECT W.Name || '|' || coalesce(W.Nit, '') || '|' || coalesce(W.StreetAddress, '') || '|' || "
                         "coalesce(W.City, '') || '|' || coalesce(W.Phone, '') || '|' || coalesce(W.Email, '') || '|' || "
                         "coalesce(W.Logo, '') || '|' || coalesce(W.Foot, '') || '|' || W.ShowMaterials || '|' || "
                         "coalesce(U.Nick, '-') || '|' || coalesce(W.CreateDate, '-') FROM Workshop W "
                         "LEFT JOIN Users U ON U.Id = W.Id_User")
            .toString();
    }
    QCheckBox* showMaterials() const { return child<QCheckBox>(QStringLiteral("ChkShowMaterials")); }
};

// ISO text, the form in which CreateDate comes back from the row.
const QString kToday = QDate::currentDate().toString(Qt::ISODate);
// The order matters: it is both that of the values typed in editedAndStored() and that of the
// first eight columns in stored().
const QStringList kBoxes = {"TxtName", "TxtNit", "TxtAddress", "TxtCity", "TxtPhone", "TxtEmail", "TxtLogo", "TxtFoot"};

}  // namespace

class TestWorkshopData : public QObject {
    Q_OBJECT

private slots:
    // The demo workshop shown as stored; edited and saved, every field and
    // the setting are stored with who changed them and when.
    void editedAndStored() {
        Fixture f;
        QCOMPARE(f.screen->windowTitle(), QStringLiteral("Datos del taller"));
        QCOMPARE(f.box("TxtName")->text(), QStringLiteral("CARPINTERÍA Y EBANISTERÍA VELMORA"));
        QCOMPARE(f.box("TxtNit")->text(), QStringLiteral("900.482.317-5"));
        QVERIFY(f.showMaterials()->isChecked());
        QCOMPARE(f.label("LblStamp")->text(),
                 QStringLiteral("Último cambio: ninguno desde que se creó la base de datos."));

        // A real picture is written to disk, since a logo that cannot be read as an image is
        // refused, as refusals() shows.
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        const QString logoFile = f.db.folder() + QStringLiteral("/logo.png");
        QVERIFY(logo.save(logoFile));
        const QStringList typed = {"EBANISTERÍA LA ESPIGA", "901.222.333-1", "CRA 30 # 1-20", "Medellín",
                                   "604 444 5566", "espiga@correo.co", logoFile, "Garantía de un año"};
        // Box and value are paired by index, so both lists need the same length and order.
        for (int i = 0; i < kBoxes.size(); ++i) f.box(kBoxes[i])->setText(typed[i]);
        f.showMaterials()->setChecked(false);
        f.click("BtnCreate");
        QCOMPARE(f.generalColor(), Palette::DarkGreen);
        // Eleven parts in all: the eight typed texts, 0 for the cleared check box, the nick and
        // today's date.
        QCOMPARE(f.stored(), typed.join(u'|') + QStringLiteral("|0|ADMIN|") + kToday);
        QVERIFY(f.label("LblStamp")->text().endsWith(QStringLiteral(", por ADMIN.")));
        QCOMPARE(f.messages.count(), 0);

        // Saved again unchanged: nothing to store.
        f.click("BtnCreate");
        // Dark red, although nothing failed: a save without changes is reported like a refusal,
        // but in the status line only.
        QCOMPARE(f.generalColor(), Palette::DarkRed);
        QVERIFY(f.generalLine()->text().startsWith(QStringLiteral("Los datos del taller no cambiaron.")));
    }

    // What cannot head a document is refused, naming the field, and nothing
    // is stored.
    void refusals_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Two spaces, not an empty text: blanks alone count as no name.
        QTest::newRow("no name") << "TxtName" << "  " << "El campo Nombre del taller está vacío. No se guardó nada.";
        QTest::newRow("bad e-mail") << "TxtEmail" << "ventas@"
                                    << "El campo Correo no es una dirección válida: ventas@. No se guardó nada.";
        QTest::newRow("no picture") << "TxtLogo" << "/no/such/logo.png"
                                    << "El logo /no/such/logo.png no es una imagen que se pueda leer. No se guardó nada.";
        // 21 characters, one more than the limit of 20, and the message gives both numbers.
        QTest::newRow("too long") << "TxtNit" << QString(21, u'9')
                                  << "El campo NIT admite como máximo 20 caracteres y tiene 21. No se guardó nada.";
    }
    void refusals() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Fixture f;
        const QString before = f.stored();
        f.box(field)->setText(typed);
        f.click("BtnCreate");
        // The box and the status line must carry the same text, and there must be exactly one box.
        QCOMPARE(f.messages.texts(), QStringList{message});
        QCOMPARE(f.generalLine()->text(), message);
        QCOMPARE(f.stored(), before);
    }

    // The administrator and the manager may change the data; the sales
    // clerk and the consulting user see it without changing it, and a save
    // forced anyway is refused.
    void roles_data() {
        QTest::addColumn<QString>("nick");
        QTest::addColumn<bool>("mayChange");
        // The nick ADMIN has the manager's role; the administrator's belongs to ANDRÉS.
        QTest::newRow("manager") << "ADMIN" << true;
        QTest::newRow("administrator") << "ANDRÉS" << true;
        QTest::newRow("sales clerk") << "VENDEDOR" << false;
        QTest::newRow("consulting") << "CONSULTA" << false;
    }
    void roles() {
        QFETCH(QString, nick);
        QFETCH(bool, mayChange);
        Fixture f(nick);
        const QString before = f.stored();
        for (const QString& name : kBoxes) QCOMPARE(f.box(name)->isEnabled(), mayChange);
        QCOMPARE(f.showMaterials()->isEnabled(), mayChange);
        QCOMPARE(f.child<QPushButton>("BtnCreate")->isEnabled(), mayChange);
        // The reason for the locked controls stands in the stamp label, and must be absent for
        // those who may change the data.
        QCOMPARE(f.label("LblStamp")->text().contains(WorkshopData::refusedText()), !mayChange);

        // setText() works on a disabled box too, so there is a change to store for every role.
        f.box("TxtName")->setText(QStringLiteral("OTRO TALLER"));
        // Called directly because a click on a disabled button does nothing; this way the refusal
        // inside Update() itself is tested.
        f.screen->Update();
        if (mayChange) {
            QVERIFY(f.stored().startsWith(QStringLiteral("OTRO TALLER|")));
            QCOMPARE(f.messages.count(), 0);
        } else {
            QCOMPARE(f.stored(), before);
            QCOMPARE(f.messages.texts(), QStringList{WorkshopData::refusedText() + " No se guardó nada."});
        }
    }
};

QTEST_MAIN(TestWorkshopData)
#include "tst_workshopdata.moc"
