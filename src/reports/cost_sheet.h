#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

// One table of the cost report as the screen shows it and the workbook
// keeps it: headings, the kind of each column, the rows and the totals row.
// Dates are QDate, counts and amounts qint64, percentages double (already
// times 100) or null when there is none, quantities double (two decimals
// shown).
struct CostSheet {
    enum Kind { Text, Date, Count, Amount, Percent, Quantity };

    QString name;  // the workbook's sheet: "Obras", "Materiales", "Proveedores"
    QStringList headings;
    QVector<Kind> kinds;
    QVector<QVariantList> rows;
    QVariantList totals;
};
