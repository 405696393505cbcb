#pragma once

#include <QList>
#include <vector>

#include "cut_board.h"
#include "cut_layout.h"
#include "cut_part.h"
#include "cut_piece.h"

// The pieces of a list of parts on one board, in the packers' sizes (see
// CutPiece), and the way back to real sizes on the sheets.
class CutPieces {
public:
    CutPieces(const CutBoard& board, const QList<CutPart>& parts);

    const std::vector<CutPiece>& pieces() const { return m_pieces; }
    int sheetW() const { return m_sheetW; }
    int sheetH() const { return m_sheetH; }

    // The fewest sheets any layout can use: the pieces' area over the
    // board's, both with the kerf, rounded up.
    long long lowerBound() const;
    static long long lowerBound(const CutBoard& board, const QList<CutPart>& parts);

    // A layout started with this board and parts and no sheets.
    CutLayout emptyLayout(const QString& material) const;
    // The real placement of a piece put at x, y (packer's coordinates).
    CutPlacement placement(const CutPiece& piece, int x, int y, bool turned) const;
    // Adds the real leftover of a free region of the packer's coordinates,
    // when anything of it is left once the kerf is taken.
    void addOffcut(CutSheet& sheet, int x, int y, int w, int h) const;

private:
    CutBoard m_board;
    QList<CutPart> m_parts;
    std::vector<CutPiece> m_pieces;
    int m_sheetW = 0;
    int m_sheetH = 0;
};
