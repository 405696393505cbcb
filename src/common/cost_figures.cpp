/*
 * Adds up reconciled lines in hundredths and turns the sums into percentages and rounded amounts
 * for display. Both percentages divide by the invoiced sum, so when it is zero they return false
 * and leave the output untouched.
 */
#include "cost_figures.h"

#include <QLocale>

#include "formats.h"

bool CostFigures::differencePercent(double* percent) const {
    if (invoicedCents == 0) return false;
    *percent = double(invoicedCents - boughtCents) * 100.0 / double(invoicedCents);
    return true;
}

bool CostFigures::realCostPercent(double* percent) const {
    if (invoicedCents == 0) return false;
    *percent = double(boughtCents - invoicedCents) * 100.0 / double(invoicedCents);
    return true;
}

void CostFigures::add(const CostFigures& other) {
    lines += other.lines;
    invoicedCents += other.invoicedCents;
    boughtCents += other.boughtCents;
    priceCents += other.priceCents;
}

// 250 gives 2, 350 gives 4 and -350 gives -4: the division cuts towards zero, and a rest above
// half, or exactly half beside an odd amount, moves the result one away from it.
qint64 CostFigures::wholeFromCents(qint64 cents) {
    qint64 whole = cents / 100;  // towards zero
    const qint64 rest = cents % 100;
    const qint64 half = rest < 0 ? -rest : rest;
    const qint64 away = cents < 0 ? -1 : 1;
    if (half > 50 || (half == 50 && (whole % 2 != 0))) whole += away;
    return whole;
}

QString CostFigures::percentText(bool known, double percent) {
    if (!known) return QString();
    return QLocale().toString(percent, 'f', 1) + QStringLiteral(" %");
}

QString CostFigures::historyText() const {
    double percent = 0;
    if (lines <= 0 || !realCostPercent(&percent)) return QString();
    const qint64 whole = Formats::roundHalfEven(percent);
    // A negative figure brings its own minus; only the plus has to be added.
    const QString sign = whole > 0 ? QStringLiteral("+") : QString();
    return QStringLiteral("Costo real histórico: %1%2 % en %3 %4")
        .arg(sign, QLocale().toString(whole), QLocale().toString(lines),
             lines == 1 ? QStringLiteral("línea") : QStringLiteral("líneas"));
}
