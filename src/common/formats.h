#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

// Number and date texts in the user's locale (QLocale()).
class Formats {
public:
    // Dates are stored as ISO text (2026-12-13).
    static QString isoDate(const QDate& date);
    static QString todayIso();
    // The locale's short date form, always with a four-digit year.
    static QString shortDate(const QDate& date);
    // ISO text from the database shown as a short date; other texts unchanged.
    static QString shortDateFromIso(const QString& iso);

    // Reads a number the way the user's locale writes it (group separators,
    // one decimal separator, sign, surrounding blanks, exponent). Only finite
    // values count as numbers.
    static bool parseNumber(const QString& text, double* value);

    // Whole amounts with the locale's grouping; nothing for zero.
    static QString money(qint64 amount);
    // A number as the locale writes it, without grouping and without trailing zeros.
    static QString number(double value);

    // Rounds to the nearest whole number, halves to the even neighbour.
    static qint64 roundHalfEven(double value);
};
