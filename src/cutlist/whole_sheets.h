#pragma once

#include <vector>

#include "cut_piece.h"

// Sheets that pieces fill exactly, with nothing left but the kerfs: what
// is left of a board cut apart edge to edge, sorted out again. Pieces that
// share a side exactly are joined into blocks, blocks into larger blocks,
// until a block is the whole board; then as many of those boards as can
// share out the pieces between them are taken. The work is bounded, so a
// long list may find fewer sheets than it holds; the same pieces always
// give the same sheets.
class WholeSheets {
public:
    // A piece placed at x, y of its sheet (packer's coordinates); turned
    // lays its w across the board's width.
    struct Put {
        int piece;
        int x, y;
        bool turned;
    };

    // Sheets of W x H, each filled exactly by pieces of all, none used twice.
    static std::vector<std::vector<Put>> find(const std::vector<CutPiece>& all, int W, int H);
};
