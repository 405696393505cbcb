#pragma once

#include <QString>
#include <QtGlobal>

// What a set of reconciled lines was invoiced at and really cost. The sums
// are kept in hundredths, added as 64-bit integers, so that they stay exact;
// they are rounded once, to whole amounts, when shown.
struct CostFigures {
    qint64 lines = 0;
    qint64 invoicedCents = 0;
    qint64 boughtCents = 0;
    // The part of bought - invoiced that comes from the prices of the lines'
    // entries changing between the document and its reconciliation (signed:
    // negative when they fell); the rest is more material, another provider ...
    qint64 priceCents = 0;

    qint64 invoiced() const { return wholeFromCents(invoicedCents); }
    qint64 bought() const { return wholeFromCents(boughtCents); }
    // Invoiced minus bought, as the payments screen shows it: negative when
    // the material cost more than was invoiced (an overrun).
    qint64 difference() const { return wholeFromCents(invoicedCents - boughtCents); }
    qint64 overrunCents() const { return boughtCents - invoicedCents; }
    // The difference split in two, each as difference() counts it (negative
    // for an overrun): what the prices' changes account for, and the rest.
    // The two always add up to difference().
    qint64 priceDifference() const { return wholeFromCents(-priceCents); }
    qint64 restDifference() const { return difference() - priceDifference(); }
    // The difference as a percentage of what was invoiced; false when
    // nothing was invoiced.
    bool differencePercent(double* percent) const;
    // How far the real cost ran from the invoiced one, as a percentage of the
    // invoiced (positive when it cost more); false when nothing was invoiced.
    bool realCostPercent(double* percent) const;

    void add(const CostFigures& other);

    // Hundredths to a whole amount, halves to the even neighbour.
    static qint64 wholeFromCents(qint64 cents);
    // "12,5 %" in the user's locale, one decimal; empty when there is no
    // percentage.
    static QString percentText(bool known, double percent);
    // The quotation screen's hint: "Costo real histórico: +12 % en 8 líneas";
    // empty when no line was reconciled or nothing was invoiced.
    QString historyText() const;
};
