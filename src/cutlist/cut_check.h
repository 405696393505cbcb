#pragma once

#include <QString>

#include "cut_layout.h"

// Whether a layout can be cut as it is drawn: every piece of every part
// placed once in its own size (turned only where allowed), inside its
// sheet, a kerf apart from every other piece, leftovers clear of the parts,
// and each sheet cuttable by cuts that run edge to edge.
class CutCheck {
public:
    // Empty when the layout is sound, else what is wrong with it.
    static QString fault(const CutLayout& layout);
    // Whether the placements of one sheet come apart by edge-to-edge cuts
    // of the given kerf.
    static bool guillotine(const QList<CutRect>& rects, int kerf);
};
