#pragma once

#include <QString>
#include <QtGlobal>

#include "row_table.h"

// The operating rates row (identifier 1) of TC_OperatingValues, and the
// history of its changes. The column Winner holds the labour factor and the
// column Labor the profit factor.
class C_OperativeVal {
public:
    // 0 Id, 1 IVA, 2 Winner, 3 Labor, 4 date of the last change (ISO), 5 nick
    // of the user who made it (both empty while the row was never changed
    // here); empty after "El insumo NO existe!!!".
    static RowTable SearchValuesOperatives();

    // Writes the three rates, stamped with the user and today's date, and
    // keeps the change (old and new values) in the history, in one unit.
    // "OK", or an empty text after the write report.
    static QString Update_ValuesOperatives(double IVA, double Winner, double Labor, qint64 Id_User);

    // The last changes, newest first, at most limit rows: 0 date (ISO),
    // 1 nick, 2 IVA before, 3 IVA, 4 Winner before, 5 Winner, 6 Labor before,
    // 7 Labor. Read with its count Q_History_ValuesOperatives first: an
    // empty history is no failure.
    static RowTable History_ValuesOperatives(int limit);
    static qint64 Q_History_ValuesOperatives();
};
