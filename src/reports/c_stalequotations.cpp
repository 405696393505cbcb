#include "c_stalequotations.h"

#include "c_connections.h"
#include "c_project.h"
#include "cost_figures.h"
#include "data_access.h"
#include "formats.h"

namespace {

const QString kNotFound = QStringLiteral("No hay cotizaciones abiertas con precios desactualizados.");

// What today's price of a line's entry adds to the line as quoted, in
// hundredths: quantity x (price now - quoted unit value). Worked on the
// price difference, not on the two totals, so that a price that has not
// changed adds exactly nothing whatever the line's rounding.
const QString kChange = QStringLiteral(
    "SUM(CASE WHEN Suppliers_List_Prices.Price IS NULL THEN 0 ELSE "
    "CAST(ROUND(Project_Detail.Quantity * (Suppliers_List_Prices.Price - Project_Detail.VR_Unit) * 100) AS BIGINT) "
    "END)");

}  // namespace

qint64 C_StaleQuotations::Quotation::then() const { return CostFigures::wholeFromCents(thenCents); }

qint64 C_StaleQuotations::Quotation::now() const { return CostFigures::wholeFromCents(thenCents + changeCents); }

bool C_StaleQuotations::Quotation::differencePercent(double* percent) const {
    if (thenCents == 0) return false;
    *percent = double(changeCents) * 100.0 / double(thenCents);
    return true;
}

QVector<C_StaleQuotations::Quotation> C_StaleQuotations::Quotations(const QDate& from, const QDate& to) {
    // The quotations of the period on the index by type, state and date;
    // whether one was invoiced on the quotation key's index. Their lines are
    // summed first, and only the quotations that rose are then named (a few
    // thousand client lookups instead of one per line). Dates may carry a
    // time after the day.
    const QString sql =
        QStringLiteral("SELECT Project.Id, Project.Id_Operator, Project.CreateDate, Client.Name, Lines.Quoted, "
                       "Lines.Change FROM (SELECT Project_Detail.Id_Project AS Id_Project, "
                       "SUM(CAST(ROUND(Project_Detail.VR_Total * 100) AS BIGINT)) AS Quoted, ") +
        kChange +
        QStringLiteral(" AS Change FROM Project INNER JOIN Project_Detail ON Project_Detail.Id_Project = Project.Id "
                       "LEFT JOIN Suppliers_List_Prices ON Suppliers_List_Prices.Id = Project_Detail.Id_Price "
                       "WHERE Project.CampoType_Operator = ? AND Project.State_Project = ? "
                       "AND Project.CreateDate >= ? AND Project.CreateDate < ? "
                       "AND NOT EXISTS (SELECT 1 FROM Project Invoice WHERE Invoice.Id_Quotation = Project.Id "
                       "AND Invoice.State_Project <> ?) GROUP BY Project_Detail.Id_Project) Lines "
                       "INNER JOIN Project ON Project.Id = Lines.Id_Project "
                       "LEFT JOIN Client ON Client.Id = Project.Id_Client "
                       "WHERE Lines.Change > 0 ORDER BY Project.CreateDate DESC, Project.Id DESC");
    const RowTable rows = DataAccess::readRows(
        C_Connections::StringConnect_Access_consult(), sql,
        {C_Project::quotation(), C_Project::stateFor(C_Project::quotation()), Formats::isoDate(from),
         Formats::isoDate(to.addDays(1)), C_Project::annulled()},
        kNotFound);
    QVector<Quotation> out;
    out.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        Quotation q;
        q.Id_Project = rows.value(0, r).toLongLong();
        q.Id_Operator = rows.value(1, r).toLongLong();
        q.CreateDate = rows.text(2, r);
        q.clientName = rows.text(3, r);
        q.thenCents = rows.value(4, r).toLongLong();
        q.changeCents = rows.value(5, r).toLongLong();
        out.append(q);
    }
    return out;
}
