#pragma once

#include "cut_rect.h"

// Where one piece of a part lies on a sheet. rect is its real size as it
// lies: a turned part has its length across the board.
struct CutPlacement {
    int part = 0;  // index into the packed list of parts
    int copy = 0;  // which of its quantity, from 0
    CutRect rect;
    bool rotated = false;
};
