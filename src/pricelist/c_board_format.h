#pragma once

#include <QString>

#include "cut_board.h"
#include "row_table.h"

// The board formats of the price list: a supply's measure that is a board
// carries its sheet size, thickness and grain, keyed by the measure; and the
// workshop's saw kerf and banding extra per edge, which every cut list uses.
class C_Board_Format {
public:
    // Every format: 0 Id_TC_Measure, 1 supply, 2 measure, 3 Length, 4 Width,
    // 5 Thickness, 6 Grain (0/1), 7 Id_TC_Inputs; by supply and measure.
    static RowTable Formats();
    // The format of one measure with the workshop's kerf; false when the
    // measure has none (no box: a measure without a format is no board).
    static bool Board(qint64 Id_TC_Measure, CutBoard* board);

    // Keeps the format of a measure, new or changed. Sizes are whole mm,
    // greater than zero. "OK", or empty after the write report.
    static QString Save_Format(qint64 Id_TC_Measure, int length, int width, int thickness,
                               bool grain, qint64 Id_User);
    static QString Delete_Format(qint64 Id_TC_Measure);

    // The measures an edge banding is sold in: those of the supplies whose
    // name speaks of "CANTO" (canto, tapacanto). 0 Id_TC_Measure, 1 supply,
    // 2 measure, 3 Id_TC_Inputs; by supply and measure.
    static RowTable Bandings();
    // How many metres one unit of a banding measure holds, read from its
    // name: "ROLLO 22 MM X 100 M" holds 100, "METRO 22 MM" one.
    static double metresPerUnit(const QString& measure);

    // The workshop's saw kerf and the banding's extra per edge, in mm.
    static bool Settings(int* kerf, int* bandingExtra);
    static QString Save_Settings(int kerf, int bandingExtra, qint64 Id_User);
};
