#pragma once

#include <QString>

#include "grid_procedures.h"
#include "input_checks.h"
#include "row_table.h"

class QComboBox;

// The shared procedures the screens call: lookups, counts, identifiers and the
// start-up configuration, plus the grid helpers and input checks.
// TABLA and MODE are the program's own literals, checked against fixed lists;
// search values are always bound parameters.
class C_General_Procedures : public GridProcedures, public InputChecks {
public:
    // Lookup rows (identifier, text) of a table in a mode: "Charge"
    // (Description), "Add_Doc" (Documents), "Add_Name" (Name), "User" (Nick).
    static RowTable Datos_Charge(const QString& TABLA, const QString& MODE);
    static RowTable TRAER_ARRAY_Datos_Charge(const QString& TABLA, const QString& MODE,
                                             const QString& STRINGDECONECCION);
    // Number of rows of a table.
    static qint64 Q_Combo(const QString& TABLA);
    // Identifier of the first row whose name ("Name"), document ("Doc") or
    // nick ("User") equals DateSearch; with "project", of the invoice whose
    // number is DateSearch. 0 when there is none.
    static qint64 Recover_Id(const QString& op_Search, const QString& TABLA, const QString& DateSearch);
    // The name (field 0) of the oldest record of a table whose document
    // number is exactly Documents; an empty table, without any report, when
    // no record has it.
    static RowTable Recover_Holder(const QString& TABLA, const QString& Documents);
    // Identifier of the measure with that description of supply IdInput.
    static qint64 Recover_Id_Detail(const QString& TABLA, const QString& DateSearch, const QString& IdInput);
    // The start-up configuration: wallpaper path, head text, foot text.
    static RowTable Config();
    // The wallpaper path of the configuration row, or empty; reads without
    // any report, for work done ahead of time (Config reports when it runs).
    static QString configuredWallpaper();

    // Fills a drop-down list with field 1 of Datos_Charge(TABLA, MODE), rows 0
    // to Q_Combo(TABLA) - 1, in the order the database gives them.
    static void FillList(QComboBox* list, const QString& TABLA, const QString& MODE);

    // The tables a statement may name.
    static bool isKnownTable(const QString& TABLA);
};
