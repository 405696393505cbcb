// Amounts shown grouped and read back plain, in several locales: any text
// reads without a fault, a number read is finite, and every whole amount
// comes back from its grouped form unchanged.
#include <QLocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "c_operativeval.h"
#include "formats.h"
#include "project_totals.h"
#include "quiet_messages.h"

// The rates come from the database, which this target has none of.
RowTable C_OperativeVal::SearchValuesOperatives() { return RowTable(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietMessages();
    if (size < 1) return 0;
    static const QLocale locales[] = {QLocale(QLocale::Spanish, QLocale::Colombia), QLocale::c(),
                                      QLocale(QLocale::German, QLocale::Germany),
                                      QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::French, QLocale::France)};
    QLocale::setDefault(locales[data[0] % (sizeof locales / sizeof locales[0])]);
    ++data;
    --size;

    if (size >= sizeof(qint64)) {
        qint64 amount;
        std::memcpy(&amount, data, sizeof amount);
        qint64 back = -1;
        const QString shown = Formats::money(amount);
        if (!ProjectTotals::fromCaption(shown, &back) || back != amount) abort();
    }

    const QString text = textOf(data, size);
    double v = 0;
    if (Formats::parseNumber(text, &v) && !std::isfinite(v)) abort();
    qint64 whole = 0;
    ProjectTotals::wholeFromText(text, &whole);
    if (Formats::parseNumber(text, &v)) {
        // What the program writes of a number it read, it reads again.
        double again = 0;
        if (!Formats::parseNumber(Formats::number(v), &again)) abort();
    }
    return 0;
}
