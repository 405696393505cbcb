#include "formats.h"

#include <QLocale>
#include <cfenv>
#include <cmath>

QString Formats::isoDate(const QDate& date) { return date.toString(Qt::ISODate); }

QString Formats::todayIso() { return isoDate(QDate::currentDate()); }

QString Formats::shortDate(const QDate& date) {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // Some locales write two-digit years in their short form; we never do.
    if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return date.toString(format);
}

QString Formats::shortDateFromIso(const QString& iso) {
    const QDate d = QDate::fromString(iso, Qt::ISODate);
    return d.isValid() ? shortDate(d) : iso;
}

bool Formats::parseNumber(const QString& text, double* value) {
    bool ok = false;
    const double v = QLocale().toDouble(text, &ok);
    if (!ok || !std::isfinite(v)) return false;
    if (value) *value = v;
    return true;
}

QString Formats::money(qint64 amount) {
    if (amount == 0) return QString();
    return QLocale().toString(amount);
}

QString Formats::number(double value) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

qint64 Formats::roundHalfEven(double value) {
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(previous);
    return qint64(r);
}
