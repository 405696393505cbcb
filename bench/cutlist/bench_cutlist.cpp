// How good and how quick the cut-list layout is, on instances written here:
// parts that tile whole sheets exactly (the layout must use exactly the
// area bound), the classic random classes of two-dimensional bin packing,
// and generated kitchens of 20 to 300 parts in three board materials. Per
// instance: sheets against the area lower bound (the parts' area with the
// kerf over the sheet's, rounded up), the waste, and the same figures of a
// plain first-fit-decreasing shelf packer side by side. Every layout is
// checked (inside the board, a kerf apart, cuttable edge to edge).
//
// Run: build-dir/bench/bench_cutlist [runs]

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

#include "bench_measure.h"
#include "bench_report.h"
#include "cut_check.h"
#include "cut_pieces.h"
#include "guillotine_packer.h"
#include "shelf_packer.h"

namespace {

// Fixed-seed numbers, so that every run has the same instances.
class Numbers {
public:
    explicit Numbers(std::uint64_t seed) : m_state(seed * 2654435761ULL + 1) {}
    int between(int lo, int hi) {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return lo + static_cast<int>(m_state % static_cast<std::uint64_t>(hi - lo + 1));
    }

private:
    std::uint64_t m_state;
};

struct Instance {
    QString family;
    QString name;
    CutBoard board;
    QList<CutPart> parts;
    long long known = 0;  // sheets of a known layout, 0 when none
};

int pieceCount(const QList<CutPart>& parts) {
    int n = 0;
    for (const CutPart& p : parts) n += p.quantity;
    return n;
}

void addPart(QList<CutPart>* parts, const QString& name, int length, int width, int quantity,
             bool mayRotate = true) {
    for (CutPart& p : *parts)
        if (p.length == length && p.width == width && p.mayRotate == mayRotate) {
            p.quantity += quantity;
            return;
        }
    CutPart p;
    p.description = name;
    p.length = length;
    p.width = width;
    p.quantity = quantity;
    p.mayRotate = mayRotate;
    parts->push_back(p);
}

// A region of a sheet cut apart at random, each cut taking the kerf, down
// to pieces no smaller than minSide.
void tile(Numbers& n, int w, int h, int kerf, int minSide, int depth, QList<CutPart>* parts) {
    const bool canX = w >= 2 * minSide + kerf, canY = h >= 2 * minSide + kerf;
    if (depth == 0 || (!canX && !canY) || (depth < 3 && n.between(0, 4) == 0)) {
        addPart(parts, QStringLiteral("P%1").arg(parts->size() + 1), w, h, 1);
        return;
    }
    const bool alongX = canX && (!canY || (w >= h ? n.between(0, 3) > 0 : n.between(0, 3) == 0));
    const int side = alongX ? w : h;
    const int at = n.between(minSide, side - minSide - kerf);
    if (alongX) {
        tile(n, at, h, kerf, minSide, depth - 1, parts);
        tile(n, w - at - kerf, h, kerf, minSide, depth - 1, parts);
    } else {
        tile(n, w, at, kerf, minSide, depth - 1, parts);
        tile(n, w, h - at - kerf, kerf, minSide, depth - 1, parts);
    }
}

QList<Instance> exactTilings() {
    QList<Instance> out;
    const CutBoard board{2440, 1830, 18, false, 4};
    {
        Instance i{QStringLiteral("exact"), QStringLiteral("quarters x4"), board, {}, 4};
        addPart(&i.parts, QStringLiteral("CUARTO"), 1218, 913, 16);
        out << i;
    }
    {
        // Strips across the board, of three widths, filling two boards.
        Instance i{QStringLiteral("exact"), QStringLiteral("strips x2"), board, {}, 2};
        addPart(&i.parts, QStringLiteral("FRANJA A"), 2440, 600, 2);
        addPart(&i.parts, QStringLiteral("FRANJA B"), 2440, 400, 2);
        addPart(&i.parts, QStringLiteral("FRANJA C"), 2440, 822, 2);
        out << i;
    }
    const int sheetsOf[] = {1, 1, 1, 2, 2, 3, 3, 5};
    for (int s = 0; s < 8; ++s) {
        Instance i{QStringLiteral("exact"),
                   QStringLiteral("random tiling %1 (x%2)").arg(s + 1).arg(sheetsOf[s]),
                   board,
                   {},
                   sheetsOf[s]};
        Numbers n(100 + s);
        for (int k = 0; k < sheetsOf[s]; ++k)
            tile(n, board.length, board.width, board.kerf, 180, 4 + s % 3, &i.parts);
        out << i;
    }
    return out;
}

// The classic random classes of bin packing (sizes uniform in a range, bins
// of a fixed size), at 100 pieces, pieces free to turn and cut edge to edge.
QList<Instance> classicClasses() {
    struct Class {
        const char* name;
        int bin, lo, hi;
    };
    const Class classes[] = {{"class I", 10, 1, 10},   {"class II", 30, 1, 10},
                             {"class III", 40, 1, 35}, {"class IV", 100, 1, 35},
                             {"class V", 100, 1, 100}, {"class VI", 300, 1, 100}};
    QList<Instance> out;
    int seed = 7;
    for (const Class& c : classes)
        for (int k = 0; k < 2; ++k) {
            Instance i{QStringLiteral("classic"),
                       QStringLiteral("%1 #%2").arg(QLatin1String(c.name)).arg(k + 1),
                       CutBoard{c.bin, c.bin, 0, false, 0},
                       {},
                       0};
            Numbers n(seed++);
            for (int p = 0; p < 100; ++p)
                addPart(&i.parts, QStringLiteral("P%1").arg(p + 1), n.between(c.lo, c.hi),
                        n.between(c.lo, c.hi), 1);
            out << i;
        }
    return out;
}

// A kitchen of cabinets until it has about the parts asked for: carcasses
// in white melamine, doors and drawer fronts in an oak melamine with grain,
// backs in 3 mm hardboard.
QList<Instance> kitchen(int seed, int partsWanted) {
    Numbers n(1000 + seed);
    QList<CutPart> body, fronts, backs;
    const int t = 18;
    int count = 0;
    const int widths[] = {300, 400, 450, 500, 600, 800, 900};
    while (count < partsWanted) {
        const int kind = n.between(0, 9);
        const int w = widths[n.between(0, 6)];
        if (kind <= 4) {  // base cabinet: 720 high, 560 deep
            addPart(&body, QStringLiteral("LATERAL BAJO"), 720, 560, 2, false);
            addPart(&body, QStringLiteral("PISO BAJO"), w - 2 * t, 560, 1);
            addPart(&body, QStringLiteral("TRAVESAÑO"), w - 2 * t, 100, 2);
            addPart(&backs, QStringLiteral("FONDO BAJO"), 716, w - 4, 1);
            count += 7;
            if (n.between(0, 2) == 0) {
                for (int d = 0; d < 3; ++d)
                    addPart(&fronts, QStringLiteral("FRENTE CAJÓN"), w - 4, 236, 1, false);
                addPart(&body, QStringLiteral("LATERAL CAJÓN"), 500, 150, 6);
                addPart(&body, QStringLiteral("FRENTE INT. CAJÓN"), w - 2 * t - 26 - 2 * t, 150, 6);
                count += 15;
            } else {
                addPart(&body, QStringLiteral("ENTREPAÑO BAJO"), w - 2 * t - 2, 540, 1);
                addPart(&fronts, QStringLiteral("PUERTA BAJA"), 716, w > 500 ? w / 2 - 3 : w - 4,
                        w > 500 ? 2 : 1, false);
                count += w > 500 ? 3 : 2;
            }
        } else if (kind <= 8) {  // wall cabinet: 700 high, 320 deep
            addPart(&body, QStringLiteral("LATERAL ALTO"), 700, 320, 2, false);
            addPart(&body, QStringLiteral("TECHO/PISO ALTO"), w - 2 * t, 320, 2);
            addPart(&body, QStringLiteral("ENTREPAÑO ALTO"), w - 2 * t - 2, 300, 2);
            addPart(&backs, QStringLiteral("FONDO ALTO"), 696, w - 4, 1);
            addPart(&fronts, QStringLiteral("PUERTA ALTA"), 696, w > 500 ? w / 2 - 3 : w - 4,
                    w > 500 ? 2 : 1, false);
            count += w > 500 ? 9 : 8;
        } else {  // tall unit: 2100 high, 560 deep
            const int tw = w > 600 ? 600 : w;
            addPart(&body, QStringLiteral("LATERAL TORRE"), 2100, 560, 2, false);
            addPart(&body, QStringLiteral("TECHO/PISO TORRE"), tw - 2 * t, 560, 2);
            addPart(&body, QStringLiteral("ENTREPAÑO TORRE"), tw - 2 * t - 2, 540, 4);
            addPart(&backs, QStringLiteral("FONDO TORRE"), 2096, tw - 4, 1);
            addPart(&fronts, QStringLiteral("PUERTA TORRE"), 1396, tw - 4, 1, false);
            addPart(&fronts, QStringLiteral("PUERTA TORRE ALTA"), 696, tw - 4, 1, false);
            count += 11;
        }
    }
    const QString name = QStringLiteral("kitchen %1 parts #%2").arg(partsWanted).arg(seed);
    return {
        {QStringLiteral("kitchen"),
         name + QStringLiteral(" white 18"),
         {2440, 1830, 18, false, 4},
         body,
         0},
        {QStringLiteral("kitchen"),
         name + QStringLiteral(" oak 18 (grain)"),
         {2440, 1830, 18, true, 4},
         fronts,
         0},
        {QStringLiteral("kitchen"),
         name + QStringLiteral(" hardboard 3"),
         {2440, 1220, 3, false, 4},
         backs,
         0},
    };
}

// A lower bound tighter than the area's, for telling the layouts that
// could still improve from those no layout can bring to the area bound.
//
// First, the parts' area counted through two dual feasible functions, f
// across the board's length and g across its width: any parts that lie
// side by side along a line of the board have f of their lengths adding up
// to at most the board's length (likewise g), so f(w) g(h) summed over the
// parts of a sheet is at most f(W) g(H), whatever the layout. Each part
// counts in the cheaper of the ways it may lie. The functions: the size
// itself, whole kths (y = (k+1)x/c over 1 counts the whole number of kths
// next below y, so at most k of them side by side: their y add up to at most
// k+1 and each counts less than its y), the rounding down to (k+1)ths, and
// "a size over 1 - e of the board counts whole, one under e nothing".
struct Dff {
    enum Kind { Size, Kths, Rounded, Large } kind;
    int k;  // k, or e in mm
    // f(x) on a board of c, in mm.
    double operator()(int x, int c) const {
        switch (kind) {
            case Size:
                return x;
            case Kths: {
                const long long y = static_cast<long long>(x) * (k + 1);  // in cths
                return y > c ? double((y - 1) / c) * c / k : 0.0;
            }
            case Rounded:
                if (static_cast<long long>(x) * (k + 1) % c == 0) return x;
                return double(static_cast<long long>(x) * (k + 1) / c) * c / (k + 1);
            case Large:
                return x > c - k ? c : (x >= k ? x : 0);
        }
        return 0;
    }
};

std::vector<Dff> dffs(const std::vector<int>& sizes, int c) {
    std::vector<Dff> out{{Dff::Size, 0}};
    for (int k = 1; k <= 12; ++k) out.push_back({Dff::Kths, k}), out.push_back({Dff::Rounded, k});
    std::vector<int> e = sizes;
    std::sort(e.begin(), e.end());
    e.erase(std::unique(e.begin(), e.end()), e.end());
    for (const int x : e)
        if (2 * x <= c) out.push_back({Dff::Large, x});
    return out;
}

long long dffBound(const CutPieces& cut) {
    const int W = cut.sheetW(), H = cut.sheetH();
    std::vector<int> xs, ys;
    auto turns = [&](const CutPiece& p) { return p.mayTurn && p.h <= W && p.w <= H; };
    for (const CutPiece& p : cut.pieces()) {
        xs.push_back(p.w), ys.push_back(p.h);
        if (turns(p)) xs.push_back(p.h), ys.push_back(p.w);
    }
    double most = 0;
    for (const Dff& f : dffs(xs, W))
        for (const Dff& g : dffs(ys, H)) {
            double sum = 0;
            for (const CutPiece& p : cut.pieces()) {
                double v = f(p.w, W) * g(p.h, H);
                if (turns(p)) v = std::min(v, f(p.h, W) * g(p.w, H));
                sum += v;
            }
            most = std::max(most, sum / (double(W) * H));
        }
    return static_cast<long long>(std::ceil(most - 1e-9));
}

// Second, for short lists of few kinds of part, every layout at once: the
// smallest boxes each choice of parts fits into edge to edge (one part, or
// two choices side by side or one over the other), then whether the parts
// share out among so many sheets. Gives up (0) beyond a fixed amount of work.
class GuillotineBound {
public:
    explicit GuillotineBound(const CutPieces& cut) : m_w(cut.sheetW()), m_h(cut.sheetH()) {
        for (const CutPiece& p : cut.pieces()) {
            auto it = std::find_if(m_kinds.begin(), m_kinds.end(), [&](const Kind& k) {
                return k.w == p.w && k.h == p.h && k.turns == p.mayTurn;
            });
            if (it == m_kinds.end())
                m_kinds.push_back({p.w, p.h, p.mayTurn, 1});
            else
                ++it->count;
        }
        m_radix.assign(m_kinds.size() + 1, 1);
        for (size_t t = 0; t < m_kinds.size(); ++t)
            m_radix[t + 1] = std::min(kChoices + 1, m_radix[t] * (m_kinds[t].count + 1));
    }

    // Whether all the parts fit on sheets sheets: 1 yes, 0 no, -1 not known.
    int fits(long long sheets) {
        const long long n = m_radix.back();
        if (n > kChoices) return -1;
        if (m_boxes.empty()) m_complete = boxes();
        // An unfinished table of boxes proves nothing.
        if (!m_complete) return -1;
        m_nodes = kNodes;
        m_failed.clear();
        const bool yes = share(n - 1, sheets);
        return m_nodes < 0 ? -1 : (yes ? 1 : 0);
    }

private:
    struct Kind {
        int w, h;
        bool turns;
        int count;
    };
    struct Box {
        int w, h;
    };
    static constexpr long long kChoices = 1000000, kWork = 200000000, kNodes = 5000000;

    int digit(long long m, size_t t) const { return m / m_radix[t] % (m_kinds[t].count + 1); }
    long long sheetArea() const { return static_cast<long long>(m_w) * m_h; }

    static void keep(std::vector<Box>& boxes, Box b) {
        for (const Box& o : boxes)
            if (o.w <= b.w && o.h <= b.h) return;
        boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                                   [&](const Box& o) { return b.w <= o.w && b.h <= o.h; }),
                    boxes.end());
        boxes.push_back(b);
    }

    // Calls visit(s) for every choice s within m (not empty, not all of m
    // unless whole) whose area is at least least.
    template <typename Visit>
    void within(long long m, long long least, bool whole, Visit visit) const {
        std::vector<long long> rest(m_kinds.size() + 1, 0);  // area of m's kinds from t on
        for (size_t t = m_kinds.size(); t-- > 0;)
            rest[t] =
                rest[t + 1] + digit(m, t) * static_cast<long long>(m_kinds[t].w) * m_kinds[t].h;
        std::function<void(size_t, long long, long long)> step = [&](size_t t, long long s,
                                                                     long long area) {
            if (area + rest[t] < least) return;
            if (t == m_kinds.size()) {
                if (s != 0 && (whole || s != m)) visit(s);
                return;
            }
            const long long a = static_cast<long long>(m_kinds[t].w) * m_kinds[t].h;
            for (int d = 0; d <= digit(m, t); ++d) {
                if (area + d * a > sheetArea()) break;
                step(t + 1, s + d * m_radix[t], area + d * a);
            }
        };
        step(0, 0, 0);
    }

    bool boxes() {
        const long long n = m_radix.back();
        m_boxes.assign(n, {});
        m_area.assign(n, 0);
        long long work = 0;
        for (long long m = 1; m < n; ++m) {
            bool turns = true;
            int parts = 0;
            for (size_t t = 0; t < m_kinds.size(); ++t) {
                const int d = digit(m, t);
                m_area[m] += d * static_cast<long long>(m_kinds[t].w) * m_kinds[t].h;
                parts += d;
                if (d > 0 && !m_kinds[t].turns) turns = false;
            }
            if (m_area[m] > sheetArea()) continue;
            std::vector<Box>& out = m_boxes[m];
            auto add = [&](Box b) {
                if (b.w <= m_w && b.h <= m_h) keep(out, b);
            };
            if (parts == 1) {
                for (size_t t = 0; t < m_kinds.size(); ++t)
                    if (digit(m, t) > 0) add({m_kinds[t].w, m_kinds[t].h});
            } else {
                within(m, 0, false, [&](long long s) {
                    if (s > m - s) return;
                    for (const Box& a : m_boxes[s])
                        for (const Box& b : m_boxes[m - s]) {
                            add({a.w + b.w, std::max(a.h, b.h)});
                            add({std::max(a.w, b.w), a.h + b.h});
                        }
                    work += 1 + static_cast<long long>(m_boxes[s].size() * m_boxes[m - s].size());
                });
                if (work > kWork) return false;
            }
            if (turns) {
                const std::vector<Box> as = out;
                for (const Box& b : as) add({b.h, b.w});
            }
        }
        return true;
    }

    // Whether the choice m shares out among sheets sheets, each holding a
    // choice that fits a board; the sheet holding m's first kind is chosen first.
    bool share(long long m, long long sheets) {
        if (m == 0) return true;
        if (--m_nodes < 0 || sheets == 0 || m_area[m] > sheets * sheetArea()) return false;
        if (m_failed.count(m * 64 + sheets)) return false;
        size_t first = 0;
        while (digit(m, first) == 0) ++first;
        bool yes = false;
        within(m, m_area[m] - (sheets - 1) * sheetArea(), true, [&](long long s) {
            if (yes || m_nodes < 0 || digit(s, first) == 0 || m_boxes[s].empty()) return;
            yes = share(m - s, sheets - 1);
        });
        if (!yes) m_failed.insert(m * 64 + sheets);
        return yes;
    }

    int m_w, m_h;
    std::vector<Kind> m_kinds;
    std::vector<long long> m_radix;
    std::vector<std::vector<Box>> m_boxes;
    std::vector<long long> m_area;
    std::set<long long> m_failed;
    bool m_complete = false;
    long long m_nodes = 0;
};

// The tighter bound, the exhaustive part run only below sheets (a layout of
// that many is known).
long long tighterBound(const Instance& i, long long sheets) {
    const CutPieces cut(i.board, i.parts);
    long long bound = std::max(cut.lowerBound(), dffBound(cut));
    if (bound >= sheets) return bound;
    GuillotineBound exact(cut);
    while (bound < sheets && exact.fits(bound) == 0) ++bound;
    return bound;
}

struct Outcome {
    int sheets = 0;
    double waste = 0;
};

bool checked(const Instance& i, const CutLayout& layout, const char* packer) {
    const QString fault = CutCheck::fault(layout);
    if (fault.isEmpty()) return true;
    std::fprintf(stderr, "%s: %s layout unsound: %s\n", qPrintable(i.name), packer,
                 qPrintable(fault));
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 11;

    QList<Instance> instances = exactTilings() + classicClasses();
    const int kitchenSizes[] = {20, 40, 60, 100, 150, 200, 300};
    for (const int size : kitchenSizes)
        for (int seed = 1; seed <= 3; ++seed) instances += kitchen(seed, size);

    // bound: the area bound, on which the goals are judged; tight: the
    // tighter bound beside it (see tighterBound), at most the sheets used.
    std::printf("%-44s %6s %5s %5s %6s %7s %6s %7s %7s\n", "instance", "pieces", "bound", "tight",
                "sheets", "waste%", "shelf", "waste%", "ms");
    struct Family {
        int count = 0;
        double overBound = 0;  // sum of (sheets - bound) / bound
        double shelfOverBound = 0;
        double overTight = 0;  // sum of (sheets - tight) / tight
        long long sheets = 0, bound = 0, shelf = 0, tight = 0;
        int atBound = 0, atTight = 0, worseThanShelf = 0, offKnown = 0;
        QStringList aboveArea;  // provably above the area bound
    };
    QMap<QString, Family> families;
    for (const Instance& i : instances) {
        if (i.parts.isEmpty()) continue;
        BenchMeasure t;
        t.start();
        const CutLayout g = GuillotinePacker::pack(i.board, i.parts);
        const double ms = t.wallMs();
        const CutLayout s = ShelfPacker::pack(i.board, i.parts);
        if (!checked(i, g, "guillotine") || !checked(i, s, "shelf")) return 1;
        const long long bound = CutPieces::lowerBound(i.board, i.parts);
        const long long tight = tighterBound(i, g.sheetCount());
        if (tight > g.sheetCount()) {
            // A bound above a sound layout is a wrong bound.
            std::fprintf(stderr, "%s: tighter bound %lld above a layout of %d sheets\n",
                         qPrintable(i.name), tight, g.sheetCount());
            return 1;
        }
        std::printf("%-44s %6d %5lld %5lld %6d %7.1f %6d %7.1f %7.1f\n", qPrintable(i.name),
                    pieceCount(i.parts), bound, tight, g.sheetCount(), g.wastePercent(),
                    s.sheetCount(), s.wastePercent(), ms);
        Family& f = families[i.family];
        ++f.count;
        f.overBound += double(g.sheetCount() - bound) / bound;
        f.shelfOverBound += double(s.sheetCount() - bound) / bound;
        f.sheets += g.sheetCount();
        f.bound += bound;
        f.shelf += s.sheetCount();
        f.atBound += g.sheetCount() == bound ? 1 : 0;
        f.overTight += double(g.sheetCount() - tight) / tight;
        f.tight += tight;
        f.atTight += g.sheetCount() == tight ? 1 : 0;
        if (tight > bound) f.aboveArea << i.name;
        f.worseThanShelf += g.sheetCount() > s.sheetCount() ? 1 : 0;
        f.offKnown += i.known > 0 && g.sheetCount() != i.known ? 1 : 0;
    }
    std::fflush(stdout);
    for (auto it = families.cbegin(); it != families.cend(); ++it) {
        const Family& f = it.value();
        const QString family = it.key();
        BenchReport::figure(
            QStringLiteral("cutlist: %1, sheets over the area bound, mean").arg(family),
            100.0 * f.overBound / f.count, QStringLiteral("%"));
        BenchReport::figure(
            QStringLiteral("cutlist: %1, shelf packer's sheets over the bound, mean").arg(family),
            100.0 * f.shelfOverBound / f.count, QStringLiteral("%"));
        BenchReport::note(
            QStringLiteral("%1: %2 instances, %3 sheets (shelf packer %4) for a bound of %5; "
                           "%6 at the bound, %7 worse than the shelf packer")
                .arg(family)
                .arg(f.count)
                .arg(f.sheets)
                .arg(f.shelf)
                .arg(f.bound)
                .arg(f.atBound)
                .arg(f.worseThanShelf));
        BenchReport::figure(
            QStringLiteral("cutlist: %1, sheets over the tighter bound, mean").arg(family),
            100.0 * f.overTight / f.count, QStringLiteral("%"));
        BenchReport::note(
            QStringLiteral("%1: tighter bound %2 sheets, %3 of %4 instances at it; provably above "
                           "the area bound: %5")
                .arg(family)
                .arg(f.tight)
                .arg(f.atTight)
                .arg(f.count)
                .arg(f.aboveArea.isEmpty() ? QStringLiteral("none")
                                           : f.aboveArea.join(QStringLiteral(", "))));
        if (family == QLatin1String("exact"))
            BenchReport::note(
                QStringLiteral("exact tilings off their known sheet count: %1 (goal 0: %2)")
                    .arg(f.offKnown)
                    .arg(f.offKnown == 0 ? QStringLiteral("met") : QStringLiteral("NOT MET")));
        if (family == QLatin1String("kitchen")) {
            const double mean = 100.0 * f.overBound / f.count;
            BenchReport::note(
                QStringLiteral("kitchens: mean %1 % over the bound (goal <= 5 %: %2), worse than "
                               "the shelf packer on %3 (goal 0: %4)")
                    .arg(mean, 0, 'f', 1)
                    .arg(mean <= 5.0 ? QStringLiteral("met") : QStringLiteral("NOT MET"))
                    .arg(f.worseThanShelf)
                    .arg(f.worseThanShelf == 0 ? QStringLiteral("met")
                                               : QStringLiteral("NOT MET")));
        }
    }

    // The time of the largest kitchen, all three materials, as CALCULAR lays it out.
    const QList<Instance> largest = kitchen(1, 300);
    std::vector<double> ms, cpu;
    for (int r = 0; r < runs; ++r) {
        BenchMeasure t;
        t.start();
        for (const Instance& i : largest) GuillotinePacker::pack(i.board, i.parts);
        ms.push_back(t.wallMs());
        cpu.push_back(t.cpuMs());
    }
    // Judged on the processor time: on a machine busy with other work the
    // wall time also holds the waits for a core.
    BenchReport::processorTimes(
        QStringLiteral("cutlist: lay out a kitchen of 300 parts (3 materials)"), ms, cpu, 1000);
    return 0;
}
