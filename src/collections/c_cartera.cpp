/*
 * Works out what clients owe by reading invoices and receipts, and writes nothing. Aging splits
 * open balances into age bands per client, Client_Statement merges a period's invoices and
 * receipts into one running balance, and Figures gathers one day's totals. The three share no
 * state and can be called in any order. Days are compared as ISO dates in half-open ranges, so a
 * stored date that carries a time still falls on its day.
 */
#include "c_cartera.h"

#include <algorithm>

#include "c_connections.h"
#include "c_project.h"
#include "data_access.h"
#include "error_reports.h"
#include "formats.h"

namespace {

const QString kNotFoundRows = QStringLiteral("La consulta realizada NO existe!!!");

QString iso(const QDate& d) {
    return Formats::isoDate(d);
}

}  // namespace

// The balance expression is pasted into the statement as text, while dates, type and state are
// bound, so the bind list must follow the order of the question marks. Invoices with a balance of
// zero or less are dropped before the sums: one paid in excess does not lower what the client owes
// on another.
QList<C_Cartera::ClientDebt> C_Cartera::Aging(const QDate& asOf) {
    // Ages by the invoice's date against day limits worked out here, so the
    // statement needs no engine's date functions. The invoices that owe are
    // summed per client first, on the index of what each owes; only those
    // clients are then named.
    const QString sql =
        QStringLiteral(
            "SELECT Client.Id, Client.Name, Client.Documents, Owed.Invoices, Owed.UpTo30, Owed.UpTo60, "
            "Owed.UpTo90, Owed.Over90, Owed.Total FROM (SELECT Project.Id_Client AS Id_Client, "
            "count(*) AS Invoices, "
            "sum(CASE WHEN Project.CreateDate >= ? THEN %1 ELSE 0 END) AS UpTo30, "
            "sum(CASE WHEN Project.CreateDate < ? AND Project.CreateDate >= ? THEN %1 ELSE 0 END) AS UpTo60, "
            "sum(CASE WHEN Project.CreateDate < ? AND Project.CreateDate >= ? THEN %1 ELSE 0 END) AS UpTo90, "
            "sum(CASE WHEN Project.CreateDate < ? THEN %1 ELSE 0 END) AS Over90, sum(%1) AS Total "
            "FROM Project WHERE Project.CampoType_Operator = ? AND %1 > 0 AND Project.State_Project <> ? "
            "GROUP BY Project.Id_Client) Owed "
            "INNER JOIN Client ON Client.Id = Owed.Id_Client ORDER BY Owed.Total DESC, Client.Name")
            .arg(C_Project::balanceExpression());
    // For asOf 2026-03-31 the limits are 2026-03-01, 2026-01-30 and 2025-12-31. An invoice of
    // 2026-03-01 is 30 days old and counts in upTo30; one of 2026-02-28 is 31 days old and counts
    // in upTo60. The first band has no upper limit, so an invoice dated after asOf falls in it
    // too.
    const QString d30 = iso(asOf.addDays(-30));
    const QString d60 = iso(asOf.addDays(-60));
    const QString d90 = iso(asOf.addDays(-90));
    const RowTable t = DataAccess::readRows(
        C_Connections::StringConnect_Access_consult(), sql,
        {d30, d30, d60, d60, d90, d90, C_Project::invoice(), C_Project::annulled()}, kNotFoundRows);
    QList<ClientDebt> out;
    out.reserve(t.rowCount());
    // Columns are read by position. The ninth, Owed.Total, serves only the ordering:
    // ClientDebt::total() adds the four bands again.
    for (int r = 0; r < t.rowCount(); ++r) {
        ClientDebt d;
        d.Id_Client = t.value(0, r).toLongLong();
        d.name = t.text(1, r);
        d.document = t.text(2, r);
        d.invoices = t.value(3, r).toLongLong();
        d.upTo30 = t.value(4, r).toLongLong();
        d.upTo60 = t.value(5, r).toLongLong();
        d.upTo90 = t.value(6, r).toLongLong();
        d.over90 = t.value(7, r).toLongLong();
        out << d;
    }
    return out;
}

// Builds the opening balance from everything dated before the period, then lists what lies inside
// it. Both halves cut at the same s.from, one with "<" and the other with ">=", so no document is
// counted twice or lost between them.
C_Cartera::Statement C_Cartera::Client_Statement(qint64 Id_Client, const QDate& from,
                                                 const QDate& to) {
    Statement s;
    s.from = iso(from);
    s.to = iso(to);
    // For a period ending 2026-03-31 the limit is 2026-04-01, exclusive: a receipt stored as
    // 2026-03-31T18:20 is still inside, which a comparison with "<= 2026-03-31" would leave out.
    const QString end = iso(to.addDays(1));  // dates may carry a time after the day
    const QString connection = C_Connections::StringConnect_Access_consult();
    const RowTable client = DataAccess::readRows(
        connection, QStringLiteral("SELECT Name, Documents FROM Client WHERE Id = ?"), {Id_Client},
        kNotFoundRows);
    s.clientName = client.text(0, 0);
    s.clientDocument = client.text(1, 0);

    // Owed before the period: invoices less deposits, less receipts.
    const qint64 invoicedBefore = DataAccess::readNumber(
        connection,
        QStringLiteral(
            "SELECT coalesce(sum(coalesce(VR_Total, 0) - coalesce(VR_Abono, 0)), 0) FROM Project "
            "WHERE Id_Client = ? AND CampoType_Operator = ? AND State_Project <> ? AND CreateDate "
            "< ?"),
        {Id_Client, C_Project::invoice(), C_Project::annulled(), s.from}, kNotFoundRows);
    // Receipts of an annulled invoice are left out along with the invoice; counting them alone
    // would make the client appear to have paid for nothing.
    const qint64 receivedBefore = DataAccess::readNumber(
        connection,
        QStringLiteral(
            "SELECT coalesce(sum(Receipt.Amount), 0) FROM Receipt INNER JOIN Project ON Project.Id "
            "= "
            "Receipt.Id_Project WHERE Receipt.Id_Client = ? AND Receipt.CreateDate < ? AND "
            "Receipt.Annul_Date IS NULL AND Project.State_Project <> ?"),
        {Id_Client, s.from, C_Project::annulled()}, kNotFoundRows);
    // Invoices of 500000 with deposits of 100000, less receipts of 150000, open the statement at
    // 250000. The result is negative when more was received than invoiced.
    s.opening = invoicedBefore - receivedBefore;

    // The sort keys travel beside the line because StatementLine has no room for them: the key is
    // the row's Id, which the statement does not show.
    struct Entry {
        QString date;
        int order;  // an invoice before the receipts of its day
        qint64 key;
        StatementLine line;
    };
    QList<Entry> entries;
    const RowTable invoices = DataAccess::readRows(
        connection,
        QStringLiteral(
            "SELECT Id, Id_Operator, CreateDate, Description, coalesce(VR_Total, 0), "
            "coalesce(VR_Abono, 0) FROM Project WHERE Id_Client = ? AND CampoType_Operator = ? AND "
            "State_Project <> ? AND CreateDate >= ? AND CreateDate < ?"),
        {Id_Client, C_Project::invoice(), C_Project::annulled(), s.from, end}, kNotFoundRows);
    for (int r = 0; r < invoices.rowCount(); ++r) {
        StatementLine l;
        // The time is cut off so that the sort sees equal dates for one day and lets the order
        // field decide, even when a receipt carries an earlier hour than its invoice.
        l.date = invoices.text(2, r).left(10);
        l.document = QStringLiteral("Factura N° %1").arg(invoices.text(1, r));
        l.detail = invoices.text(3, r);
        l.charge = invoices.value(4, r).toLongLong();
        // The deposit is credited on the invoice's own line, since it is kept on the invoice and
        // has no receipt row.
        l.credit = invoices.value(5, r).toLongLong();
        entries.append({l.date, 0, invoices.value(0, r).toLongLong(), l});
    }
    const RowTable receipts = DataAccess::readRows(
        connection,
        QStringLiteral(
            "SELECT Receipt.Id, Receipt.Id_Operator, Receipt.CreateDate, Project.Id_Operator, "
            "Receipt.Method, Receipt.Amount FROM Receipt INNER JOIN Project ON Project.Id = "
            "Receipt.Id_Project WHERE Receipt.Id_Client = ? AND Receipt.CreateDate >= ? AND "
            "Receipt.CreateDate < ? AND Receipt.Annul_Date IS NULL AND Project.State_Project <> ?"),
        {Id_Client, s.from, end, C_Project::annulled()}, kNotFoundRows);
    for (int r = 0; r < receipts.rowCount(); ++r) {
        StatementLine l;
        l.date = receipts.text(2, r).left(10);
        l.document = QStringLiteral("Recibo N° %1").arg(receipts.text(1, r));
        l.detail = QStringLiteral("Pago a la factura N° %1, %2")
                       .arg(receipts.text(3, r), receipts.text(4, r));
        l.credit = receipts.value(5, r).toLongLong();
        entries.append({l.date, 1, receipts.value(0, r).toLongLong(), l});
    }
    // Ids settle what date and kind leave equal. std::sort does not keep the order of equal
    // elements, so without them the lines of one day could change places between two readings.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.date != b.date) return a.date < b.date;
        if (a.order != b.order) return a.order < b.order;
        return a.key < b.key;
    });
    // From an opening of 250000, an invoice of 300000 with a deposit of 50000 gives 500000, and a
    // receipt of 200000 then gives 300000. This must follow the sort, as each balance depends on
    // the lines before it.
    qint64 running = s.opening;
    for (Entry& e : entries) {
        running += e.line.charge - e.line.credit;
        e.line.balance = running;
        s.lines << e.line;
    }
    return s;
}

// A quick sale of 80000, an invoice of 500000 with a deposit of 100000 and a receipt of 50000 on
// the same day give salesToday 580000 and receivedToday 230000.
C_Cartera::Glance C_Cartera::Figures(const QDate& today) {
    Glance g;
    const QString connection = C_Connections::StringConnect_Access_consult();
    const QString day = iso(today);
    const QString next = iso(today.addDays(1));
    // The day's documents on the dates' index.
    const RowTable sold = DataAccess::readRows(
        connection,
        QStringLiteral(
            "SELECT coalesce(sum(VR_Total), 0), coalesce(sum(CASE WHEN CampoType_Operator = ? THEN "
            "coalesce(VR_Abono, 0) ELSE VR_Total END), 0) FROM Project WHERE CreateDate >= ? AND "
            "CreateDate < ? AND CampoType_Operator IN (?, ?) AND State_Project <> ?"),
        {C_Project::invoice(), day, next, C_Project::invoice(), C_Project::sale(),
         C_Project::annulled()},
        kNotFoundRows, ErrorReports::SilentTimeout);
    g.salesToday = sold.value(0, 0).toLongLong();
    // Receipts count on their own date, whatever the day of their invoice, so money received today
    // for an old invoice is included.
    g.receivedToday =
        sold.value(1, 0).toLongLong() +
        DataAccess::readNumber(
            connection,
            QStringLiteral("SELECT coalesce(sum(Amount), 0) FROM Receipt WHERE "
                           "CreateDate >= ? AND CreateDate < ? AND Annul_Date IS NULL"),
            {day, next}, kNotFoundRows, ErrorReports::SilentTimeout);
    // Uses the same conditions as Aging, without the split by date or client.
    g.owed = DataAccess::readNumber(
        connection,
        QStringLiteral(
            "SELECT coalesce(sum(%1), 0) FROM Project WHERE CampoType_Operator = ? AND %1 > 0 AND "
            "State_Project <> ?")
            .arg(C_Project::balanceExpression()),
        {C_Project::invoice(), C_Project::annulled()}, kNotFoundRows, ErrorReports::SilentTimeout);
    g.toReconcile = DataAccess::readNumber(
        connection,
        QStringLiteral(
            "SELECT count(*) FROM Project WHERE CampoType_Operator = ? AND State_Project = ?"),
        {C_Project::invoice(), C_Project::stateFor(C_Project::invoice())}, kNotFoundRows,
        ErrorReports::SilentTimeout);
    return g;
}
