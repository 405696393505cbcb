#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

// What each closed invoice's reconciled lines add up to per supply, measure
// and provider of the price entry they were chosen from (Cost_Sum), kept as
// the invoice closes, in the closing's unit. The cost report reads these few
// rows per job instead of every line, its price entry and the entry's price
// history. Amounts in hundredths, each line rounded as the lines' own sums
// round it. The closed invoices' sums are also kept added up per supply and
// measure (Cost_Material), an offer's cost history.
class CostSums {
public:
    // The tables and their indexes as a new database has them (SQLite's words).
    static QStringList definitions(const QString& ifNotExists = QString());

    // A line's price entry's price on its invoice's reconciliation day, for
    // a line in scope (Project and Project_Detail joined, the entry as
    // Suppliers_List_Prices): the price the entry's first change after the
    // day replaced, or the entry's price when it has not changed since; null
    // for no entry. Meaningful only where Project.Reconcile_Date is known.
    static QString dayPrice();

    // The part of a line's overrun that comes from its price entry's price
    // changing between the document and the reconciliation, in hundredths,
    // summed over the lines in scope (the entry left joined): quantity x
    // (dayPrice() - invoiced unit value). A line of no entry, or of an
    // invoice closed before the day was kept, counts wholly in the rest (0
    // here). Signed: a price that fell gives a negative part.
    static QString priceChange();

    // Within a unit on connection: the sums of the invoice just closed, in
    // place of any it had.
    static bool keep(const QString& connection, qint64 Id_Project);
    // Within a unit on connection that changed prices on day (ISO): the sums
    // of the invoices closed that day made again. The price a line is
    // reconciled at is its entry's price at the end of that day, which a
    // change later that day moves; from the next day on it stays.
    static bool refreshClosedOn(const QString& connection, const QString& day);

    // Every closed invoice's sums made again from its lines: for a database
    // brought up to date, or lines written other than by closing.
    static bool rebuild(QSqlDatabase& db, QString* error);
    // The materials' totals made again from the invoices' sums.
    static bool rebuildMaterials(QSqlDatabase& db, QString* error);

private:
    // Sums the reconciled lines of the closed invoices that condition (on
    // Project, with '?' for its values) chooses into Cost_Sum. Bound values:
    // fillValues() and then the condition's own.
    static QString fillStatement(const QString& condition);
    static QVariantList fillValues();
    // The sums of the invoices that condition (with one value) chooses made
    // again; with materials, the materials' totals follow them.
    static bool refill(const QString& connection, const QString& condition, const QVariant& value, bool materials);
    // The invoices' sums of condition (on Cost_Sum) per supply and measure.
    static QString materialSums(const QString& condition);
};
