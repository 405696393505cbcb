#pragma once

#include <QList>

#include "cut_placement.h"
#include "cut_rect.h"

// One board as it is cut: its parts and the usable leftovers between them.
struct CutSheet {
    QList<CutPlacement> placements;
    QList<CutRect> offcuts;

    long long usedArea() const {
        long long a = 0;
        for (const CutPlacement& p : placements) a += p.rect.area();
        return a;
    }
};
