#include "formats.h"

#include <QLocale>
#include <QRegularExpression>
#include <cfenv>
#include <cmath>
#include <cstdio>

namespace {

// The number grammar of one locale, with the parts a complete match names.
struct Grammar {
    QString group;
    QString decimal;
    QString minus;
    QString plus;
    QRegularExpression pattern;
};

QString alternatives(QStringList texts) {
    texts.removeDuplicates();
    for (QString& t : texts) t = QRegularExpression::escape(t);
    return QStringLiteral("(?:") + texts.join(QLatin1Char('|')) + QLatin1Char(')');
}

const Grammar& grammarOf(const QLocale& locale) {
    thread_local Grammar cached;
    thread_local bool made = false;
    const QString group = locale.groupSeparator();
    const QString decimal = locale.decimalPoint();
    const QString minus = locale.negativeSign();
    const QString plus = locale.positiveSign();
    if (made && cached.group == group && cached.decimal == decimal && cached.minus == minus && cached.plus == plus)
        return cached;
    QStringList groups = {group};
    // Locales that group with a (narrow) no-break space also take the blank
    // a keyboard types.
    if (group.size() == 1 && group.at(0).isSpace()) groups << QStringLiteral(" ") << QString(QChar(0x00A0));
    const QString pattern =
        QStringLiteral("^\\s*(?<sign>%1|%2)?(?<int>\\d{1,3}(?:%3\\d{3})+|\\d+)(?:%4(?<frac>\\d+))?"
                       "(?:[eE](?<exp>[+-]?\\d+))?\\s*$")
            .arg(alternatives({minus, QStringLiteral("-")}), alternatives({plus, QStringLiteral("+")}),
                 alternatives(groups), alternatives({decimal}));
    // Without Unicode properties \d and \s are the ASCII digits and blanks.
    cached = Grammar{group, decimal, minus, plus, QRegularExpression(pattern)};
    made = true;
    return cached;
}

// The parts of a complete number; false when the text is not one.
struct NumberParts {
    bool negative = false;
    QString digits;    // the whole part, without group separators
    QString fraction;  // the decimal digits
    QString exponent;
};

bool splitNumber(const QString& text, NumberParts* parts) {
    if (text.size() > 400) return false;  // no number anybody types
    const Grammar& g = grammarOf(QLocale());
    const QRegularExpressionMatch m = g.pattern.match(text);
    if (!m.hasMatch()) return false;
    const QString sign = m.captured(QStringLiteral("sign"));
    parts->negative = sign == g.minus || sign == QLatin1String("-");
    // The digits without their group separators; kept one by one rather than
    // through a pattern, which would be compiled again for every number read.
    const QString whole = m.captured(QStringLiteral("int"));
    parts->digits.clear();
    parts->digits.reserve(whole.size());
    for (const QChar c : whole)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) parts->digits.append(c);
    parts->fraction = m.captured(QStringLiteral("frac"));
    parts->exponent = m.captured(QStringLiteral("exp"));
    return true;
}

bool toDouble(const NumberParts& p, double* value) {
    QString plain = (p.negative ? QStringLiteral("-") : QString()) + p.digits;
    if (!p.fraction.isEmpty()) plain += QLatin1Char('.') + p.fraction;
    if (!p.exponent.isEmpty()) plain += QLatin1Char('e') + p.exponent;
    bool ok = false;
    const double v = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

}  // namespace

QLocale Formats::programLocale() {
    const QByteArray chosen = qgetenv("VELMORA_LOCALE").trimmed();
    const QLocale colombia(QLocale::Spanish, QLocale::Colombia);
    if (chosen.isEmpty()) return colombia;
    const QLocale named(QString::fromLatin1(chosen));
    // QLocale falls back to "C" for a name it does not know.
    if (named == QLocale::c() && chosen != "C" && chosen != "c") {
        std::fprintf(stderr, "VELMORA_LOCALE=%s: configuración regional desconocida; se usa es_CO.\n",
                     chosen.constData());
        return colombia;
    }
    return named;
}

void Formats::useProgramLocale() { QLocale::setDefault(programLocale()); }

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

Formats::NumberText Formats::numberText(const QString& text) {
    if (text.trimmed().isEmpty()) return NumberText::Empty;
    if (text.size() > 400) return NumberText::Invalid;
    const QRegularExpressionMatch m =
        grammarOf(QLocale()).pattern.match(text, 0, QRegularExpression::PartialPreferCompleteMatch);
    if (m.hasMatch()) return NumberText::Complete;
    return m.hasPartialMatch() ? NumberText::Partial : NumberText::Invalid;
}

bool Formats::parseNumber(const QString& text, double* value) {
    NumberParts parts;
    double v = 0;
    if (!splitNumber(text, &parts) || !toDouble(parts, &v)) return false;
    if (value) *value = v;
    return true;
}

bool Formats::parseWhole(const QString& text, qint64* value, bool* fraction) {
    if (fraction) *fraction = false;
    NumberParts parts;
    if (!splitNumber(text, &parts)) return false;
    const bool zeros = QString(parts.fraction).remove(QLatin1Char('0')).isEmpty();
    if (parts.exponent.isEmpty()) {
        if (!zeros) {
            if (fraction) *fraction = true;
            return false;
        }
        // Whole numbers are read exactly, digit for digit.
        bool ok = false;
        const qint64 v = (parts.negative ? QStringLiteral("-") + parts.digits : parts.digits).toLongLong(&ok);
        if (!ok) return false;
        *value = v;
        return true;
    }
    double v = 0;
    if (!toDouble(parts, &v)) return false;
    if (v != std::trunc(v)) {
        if (fraction) *fraction = true;
        return false;
    }
    if (v >= 9223372036854775808.0 || v < -9223372036854775808.0) return false;
    *value = qint64(v);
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
