#pragma once

#include <QString>

#include "c_cartera.h"
#include "export_result.h"

// A client's statement as an .xlsx workbook, written on its template: the
// client, the period and what was owed before it at the top, one row per
// invoice or receipt with the running balance.
class StatementWorkbook {
public:
    static QString templateName() { return QStringLiteral("Estado_Cuenta.xlsx"); }
    static QString sheetName() { return QStringLiteral("Estado de cuenta"); }
    static QString folderName() { return QStringLiteral("INFORMES"); }
    static int firstLineRow() { return 7; }
    // "ESTADO_CUENTA_<client>_<from>_<to>.XLSX"; n >= 2 numbers it.
    static QString fileName(const C_Cartera::Statement& s, int n = 1);

    // Fills the template found in templateFolder and saves it in the
    // INFORMES folder under baseFolder, never replacing a file.
    static ExportResult write(const C_Cartera::Statement& s, const QString& templateFolder,
                              const QString& baseFolder);
};
