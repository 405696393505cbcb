#pragma once

#include <QDate>
#include <QString>
#include <QVector>
#include <QtGlobal>

// The open quotations whose materials cost more today than when they were
// quoted: each line's price entry priced now against the unit value the
// line was quoted at. Open means stored as a quotation ("N/A": a quotation is
// never annulled) and not invoiced by an invoice that still stands (one made
// and annulled leaves the quotation open). Lines of no price entry, or of an
// entry gone from the list, keep their quoted value.
class C_StaleQuotations {
public:
    struct Quotation {
        qint64 Id_Project = 0;
        qint64 Id_Operator = 0;
        QString CreateDate;  // ISO
        QString clientName;
        qint64 thenCents = 0;    // the materials as quoted, in hundredths
        qint64 changeCents = 0;  // what today's prices add (above zero)

        qint64 then() const;
        qint64 now() const;
        qint64 difference() const { return now() - then(); }
        // The difference as a percentage of the quoted materials; false when
        // they were quoted at nothing.
        bool differencePercent(double* percent) const;
    };

    // The quotations of the period (both days included) whose materials rose
    // in all: today's prices add more than the falls take away. Newest first.
    // None is an answer; an engine's failure is reported and gives none.
    static QVector<Quotation> Quotations(const QDate& from, const QDate& to);
};
