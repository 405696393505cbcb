#pragma once

#include <QString>
#include <QtGlobal>

// The money of a quotation or invoice, derived from its materials value and
// the operating rates. Every amount is a whole number; every rounding goes to
// the nearest whole number, halves to the even neighbour.
class ProjectTotals {
public:
    // The operating rates: VAT in percent, and the two factors applied to the
    // materials value. Labour takes the factor of the column Winner and profit
    // the factor of the column Labor.
    struct Rates {
        double iva = 0;
        double labourFactor = 0;  // column Winner
        double profitFactor = 0;  // column Labor
    };

    qint64 materials = 0;  // N
    qint64 labour = 0;     // L = N x labourFactor
    qint64 profit = 0;     // P = N x profitFactor
    qint64 subtotal = 0;   // S = N + L + P
    qint64 iva = 0;        // I = S x iva / 100, only when VAT is charged
    qint64 total = 0;      // T = S + I
    qint64 suggested = 0;  // D = T / 2

    // False when a result does not fit in a 64-bit amount; out is then left
    // as it was.
    static bool compute(qint64 materials, const Rates& rates, bool withIva, ProjectTotals* out);

    // Reads the rates row; false after its not-found message when it is missing.
    static bool readRates(Rates* rates);

    // quantity x unit price, rounded once to whole pesos (halves to even);
    // false when it does not fit.
    static bool lineTotal(double quantity, double unitPrice, qint64* total);
    // Balance still owed: total minus deposit; false when it does not fit.
    static bool Rest_Sald(qint64 minuendo, qint64 Operator, qint64* balance);

    // A typed number as a whole amount. False for a text that is no complete
    // number, carries a fraction or does not fit; an empty text is 0.
    static bool wholeFromText(const QString& text, qint64* value);
    // A shown amount read back: grouping ignored, an empty caption is 0.
    static bool fromCaption(const QString& caption, qint64* value);
    // Rounds to the nearest whole number, halves to the even neighbour; false
    // when the result does not fit in 64 bits.
    static bool roundToWhole(long double value, qint64* out);

    // The rates as the totals panel names them, in the user's locale:
    // "IVA 19 % · Mano de obra 0,5 · Utilidad 0,25".
    static QString ratesCaption(const Rates& rates);
};
