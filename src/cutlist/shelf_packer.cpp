/*
 * Packs pieces into full-width strips stacked down each sheet. Pieces are laid flat where they may
 * turn, sorted by height, then put into the first strip with room or into a new strip on the first
 * sheet with enough height left. Placements and offcuts are written only afterwards, when the
 * final width of each strip is known.
 */
#include "shelf_packer.h"

#include <algorithm>
#include <vector>

#include "cut_pieces.h"

namespace {

struct Shelf {
    int sheet;
    // The first piece fixes h; later ones are never taller because of the sort, so a strip never
    // grows.
    int y, h;
    int used = 0;  // width taken from the left
    std::vector<int> pieces;
};

}  // namespace

CutLayout ShelfPacker::pack(const CutBoard& board, const QList<CutPart>& parts,
                            const QString& material) {
    const CutPieces cutPieces(board, parts);
    std::vector<CutPiece> pieces = cutPieces.pieces();
    std::vector<bool> turned(pieces.size(), false);
    std::vector<int> order(pieces.size());
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
        order[i] = i;
        const CutPiece& p = pieces[i];
        // Lying flat: the short side across the strip, when it still fits the board.
        turned[i] = p.mayTurn && p.h > p.w && p.h <= cutPieces.sheetW();
    }
    // Sizes as laid: a turned 300 by 800 piece counts as 800 wide and 300 high.
    auto width = [&](int i) { return turned[i] ? pieces[i].h : pieces[i].w; };
    auto height = [&](int i) { return turned[i] ? pieces[i].w : pieces[i].h; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return height(a) != height(b) ? height(a) > height(b) : width(a) > width(b);
    });

    const int W = cutPieces.sheetW(), H = cutPieces.sheetH();
    std::vector<Shelf> shelves;
    std::vector<int> sheetTop;  // height taken from the top of each sheet
    std::vector<int> x(pieces.size(), 0);
    for (int i : order) {
        Shelf* home = nullptr;
        for (Shelf& s : shelves)
            if (s.h >= height(i) && W - s.used >= width(i)) {
                home = &s;
                break;
            }
        if (!home) {
            int sheet = 0;
            // A fresh sheet is opened without a height check, so pieces must already fit the
            // board.
            while (sheet < static_cast<int>(sheetTop.size()) && H - sheetTop[sheet] < height(i))
                ++sheet;
            if (sheet == static_cast<int>(sheetTop.size())) sheetTop.push_back(0);
            shelves.push_back({sheet, sheetTop[sheet], height(i), 0, {}});
            sheetTop[sheet] += height(i);
            // Taken after push_back, which may move the strips in memory.
            home = &shelves.back();
        }
        x[i] = home->used;
        home->used += width(i);
        home->pieces.push_back(i);
    }

    CutLayout layout = cutPieces.emptyLayout(material);
    layout.sheets.resize(static_cast<int>(sheetTop.size()));
    for (const Shelf& s : shelves) {
        CutSheet& sheet = layout.sheets[s.sheet];
        for (int i : s.pieces) {
            sheet.placements.push_back(cutPieces.placement(pieces[i], x[i], s.y, turned[i]));
            // Waste below a shorter piece: 300 high in a 400 strip leaves 100.
            cutPieces.addOffcut(sheet, x[i], s.y + height(i), width(i), s.h - height(i));
        }
        cutPieces.addOffcut(sheet, s.used, s.y, W - s.used, s.h);
    }
    // The rest of the sheet below its last strip, at full width.
    for (int s = 0; s < static_cast<int>(sheetTop.size()); ++s)
        cutPieces.addOffcut(layout.sheets[s], 0, sheetTop[s], W, H - sheetTop[s]);
    return layout;
}
