/*
 * Checks the money arithmetic of ProjectTotals on its own, with no screen or database. The
 * functions under test return whether they succeeded and write the result through a pointer, so
 * the tests look at both. Table-driven tests cover the totals, the reading of typed numbers and
 * the round trip through Formats::money, while overflow and line totals are checked in sequence.
 */
#include <QLocale>
#include <QtTest>
#include <limits>

#include "formats.h"
#include "project_totals.h"

using Rates = ProjectTotals::Rates;
// Lets Rates travel through the QVariant-based test table; it must stand at global scope, before
// addColumn<Rates> is used.
Q_DECLARE_METATYPE(Rates)

class tst_ProjectTotals : public QObject {
    Q_OBJECT
private slots:
    // Figures checked by hand: labour takes the factor of column Winner,
    // profit that of column Labor; every rounding goes to the even neighbour.
    void figures_data() {
        QTest::addColumn<qint64>("materials");
        QTest::addColumn<Rates>("rates");
        QTest::addColumn<bool>("withIva");
        QTest::addColumn<QList<qint64>>("expected");  // L, P, S, I, T, D
        // The order is VAT per cent, labour factor, profit factor.
        const Rates shop{19, 0.5, 0.25};
        const Rates none{0, 0, 0};
        // Labour is 61,728.5, which goes to the even 61,728, and profit 30,864.25 becomes 30,864.
        // With materials that makes 216,049; 19 % of it is 41,049.31, so 41,049. The total is
        // 257,098 and the suggested figure is half of that.
        QTest::newRow("worked example, SI")
            << qint64(123457) << shop << true << QList<qint64>{61728, 30864, 216049, 41049, 257098, 128549};
        QTest::newRow("worked example, NO")
            << qint64(123457) << shop << false << QList<qint64>{61728, 30864, 216049, 0, 216049, 108024};
        QTest::newRow("first line of 75,000, NO")
            << qint64(75000) << shop << false << QList<qint64>{37500, 18750, 131250, 0, 131250, 65625};
        QTest::newRow("nothing left") << qint64(0) << shop << true << QList<qint64>{0, 0, 0, 0, 0, 0};
        QTest::newRow("half of 257,099 goes up to even")
            << qint64(257099) << none << false << QList<qint64>{0, 0, 257099, 0, 257099, 128550};
        QTest::newRow("half of 257,097 goes down to even")
            << qint64(257097) << none << false << QList<qint64>{0, 0, 257097, 0, 257097, 128548};
        // Profit is 5 x 0.3 = 1.5, up to the even 2. The total is 7, and its half, 3.5, goes up to
        // 4.
        QTest::newRow("5 x 0.1 is a half, down to 0")
            << qint64(5) << Rates{0, 0.1, 0.3} << false << QList<qint64>{0, 2, 7, 0, 7, 4};
        // 50 x 1 / 100 is exactly 0.5, which rounds to the even 0, so the total stays 50.
        QTest::newRow("VAT product before the division")
            << qint64(50) << Rates{1, 0, 0} << true << QList<qint64>{0, 0, 50, 0, 50, 25};
        // The subtotal of 7,000,000,000 is above even the unsigned 32-bit maximum of
        // 4,294,967,295.
        QTest::newRow("beyond 32 bits")
            << qint64(4000000000) << shop << true
            << QList<qint64>{2000000000, 1000000000, 7000000000, 1330000000, 8330000000, 4165000000};
    }
    void figures() {
        QFETCH(qint64, materials);
        QFETCH(Rates, rates);
        QFETCH(bool, withIva);
        QFETCH(QList<qint64>, expected);
        ProjectTotals t;
        QVERIFY(ProjectTotals::compute(materials, rates, withIva, &t));
        QCOMPARE(t.materials, materials);
        // The order must match the expected lists: labour, profit, subtotal, VAT, total,
        // suggested.
        QCOMPARE((QList<qint64>{t.labour, t.profit, t.subtotal, t.iva, t.total, t.suggested}), expected);
    }

    // A figure that does not fit is refused and the old totals stay.
    void overflowIsRefused() {
        const qint64 max = std::numeric_limits<qint64>::max();
        ProjectTotals t;
        // A marker value: if a refused call wrote to t, the 42 would be gone.
        t.total = 42;
        // Materials, labour and profit add up to about 1.25 times the maximum, so the subtotal
        // already overflows.
        QVERIFY(!ProjectTotals::compute(max / 2, Rates{19, 1, 0.5}, false, &t));
        // The subtotal fits, at about 0.58 of the maximum, but 100 % VAT doubles it past the
        // limit.
        QVERIFY(!ProjectTotals::compute(max / 3, Rates{100, 0.5, 0.25}, true, &t));
        QVERIFY(!ProjectTotals::compute(max, Rates{0, 0.5, 0}, false, &t));
        QCOMPARE(t.total, 42);
        // A quarter of the maximum times 1.75 still fits. This call overwrites t, so it comes
        // after the marker check.
        QVERIFY(ProjectTotals::compute(max / 4, Rates{0, 0.5, 0.25}, false, &t));

        qint64 out = 0;
        QVERIFY(ProjectTotals::lineTotal(3, 250, &out));
        QCOMPARE(out, 750);
        // A fraction of a unit, rounded once on the line total, halves to even.
        QVERIFY(ProjectTotals::lineTotal(1.5, 33333, &out));
        // 1.5 x 33,333 = 49,999.5, which goes to the even 50,000.
        QCOMPARE(out, 50000);
        QVERIFY(ProjectTotals::lineTotal(2.5, 61500, &out));
        QCOMPARE(out, 153750);
        QVERIFY(ProjectTotals::lineTotal(0.5, 5, &out));
        QCOMPARE(out, 2);
        // The product is 2 to the power 64, beyond qint64.
        QVERIFY(!ProjectTotals::lineTotal(4294967296, 4294967296, &out));
        QVERIFY(!ProjectTotals::Rest_Sald(std::numeric_limits<qint64>::min(), 1, &out));
        QVERIFY(ProjectTotals::Rest_Sald(257098, 300000, &out));
        // A negative balance is a valid result; only leaving the qint64 range is refused.
        QCOMPARE(out, -42902);
    }

    void typedWholeNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("value");
        QTest::newRow("empty") << QString() << true << qint64(0);
        // A fraction is refused, never rounded away.
        QTest::newRow("two and a half") << QStringLiteral("2.5") << false << qint64(0);
        QTest::newRow("zero fraction") << QStringLiteral("3.00") << true << qint64(3);
        // No double holds this number exactly, so the row passes only if the digits are not
        // rounded on the way.
        QTest::newRow("largest") << QStringLiteral("9223372036854775807") << true
                                 << std::numeric_limits<qint64>::max();
        QTest::newRow("too large") << QStringLiteral("1e30") << false << qint64(0);
        QTest::newRow("no number") << QStringLiteral("abc") << false << qint64(0);
    }
    void typedWholeNumbers() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, value);
        qint64 out = 0;
        QCOMPARE(ProjectTotals::wholeFromText(text, &out), ok);
        // Refused rows carry a filler 0, so the value is compared only on success.
        if (ok) QCOMPARE(out, value);
    }

    // What is shown grouped reads back as the same number, in any locale.
    void shownAmountsReadBack_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("es_CO") << QLocale(QLocale::Spanish, QLocale::Colombia);
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
    }
    void shownAmountsReadBack() {
        QFETCH(QLocale, locale);
        // Copies the default locale before the next line replaces it.
        const QLocale previous;
        QLocale::setDefault(locale);
        // The amounts cover several grouping separators, a negative, one too short to be grouped
        // and one beyond 32 bits.
        for (qint64 v : {qint64(1234567), qint64(-42902), qint64(999), qint64(8330000000)}) {
            qint64 back = 0;
            QVERIFY(ProjectTotals::fromCaption(Formats::money(v), &back));
            QCOMPARE(back, v);
        }
        // Starts at 1 so that a call that wrote nothing would show. Zero is displayed as an empty
        // caption, which has to read back as 0.
        qint64 zero = 1;
        QCOMPARE(Formats::money(0), QString());
        QVERIFY(ProjectTotals::fromCaption(QString(), &zero));
        QCOMPARE(zero, 0);
        QLocale::setDefault(previous);
    }
};

QTEST_MAIN(tst_ProjectTotals)
#include "tst_project_totals.moc"
