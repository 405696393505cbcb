#pragma once

#include <QString>

// One line of a cut list: a part cut from a board material, in mm. Length
// runs along the board's length (and its grain, when it has one).
struct CutPart {
    QString description;
    QString material;  // which board it is cut from (the key of its CutBoard)
    int length = 0;
    int width = 0;
    int quantity = 1;
    bool mayRotate = true;
    // How many of the long edges (0..2) and of the short edges (0..2) carry
    // banding, and which banding.
    int bandedLengths = 0;
    int bandedWidths = 0;
    QString banding;
};
