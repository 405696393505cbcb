/*
 * Expands parts into one piece per copy, with the kerf added to pieces and board alike, and takes
 * it off again when placements and offcuts go back to real sizes.
 */
#include "cut_pieces.h"

CutPieces::CutPieces(const CutBoard& board, const QList<CutPart>& parts)
    : m_board(board), m_parts(parts) {
    const int k = board.kerf;
    // With a kerf of 4, a 2440 board becomes 2444 and takes four parts of 607, each grown to 611:
    // 4 × 607 plus three kerfs is 2440.
    m_sheetW = board.length + k;
    m_sheetH = board.width + k;
    for (int i = 0; i < parts.size(); ++i) {
        const CutPart& p = parts.at(i);
        for (int c = 0; c < p.quantity; ++c)
            m_pieces.push_back({i, c, p.length + k, p.width + k, p.mayRotate && !board.grain});
    }
}

long long CutPieces::lowerBound() const {
    long long area = 0;
    for (const CutPiece& p : m_pieces) area += p.area();
    const long long sheet = static_cast<long long>(m_sheetW) * m_sheetH;
    // Adding sheet - 1 rounds the division up, so pieces worth 2.1 boards give 3.
    return sheet > 0 ? (area + sheet - 1) / sheet : 0;
}

long long CutPieces::lowerBound(const CutBoard& board, const QList<CutPart>& parts) {
    return CutPieces(board, parts).lowerBound();
}

CutLayout CutPieces::emptyLayout(const QString& material) const {
    CutLayout layout;
    layout.material = material;
    layout.board = m_board;
    layout.parts = m_parts;
    return layout;
}

CutPlacement CutPieces::placement(const CutPiece& piece, int x, int y, bool turned) const {
    const int k = m_board.kerf;
    const int w = (turned ? piece.h : piece.w) - k;
    const int h = (turned ? piece.w : piece.h) - k;
    return {piece.part, piece.copy, {x, y, w, h}, turned};
}

void CutPieces::addOffcut(CutSheet& sheet, int x, int y, int w, int h) const {
    const int k = m_board.kerf;
    // A region no wider than the kerf is all sawdust and is dropped.
    if (w - k > 0 && h - k > 0) sheet.offcuts.push_back({x, y, w - k, h - k});
}
