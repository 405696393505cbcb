/*
 * Checks how typed text is judged at three moments: while it is entered (guardNumeric), when it is
 * read as a number (Formats) and when a named field is examined (FieldLimits); e-mail addresses
 * come last. The entry guard is the lenient one: it lets a beginning such as "45." stand, which
 * parseNumber later refuses. Which sign groups and which marks decimals depends on the default
 * QLocale, so tests that need a certain locale set it before calling anything, and init() puts C
 * back. Functions ending in _data supply rows, and Qt Test runs the function of the same name once
 * for each row.
 */
#include <QLineEdit>
#include <QLocale>
#include <QtTest>

#include "field_limits.h"
#include "formats.h"
#include "input_checks.h"
#include "recording_message_service.h"

class TstInputChecks : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale::c()); }

    // "kept" is what remains in the box and "messages" how often the user was told. The figures
    // follow from dropping one character at a time from the end, with one message each, until the
    // rest can begin a number.
    void numeric_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("messages");
        QTest::newRow("empty") << "C" << "" << "" << 0;
        QTest::newRow("digits") << "C" << "12" << "12" << 0;
        QTest::newRow("letter typed") << "C" << "12a" << "12" << 1;
        QTest::newRow("two letters pasted") << "C" << "12ab" << "12" << 2;
        // The digits after the letter go too: "12x34", "12x3" and "12x" are each refused, which
        // makes three messages before "12" stands.
        QTest::newRow("letter in the middle") << "C" << "12x34" << "12" << 3;
        QTest::newRow("negative") << "C" << "-5" << "-5" << 0;
        // On the way to "-5": typing on can still make a number.
        QTest::newRow("lone minus") << "C" << "-" << "-" << 0;
        QTest::newRow("decimal point") << "C" << "3.25" << "3.25" << 0;
        QTest::newRow("leading blank") << "C" << " 42" << " 42" << 0;
        QTest::newRow("exponent") << "C" << "1e5" << "1e5" << 0;
        // A separator with no digit before it is refused, while a lone minus or blank is kept.
        QTest::newRow("lone separator") << "C" << "." << "" << 1;
        QTest::newRow("lone blank") << "C" << " " << " " << 0;
        QTest::newRow("spanish decimal comma") << "es_CO" << "3,25" << "3,25" << 0;
        QTest::newRow("spanish grouping") << "es_CO" << "1.250.000" << "1.250.000" << 0;
        // Qt can read "inf" as a number, but it must not pass here; it is taken away letter by
        // letter, hence three messages.
        QTest::newRow("not finite") << "C" << "inf" << "" << 3;
        // Pesos as a Colombian workshop types them, one prefix after another.
        QTest::newRow("es_CO grouping begun") << "es_CO" << "45." << "45." << 0;
        QTest::newRow("es_CO one digit of the group") << "es_CO" << "45.5" << "45.5" << 0;
        QTest::newRow("es_CO two digits of the group") << "es_CO" << "45.50" << "45.50" << 0;
        QTest::newRow("es_CO whole group") << "es_CO" << "45.500" << "45.500" << 0;
        // Only the fourth digit after the point is too many, so one character goes and the
        // finished group "45.500" stays.
        QTest::newRow("es_CO group of four") << "es_CO" << "45.5005" << "45.500" << 1;
        // A first group has at most three digits, so "12345." is no beginning of a grouped number
        // either. Both the 6 and the point go, giving two messages.
        QTest::newRow("es_CO grouping after five digits") << "es_CO" << "12345.6" << "12345" << 2;
        QTest::newRow("es_CO grouped with decimals") << "es_CO" << "1.234,5" << "1.234,5" << 0;
        QTest::newRow("es_CO two decimal commas") << "es_CO" << "1,2,3" << "1,2" << 2;
        QTest::newRow("es_CO decimal comma begun") << "es_CO" << "1,5" << "1,5" << 0;
        QTest::newRow("en_US grouping") << "en_US" << "61,500" << "61,500" << 0;
        QTest::newRow("en_US decimal point") << "en_US" << "1.5" << "1.5" << 0;
    }
    void numeric() {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(int, messages);
        QLocale::setDefault(QLocale(locale));
        // The recorder is not handed to the guard, yet it collects the guard's messages, so it has
        // to exist before the text changes.
        RecordingMessageService boxes;
        QLineEdit box;
        InputChecks::guardNumeric(&box);
        // setText delivers the text as a single change, as pasting does, so the guard sees "12ab"
        // at once and not key by key.
        box.setText(typed);
        QCOMPARE(box.text(), kept);
        QCOMPARE(boxes.count(), messages);
        for (const auto& b : boxes.boxes) {
            // The comparison is exact, including the two blanks at the end of the message.
            QCOMPARE(b.text, QStringLiteral("Solo acepta numero  "));
            QCOMPARE(b.title, QStringLiteral("Error!"));
            QCOMPARE(b.icon, MessageService::Exclamation);
            QCOMPARE(b.buttons, MessageService::OkOnly);
        }
    }

    void typingKeyByKey_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("messages");
        // Here the letter is refused as soon as it is typed and the 3 then follows a clean "12".
        // The same kind of text set in one go loses what follows the letter, as "12x34" does in
        // numeric().
        QTest::newRow("letter refused") << "C" << "12a3" << "123" << 1;
        // The box passes through "45.", "45.5" and "45.50" on the way; a guard that asked for a
        // complete number at each key would stop the user there.
        QTest::newRow("es_CO pesos") << "es_CO" << "45.500" << "45.500" << 0;
        QTest::newRow("es_CO millions") << "es_CO" << "1.250.000" << "1.250.000" << 0;
        QTest::newRow("es_CO gallon and a half") << "es_CO" << "1,5" << "1,5" << 0;
    }
    void typingKeyByKey() {
        QFETCH(QString, locale);
        QFETCH(QString, keys);
        QFETCH(QString, kept);
        QFETCH(int, messages);
        QLocale::setDefault(QLocale(locale));
        RecordingMessageService boxes;
        QLineEdit box;
        InputChecks::guardNumeric(&box);
        QTest::keyClicks(&box, keys);
        QCOMPARE(box.text(), kept);
        QCOMPARE(boxes.count(), messages);
    }

    // What a text reads as where it is used: complete numbers only, whole
    // where whole pesos are meant.
    void numberAtUse_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("form");  // Formats::NumberText
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("number");
        QTest::addColumn<bool>("isWhole");
        QTest::addColumn<qint64>("whole");
        QTest::addColumn<bool>("fraction");
        // Short names for the four forms, to keep a row on one line. They are stored as int
        // because the "form" column is declared as int.
        const int E = int(Formats::NumberText::Empty), P = int(Formats::NumberText::Partial),
                  C = int(Formats::NumberText::Complete), I = int(Formats::NumberText::Invalid);
        QTest::newRow("es_CO grouped pesos") << "es_CO" << "61.500" << C << true << 61500.0 << true << qint64(61500) << false;
        QTest::newRow("es_CO deposit") << "es_CO" << "400.000" << C << true << 400000.0 << true << qint64(400000) << false;
        QTest::newRow("es_CO plain") << "es_CO" << "61500" << C << true << 61500.0 << true << qint64(61500) << false;
        QTest::newRow("es_CO fraction") << "es_CO" << "1,5" << C << true << 1.5 << false << qint64(0) << true;
        // Decimals that are all zero do not spoil a whole number: "400.000,00" is 400000 with no
        // fraction.
        QTest::newRow("es_CO zero cents") << "es_CO" << "400.000,00" << C << true << 400000.0 << true << qint64(400000) << false;
        QTest::newRow("es_CO half peso") << "es_CO" << "400,5" << C << true << 400.5 << false << qint64(0) << true;
        // The point groups thousands in es_CO, so "45.5" is a group with two digits still to come.
        // It is neither 45.5 nor 455, and no value is read from it.
        QTest::newRow("es_CO unfinished group") << "es_CO" << "45.5" << P << false << 0.0 << false << qint64(0) << false;
        QTest::newRow("es_CO trailing separator") << "es_CO" << "45." << P << false << 0.0 << false << qint64(0) << false;
        QTest::newRow("es_CO trailing comma") << "es_CO" << "45," << P << false << 0.0 << false << qint64(0) << false;
        QTest::newRow("es_CO lone minus") << "es_CO" << "-" << P << false << 0.0 << false << qint64(0) << false;
        // A group of four digits cannot be mended by typing on, so this is Invalid where "45.5"
        // above is Partial.
        QTest::newRow("es_CO bad group") << "es_CO" << "4.5000" << I << false << 0.0 << false << qint64(0) << false;
        QTest::newRow("es_CO blanks around") << "es_CO" << " 1.250 " << C << true << 1250.0 << true << qint64(1250) << false;
        QTest::newRow("es_CO negative") << "es_CO" << "-2.000" << C << true << -2000.0 << true << qint64(-2000) << false;
        // The largest qint64 must come back to the last digit. A double cannot hold it, as the
        // literal here rounds to 9223372036854775808, so the whole value cannot be taken by way of
        // parseNumber.
        QTest::newRow("es_CO largest amount") << "es_CO" << "9223372036854775807" << C << true << 9223372036854775807.0
                                               << true << qint64(9223372036854775807LL) << false;
        // One more than the largest qint64 is still a complete number but no whole one that can be
        // stored. The fraction flag stays false, which tells "too large" from "has decimals".
        QTest::newRow("es_CO past 64 bits") << "es_CO" << "9223372036854775808" << C << true << 9223372036854775808.0
                                             << false << qint64(0) << false;
        QTest::newRow("es_CO exponent") << "es_CO" << "1e5" << C << true << 100000.0 << true << qint64(100000) << false;
        QTest::newRow("es_CO empty") << "es_CO" << "  " << E << false << 0.0 << false << qint64(0) << false;
        // Digits of another script are refused, though Unicode counts them as digits.
        QTest::newRow("es_CO arabic digits") << "es_CO" << QString::fromUtf8("\u0661\u0662") << I << false << 0.0 << false
                                              << qint64(0) << false;
        // The same text that is 61500 in the first row is 61.5 here, because the C locale uses the
        // point for decimals.
        QTest::newRow("C point is decimal") << "C" << "61.500" << C << true << 61.5 << false << qint64(0) << true;
        QTest::newRow("en_US grouped") << "en_US" << "61,500" << C << true << 61500.0 << true << qint64(61500) << false;
        QTest::newRow("de_DE grouped") << "de_DE" << "1.234.567,25" << C << true << 1234567.25 << false << qint64(0) << true;
    }
    void numberAtUse() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(int, form);
        QFETCH(bool, isNumber);
        QFETCH(double, number);
        QFETCH(bool, isWhole);
        QFETCH(qint64, whole);
        QFETCH(bool, fraction);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(int(Formats::numberText(text)), form);
        double d = -7;
        QCOMPARE(Formats::parseNumber(text, &d), isNumber);
        if (isNumber) QCOMPARE(d, number);
        qint64 w = -7;
        // The flag starts as the opposite of what is expected, so parseWhole has to write it on
        // every call, also when it returns false. The -7 in the other two variables is a value no
        // row expects.
        bool f = !fraction;
        QCOMPARE(Formats::parseWhole(text, &w, &f), isWhole);
        QCOMPARE(f, fraction);
        if (isWhole) QCOMPARE(w, whole);
    }

    // An amount the program shows reads back as the same amount.
    void shownAmountsReadBack_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("es_CO") << "es_CO";
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("de_DE") << "de_DE";
        QTest::newRow("fr_FR") << "fr_FR";
        QTest::newRow("C") << "C";
    }
    void shownAmountsReadBack() {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        // The list covers amounts without grouping (1, 999), with one and two separators, a
        // negative one and the largest qint64. In fr_FR the groups are parted by a kind of space,
        // which parseWhole must accept as well.
        for (qint64 amount : {qint64(1), qint64(999), qint64(1500), qint64(61500), qint64(448619), qint64(1250000),
                              qint64(-2000), qint64(9223372036854775807LL)}) {
            qint64 back = 0;
            QVERIFY2(Formats::parseWhole(Formats::money(amount), &back), qPrintable(Formats::money(amount)));
            QCOMPARE(back, amount);
        }
        // These values are exact in binary and need at most two decimals, so a difference would
        // come from the shown text and not from the arithmetic.
        for (double q : {1.5, 0.25, 12.0, 1234.5}) {
            double back = 0;
            QVERIFY2(Formats::parseNumber(Formats::number(q), &back), qPrintable(Formats::number(q)));
            QCOMPARE(back, q);
        }
    }

    // Colombian Spanish whatever the machine says, unless VELMORA_LOCALE
    // names another locale that exists.
    void programLocale_data() {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QString>("name");
        QTest::newRow("unset") << QByteArray() << "es_CO";
        QTest::newRow("English") << QByteArray("en_US") << "en_US";
        QTest::newRow("unknown") << QByteArray("xx_YY") << "es_CO";
    }
    void programLocale() {
        QFETCH(QByteArray, setting);
        QFETCH(QString, name);
        // An empty setting removes the variable, so the first row tests a variable that is not
        // there, not one that is blank.
        if (setting.isEmpty()) qunsetenv("VELMORA_LOCALE");
        else qputenv("VELMORA_LOCALE", setting);
        Formats::useProgramLocale();
        // The variable is removed before the comparisons, because a failing QCOMPARE leaves the
        // function at once and would pass the setting on to later tests.
        qunsetenv("VELMORA_LOCALE");
        QCOMPARE(QLocale().name(), name);
        // This also runs for the unknown name "xx_YY", so the fallback must bring the number
        // format and the month names along, not merely the locale's name.
        if (name == QLatin1String("es_CO")) {
            QCOMPARE(Formats::money(448619), QStringLiteral("448.619"));
            QCOMPARE(QLocale().monthName(12), QStringLiteral("diciembre"));
        }
    }

    // The field named, and nothing stored, when the text is not a number
    // of the kind the field holds.
    void fieldNumbers_data() {
        // An empty "problem" means the text is accepted. Otherwise the whole message is compared:
        // the field's label, the text as typed and, for unfinished numbers, examples that suit the
        // field. Whole-number fields show 61500 as the second example, the quantity shows 1,5.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        QTest::newRow("deposit grouped") << "TxtCast" << "400.000" << "";
        QTest::newRow("deposit unfinished") << "TxtCast" << "400.0"
                                            << "El campo Abono no tiene un número bien escrito: \"400.0\" (por ejemplo 61.500 o 61500).";
        QTest::newRow("deposit with cents") << "TxtCast" << "400,5"
                                            << "El campo Abono admite solo números enteros, sin decimales: \"400,5\".";
        QTest::newRow("price grouped") << "TxtValues" << "61.500" << "";
        // Unlike the deposit, the price may have decimals, so "159.900,5" raises no problem while
        // "400,5" in TxtCast does.
        QTest::newRow("price kept as typed") << "TxtValues" << "159.900,5" << "";
        QTest::newRow("quantity fraction") << "TxtQuanty" << "1,5" << "";
        QTest::newRow("quantity unfinished") << "TxtQuanty" << "1,"
                                             << "El campo Cantidad no tiene un número bien escrito: \"1,\" (por ejemplo 61.500 o 1,5).";
        QTest::newRow("days with fraction") << "TxtDaysEnd" << "2,5"
                                            << "El campo Días de fabricación admite solo números enteros, sin decimales: \"2,5\".";
        // Twenty digits exceed a qint64. The text is well written and has no decimals, so it gets
        // a message of its own about size.
        QTest::newRow("deposit past 64 bits") << "TxtCast" << "99999999999999999999"
                                              << "El campo Abono tiene un número demasiado grande: \"99999999999999999999\".";
        QTest::newRow("empty is for the missing-field check") << "TxtCast" << "" << "";
        // As a number "1.234." would be unfinished, but the document field is not held to the
        // number rules.
        QTest::newRow("document is no amount") << "TxtDocument" << "1.234." << "";
    }
    void fieldNumbers() {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(QString, problem);
        // The locale is fixed because the rows are written with es_CO signs; under C, "400.000"
        // would be a plain decimal.
        QLocale::setDefault(QLocale(QStringLiteral("es_CO")));
        QCOMPARE(FieldLimits::problem(control, text), problem);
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
        // Accepted although nothing after the @ has a dot, while "ana.co@correo" above is refused:
        // the two endings are not treated alike.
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
        // Validate_Emails answers 0 for an address it accepts and 1 for one it refuses, so a
        // caller testing the result as a truth value gets true for a bad address.
        QCOMPARE(int(InputChecks::Validate_Emails(address)), refused);
    }
};

// The generated main() creates the application object first, which the QLineEdit boxes above
// require.
QTEST_MAIN(TstInputChecks)
#include "tst_input_checks.moc"
