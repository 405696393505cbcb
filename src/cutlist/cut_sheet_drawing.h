#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include "cut_layout.h"

class QPainter;

// One sheet of a layout drawn to scale, as the workshop cuts from it: the
// board's outline, each part filled and labelled with its description and
// size, the offcuts hatched. The same drawing serves the screen and the
// printed plan.
class CutSheetDrawing {
public:
    // Draws sheet index of layout into area, the board as large as area
    // allows with its proportions kept, its length across.
    static void draw(QPainter* painter, const QRectF& area, const CutLayout& layout, int index);
    // Where the board lies inside area.
    static QRectF boardRect(const QRectF& area, const CutBoard& board);
    // A part's label: its description and its size as cut (length × width, mm).
    static QString label(const CutPart& part);

    static QColor partColor() { return QColor(0xF3, 0xE2, 0xC3); }
    static QColor offcutColor() { return QColor(0x80, 0x80, 0x80); }
};
