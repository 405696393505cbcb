#pragma once

#include <QList>
#include <QString>

#include "cut_board.h"
#include "cut_layout.h"
#include "cut_part.h"

// Lays parts out on sheets of one board so that every cut runs from edge to
// edge of the piece it divides, as a panel saw cuts. Each sheet is a tree of
// cuts: a part goes into a free corner of a region and two cuts split off
// what is left beside and below it. Several rules for choosing the region
// and the cut are tried and the layout with the fewest sheets kept.
class GuillotinePacker {
public:
    // Which free region a piece goes into.
    enum class Choice { BestAreaFit, BestShortSideFit, BestLongSideFit };
    // Which of the two cuts after a placement runs the full region.
    enum class Split {
        ShorterLeftoverAxis,
        LongerLeftoverAxis,
        MinimizeArea,
        MaximizeArea,
        ShorterAxis,
        LongerAxis
    };
    // The order the pieces are taken in, largest first.
    enum class Order { Area, LongSide, ShortSide, Perimeter, Length, Width };
    // EachPiece: pieces in order, each into the best region of any sheet
    // opened so far. SheetBySheet: one sheet at a time, always the best
    // pair of piece and region of that sheet.
    enum class Fill { EachPiece, SheetBySheet };
    struct Heuristic {
        Choice choice = Choice::BestAreaFit;
        Split split = Split::ShorterLeftoverAxis;
        Order order = Order::Area;
        Fill fill = Fill::EachPiece;
    };

    // The best layout found: every heuristic, then orders near the best
    // one's, a fixed number of tries (the same parts give the same layout).
    // The parts must fit the board (see CutList::check).
    static CutLayout pack(const CutBoard& board, const QList<CutPart>& parts,
                          const QString& material = QString());
    // The layout of one heuristic alone.
    static CutLayout packWith(const CutBoard& board, const QList<CutPart>& parts,
                              const Heuristic& heuristic, const QString& material = QString());
};
