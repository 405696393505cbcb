#include "whole_sheets.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace {

// Pairs of blocks looked at (a pair of many kinds of piece counts more)
// before the joining stops, and the most blocks kept: lists of many equal
// parts join in countless ways, and those have their sheets from the
// packer's rules anyway.
const long long kJoinBudget = 3000000;
const size_t kMaxBlocks = 10000;
// Counts of piece kinds all blocks together may hold (each block counts
// every kind), so that a list of many kinds keeps fewer blocks.
const size_t kMaxCounts = 4000000;
// Boards looked at while sharing the pieces out between them.
const long long kShareNodes = 200000;

class Joiner {
public:
    Joiner(const std::vector<CutPiece>& all, int W, int H) : m_w(W), m_h(H) {
        for (int i = 0; i < static_cast<int>(all.size()); ++i) {
            const CutPiece& p = all[i];
            // A piece that may turn is kept lying its long side along x.
            const bool flip = p.mayTurn && p.w < p.h;
            const int w = flip ? p.h : p.w, h = flip ? p.w : p.h;
            auto it = std::find_if(m_types.begin(), m_types.end(), [&](const Type& t) {
                return t.w == w && t.h == h && t.mayTurn == p.mayTurn;
            });
            if (it == m_types.end()) {
                m_types.push_back({w, h, p.mayTurn, {}});
                it = m_types.end() - 1;
            }
            it->pieces.push_back({i, flip});
            m_area += p.area();
        }
        for (int t = 0; t < static_cast<int>(m_types.size()); ++t) {
            Block b;
            b.w = m_types[t].w;
            b.h = m_types[t].h;
            b.mayTurn = m_types[t].mayTurn;
            b.count.assign(m_types.size(), 0);
            b.count[t] = 1;
            b.type = t;
            add(b);
        }
    }

    std::vector<std::vector<WholeSheets::Put>> sheets() {
        join();
        share();
        std::vector<size_t> next(m_types.size(), 0);
        std::vector<std::vector<WholeSheets::Put>> out;
        for (const int board : m_chosen) {
            std::vector<WholeSheets::Put> sheet;
            place(board, 0, 0, m_blocks[board].w != m_w, &next, &sheet);
            out.push_back(sheet);
        }
        return out;
    }

private:
    struct Type {
        int w, h;
        bool mayTurn;
        std::vector<std::pair<int, bool>> pieces;  // piece, and whether it lies turned
    };
    struct Block {
        int w = 0, h = 0;
        bool mayTurn = false;
        std::vector<std::uint32_t> count;  // pieces of each type in it
        int type = -1;                     // a single piece of that type, else a join:
        int a = -1, b = -1;
        bool aTurned = false, bTurned = false;
        bool beside = false;  // b to the right of a, else below it
    };

    bool fits(int w, int h, bool mayTurn) const {
        return (w <= m_w && h <= m_h) || (mayTurn && h <= m_w && w <= m_h);
    }
    bool whole(const Block& b) const {
        return (b.w == m_w && b.h == m_h) || (b.mayTurn && b.h == m_w && b.w == m_h);
    }

    void add(const Block& b) {
        std::string key(reinterpret_cast<const char*>(b.count.data()),
                        b.count.size() * sizeof(std::uint32_t));
        key.append(reinterpret_cast<const char*>(&b.w), sizeof b.w);
        key.append(reinterpret_cast<const char*>(&b.h), sizeof b.h);
        key.push_back(b.mayTurn ? 1 : 0);
        if (!m_seen.emplace(std::move(key), static_cast<int>(m_blocks.size())).second) return;
        if (whole(b)) m_boards.push_back(static_cast<int>(m_blocks.size()));
        m_blocks.push_back(b);
    }

    // Every block that shares a side exactly with one taken before it (or
    // with itself) is joined with it, beside or below, until no new block
    // comes out or the work runs out. A whole board joins nothing more.
    void join() {
        std::unordered_map<int, std::vector<int>> bySide;
        const size_t most = std::min(kMaxBlocks, kMaxCounts / std::max<size_t>(1, m_types.size()));
        for (size_t i = 0; i < m_blocks.size() && m_blocks.size() < most; ++i) {
            if (whole(m_blocks[i])) continue;
            const int w = m_blocks[i].w, h = m_blocks[i].h;
            bySide[w].push_back(static_cast<int>(i));
            if (h != w) bySide[h].push_back(static_cast<int>(i));
            const int sides[] = {w, h};
            for (int k = 0; k < (h == w ? 1 : 2); ++k)
                for (const int j : bySide[sides[k]]) {
                    if (++m_work > kJoinBudget) return;
                    // A partner sharing both sides is met through the first.
                    if (k == 1 && (m_blocks[j].w == w || m_blocks[j].h == w)) continue;
                    joinPair(static_cast<int>(i), j);
                }
        }
    }

    void joinPair(int i, int j) {
        std::vector<Block> made;
        const Block& a = m_blocks[i];
        const Block& b = m_blocks[j];
        for (const bool aTurned : {false, true}) {
            // Both turned is the same block as neither, turned as a whole.
            if (aTurned && (!a.mayTurn || b.mayTurn)) continue;
            for (const bool bTurned : {false, true}) {
                if (bTurned && !b.mayTurn) continue;
                const int aw = aTurned ? a.h : a.w, ah = aTurned ? a.w : a.h;
                const int bw = bTurned ? b.h : b.w, bh = bTurned ? b.w : b.h;
                for (const bool beside : {true, false}) {
                    if (beside ? ah != bh : aw != bw) continue;
                    Block n;
                    n.w = beside ? aw + bw : aw;
                    n.h = beside ? ah : ah + bh;
                    n.mayTurn = a.mayTurn && b.mayTurn;
                    if (!fits(n.w, n.h, n.mayTurn)) continue;
                    // Adding up the kinds of piece costs too.
                    m_work += static_cast<long long>(m_types.size()) / 8;
                    n.count = a.count;
                    bool enough = true;
                    for (size_t t = 0; t < n.count.size() && enough; ++t) {
                        n.count[t] += b.count[t];
                        enough = n.count[t] <= m_types[t].pieces.size();
                    }
                    if (!enough) continue;
                    n.a = i;
                    n.b = j;
                    n.aTurned = aTurned;
                    n.bTurned = bTurned;
                    n.beside = beside;
                    if (n.mayTurn && n.w < n.h) {
                        // Kept lying like a piece: turning a block turns its
                        // parts and puts beside as below.
                        std::swap(n.w, n.h);
                        n.beside = !n.beside;
                        n.aTurned = !n.aTurned;
                        n.bTurned = !n.bTurned;
                    }
                    made.push_back(std::move(n));
                }
            }
        }
        for (const Block& n : made) add(n);
    }

    // As many whole boards as the pieces stretch to, none sharing a piece.
    void share() {
        m_left.assign(m_types.size(), 0);
        for (size_t t = 0; t < m_types.size(); ++t)
            m_left[t] = static_cast<std::uint32_t>(m_types[t].pieces.size());
        m_most = static_cast<size_t>(m_area / (static_cast<long long>(m_w) * m_h));
        m_nodes = kShareNodes;
        std::vector<int> chosen;
        choose(0, &chosen);
    }

    void choose(size_t from, std::vector<int>* chosen) {
        if (--m_nodes < 0) return;
        if (chosen->size() > m_chosen.size()) m_chosen = *chosen;
        if (m_chosen.size() >= m_most) return;
        if (chosen->size() + (m_boards.size() - from) <= m_chosen.size()) return;
        for (size_t k = from; k < m_boards.size(); ++k) {
            if (--m_nodes < 0) return;
            const Block& b = m_blocks[m_boards[k]];
            bool enough = true;
            for (size_t t = 0; t < m_left.size() && enough; ++t) enough = b.count[t] <= m_left[t];
            if (!enough) continue;
            for (size_t t = 0; t < m_left.size(); ++t) m_left[t] -= b.count[t];
            chosen->push_back(m_boards[k]);
            choose(k + 1, chosen);
            chosen->pop_back();
            for (size_t t = 0; t < m_left.size(); ++t) m_left[t] += b.count[t];
            if (m_nodes < 0 || m_chosen.size() >= m_most) return;
        }
    }

    // A block's pieces at x, y; turned mirrors it on its diagonal.
    void place(int id, int x, int y, bool turned, std::vector<size_t>* next,
               std::vector<WholeSheets::Put>* sheet) const {
        const Block& b = m_blocks[id];
        if (b.type >= 0) {
            const std::pair<int, bool>& p = m_types[b.type].pieces[(*next)[b.type]++];
            sheet->push_back({p.first, x, y, turned != p.second});
            return;
        }
        const Block& a = m_blocks[b.a];
        const int aw = b.aTurned ? a.h : a.w, ah = b.aTurned ? a.w : a.h;
        int dx = b.beside ? aw : 0, dy = b.beside ? 0 : ah;
        if (turned) std::swap(dx, dy);
        place(b.a, x, y, turned != b.aTurned, next, sheet);
        place(b.b, x + dx, y + dy, turned != b.bTurned, next, sheet);
    }

    int m_w, m_h;
    long long m_area = 0;
    std::vector<Type> m_types;
    std::vector<Block> m_blocks;
    std::unordered_map<std::string, int> m_seen;
    std::vector<int> m_boards;
    std::vector<std::uint32_t> m_left;
    std::vector<int> m_chosen;
    size_t m_most = 0;
    long long m_nodes = 0;
    long long m_work = 0;  // pairs looked at
};

}  // namespace

std::vector<std::vector<WholeSheets::Put>> WholeSheets::find(const std::vector<CutPiece>& all,
                                                             int W, int H) {
    if (all.empty() || W <= 0 || H <= 0) return {};
    return Joiner(all, W, H).sheets();
}
