/*
 * Compares amounts written out in Spanish with texts fixed by hand, for the three forms
 * AmountWords gives: the bare number, the number with its currency, and that text after "SON: ".
 * The tables centre on the points where Spanish changes a word: UNO shortened before a noun, CIEN
 * against CIENTO, MIL without UN, and DE after exact millions. Each row is an independent case, so
 * a new one can be added anywhere in its table.
 */
#include <QtTest>

#include "amount_words.h"

// Amounts in words as a Colombian bill writes them, checked by hand.
class TestAmountWords : public QObject {
    Q_OBJECT

private slots:
    void pesos_data() {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("words");
        // The qint64 parameter gives each amount the type declared for its column; Qt Test does
        // not accept a plain int there. The words are decoded as UTF-8 because of their accents.
        auto row = [](const char* name, qint64 amount, const char* words) {
            QTest::newRow(name) << amount << QString::fromUtf8(words);
        };
        row("zero", 0, "CERO PESOS M/CTE");
        // The one amount here that takes the singular PESO; zero takes the plural.
        row("one", 1, "UN PESO M/CTE");
        row("teens", 16, "DIECISÉIS PESOS M/CTE");
        row("twenty-one before the noun", 21, "VEINTIÚN PESOS M/CTE");
        row("twenty-two", 22, "VEINTIDÓS PESOS M/CTE");
        row("tens and units", 71, "SETENTA Y UN PESOS M/CTE");
        // CIEN is used when nothing follows within its group of three digits, and CIENTO
        // otherwise, as in 101.
        row("a hundred", 100, "CIEN PESOS M/CTE");
        row("a hundred and one", 101, "CIENTO UN PESOS M/CTE");
        row("hundreds", 999, "NOVECIENTOS NOVENTA Y NUEVE PESOS M/CTE");
        row("a thousand, not one thousand", 1000, "MIL PESOS M/CTE");
        row("a thousand and one", 1001, "MIL UN PESOS M/CTE");
        row("twenty-one thousand", 21000, "VEINTIÚN MIL PESOS M/CTE");
        row("thirty-one thousand", 31000, "TREINTA Y UN MIL PESOS M/CTE");
        row("a hundred thousand", 100000, "CIEN MIL PESOS M/CTE");
        row("a hundred and one thousand", 101000, "CIENTO UN MIL PESOS M/CTE");
        row("an invoice total", 848619, "OCHOCIENTOS CUARENTA Y OCHO MIL SEISCIENTOS DIECINUEVE PESOS M/CTE");
        row("another total", 257098, "DOSCIENTOS CINCUENTA Y SIETE MIL NOVENTA Y OCHO PESOS M/CTE");
        // DE comes before PESOS when the amount ends in whole millions. With anything after them,
        // as in 1.500.000, it is dropped.
        row("an exact million", 1000000, "UN MILLÓN DE PESOS M/CTE");
        row("two exact millions", 2000000, "DOS MILLONES DE PESOS M/CTE");
        row("a million and more", 1500000, "UN MILLÓN QUINIENTOS MIL PESOS M/CTE");
        row("a million and one", 1000001, "UN MILLÓN UN PESOS M/CTE");
        row("twenty-one millions", 21000000, "VEINTIÚN MILLONES DE PESOS M/CTE");
        row("a thousand millions", 1000000000, "MIL MILLONES DE PESOS M/CTE");
        // Read in groups of three digits: 12 millions, 345 thousands and 678.
        row("millions, thousands and units", 12345678,
            "DOCE MILLONES TRESCIENTOS CUARENTA Y CINCO MIL SEISCIENTOS SETENTA Y OCHO PESOS M/CTE");
        // The millions can themselves run into thousands: 999.999 millions, then 999.999.
        row("the largest of twelve digits", 999999999999LL,
            "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE "
            "MIL NOVECIENTOS NOVENTA Y NUEVE PESOS M/CTE");
        // BILLÓN is a million millions, so 1.000 millions above is still MIL MILLONES.
        row("a billion", 1000000000000LL, "UN BILLÓN DE PESOS M/CTE");
        // The empty millions and thousands between are passed over in silence.
        row("billions and units", 2000000000005LL, "DOS BILLONES CINCO PESOS M/CTE");
        row("a negative balance", -42902, "MENOS CUARENTA Y DOS MIL NOVECIENTOS DOS PESOS M/CTE");
        // One above maxAmount, which is therefore 999.999.999.999.999. Past that limit the amount
        // is written in digits, without grouping, and keeps its PESOS M/CTE ending.
        row("beyond words", AmountWords::maxAmount() + 1, "1000000000000000 PESOS M/CTE");
    }
    void pesos() {
        QFETCH(qint64, amount);
        QFETCH(QString, words);
        QCOMPARE(AmountWords::pesos(amount), words);
    }

    // The number alone keeps its full form at the end.
    void number_data() {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("words");
        // The explicit qint64 matches the column type, as the lambda's parameter does in the table
        // above.
        QTest::newRow("one") << qint64(1) << QStringLiteral("UNO");
        QTest::newRow("twenty-one") << qint64(21) << QStringLiteral("VEINTIUNO");
        // Before MIL the number is shortened even though no noun follows; at the end, as in 1021,
        // VEINTIUNO stays whole.
        QTest::newRow("twenty-one thousand") << qint64(21000) << QStringLiteral("VEINTIÚN MIL");
        QTest::newRow("thousand and twenty-one") << qint64(1021) << QStringLiteral("MIL VEINTIUNO");
    }
    void number() {
        QFETCH(qint64, amount);
        QFETCH(QString, words);
        QCOMPARE(AmountWords::number(amount), words);
    }

    void son() { QCOMPARE(AmountWords::son(1000), QStringLiteral("SON: MIL PESOS M/CTE")); }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestAmountWords)
#include "tst_amount_words.moc"
