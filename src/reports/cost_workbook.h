#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include "cost_sheet.h"
#include "export_result.h"

// The cost report's workbook: a copy of the template "Costos_Reales.xlsx"
// beside the program with one sheet per table ("Obras", "Materiales",
// "Proveedores"), saved in the folder "INFORMES" beside the program. Each
// sheet carries the period and the client in B2 and B3, the headings in
// row 5 and the rows from row 6, the totals row last.
class CostWorkbook {
public:
    static QString templateName() { return QStringLiteral("Costos_Reales.xlsx"); }
    static QString folderName() { return QStringLiteral("INFORMES"); }
    static int headingRow() { return 5; }

    // "COSTOS_REALES_2025-12-14_2026-12-13.XLSX"; from n = 2 on a numbered
    // name: "COSTOS_REALES_2025-12-14_2026-12-13 (2).XLSX".
    static QString fileName(const QDate& from, const QDate& to, int n = 1);

    // Never replaces a file: the first free numbered name is taken. On
    // failure no file is left and the message says why.
    static ExportResult write(const QDate& from, const QDate& to, const QString& client,
                              const QVector<CostSheet>& sheets);
};
