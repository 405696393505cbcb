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
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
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

    std::printf("%-44s %6s %5s %6s %7s %6s %7s %7s\n", "instance", "pieces", "bound", "sheets",
                "waste%", "shelf", "waste%", "ms");
    struct Family {
        int count = 0;
        double overBound = 0;  // sum of (sheets - bound) / bound
        double shelfOverBound = 0;
        long long sheets = 0, bound = 0, shelf = 0;
        int atBound = 0, worseThanShelf = 0, offKnown = 0;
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
        std::printf("%-44s %6d %5lld %6d %7.1f %6d %7.1f %7.1f\n", qPrintable(i.name),
                    pieceCount(i.parts), bound, g.sheetCount(), g.wastePercent(), s.sheetCount(),
                    s.wastePercent(), ms);
        Family& f = families[i.family];
        ++f.count;
        f.overBound += double(g.sheetCount() - bound) / bound;
        f.shelfOverBound += double(s.sheetCount() - bound) / bound;
        f.sheets += g.sheetCount();
        f.bound += bound;
        f.shelf += s.sheetCount();
        f.atBound += g.sheetCount() == bound ? 1 : 0;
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
