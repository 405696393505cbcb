#include "c_costreport.h"

#include "c_connections.h"
#include "cost_sums.h"
#include "data_access.h"
#include "database.h"

namespace {

const QString kNotFound = QStringLiteral("No hay facturas conciliadas en el periodo.");

// The closed invoices of the filter (on their own index); bound with binds().
const QString kClosedInPeriod = QStringLiteral(
    "Project.CampoType_Operator = ? AND Project.State_Project = ?"
    " AND Project.CreateDate >= ? AND Project.CreateDate <= ?"
    " AND (? = 0 OR Project.Id_Client = ?)");

// Those invoices, then their reconciled lines.
const QString kReconciled =
    QStringLiteral(" FROM Project INNER JOIN Project_Detail ON Project_Detail.Id_Project = Project.Id WHERE ") +
    kClosedInPeriod + QStringLiteral(" AND Project_Detail.Vr_FactProvider IS NOT NULL");

// Those invoices with the sums kept per material as each closed (CostSums).
// On the server each invoice's sums are looked up by its key, in a lateral
// subquery its planner keeps as it is written: joined, the planner read all
// the kept sums and hashed them for a year's few hundred invoices. The file's
// planner does the lookups by itself.
QString summed() {
    return (DataAccess::onServer() ? QStringLiteral(" FROM Project CROSS JOIN LATERAL (SELECT * FROM Cost_Sum WHERE "
                                                    "Cost_Sum.Id_Project = Project.Id OFFSET 0) Cost_Sum WHERE ")
                                   : QStringLiteral(" FROM Project INNER JOIN Cost_Sum ON Cost_Sum.Id_Project = "
                                                    "Project.Id WHERE ")) +
           kClosedInPeriod;
}

QVariantList binds(const C_CostReport::Filter& f) {
    return {QStringLiteral("Factura"), QStringLiteral("Cancelado"), f.from, f.to, f.client, f.client};
}

// The joins of kReconciled stand between FROM and WHERE.
QString withJoins(const QString& joins) {
    QString sql = kReconciled;
    return sql.insert(sql.indexOf(QStringLiteral(" WHERE")), joins);
}

RowTable read(const QString& sql, const QVariantList& values) {
    // No reconciled line in the period (or no client yet) is an answer, not a
    // failure: only the engine's failures are reported.
    RowTable table;
    DbError error;
    if (!Database::select(C_Connections::StringConnect_Access_consult(), sql, values, &table, &error)) {
        ErrorReports::readError(error, kNotFound);
        return RowTable();
    }
    return table;
}

}  // namespace

RowTable C_CostReport::Jobs(const Filter& f) {
    // Summed per invoice first; each of those few is then named, not every
    // client the join could reach.
    return read(QStringLiteral("SELECT Project.Id_Operator, Project.CreateDate, (SELECT Client.Name FROM Client "
                               "WHERE Client.Id = Project.Id_Client), SUM(Cost_Sum.Lines), SUM(Cost_Sum.Invoiced), "
                               "SUM(Cost_Sum.Bought)") +
                    summed() +
                    QStringLiteral(" GROUP BY Project.Id, Project.Id_Operator, Project.CreateDate, Project.Id_Client "
                                   "ORDER BY SUM(Cost_Sum.Bought) - SUM(Cost_Sum.Invoiced) DESC, Project.CreateDate, "
                                   "Project.Id_Operator"),
                binds(f));
}

RowTable C_CostReport::Offers(const Filter& f, Grouping grouping) {
    // Summed per group first, on the price entries' own keys: the few groups
    // are then named once each. A group of lines of no known entry has null
    // keys, so its names come back null. Per material and per provider the
    // sums kept as each invoice closed are added up; per entry the lines
    // themselves are read.
    const bool material = grouping != PerProvider;
    const bool provider = grouping != PerMaterial;
    const QString keyTable =
        grouping == PerEntry ? QStringLiteral("Suppliers_List_Prices.") : QStringLiteral("Cost_Sum.");
    QStringList keys;
    QString names;
    QString joins;
    if (material) {
        keys << keyTable + QStringLiteral("Id_TC_Inputs") << keyTable + QStringLiteral("Id_TC_Measure");
        names += QStringLiteral("TC_Inputs.Id, TC_Inputs.Description, TC_Measure.Id, TC_Measure.Description, ");
        joins += QStringLiteral(" LEFT JOIN TC_Inputs ON TC_Inputs.Id = Lines.Id_TC_Inputs"
                                " LEFT JOIN TC_Measure ON TC_Measure.Id = Lines.Id_TC_Measure");
    } else {
        names += QStringLiteral("NULL, NULL, NULL, NULL, ");
    }
    if (provider) {
        keys << keyTable + QStringLiteral("Id_Provider");
        names += QStringLiteral("Provider.Id, Provider.Name, ");
        joins += QStringLiteral(" LEFT JOIN Provider ON Provider.Id = Lines.Id_Provider");
    } else {
        names += QStringLiteral("NULL, NULL, ");
    }
    QStringList groupBy = keys;
    QString sums;
    QString source;
    if (grouping == PerEntry) {
        groupBy.prepend(QStringLiteral("Project_Detail.Id_Price"));
        sums = QStringLiteral("count(*) AS Quantity, "
                              "SUM(CAST(ROUND(Project_Detail.VR_Total * 100) AS BIGINT)) AS Invoiced, "
                              "SUM(CAST(ROUND(Project_Detail.Vr_FactProvider * 100) AS BIGINT)) AS Bought, ") +
               CostSums::priceChange() + QStringLiteral(" AS PriceChange");
        source = withJoins(QStringLiteral(" LEFT JOIN Suppliers_List_Prices ON Suppliers_List_Prices.Id = "
                                          "Project_Detail.Id_Price"));
    } else {
        sums = QStringLiteral("SUM(Cost_Sum.Lines) AS Quantity, SUM(Cost_Sum.Invoiced) AS Invoiced, "
                              "SUM(Cost_Sum.Bought) AS Bought, SUM(Cost_Sum.Price_Change) AS PriceChange");
        source = summed();
    }
    QStringList selected;
    for (const QString& key : keys) selected << key + QStringLiteral(" AS ") + key.section(QLatin1Char('.'), 1);
    return read(QStringLiteral("SELECT ") + names +
                    QStringLiteral("Lines.Quantity, Lines.Invoiced, Lines.Bought, Lines.PriceChange FROM (SELECT ") +
                    selected.join(QStringLiteral(", ")) + QStringLiteral(", ") + sums + source +
                    QStringLiteral(" GROUP BY ") + groupBy.join(QStringLiteral(", ")) + QStringLiteral(") Lines") +
                    joins,
                binds(f));
}

RowTable C_CostReport::CutSheets(const Filter& f) {
    const QString dayPrice =
        QStringLiteral("CASE WHEN Project.Reconcile_Date IS NULL THEN Project_Detail.VR_Unit ELSE %1 END")
            .arg(CostSums::dayPrice());
    QVariantList values = binds(f);
    values += binds(f);
    return read(
        QStringLiteral("SELECT Cut.Material, count(*), SUM(Cut.Quantity), SUM(coalesce(Bought.Sheets, 0)), "
                       "SUM(Cut.Used_Area), SUM(Cut.Quantity * Cut.Length * Cut.Width), "
                       "SUM(coalesce(Bought.Sheets, 0) * Cut.Length * Cut.Width) FROM "
                       "(SELECT Project.Id AS Id_Project, Cut_Material.Material, Cut_Material.Id_TC_Measure, "
                       "Cut_Material.Quantity, Cut_Material.Used_Area, Cut_Material.Length, Cut_Material.Width "
                       "FROM Project INNER JOIN Cut_Material ON Cut_Material.Id_Project = Project.Id WHERE ") +
            kClosedInPeriod +
            QStringLiteral(" AND Cut_Material.Banding = 0) Cut LEFT JOIN "
                           "(SELECT Project.Id AS Id_Project, Suppliers_List_Prices.Id_TC_Measure, "
                           "SUM(Project_Detail.Vr_FactProvider / NULLIF(") +
            dayPrice +
            QStringLiteral(", 0)) AS Sheets FROM Project "
                           "INNER JOIN Cut_List ON Cut_List.Id_Project = Project.Id "
                           "INNER JOIN Project_Detail ON Project_Detail.Id_Project = Project.Id "
                           "INNER JOIN Suppliers_List_Prices ON Suppliers_List_Prices.Id = Project_Detail.Id_Price "
                           "WHERE ") +
            kClosedInPeriod +
            QStringLiteral(" AND Project_Detail.Vr_FactProvider IS NOT NULL "
                           "GROUP BY Project.Id, Suppliers_List_Prices.Id_TC_Measure) Bought "
                           "ON Bought.Id_Project = Cut.Id_Project AND Bought.Id_TC_Measure = Cut.Id_TC_Measure "
                           "GROUP BY Cut.Material ORDER BY Cut.Material"),
        values);
}

RowTable C_CostReport::Clients(const QString& afterName, qint64 afterId, int limit) {
    // On the names' index from the last name read: a page far down the list
    // costs what the first one does.
    if (afterId <= 0)
        return read(QStringLiteral("SELECT Client.Id, Client.Name FROM Client ORDER BY Client.Name, Client.Id LIMIT ?"),
                    {limit});
    return read(QStringLiteral("SELECT Client.Id, Client.Name FROM Client WHERE Client.Name >= ? AND "
                               "(Client.Name > ? OR Client.Id > ?) ORDER BY Client.Name, Client.Id LIMIT ?"),
                {afterName, afterName, afterId, limit});
}
