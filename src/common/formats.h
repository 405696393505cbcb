#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QtGlobal>

// Number and date texts in the program's locale (QLocale(), which
// useProgramLocale sets: Colombian Spanish unless chosen otherwise).
class Formats {
public:
    // Makes the program's locale the default of every formatting and every
    // widget: Spanish (Colombia), or the locale named by VELMORA_LOCALE
    // ("es_CO", "en_US", ...). Call before any window is made. An unknown
    // name leaves Colombian Spanish and is said on standard error.
    static void useProgramLocale();
    static QLocale programLocale();

    // Dates are stored as ISO text (2026-12-13).
    static QString isoDate(const QDate& date);
    static QString todayIso();
    // The locale's short date form, always with a four-digit year.
    static QString shortDate(const QDate& date);
    // ISO text from the database shown as a short date; other texts unchanged.
    static QString shortDateFromIso(const QString& iso);

    // How far a typed text is from being a number of the locale: a number
    // is an optional sign, digits either plain (61500) or grouped by three
    // with the group separator (61.500), an optional decimal separator with
    // its digits (1,5), an optional exponent (1e5), blanks around it.
    enum class NumberText {
        Empty,     // nothing but blanks
        Partial,   // not yet a number, but typing on can make one ("45.", "-")
        Complete,  // a well-formed number
        Invalid,   // no typing can make it one ("45.5555", "12a")
    };
    static NumberText numberText(const QString& text);

    // Reads a complete number (see numberText); false for anything else, an
    // empty text included, and for values that are not finite.
    static bool parseNumber(const QString& text, double* value);
    // Reads a complete number that is whole (a decimal part of zeros counts
    // as whole: "400,00") and fits in 64 bits, exactly. False otherwise;
    // *fraction, when given, tells whether a fraction was the reason.
    static bool parseWhole(const QString& text, qint64* value, bool* fraction = nullptr);

    // Whole amounts with the locale's grouping; nothing for zero.
    static QString money(qint64 amount);
    // A number as the locale writes it, without grouping and without trailing zeros.
    static QString number(double value);

    // Rounds to the nearest whole number, halves to the even neighbour.
    static qint64 roundHalfEven(double value);
};
