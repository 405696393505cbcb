/*
 * Spells a whole amount in Spanish by cutting it into billions (10^12), millions and a remainder,
 * each below a million, and those into thousands and hundreds. Each step joins the words of its
 * groups and leaves out a group that is zero, so zero itself is answered only at the top. A flag
 * travels down to tell whether a final "UNO" is shortened, which depends on the word that follows.
 */
#include "amount_words.h"

#include <QStringList>

namespace {

// The index is the number itself, 0 to 29; the empty entry 0 only keeps the positions aligned.
const char* const kUnits[] = {"",          "UNO",        "DOS",        "TRES",       "CUATRO",
                              "CINCO",     "SEIS",       "SIETE",      "OCHO",       "NUEVE",
                              "DIEZ",      "ONCE",       "DOCE",       "TRECE",      "CATORCE",
                              "QUINCE",    "DIECISÉIS",  "DIECISIETE", "DIECIOCHO",  "DIECINUEVE",
                              "VEINTE",    "VEINTIUNO",  "VEINTIDÓS",  "VEINTITRÉS", "VEINTICUATRO",
                              "VEINTICINCO", "VEINTISÉIS", "VEINTISIETE", "VEINTIOCHO", "VEINTINUEVE"};
// Indexed by the tens digit; the first three are empty because numbers under 30 come from kUnits.
const char* const kTens[] = {"", "", "", "TREINTA", "CUARENTA", "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA",
                             "NOVENTA"};
const char* const kHundreds[] = {"",           "CIENTO",      "DOSCIENTOS", "TRESCIENTOS", "CUATROCIENTOS",
                                 "QUINIENTOS", "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};

QString word(const char* w) { return QString::fromUtf8(w); }

// 1..999. apocope: the final "UNO" shortened, as before a noun ("VEINTIÚN MIL",
// "UN MILLÓN", "CIENTO UN MIL").
QString below1000(int n, bool apocope) {
    // Exactly 100 is "CIEN"; 101 to 199 take "CIENTO" from kHundreds.
    if (n == 100) return QStringLiteral("CIEN");
    QStringList parts;
    if (n >= 100) parts << word(kHundreds[n / 100]);
    const int rest = n % 100;
    QString tail;
    if (rest > 0 && rest < 30) {
        tail = word(kUnits[rest]);
    } else if (rest >= 30) {
        tail = word(kTens[rest / 10]);
        if (rest % 10) tail += QStringLiteral(" Y ") + word(kUnits[rest % 10]);
    }
    // 31 becomes "TREINTA Y UN"; 21 is one word and needs the accent, "VEINTIÚN".
    if (apocope && tail.endsWith(QLatin1String("UNO"))) {
        tail.chop(3);
        tail += rest == 21 ? QStringLiteral("ÚN") : QStringLiteral("UN");
    }
    if (!tail.isEmpty()) parts << tail;
    return parts.join(u' ');
}

// 1..999999: "MIL" alone for one thousand, never "UN MIL".
QString below1000000(int n, bool apocope) {
    const int thousands = n / 1000;
    const int rest = n % 1000;
    QStringList parts;
    if (thousands == 1) parts << QStringLiteral("MIL");
    else if (thousands > 1) parts << below1000(thousands, true) + QStringLiteral(" MIL");
    // The thousands are always shortened because "MIL" follows them. This last group obeys the
    // caller: 21 is "VEINTIUNO" at the end of a number but "VEINTIÚN" before "MILLONES".
    if (rest > 0) parts << below1000(rest, apocope);
    return parts.join(u' ');
}

// A count of millions or of billions (1..999999) before its noun.
QString countOf(qint64 n, const char* one, const char* many) {
    if (n == 1) return QStringLiteral("UN ") + QString::fromUtf8(one);
    return below1000000(int(n), true) + u' ' + QString::fromUtf8(many);
}

}  // namespace

QString AmountWords::number(qint64 amount) {
    if (amount < 0) {
        // The range is checked before the sign is turned, so the smallest 64-bit value, which has
        // no positive counterpart, never reaches the negation.
        if (amount < -maxAmount()) return QString::number(amount);
        return QStringLiteral("MENOS ") + number(-amount);
    }
    if (amount > maxAmount()) return QString::number(amount);
    if (amount == 0) return QStringLiteral("CERO");
    const qint64 billions = amount / 1000000000000LL;
    // 2001500000 gives 2001 here and 500000 in rest: "DOS MIL UN MILLONES QUINIENTOS MIL".
    const qint64 millions = amount / 1000000 % 1000000;
    const int rest = int(amount % 1000000);
    QStringList parts;
    if (billions > 0) parts << countOf(billions, "BILLÓN", "BILLONES");
    if (millions > 0) parts << countOf(millions, "MILLÓN", "MILLONES");
    if (rest > 0) parts << below1000000(rest, false);
    return parts.join(u' ');
}

QString AmountWords::pesos(qint64 amount) {
    // Digits take plain "PESOS": 10^15 would otherwise count as an exact million below and get
    // "DE".
    if (amount > maxAmount() || amount < -maxAmount()) return QString::number(amount) + QStringLiteral(" PESOS M/CTE");
    QString words = number(amount);
    // Before the noun a final "UNO" is shortened: "VEINTIÚN PESOS", "UN PESO".
    if (words.endsWith(QLatin1String("VEINTIUNO"))) words.replace(words.size() - 3, 3, QStringLiteral("ÚN"));
    else if (words.endsWith(QLatin1String("UNO"))) words.chop(1);
    const qint64 magnitude = amount < 0 ? -amount : amount;
    if (magnitude == 1) return words + QStringLiteral(" PESO M/CTE");
    // "UN MILLÓN DE PESOS", as for any noun after an exact million.
    const bool exactMillion = magnitude > 0 && magnitude % 1000000 == 0;
    // 1500000 takes plain "PESOS", and so does zero, although it divides by a million.
    return words + (exactMillion ? QStringLiteral(" DE PESOS M/CTE") : QStringLiteral(" PESOS M/CTE"));
}
