#include "c_costreport.h"

#include "c_connections.h"
#include "data_access.h"
#include "database.h"

namespace {

const QString kNotFound = QStringLiteral("No hay facturas conciliadas en el periodo.");

// Hundredths, rounded per line, summed as 64-bit integers.
const QString kAmounts = QStringLiteral(
    "count(*), SUM(CAST(ROUND(Project_Detail.VR_Total * 100) AS BIGINT)), "
    "SUM(CAST(ROUND(Project_Detail.Vr_FactProvider * 100) AS BIGINT))");

const QString kOverrunFirst = QStringLiteral(
    " ORDER BY SUM(CAST(ROUND(Project_Detail.Vr_FactProvider * 100) AS BIGINT)) - "
    "SUM(CAST(ROUND(Project_Detail.VR_Total * 100) AS BIGINT)) DESC");

// Closed invoices of the period (on their own index), then their lines.
const QString kReconciled = QStringLiteral(
    " FROM Project INNER JOIN Project_Detail ON Project_Detail.Id_Project = Project.Id"
    " WHERE Project.CampoType_Operator = ? AND Project.State_Project = ?"
    " AND Project.CreateDate >= ? AND Project.CreateDate <= ?"
    " AND (? = 0 OR Project.Id_Client = ?)"
    " AND Project_Detail.Vr_FactProvider IS NOT NULL");

// The part of a line's overrun that comes from its price entry's price
// changing between the document and the reconciliation, in hundredths:
// quantity x (price on the reconciliation day - invoiced unit value). The
// price on that day is the one the entry's first change after the day
// replaced, or the entry's price now when it has not changed since. A line
// of no entry, of an entry gone, or of an invoice closed before the day was
// kept counts wholly in the rest (0 here). Signed: a price that fell gives
// a negative part. The rest of the overrun (more material, another
// provider ...) is what is left: bought - invoiced - this part.
const QString kPriceChange = QStringLiteral(
    "SUM(CASE WHEN Project_Detail.Id_Price IS NULL OR Project.Reconcile_Date IS NULL THEN 0 ELSE "
    "CAST(ROUND(Project_Detail.Quantity * (coalesce((SELECT Price_History.Price_Before FROM Price_History "
    "WHERE Price_History.Id_Price = Project_Detail.Id_Price AND Price_History.CreateDate > Project.Reconcile_Date "
    "ORDER BY Price_History.CreateDate, Price_History.Id LIMIT 1), Suppliers_List_Prices.Price) - "
    "Project_Detail.VR_Unit) * 100) AS BIGINT) END)");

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
    return read(QStringLiteral("SELECT Project.Id_Operator, Project.CreateDate, Client.Name, ") + kAmounts +
                    withJoins(QStringLiteral(" LEFT JOIN Client ON Client.Id = Project.Id_Client")) +
                    QStringLiteral(" GROUP BY Project.Id, Project.Id_Operator, Project.CreateDate, Client.Name") +
                    kOverrunFirst + QStringLiteral(", Project.CreateDate, Project.Id_Operator"),
                binds(f));
}

RowTable C_CostReport::Offers(const Filter& f, Grouping grouping) {
    // Lines summed per group first, on the price entries' own keys: the few
    // groups are then named once each. A group of lines of no known entry has
    // null keys, so its names come back null.
    const bool material = grouping != PerProvider;
    const bool provider = grouping != PerMaterial;
    QStringList keys;
    QString names;
    QString joins;
    if (material) {
        keys << QStringLiteral("Suppliers_List_Prices.Id_TC_Inputs") << QStringLiteral("Suppliers_List_Prices.Id_TC_Measure");
        names += QStringLiteral("TC_Inputs.Id, TC_Inputs.Description, TC_Measure.Id, TC_Measure.Description, ");
        joins += QStringLiteral(" LEFT JOIN TC_Inputs ON TC_Inputs.Id = Lines.Id_TC_Inputs"
                                " LEFT JOIN TC_Measure ON TC_Measure.Id = Lines.Id_TC_Measure");
    } else {
        names += QStringLiteral("NULL, NULL, NULL, NULL, ");
    }
    if (provider) {
        keys << QStringLiteral("Suppliers_List_Prices.Id_Provider");
        names += QStringLiteral("Provider.Id, Provider.Name, ");
        joins += QStringLiteral(" LEFT JOIN Provider ON Provider.Id = Lines.Id_Provider");
    } else {
        names += QStringLiteral("NULL, NULL, ");
    }
    QStringList groupBy = keys;
    if (grouping == PerEntry) groupBy.prepend(QStringLiteral("Project_Detail.Id_Price"));
    QStringList selected;
    for (const QString& key : keys) selected << key + QStringLiteral(" AS ") + key.section(QLatin1Char('.'), 1);
    return read(QStringLiteral("SELECT ") + names +
                    QStringLiteral("Lines.Quantity, Lines.Invoiced, Lines.Bought, Lines.PriceChange FROM (SELECT ") +
                    selected.join(QStringLiteral(", ")) +
                    QStringLiteral(", count(*) AS Quantity, "
                                   "SUM(CAST(ROUND(Project_Detail.VR_Total * 100) AS BIGINT)) AS Invoiced, "
                                   "SUM(CAST(ROUND(Project_Detail.Vr_FactProvider * 100) AS BIGINT)) AS Bought, ") +
                    kPriceChange + QStringLiteral(" AS PriceChange") +
                    withJoins(QStringLiteral(" LEFT JOIN Suppliers_List_Prices ON Suppliers_List_Prices.Id = "
                                             "Project_Detail.Id_Price")) +
                    QStringLiteral(" GROUP BY ") + groupBy.join(QStringLiteral(", ")) + QStringLiteral(") Lines") +
                    joins,
                binds(f));
}

RowTable C_CostReport::CutSheets(const Filter& f) {
    // The invoices of the filter, as kReconciled chooses them.
    const QString invoices = QStringLiteral(
        "Project.CampoType_Operator = ? AND Project.State_Project = ? AND Project.CreateDate >= ? "
        "AND Project.CreateDate <= ? AND (? = 0 OR Project.Id_Client = ?)");
    const QString dayPrice = QStringLiteral(
        "CASE WHEN Project.Reconcile_Date IS NULL THEN Project_Detail.VR_Unit ELSE "
        "coalesce((SELECT Price_History.Price_Before FROM Price_History WHERE Price_History.Id_Price = "
        "Project_Detail.Id_Price AND Price_History.CreateDate > Project.Reconcile_Date ORDER BY "
        "Price_History.CreateDate, Price_History.Id LIMIT 1), Suppliers_List_Prices.Price) END");
    QVariantList values = binds(f);
    values += binds(f);
    return read(
        QStringLiteral("SELECT Cut.Material, count(*), SUM(Cut.Quantity), SUM(coalesce(Bought.Sheets, 0)), "
                       "SUM(Cut.Used_Area), SUM(Cut.Quantity * Cut.Length * Cut.Width), "
                       "SUM(coalesce(Bought.Sheets, 0) * Cut.Length * Cut.Width) FROM "
                       "(SELECT Project.Id AS Id_Project, Cut_Material.Material, Cut_Material.Id_TC_Measure, "
                       "Cut_Material.Quantity, Cut_Material.Used_Area, Cut_Material.Length, Cut_Material.Width "
                       "FROM Project INNER JOIN Cut_Material ON Cut_Material.Id_Project = Project.Id WHERE ") +
            invoices +
            QStringLiteral(" AND Cut_Material.Banding = 0) Cut LEFT JOIN "
                           "(SELECT Project.Id AS Id_Project, Suppliers_List_Prices.Id_TC_Measure, "
                           "SUM(Project_Detail.Vr_FactProvider / NULLIF(") +
            dayPrice +
            QStringLiteral(", 0)) AS Sheets FROM Project "
                           "INNER JOIN Cut_List ON Cut_List.Id_Project = Project.Id "
                           "INNER JOIN Project_Detail ON Project_Detail.Id_Project = Project.Id "
                           "INNER JOIN Suppliers_List_Prices ON Suppliers_List_Prices.Id = Project_Detail.Id_Price "
                           "WHERE ") +
            invoices +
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
