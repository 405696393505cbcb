/*
 * Does the arithmetic of quotations and invoices in signed 64-bit whole amounts. compute() derives
 * the amounts from the materials value and a Rates, which readRates() fills from the database;
 * fractional results pass through roundToWhole(), and sums are checked for overflow. The functions
 * are static and share no state, and a result that does not fit is reported as false.
 */
#include "project_totals.h"

#include <QLocale>
#include <cfenv>
#include <cmath>

#include "c_operativeval.h"
#include "formats.h"

namespace {

// 2^63: the first value a signed 64-bit amount cannot hold.
constexpr long double kLimit = 9223372036854775808.0L;

}  // namespace

bool ProjectTotals::roundToWhole(long double value, qint64* out) {
    if (!std::isfinite(value)) return false;
    // nearbyintl() follows the thread's current rounding mode, so the mode is set for this one
    // call and then put back: 2.5 gives 2 and 3.5 gives 4.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double r = std::nearbyintl(value);
    std::fesetround(previous);
    // The range is tested before the cast, which is undefined for a value that does not fit. 2^63
    // itself is refused, while -2^63 still fits.
    if (r >= kLimit || r < -kLimit) return false;
    *out = qint64(r);
    return true;
}

bool ProjectTotals::compute(qint64 materials, const Rates& rates, bool withIva, ProjectTotals* out) {
    // Products in double precision, as the rates are doubles: 5 x 0.1 gives
    // 0.5 and rounds to 0, as a check by hand expects.
    ProjectTotals t;
    t.materials = materials;
    if (!roundToWhole(double(materials) * rates.labourFactor, &t.labour)) return false;
    if (!roundToWhole(double(materials) * rates.profitFactor, &t.profit)) return false;
    if (__builtin_add_overflow(t.materials, t.labour, &t.subtotal)) return false;
    if (__builtin_add_overflow(t.subtotal, t.profit, &t.subtotal)) return false;
    if (withIva) {
        // The product first, then the division, as the rate is a percentage.
        if (!roundToWhole(double(t.subtotal) * rates.iva / 100.0, &t.iva)) return false;
    }
    if (__builtin_add_overflow(t.subtotal, t.iva, &t.total)) return false;
    if (!roundToWhole(static_cast<long double>(t.total) / 2.0L, &t.suggested)) return false;
    *out = t;
    return true;
}

bool ProjectTotals::readRates(Rates* rates) {
    const RowTable row = C_OperativeVal::SearchValuesOperatives();
    if (row.isEmpty()) return false;
    rates->iva = row.value(1, 0).toDouble();
    rates->labourFactor = row.value(2, 0).toDouble();
    rates->profitFactor = row.value(3, 0).toDouble();
    return true;
}

bool ProjectTotals::lineTotal(double quantity, double unitPrice, qint64* total) {
    // Whole quantities of whole prices are multiplied exactly.
    if (std::fabs(quantity) < 9.2e18 && std::fabs(unitPrice) < 9.2e18) {
        // The bound of 9.2e18 keeps both casts defined, and converting back reveals a fraction.
        // 2.5 x 3 fails that test and is rounded from 7.5 to 8 below; a NaN fails the bound and is
        // refused by roundToWhole().
        const qint64 q = qint64(quantity);
        const qint64 p = qint64(unitPrice);
        if (double(q) == quantity && double(p) == unitPrice) return !__builtin_mul_overflow(q, p, total);
    }
    return roundToWhole(static_cast<long double>(quantity) * static_cast<long double>(unitPrice), total);
}

bool ProjectTotals::Rest_Sald(qint64 minuendo, qint64 Operator, qint64* balance) {
    // The balance is meaningful only when this returns true.
    return !__builtin_sub_overflow(minuendo, Operator, balance);
}

bool ProjectTotals::wholeFromText(const QString& text, qint64* value) {
    if (text.trimmed().isEmpty()) {
        *value = 0;
        return true;
    }
    return Formats::parseWhole(text, value);
}

bool ProjectTotals::fromCaption(const QString& caption, qint64* value) {
    return wholeFromText(caption, value);
}

QString ProjectTotals::ratesCaption(const Rates& rates) {
    return QStringLiteral("IVA %1 % · Mano de obra %2 · Utilidad %3")
        .arg(Formats::number(rates.iva), Formats::number(rates.labourFactor), Formats::number(rates.profitFactor));
}
