/*
 * Goes through a layout sheet by sheet and returns the first problem met as text. Each placement
 * is compared with the part it names and with the placements before it on its sheet; then come the
 * sheet's offcuts, and last a recursive search for edge-to-edge cuts. One set of part and copy
 * numbers spans all the sheets, so duplicates on different sheets are caught and the final count
 * shows what was left out.
 */
#include "cut_check.h"

#include <QSet>
#include <algorithm>
#include <vector>

namespace {

// A kerf of room along one axis is enough. With a kerf of 4, a part that ends at x = 600 allows a
// neighbour at 604; one at 603 must clear it along y instead.
bool apart(const CutRect& a, const CutRect& b, int kerf) {
    return a.x + a.w + kerf <= b.x || b.x + b.w + kerf <= a.x || a.y + a.h + kerf <= b.y ||
           b.y + b.h + kerf <= a.y;
}

// The comparisons are strict, so an offcut may share an edge with a part.
bool overlap(const CutRect& a, const CutRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside(const CutRect& r, const CutBoard& board) {
    return r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= board.length &&
           r.y + r.h <= board.width;
}

// Splits rects by one cut along x (vertical) or y whose kerf crosses none.
bool cutApart(const std::vector<CutRect>& rects, int kerf, bool alongX, std::vector<CutRect>* first,
              std::vector<CutRect>* second) {
    // Only the far edges of the rectangles are tried: a valid cut anywhere else can be moved back
    // to the last far edge before it and still separate the same two groups.
    for (const CutRect& c : rects) {
        const int at = alongX ? c.x + c.w : c.y + c.h;
        first->clear();
        second->clear();
        bool clean = true;
        for (const CutRect& r : rects) {
            const int lo = alongX ? r.x : r.y, hi = lo + (alongX ? r.w : r.h);
            if (hi <= at)
                first->push_back(r);
            else if (lo >= at + kerf)
                second->push_back(r);
            else {
                clean = false;
                break;
            }
        }
        // Both sides must hold something, or the recursion in cuttable would get the same set
        // again and not end.
        if (clean && !first->empty() && !second->empty()) return true;
    }
    return false;
}

bool cuttable(const std::vector<CutRect>& rects, int kerf) {
    if (rects.size() <= 1) return true;
    std::vector<CutRect> a, b;
    for (const bool alongX : {true, false})
        if (cutApart(rects, kerf, alongX, &a, &b)) {
            const std::vector<CutRect> first = a, second = b;
            // The first cut found is enough, with no going back to try another: taking rectangles
            // out of a set never spoils a cut that cleared them all, so the halves of a cuttable
            // set are cuttable too.
            return cuttable(first, kerf) && cuttable(second, kerf);
        }
    return false;
}

}  // namespace

bool CutCheck::guillotine(const QList<CutRect>& rects, int kerf) {
    return cuttable(std::vector<CutRect>(rects.begin(), rects.end()), kerf);
}

QString CutCheck::fault(const CutLayout& layout) {
    const CutBoard& board = layout.board;
    QSet<QPair<int, int>> seen;
    for (int s = 0; s < layout.sheets.size(); ++s) {
        const CutSheet& sheet = layout.sheets.at(s);
        const QString where = QStringLiteral("sheet %1: ").arg(s + 1);
        if (sheet.placements.isEmpty()) return where + QStringLiteral("no parts");
        QList<CutRect> rects;
        for (const CutPlacement& p : sheet.placements) {
            if (p.part < 0 || p.part >= layout.parts.size())
                return where + QStringLiteral("unknown part %1").arg(p.part);
            const CutPart& part = layout.parts.at(p.part);
            if (p.copy < 0 || p.copy >= part.quantity || seen.contains({p.part, p.copy}))
                return where + QStringLiteral("%1 #%2 placed twice or beyond its quantity")
                                   .arg(part.description)
                                   .arg(p.copy);
            seen.insert({p.part, p.copy});
            const int w = p.rotated ? part.width : part.length;
            const int h = p.rotated ? part.length : part.width;
            if (p.rect.w != w || p.rect.h != h)
                return where + QStringLiteral("%1 placed in the wrong size").arg(part.description);
            if (p.rotated && (!part.mayRotate || board.grain))
                return where + QStringLiteral("%1 turned against its grain").arg(part.description);
            if (!inside(p.rect, board))
                return where + QStringLiteral("%1 outside the board").arg(part.description);
            // Holds the placements of this sheet already accepted, so each pair is compared once.
            for (const CutRect& other : rects)
                if (!apart(other, p.rect, board.kerf))
                    return where + QStringLiteral("%1 closer than a kerf to another part")
                                       .arg(part.description);
            rects.push_back(p.rect);
        }
        for (const CutRect& o : sheet.offcuts) {
            if (!inside(o, board)) return where + QStringLiteral("offcut outside the board");
            for (const CutRect& r : rects)
                if (overlap(o, r)) return where + QStringLiteral("offcut over a part");
        }
        if (!guillotine(rects, board.kerf))
            return where + QStringLiteral("not cuttable edge to edge");
    }
    int pieces = 0;
    for (const CutPart& part : layout.parts) pieces += part.quantity;
    // With a quantity of 3 and only copies 0 and 1 placed, this reports "2 of 3 pieces placed".
    if (seen.size() != pieces)
        return QStringLiteral("%1 of %2 pieces placed").arg(seen.size()).arg(pieces);
    return QString();
}
