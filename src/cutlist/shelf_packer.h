#pragma once

#include <QList>
#include <QString>

#include "cut_board.h"
#include "cut_layout.h"
#include "cut_part.h"

// The plain way of laying parts out, kept as the yardstick for
// GuillotinePacker: pieces turned to lie flat where they may, taken tallest
// first, each put on the first strip across the board (of any sheet) with
// room for it, or on a new strip.
class ShelfPacker {
public:
    static CutLayout pack(const CutBoard& board, const QList<CutPart>& parts,
                          const QString& material = QString());
};
