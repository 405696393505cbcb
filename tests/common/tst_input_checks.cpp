#include <QLineEdit>
#include <QLocale>
#include <QtTest>

#include "input_checks.h"
#include "recording_message_service.h"

class TstInputChecks : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale::c()); }

    void numeric_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("messages");
        QTest::newRow("empty") << "C" << "" << "" << 0;
        QTest::newRow("digits") << "C" << "12" << "12" << 0;
        QTest::newRow("letter typed") << "C" << "12a" << "12" << 1;
        QTest::newRow("two letters pasted") << "C" << "12ab" << "12" << 2;
        QTest::newRow("letter in the middle") << "C" << "12x34" << "12" << 3;
        QTest::newRow("negative") << "C" << "-5" << "-5" << 0;
        QTest::newRow("lone minus") << "C" << "-" << "" << 1;
        QTest::newRow("decimal point") << "C" << "3.25" << "3.25" << 0;
        QTest::newRow("leading blank") << "C" << " 42" << " 42" << 0;
        QTest::newRow("exponent") << "C" << "1e5" << "1e5" << 0;
        QTest::newRow("lone separator") << "C" << "." << "" << 1;
        QTest::newRow("lone blank") << "C" << " " << "" << 1;
        QTest::newRow("spanish decimal comma") << "es_CO" << "3,25" << "3,25" << 0;
        QTest::newRow("spanish grouping") << "es_CO" << "1.250.000" << "1.250.000" << 0;
        QTest::newRow("not finite") << "C" << "inf" << "" << 3;
    }
    void numeric() {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(int, messages);
        QLocale::setDefault(QLocale(locale));
        RecordingMessageService boxes;
        QLineEdit box;
        InputChecks::guardNumeric(&box);
        box.setText(typed);
        QCOMPARE(box.text(), kept);
        QCOMPARE(boxes.count(), messages);
        for (const auto& b : boxes.boxes) {
            QCOMPARE(b.text, QStringLiteral("Solo acepta numero  "));
            QCOMPARE(b.title, QStringLiteral("Error!"));
            QCOMPARE(b.icon, MessageService::Exclamation);
            QCOMPARE(b.buttons, MessageService::OkOnly);
        }
    }

    void typingKeyByKey() {
        RecordingMessageService boxes;
        QLineEdit box;
        InputChecks::guardNumeric(&box);
        QTest::keyClicks(&box, QStringLiteral("12a3"));
        QCOMPARE(box.text(), QStringLiteral("123"));
        QCOMPARE(boxes.count(), 1);
    }

    void emails_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("refused");
        QTest::newRow("plain .com") << "ana@correo.com" << 0;
        QTest::newRow("well-formed .co") << "jose.obrien@correo.co" << 0;
        QTest::newRow("country ending .es") << "ana@correo.es" << 0;
        QTest::newRow("unlisted ending before @ only") << "ana.co@correo" << 1;
        QTest::newRow("two @") << "ana@b@correo.co" << 1;
        QTest::newRow("nothing before @") << "@correo.co" << 1;
        QTest::newRow("digits as ending") << "ana@correo.123" << 1;
        QTest::newRow("one-letter ending") << "ana@correo.c" << 1;
        QTest::newRow("blank inside") << "ana maria@correo.co" << 1;
        QTest::newRow("empty label") << "ana@correo..co" << 1;
        QTest::newRow(".company") << "ana@empresa.company" << 0;
        QTest::newRow(".com before @") << "ana.com@correo" << 0;
        QTest::newRow("capitals .NET") << "ANA@CORREO.NET" << 0;
        QTest::newRow(".cc") << "ana@sitio.cc" << 0;
        QTest::newRow(".int contains .in") << "ana@organismo.int" << 0;
        QTest::newRow("no @") << "ana.correo.com" << 1;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("country domain") << "COMPRAS@ELROBLE.COM.CO" << 0;
    }
    void emails() {
        QFETCH(QString, address);
        QFETCH(int, refused);
        QCOMPARE(int(InputChecks::Validate_Emails(address)), refused);
    }
};

QTEST_MAIN(TstInputChecks)
#include "tst_input_checks.moc"
