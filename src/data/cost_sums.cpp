#include "cost_sums.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data_access.h"
#include "error_reports.h"

QStringList CostSums::definitions(const QString& ifNotExists) {
    return {QStringLiteral("CREATE TABLE %1Cost_Sum (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "Id_Project INTEGER NOT NULL REFERENCES Project(Id), Id_TC_Inputs INTEGER, "
                           "Id_TC_Measure INTEGER, Id_Provider INTEGER, Lines INTEGER NOT NULL, "
                           "Invoiced INTEGER NOT NULL, Bought INTEGER NOT NULL, Price_Change INTEGER NOT NULL)")
                .arg(ifNotExists),
            QStringLiteral("CREATE INDEX %1IX_Cost_Sum_Project ON Cost_Sum (Id_Project)").arg(ifNotExists),
            // Every closed invoice's sums added up per supply and measure: an
            // offer's cost history is one row. A row per material, so that
            // closing an invoice of many materials writes into a few pages.
            QStringLiteral("CREATE TABLE %1Cost_Material (Id_TC_Inputs INTEGER NOT NULL, "
                           "Id_TC_Measure INTEGER NOT NULL, Lines INTEGER NOT NULL, Invoiced INTEGER NOT NULL, "
                           "Bought INTEGER NOT NULL, PRIMARY KEY (Id_TC_Inputs, Id_TC_Measure))")
                .arg(ifNotExists),
            // The invoices closed on a day, whose sums a price changed that
            // day moves.
            QStringLiteral("CREATE INDEX %1IX_Project_Reconciled ON Project (Reconcile_Date)").arg(ifNotExists)};
}

QString CostSums::dayPrice() {
    return QStringLiteral(
        "coalesce((SELECT Price_History.Price_Before FROM Price_History WHERE Price_History.Id_Price = "
        "Project_Detail.Id_Price AND Price_History.CreateDate > Project.Reconcile_Date ORDER BY "
        "Price_History.CreateDate, Price_History.Id LIMIT 1), Suppliers_List_Prices.Price)");
}

QString CostSums::priceChange() {
    return QStringLiteral(
               "SUM(CASE WHEN Project_Detail.Id_Price IS NULL OR Project.Reconcile_Date IS NULL THEN 0 ELSE "
               "CAST(ROUND(Project_Detail.Quantity * (%1 - Project_Detail.VR_Unit) * 100) AS BIGINT) END)")
        .arg(dayPrice());
}

QString CostSums::fillStatement(const QString& condition) {
    // A line of an entry the price list no longer has sums with the lines
    // of no entry (null keys) and no price change, as it would be read from
    // the lines themselves.
    return QStringLiteral(
               "INSERT INTO Cost_Sum (Id_Project, Id_TC_Inputs, Id_TC_Measure, Id_Provider, Lines, Invoiced, "
               "Bought, Price_Change) SELECT Project.Id, Suppliers_List_Prices.Id_TC_Inputs, "
               "Suppliers_List_Prices.Id_TC_Measure, Suppliers_List_Prices.Id_Provider, count(*), "
               "SUM(CAST(ROUND(Project_Detail.VR_Total * 100) AS BIGINT)), "
               "SUM(CAST(ROUND(Project_Detail.Vr_FactProvider * 100) AS BIGINT)), coalesce(%1, 0) "
               "FROM Project INNER JOIN Project_Detail ON Project_Detail.Id_Project = Project.Id "
               "LEFT JOIN Suppliers_List_Prices ON Suppliers_List_Prices.Id = Project_Detail.Id_Price "
               "WHERE Project.CampoType_Operator = ? AND Project.State_Project = ? "
               "AND Project_Detail.Vr_FactProvider IS NOT NULL AND %2 "
               "GROUP BY Project.Id, Suppliers_List_Prices.Id_TC_Inputs, Suppliers_List_Prices.Id_TC_Measure, "
               "Suppliers_List_Prices.Id_Provider")
        .arg(priceChange(), condition);
}

QVariantList CostSums::fillValues() { return {QStringLiteral("Factura"), QStringLiteral("Cancelado")}; }

QString CostSums::materialSums(const QString& condition) {
    return QStringLiteral(
               "SELECT Cost_Sum.Id_TC_Inputs, Cost_Sum.Id_TC_Measure, SUM(Cost_Sum.Lines) AS Lines, "
               "SUM(Cost_Sum.Invoiced) AS Invoiced, SUM(Cost_Sum.Bought) AS Bought FROM Cost_Sum "
               "WHERE Cost_Sum.Id_TC_Inputs IS NOT NULL AND Cost_Sum.Id_TC_Measure IS NOT NULL AND %1 "
               "GROUP BY Cost_Sum.Id_TC_Inputs, Cost_Sum.Id_TC_Measure")
        .arg(condition);
}

bool CostSums::refill(const QString& connection, const QString& condition, const QVariant& value, bool materials) {
    const QString ofTheInvoices =
        QStringLiteral("Cost_Sum.Id_Project IN (SELECT Project.Id FROM Project WHERE %1)").arg(condition);
    const auto write = [&](const QString& sql, const QVariantList& values) {
        return DataAccess::write(connection, sql, values, ErrorReports::userNotFoundText()) == DataAccess::ok();
    };
    QVariantList values = fillValues();
    values << value;
    // The materials' totals lose what the invoices' sums held and gain what
    // they hold now. Added in the materials' order, so that two terminals
    // closing at once take the rows in the same order.
    return (!materials ||
            write(QStringLiteral("UPDATE Cost_Material SET Lines = Cost_Material.Lines - Held.Lines, Invoiced = "
                                 "Cost_Material.Invoiced - Held.Invoiced, Bought = Cost_Material.Bought - "
                                 "Held.Bought FROM (") +
                      materialSums(ofTheInvoices) +
                      QStringLiteral(") Held WHERE Cost_Material.Id_TC_Inputs = Held.Id_TC_Inputs AND "
                                     "Cost_Material.Id_TC_Measure = Held.Id_TC_Measure"),
                  {value})) &&
           write(QStringLiteral("DELETE FROM Cost_Sum WHERE ") + ofTheInvoices, {value}) &&
           write(fillStatement(condition), values) &&
           (!materials ||
            write(QStringLiteral("INSERT INTO Cost_Material (Id_TC_Inputs, Id_TC_Measure, Lines, Invoiced, Bought) ") +
                      materialSums(ofTheInvoices) +
                      QStringLiteral(" ORDER BY Cost_Sum.Id_TC_Inputs, Cost_Sum.Id_TC_Measure ON CONFLICT "
                                     "(Id_TC_Inputs, Id_TC_Measure) DO UPDATE SET Lines = Cost_Material.Lines + "
                                     "excluded.Lines, Invoiced = Cost_Material.Invoiced + excluded.Invoiced, "
                                     "Bought = Cost_Material.Bought + excluded.Bought"),
                  {value}));
}

bool CostSums::keep(const QString& connection, qint64 Id_Project) {
    return refill(connection, QStringLiteral("Project.Id = ?"), Id_Project, true);
}

bool CostSums::refreshClosedOn(const QString& connection, const QString& day) {
    // A price changed on the day moves only the price part: the lines, what
    // they were invoiced at and what they cost stay, and so do the
    // materials' totals.
    return refill(connection, QStringLiteral("Project.Reconcile_Date = ?"), day, false);
}

bool CostSums::rebuild(QSqlDatabase& db, QString* error) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("DELETE FROM Cost_Sum")) ||
        !q.prepare(fillStatement(QStringLiteral("1 = 1")))) {
        if (error) *error = q.lastError().text();
        return false;
    }
    for (const QVariant& v : fillValues()) q.addBindValue(v);
    if (!q.exec()) {
        if (error) *error = q.lastError().text();
        return false;
    }
    return rebuildMaterials(db, error);
}

bool CostSums::rebuildMaterials(QSqlDatabase& db, QString* error) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("DELETE FROM Cost_Material")) ||
        !q.exec(QStringLiteral("INSERT INTO Cost_Material (Id_TC_Inputs, Id_TC_Measure, Lines, Invoiced, Bought) ") +
                materialSums(QStringLiteral("1 = 1")))) {
        if (error) *error = q.lastError().text();
        return false;
    }
    return true;
}
