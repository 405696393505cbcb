#pragma once

#include <QString>
#include <QtGlobal>

// A whole amount of pesos in words, as Colombian invoices and collection
// bills write it: "OCHOCIENTOS CUARENTA Y OCHO MIL SEISCIENTOS DIECINUEVE
// PESOS M/CTE".
class AmountWords {
public:
    // The largest amount written in words (999.999.999.999.999).
    static constexpr qint64 maxAmount() { return 999999999999999LL; }

    // The number alone, in upper case: 21 → "VEINTIUNO", 21000 → "VEINTIÚN
    // MIL", 1000000 → "UN MILLÓN". A negative amount starts with "MENOS".
    // Beyond maxAmount() the digits are written instead.
    static QString number(qint64 amount);
    // The amount followed by "PESOS M/CTE" ("DE PESOS" after an exact
    // million, "PESO" for one).
    static QString pesos(qint64 amount);
    // "SON: " + pesos(amount), the line a printed bill carries.
    static QString son(qint64 amount) { return QStringLiteral("SON: ") + pesos(amount); }
};
