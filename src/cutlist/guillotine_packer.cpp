#include "guillotine_packer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "cut_pieces.h"
#include "whole_sheets.h"

namespace {

using Heuristic = GuillotinePacker::Heuristic;
using Choice = GuillotinePacker::Choice;
using Split = GuillotinePacker::Split;
using Order = GuillotinePacker::Order;
using Fill = GuillotinePacker::Fill;

struct Region {
    int x, y, w, h;
};
struct Placed {
    int piece;
    int x, y;
    bool turned;
};
struct Sheet {
    std::vector<Region> free;
    std::vector<Placed> placed;
    long long used = 0;
};

// A score, smaller is better.
struct Score {
    long long first = std::numeric_limits<long long>::max();
    long long second = std::numeric_limits<long long>::max();
    bool operator<(const Score& o) const {
        return first < o.first || (first == o.first && second < o.second);
    }
};

Score score(Choice choice, const Region& r, int w, int h) {
    const long long lw = r.w - w, lh = r.h - h;
    const long long shortSide = std::min(lw, lh), longSide = std::max(lw, lh);
    switch (choice) {
        case Choice::BestAreaFit:
            return {r.w * static_cast<long long>(r.h) - static_cast<long long>(w) * h, shortSide};
        case Choice::BestShortSideFit:
            return {shortSide, longSide};
        case Choice::BestLongSideFit:
            return {longSide, shortSide};
    }
    return {};
}

// Whether the cut that runs the full region's width goes below the piece.
bool fullWidthBelow(Split split, const Region& r, int w, int h) {
    const long long lw = r.w - w, lh = r.h - h;
    switch (split) {
        case Split::ShorterLeftoverAxis:
            return lw <= lh;
        case Split::LongerLeftoverAxis:
            return lw > lh;
        case Split::MinimizeArea:
            return w * lh > lw * h;
        case Split::MaximizeArea:
            return w * lh <= lw * h;
        case Split::ShorterAxis:
            return r.w <= r.h;
        case Split::LongerAxis:
            return r.w > r.h;
    }
    return true;
}

class Run {
public:
    Run(const std::vector<CutPiece>& pieces, int sheetW, int sheetH, const Heuristic& h)
        : m_pieces(&pieces), m_w(sheetW), m_h(sheetH), m_rule(h) {}

    // Packs the pieces in order onto at most maxSheets new sheets; what
    // does not fit them stays out.
    void pack(const std::vector<int>& order, int maxSheets = std::numeric_limits<int>::max()) {
        m_limit = static_cast<int>(m_sheets.size()) + maxSheets;
        if (m_rule.fill == Fill::EachPiece)
            packEachPiece(order);
        else
            packSheetBySheet(order);
    }
    // Takes a sheet filled by another run.
    void adopt(const Sheet& sheet) { m_sheets.push_back(sheet); }

    const std::vector<Sheet>& sheets() const { return m_sheets; }
    int width() const { return m_w; }
    int height() const { return m_h; }

    // Fewer sheets first; among equal counts, the layout whose parts crowd
    // into the fewest sheets (its last sheets emptiest) is nearer to
    // freeing a whole sheet.
    bool betterThan(const Run& o) const {
        if (m_sheets.size() != o.m_sheets.size()) return m_sheets.size() < o.m_sheets.size();
        return crowding() > o.crowding();
    }
    double crowding() const {
        const double a = static_cast<double>(m_w) * m_h;
        double sum = 0;
        for (const Sheet& s : m_sheets) sum += (s.used / a) * (s.used / a);
        return sum;
    }

private:
    struct Best {
        Score score;
        int sheet = -1;
        int region = -1;
        bool turned = false;
    };

    void tryRegions(int sheet, const CutPiece& p, Best* best) const {
        const std::vector<Region>& free = m_sheets[sheet].free;
        for (int i = 0; i < static_cast<int>(free.size()); ++i) {
            const Region& r = free[i];
            if (p.w <= r.w && p.h <= r.h) {
                const Score s = score(m_rule.choice, r, p.w, p.h);
                if (s < best->score) *best = {s, sheet, i, false};
            }
            if (p.mayTurn && p.w != p.h && p.h <= r.w && p.w <= r.h) {
                const Score s = score(m_rule.choice, r, p.h, p.w);
                if (s < best->score) *best = {s, sheet, i, true};
            }
        }
    }

    void openSheet() {
        m_sheets.emplace_back();
        m_sheets.back().free.push_back({0, 0, m_w, m_h});
    }

    void place(int pieceIndex, const Best& at) {
        Sheet& sheet = m_sheets[at.sheet];
        const Region r = sheet.free[at.region];
        sheet.free[at.region] = sheet.free.back();
        sheet.free.pop_back();
        const CutPiece& p = (*m_pieces)[pieceIndex];
        const int w = at.turned ? p.h : p.w, h = at.turned ? p.w : p.h;
        sheet.placed.push_back({pieceIndex, r.x, r.y, at.turned});
        sheet.used += p.area();
        Region below, beside;
        if (fullWidthBelow(m_rule.split, r, w, h)) {
            below = {r.x, r.y + h, r.w, r.h - h};
            beside = {r.x + w, r.y, r.w - w, h};
        } else {
            beside = {r.x + w, r.y, r.w - w, r.h};
            below = {r.x, r.y + h, w, r.h - h};
        }
        if (below.w > 0 && below.h > 0) sheet.free.push_back(below);
        if (beside.w > 0 && beside.h > 0) sheet.free.push_back(beside);
    }

    void packEachPiece(const std::vector<int>& order) {
        for (int i : order) {
            Best best;
            for (int s = 0; s < static_cast<int>(m_sheets.size()); ++s)
                tryRegions(s, (*m_pieces)[i], &best);
            if (best.sheet < 0) {
                if (static_cast<int>(m_sheets.size()) >= m_limit) continue;
                openSheet();
                tryRegions(static_cast<int>(m_sheets.size()) - 1, (*m_pieces)[i], &best);
            }
            if (best.sheet >= 0) place(i, best);
        }
    }

    void packSheetBySheet(const std::vector<int>& order) {
        std::vector<int> left = order;
        while (!left.empty() && static_cast<int>(m_sheets.size()) < m_limit) {
            openSheet();
            const int s = static_cast<int>(m_sheets.size()) - 1;
            bool any = false;
            for (;;) {
                Best best;
                int chosen = -1;
                for (int j = 0; j < static_cast<int>(left.size()); ++j) {
                    const Score before = best.score;
                    tryRegions(s, (*m_pieces)[left[j]], &best);
                    if (best.score < before) chosen = j;
                }
                if (chosen < 0) break;
                place(left[chosen], best);
                left.erase(left.begin() + chosen);
                any = true;
            }
            if (!any) break;  // a piece larger than the board: refused before packing
        }
    }

    const std::vector<CutPiece>* m_pieces;
    int m_w, m_h;
    Heuristic m_rule;
    std::vector<Sheet> m_sheets;
    int m_limit = 0;
};

long long key(const CutPiece& p, Order order) {
    const long long lo = std::min(p.w, p.h), hi = std::max(p.w, p.h);
    switch (order) {
        case Order::Area:
            return p.area();
        case Order::LongSide:
            return hi;
        case Order::ShortSide:
            return lo;
        case Order::Perimeter:
            return lo + hi;
        case Order::Length:
            return p.w;
        case Order::Width:
            return p.h;
    }
    return 0;
}

// The pieces of idx, largest first by the order's key.
std::vector<int> sorted(const std::vector<CutPiece>& pieces, Order order, std::vector<int> idx) {
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
        const CutPiece& pa = pieces[a];
        const CutPiece& pb = pieces[b];
        const long long ka = key(pa, order), kb = key(pb, order);
        if (ka != kb) return ka > kb;
        // Equal keys: the larger piece first, so sizes stay grouped.
        if (pa.area() != pb.area()) return pa.area() > pb.area();
        return std::max(pa.w, pa.h) > std::max(pb.w, pb.h);
    });
    return idx;
}

std::vector<int> sorted(const std::vector<CutPiece>& pieces, Order order) {
    std::vector<int> idx(pieces.size());
    for (int i = 0; i < static_cast<int>(idx.size()); ++i) idx[i] = i;
    return sorted(pieces, order, idx);
}

CutLayout layoutOf(const CutPieces& pieces, const Run& run, const QString& material) {
    CutLayout layout = pieces.emptyLayout(material);
    for (const Sheet& s : run.sheets()) {
        CutSheet sheet;
        for (const Placed& p : s.placed)
            sheet.placements.push_back(
                pieces.placement(pieces.pieces()[p.piece], p.x, p.y, p.turned));
        for (const Region& r : s.free) pieces.addOffcut(sheet, r.x, r.y, r.w, r.h);
        layout.sheets.push_back(sheet);
    }
    return layout;
}

// A small fixed-seed generator, so that a cut list always gives the same layout.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint32_t next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return static_cast<std::uint32_t>(m_state);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint64_t m_state;
};

// How many piece placements the search after the heuristics may spend.
const long long kSearchBudget = 200000000;

const Choice kChoices[] = {Choice::BestAreaFit, Choice::BestShortSideFit, Choice::BestLongSideFit};
const Split kSplits[] = {Split::ShorterLeftoverAxis, Split::LongerLeftoverAxis, Split::MinimizeArea,
                         Split::MaximizeArea,        Split::ShorterAxis,        Split::LongerAxis};
const Order kOrders[] = {Order::Area,      Order::LongSide, Order::ShortSide,
                         Order::Perimeter, Order::Length,   Order::Width};

// The fullest sheet a bounded depth-first search finds from the pieces
// left: a region takes each size of piece that fits (largest first, either
// way round where it may turn) and is cut either way after it, or is given
// up as waste; a branch that cannot beat the best sheet so far is dropped.
class SheetSearch {
public:
    SheetSearch(const std::vector<CutPiece>& all, const std::vector<int>& left, int W, int H)
        : m_w(W), m_h(H) {
        for (int i : left) {
            const CutPiece& p = all[i];
            auto it = std::find_if(m_sizes.begin(), m_sizes.end(), [&](const Size& s) {
                return s.w == p.w && s.h == p.h && s.mayTurn == p.mayTurn;
            });
            if (it == m_sizes.end()) {
                m_sizes.push_back({p.w, p.h, p.mayTurn, {}});
                it = m_sizes.end() - 1;
            }
            it->pieces.push_back(i);
            m_pieceArea += p.area();
        }
        std::stable_sort(m_sizes.begin(), m_sizes.end(),
                         [](const Size& a, const Size& b) { return a.area() > b.area(); });
        m_count.resize(m_sizes.size());
        for (size_t t = 0; t < m_sizes.size(); ++t) m_count[t] = m_sizes[t].pieces.size();
    }

    // Improves on best (a sheet of the same pieces) within nodes looks at a size;
    // true when it did.
    bool improve(Sheet* best, long long nodes) {
        m_best = best;
        m_bestUsed = best->used;
        m_nodes = nodes;
        m_improved = false;
        m_open.assign(1, Region{0, 0, m_w, m_h});
        search(0, 0);
        return m_improved;
    }

private:
    struct Size {
        int w, h;
        bool mayTurn;
        std::vector<int> pieces;
        long long area() const { return static_cast<long long>(w) * h; }
    };
    struct Put {
        int size;
        int x, y;
        bool turned;
    };

    void search(long long used, long long pieceAreaUsed) {
        // Each step costs a look at every size of piece.
        m_nodes -= static_cast<long long>(m_sizes.size());
        if (m_nodes < 0) return;
        const long long whole = static_cast<long long>(m_w) * m_h;
        if (m_bestUsed == whole) return;
        if (m_open.empty()) {
            if (used > m_bestUsed) record(used);
            return;
        }
        long long openArea = 0;
        for (const Region& r : m_open) openArea += static_cast<long long>(r.w) * r.h;
        if (used + std::min(openArea, m_pieceArea - pieceAreaUsed) <= m_bestUsed) return;

        const Region r = m_open.back();
        m_open.pop_back();
        for (size_t t = 0; t < m_sizes.size() && m_nodes >= 0; ++t) {
            if (m_count[t] == 0) continue;
            const Size& z = m_sizes[t];
            for (const bool turned : {false, true}) {
                if (turned && (!z.mayTurn || z.w == z.h)) continue;
                const int w = turned ? z.h : z.w, h = turned ? z.w : z.h;
                if (w > r.w || h > r.h) continue;
                --m_count[t];
                m_puts.push_back({static_cast<int>(t), r.x, r.y, turned});
                const bool both = w < r.w && h < r.h;
                for (const bool fullWidth : {true, false}) {
                    if (!fullWidth && !both) break;
                    const size_t mark = m_open.size();
                    Region below, beside;
                    if (fullWidth) {
                        below = {r.x, r.y + h, r.w, r.h - h};
                        beside = {r.x + w, r.y, r.w - w, h};
                    } else {
                        beside = {r.x + w, r.y, r.w - w, r.h};
                        below = {r.x, r.y + h, w, r.h - h};
                    }
                    // The smaller region on top, to be filled (or given up) first.
                    const bool belowFirst = static_cast<long long>(below.w) * below.h <
                                            static_cast<long long>(beside.w) * beside.h;
                    const Region pushed[] = {belowFirst ? beside : below,
                                             belowFirst ? below : beside};
                    for (const Region& n : pushed)
                        if (n.w > 0 && n.h > 0) m_open.push_back(n);
                    search(used + z.area(), pieceAreaUsed + z.area());
                    m_open.resize(mark);
                }
                m_puts.pop_back();
                ++m_count[t];
            }
        }
        // The region given up as waste.
        m_waste.push_back(r);
        search(used, pieceAreaUsed);
        m_waste.pop_back();
        m_open.push_back(r);
    }

    void record(long long used) {
        Sheet sheet;
        std::vector<size_t> next(m_sizes.size(), 0);
        for (const Put& p : m_puts)
            sheet.placed.push_back({m_sizes[p.size].pieces[next[p.size]++], p.x, p.y, p.turned});
        sheet.free = m_waste;
        sheet.used = used;
        *m_best = sheet;
        m_bestUsed = used;
        m_improved = true;
    }

    int m_w, m_h;
    std::vector<Size> m_sizes;
    std::vector<size_t> m_count;
    long long m_pieceArea = 0;
    std::vector<Region> m_open, m_waste;
    std::vector<Put> m_puts;
    Sheet* m_best = nullptr;
    long long m_bestUsed = 0;
    long long m_nodes = 0;
    bool m_improved = false;
};

// Looks at a size of piece the search may take for each sheet.
const long long kSheetSearchNodes = 400000;

// Sheets filled one at a time, each as full as any rule can make it from
// the pieces still left: rules of both fills, every order, then orders
// near the largest-first one under random rules.
Run fillEachSheet(const std::vector<CutPiece>& all, int W, int H) {
    const long long whole = static_cast<long long>(W) * H;
    Run result(all, W, H, Heuristic());
    std::vector<int> left = sorted(all, Order::Area);
    Random random(0xf111ULL + all.size());
    while (!left.empty()) {
        Sheet best;
        bool have = false;
        auto tryFill = [&](const Heuristic& h, const std::vector<int>& order) {
            if (have && best.used == whole) return;
            Run one(all, W, H, h);
            one.pack(order, 1);
            const Sheet& s = one.sheets().front();
            if (!have || s.used > best.used) {
                best = s;
                have = true;
            }
        };
        for (const Choice c : kChoices)
            for (const Split s : kSplits) tryFill({c, s, Order::Area, Fill::SheetBySheet}, left);
        for (const Order o : kOrders) {
            const std::vector<int> order = sorted(all, o, left);
            for (const Choice c : kChoices)
                for (const Split s : kSplits) tryFill({c, s, o, Fill::EachPiece}, order);
        }
        const int n = static_cast<int>(left.size());
        const long long tries = n > 1 ? std::min<long long>(400, 400000 / n) : 0;
        for (long long t = 0; t < tries; ++t) {
            std::vector<int> order = left;
            const int moves = 1 + random.below(1 + n / 3);
            for (int m = 0; m < moves; ++m)
                std::swap(order[random.below(n)], order[random.below(n)]);
            tryFill(
                {kChoices[random.below(3)], kSplits[random.below(6)], Order::Area, Fill::EachPiece},
                order);
        }
        SheetSearch(all, left, W, H).improve(&best, kSheetSearchNodes);
        std::vector<bool> placed(all.size(), false);
        for (const Placed& p : best.placed) placed[p.piece] = true;
        left.erase(std::remove_if(left.begin(), left.end(), [&](int i) { return placed[i]; }),
                   left.end());
        result.adopt(best);
    }
    return result;
}

}  // namespace

// Pieces joined into larger blocks wherever two share a side exactly (in
// the packers' sizes the kerf between them is then already counted): parts
// that came from one sheet cut edge to edge find each other again this way,
// and equal parts travel together.
class Blocks {
public:
    // smallestFirst joins the pair making the smallest block first (the
    // way a sheet's cuts come back together), else the largest.
    Blocks(const std::vector<CutPiece>& all, int W, int H, bool smallestFirst) {
        struct Member {
            int piece, x, y;
            bool turned;
        };
        std::vector<std::vector<Member>> members;
        for (int i = 0; i < static_cast<int>(all.size()); ++i) {
            m_blocks.push_back({i, 0, all[i].w, all[i].h, all[i].mayTurn});
            members.push_back({{i, 0, 0, false}});
        }
        auto fits = [&](int w, int h, bool mayTurn) {
            return (w <= W && h <= H) || (mayTurn && h <= W && w <= H);
        };
        // Joins pairs until none is left; large lists are left as they are
        // (each join looks at every pair).
        while (m_blocks.size() > 1 && m_blocks.size() <= 400) {
            long long bestArea = smallestFirst ? std::numeric_limits<long long>::max() : 0;
            int bi = -1, bj = -1;
            bool bSide = false, bTurnJ = false;
            for (int i = 0; i < static_cast<int>(m_blocks.size()); ++i)
                for (int j = i + 1; j < static_cast<int>(m_blocks.size()); ++j) {
                    const CutPiece& a = m_blocks[i];
                    const CutPiece& b = m_blocks[j];
                    const long long area = a.area() + b.area();
                    if (smallestFirst ? area >= bestArea : area <= bestArea) continue;
                    const bool turn = a.mayTurn && b.mayTurn;
                    for (const bool turnJ : {false, true}) {
                        if (turnJ && (!b.mayTurn || b.w == b.h)) continue;
                        const int bw = turnJ ? b.h : b.w, bh = turnJ ? b.w : b.h;
                        if (a.h == bh && fits(a.w + bw, a.h, turn)) {
                            bestArea = area, bi = i, bj = j, bSide = true, bTurnJ = turnJ;
                            break;
                        }
                        if (a.w == bw && fits(a.w, a.h + bh, turn)) {
                            bestArea = area, bi = i, bj = j, bSide = false, bTurnJ = turnJ;
                            break;
                        }
                    }
                }
            if (bi < 0) break;
            CutPiece& a = m_blocks[bi];
            const CutPiece b = m_blocks[bj];
            const int bw = bTurnJ ? b.h : b.w, bh = bTurnJ ? b.w : b.h;
            const int dx = bSide ? a.w : 0, dy = bSide ? 0 : a.h;
            for (Member m : members[bj]) {
                if (bTurnJ) {
                    std::swap(m.x, m.y);
                    m.turned = !m.turned;
                }
                members[bi].push_back({m.piece, m.x + dx, m.y + dy, m.turned});
            }
            a.w = bSide ? a.w + bw : a.w;
            a.h = bSide ? a.h : a.h + bh;
            a.mayTurn = a.mayTurn && b.mayTurn;
            m_blocks.erase(m_blocks.begin() + bj);
            members.erase(members.begin() + bj);
            m_merged = true;
        }
        for (int i = 0; i < static_cast<int>(m_blocks.size()); ++i) {
            m_blocks[i].part = i;
            for (const Member& m : members[i])
                m_members.push_back({i, m.piece, m.x, m.y, m.turned});
        }
    }

    bool merged() const { return m_merged; }
    const std::vector<CutPiece>& pieces() const { return m_blocks; }

    // The layout of the blocks as a layout of the pieces in them.
    Run expand(const Run& ofBlocks, const std::vector<CutPiece>& all) const {
        Run out(all, ofBlocks.width(), ofBlocks.height(), Heuristic());
        for (const Sheet& s : ofBlocks.sheets()) {
            Sheet sheet;
            sheet.free = s.free;
            sheet.used = s.used;
            for (const Placed& p : s.placed)
                for (const Member& m : m_members) {
                    if (m.block != p.piece) continue;
                    // A turned block is the block mirrored on its diagonal.
                    const int x = p.turned ? m.y : m.x, y = p.turned ? m.x : m.y;
                    sheet.placed.push_back({m.piece, p.x + x, p.y + y, m.turned != p.turned});
                }
            out.adopt(sheet);
        }
        return out;
    }

private:
    struct Member {
        int block, piece, x, y;
        bool turned;
    };
    std::vector<CutPiece> m_blocks;
    std::vector<Member> m_members;
    bool m_merged = false;
};

// The best layout of the rules, of filling each sheet, and of orders near
// the best rule's; it stops as soon as a layout meets the bound.
Run searchLayouts(const std::vector<CutPiece>& all, int W, int H, long long bound) {
    Run best(all, W, H, Heuristic());
    bool haveBest = false;
    auto consider = [&](const Run& run) {
        if (!haveBest || run.betterThan(best)) {
            best = run;
            haveBest = true;
        }
    };
    auto done = [&] { return haveBest && static_cast<long long>(best.sheets().size()) <= bound; };

    // The best layout of the rules that take pieces in order, for the search near it.
    Run bestInOrder(all, W, H, Heuristic());
    Heuristic orderRule;
    std::vector<int> bestOrder;
    for (const Order order : kOrders) {
        const std::vector<int> idx = sorted(all, order);
        for (const Choice choice : kChoices)
            for (const Split split : kSplits) {
                const Heuristic h{choice, split, order, Fill::EachPiece};
                Run run(all, W, H, h);
                run.pack(idx);
                if (bestOrder.empty() || run.betterThan(bestInOrder)) {
                    bestInOrder = run;
                    orderRule = h;
                    bestOrder = idx;
                }
                consider(run);
                if (done()) return best;
            }
    }
    // Filling a sheet at a time looks at every piece for every region, so
    // the order only breaks ties: one order is enough.
    const std::vector<int> byArea = sorted(all, Order::Area);
    for (const Choice choice : kChoices)
        for (const Split split : kSplits) {
            Run run(all, W, H, {choice, split, Order::Area, Fill::SheetBySheet});
            run.pack(byArea);
            consider(run);
            if (done()) return best;
        }
    consider(fillEachSheet(all, W, H));
    if (done()) return best;

    // Orders near the best one's: a few pieces moved, kept when no worse.
    Random random(0x5eedULL + all.size());
    const int n = static_cast<int>(all.size());
    // Each try lays every piece out again among every open region.
    const long long tries =
        n > 1 ? std::min<long long>(1000, kSearchBudget / (static_cast<long long>(n) * n)) : 0;
    std::vector<int> order = bestOrder;
    for (long long t = 0; t < tries && !done(); ++t) {
        std::vector<int> next = order;
        const int moves = 1 + random.below(3);
        for (int m = 0; m < moves; ++m) {
            const int a = random.below(n);
            const int b = std::min(n - 1, a + 1 + random.below(std::max(1, n / 4)));
            std::swap(next[a], next[b]);
        }
        Run run(all, W, H, orderRule);
        run.pack(next);
        if (!bestInOrder.betterThan(run)) {
            bestInOrder = run;
            order = next;
            consider(run);
        }
    }
    return best;
}

CutLayout GuillotinePacker::packWith(const CutBoard& board, const QList<CutPart>& parts,
                                     const Heuristic& heuristic, const QString& material) {
    const CutPieces pieces(board, parts);
    Run run(pieces.pieces(), pieces.sheetW(), pieces.sheetH(), heuristic);
    run.pack(sorted(pieces.pieces(), heuristic.order));
    return layoutOf(pieces, run, material);
}

// The best layout of the rules and searches, on the pieces as they are and
// on the blocks they join into.
Run bestLayout(const std::vector<CutPiece>& all, int W, int H, long long bound) {
    Run best = searchLayouts(all, W, H, bound);
    for (const bool smallestFirst : {true, false}) {
        if (static_cast<long long>(best.sheets().size()) <= bound) break;
        const Blocks blocks(all, W, H, smallestFirst);
        if (blocks.merged()) {
            const Run built = blocks.expand(searchLayouts(blocks.pieces(), W, H, bound), all);
            if (built.betterThan(best)) best = built;
        }
    }
    return best;
}

// Boards the pieces fill exactly, and the best layout of the pieces left.
Run withWholeSheets(const std::vector<CutPiece>& all, int W, int H, long long bound) {
    Run out(all, W, H, Heuristic());
    const std::vector<std::vector<WholeSheets::Put>> whole = WholeSheets::find(all, W, H);
    if (whole.empty()) return out;
    std::vector<bool> used(all.size(), false);
    for (const std::vector<WholeSheets::Put>& sheet : whole) {
        Sheet s;
        for (const WholeSheets::Put& p : sheet) {
            s.placed.push_back({p.piece, p.x, p.y, p.turned});
            s.used += all[p.piece].area();
            used[p.piece] = true;
        }
        out.adopt(s);
    }
    std::vector<CutPiece> rest;
    std::vector<int> from;
    for (int i = 0; i < static_cast<int>(all.size()); ++i)
        if (!used[i]) {
            rest.push_back(all[i]);
            from.push_back(i);
        }
    if (rest.empty()) return out;
    const long long restBound =
        std::max<long long>(1, bound - static_cast<long long>(whole.size()));
    const Run restLayout = bestLayout(rest, W, H, restBound);
    for (Sheet s : restLayout.sheets()) {
        for (Placed& p : s.placed) p.piece = from[p.piece];
        out.adopt(s);
    }
    return out;
}

CutLayout GuillotinePacker::pack(const CutBoard& board, const QList<CutPart>& parts,
                                 const QString& material) {
    const CutPieces pieces(board, parts);
    const std::vector<CutPiece>& all = pieces.pieces();
    if (all.empty()) return pieces.emptyLayout(material);
    const int W = pieces.sheetW(), H = pieces.sheetH();
    const long long bound = pieces.lowerBound();
    Run best = bestLayout(all, W, H, bound);
    if (static_cast<long long>(best.sheets().size()) > bound) {
        const Run whole = withWholeSheets(all, W, H, bound);
        if (!whole.sheets().empty() && whole.betterThan(best)) best = whole;
    }
    return layoutOf(pieces, best, material);
}
