/*
 * Turns the rows of the cost queries into finished tables, each with headings, column kinds, rows
 * and a totals row. jobs writes one table row per input row through fill, while materials and
 * providers first merge the offers' rows by key and sort the groups in fillGroups. Both paths read
 * amounts through CostSheets::figures and sum them as CostFigures, so differences and percentages
 * are worked out after adding. cutSheets does its own sums, because it counts boards and areas.
 * Cells are matched to headings and kinds by position alone, so the three must change together.
 */
#include "cost_sheets.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QPair>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Lines, invoiced, bought, difference and percentage: the columns every
// table ends with.
const QStringList kFigureHeadings = {QStringLiteral("Líneas"), QStringLiteral("Materiales facturados"),
                                     QStringLiteral("Materiales comprados"), QStringLiteral("Diferencia"),
                                     QStringLiteral("Diferencia %")};
// Same order as kFigureHeadings and the cells of figureCells; a table without the line count drops
// the first element of both lists with mid(1).
const QVector<CostSheet::Kind> kFigureKinds = {CostSheet::Count, CostSheet::Amount, CostSheet::Amount,
                                               CostSheet::Amount, CostSheet::Percent};

QVariantList figureCells(const CostFigures& f, bool withLines) {
    double percent = 0;
    // When no percentage can be given the cell is a null, which keeps it apart from a true 0 %.
    const bool known = f.differencePercent(&percent);
    QVariantList cells = {f.invoiced(), f.bought(), f.difference(), known ? QVariant(percent) : QVariant()};
    if (withLines) cells.prepend(f.lines);
    return cells;
}

// The per-material table's last two columns: the difference split into what
// the prices' changes account for and the rest.
const QStringList kSplitHeadings = {QStringLiteral("Diferencia por precios"),
                                    QStringLiteral("Diferencia por lo demás")};

QVariantList splitCells(const CostFigures& f) { return {f.priceDifference(), f.restDifference()}; }

// Fills sheet from rows: leading(r) gives the cells before the figures,
// which start at field figuresAt.
template <class Leading>
void fill(CostSheet* sheet, const RowTable& rows, int figuresAt, int leadingColumns, bool withLines,
          Leading leading) {
    CostFigures total;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const CostFigures f = CostSheets::figures(rows, figuresAt, r);
        // Adding the figures themselves makes the total's percentage come from the summed amounts,
        // not from an average of the rows' percentages.
        total.add(f);
        sheet->rows << leading(r) + figureCells(f, withLines);
    }
    QVariantList totals;
    totals << QStringLiteral("TOTAL");
    // Nulls fill the leading columns after the label so that the figures land under their
    // headings: with three leading columns, TOTAL is followed by two nulls.
    for (int c = 1; c < leadingColumns; ++c) totals << QVariant();
    sheet->totals = totals + figureCells(total, withLines);
}

// Adds up the offers' rows (figures from field 6) per group: keyOf(r) is the
// group's key (numbers, not texts: thousands of rows are read), cellsOf(r)
// the texts it shows, made once per group. The largest overrun first, then
// by the texts shown.
template <class KeyOf, class CellsOf>
void fillGroups(CostSheet* sheet, const RowTable& offers, int leadingColumns, bool split, KeyOf keyOf,
                CellsOf cellsOf) {
    // Maps a group's key to its index in cells and sums, which grow together and must stay the
    // same length.
    QHash<QPair<qint64, qint64>, int> at;
    QVector<QStringList> cells;
    QVector<CostFigures> sums;
    for (int r = 0; r < offers.rowCount(); ++r) {
        const QPair<qint64, qint64> key = keyOf(r);
        auto found = at.constFind(key);
        // A new key takes the next free index, read before the append: with two groups present it
        // gets 2, and sums then grows to three.
        const int i = found != at.constEnd() ? *found : int(sums.size());
        if (found == at.constEnd()) {
            at.insert(key, i);
            cells.append(cellsOf(r));
            sums.append(CostFigures());
        }
        sums[i].add(CostSheets::figures(offers, 6, r));
    }
    // The texts are joined once here, as the sort may compare each group many times.
    QVector<QString> shown(cells.size());
    for (int i = 0; i < cells.size(); ++i) shown[i] = cells[i].join(QLatin1Char(' '));
    QVector<int> order(sums.size());
    std::iota(order.begin(), order.end(), 0);
    // Indices are sorted instead of the groups, so cells and sums stay aligned; groups equal in
    // both overrun and text keep the order they were first met in.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (sums[a].overrunCents() != sums[b].overrunCents()) return sums[a].overrunCents() > sums[b].overrunCents();
        return QString::localeAwareCompare(shown[a], shown[b]) < 0;
    });
    CostFigures total;
    for (int i : order) {
        total.add(sums[i]);
        QVariantList row;
        for (const QString& c : cells[i]) row << c;
        row += figureCells(sums[i], true);
        if (split) row += splitCells(sums[i]);
        sheet->rows << row;
    }
    QVariantList totals;
    totals << QStringLiteral("TOTAL");
    for (int c = 1; c < leadingColumns; ++c) totals << QVariant();
    totals += figureCells(total, true);
    if (split) totals += splitCells(total);
    sheet->totals = totals;
}

// The group of the offers of no known entry (nulls in the key fields).
const QPair<qint64, qint64> kNoEntry(-1, -1);

}  // namespace

CostFigures CostSheets::figures(const RowTable& rows, int field, int r) {
    CostFigures f;
    f.lines = rows.value(field, r).toLongLong();
    f.invoicedCents = rows.value(field + 1, r).toLongLong();
    f.boughtCents = rows.value(field + 2, r).toLongLong();
    // The price part is read only where the table has a fourth figure. Offers have ten fields and
    // start at 6, so field 9 is read; jobs have six and start at 3, so priceCents keeps its
    // default.
    if (rows.fieldCount() > field + 3) f.priceCents = rows.value(field + 3, r).toLongLong();
    return f;
}

CostSheet CostSheets::jobs(const RowTable& rows) {
    CostSheet s;
    s.name = QStringLiteral("Obras");
    // A job is one invoice: its number of lines says little, so it is left out.
    s.headings = QStringList{QStringLiteral("Factura"), QStringLiteral("Fecha"), QStringLiteral("Cliente")} +
                 kFigureHeadings.mid(1);
    s.kinds = QVector<CostSheet::Kind>{CostSheet::Count, CostSheet::Date, CostSheet::Text} + kFigureKinds.mid(1);
    fill(&s, rows, 3, 3, false, [&rows](int r) {
        const QDate date = QDate::fromString(rows.text(1, r), Qt::ISODate);
        // A date that cannot be parsed is shown as the text it came as, so the row is not lost.
        return QVariantList{rows.value(0, r).toLongLong(), date.isValid() ? QVariant(date) : QVariant(rows.text(1, r)),
                            rows.text(2, r)};
    });
    return s;
}

CostSheet CostSheets::materials(const RowTable& offers) {
    CostSheet s;
    s.name = QStringLiteral("Materiales");
    s.headings = QStringList{QStringLiteral("Insumo"), QStringLiteral("Medida")} + kFigureHeadings + kSplitHeadings;
    s.kinds = QVector<CostSheet::Kind>{CostSheet::Text, CostSheet::Text} + kFigureKinds +
              QVector<CostSheet::Kind>{CostSheet::Amount, CostSheet::Amount};
    fillGroups(
        &s, offers, 2, true,
        [&offers](int r) {
            // Rows per entry and rows already summed per material both work here: entries of
            // several providers with the same supply and measure fall into one group. The null
            // test must match the one in the lambda below, or the group would show the wrong
            // texts.
            if (offers.value(0, r).isNull()) return kNoEntry;
            return qMakePair(offers.value(0, r).toLongLong(), offers.value(2, r).toLongLong());
        },
        [&offers](int r) {
            if (offers.value(0, r).isNull()) return QStringList{noOffer(), QString()};
            return QStringList{offers.text(1, r), offers.text(3, r)};
        });
    return s;
}

CostSheet CostSheets::providers(const RowTable& offers) {
    CostSheet s;
    s.name = QStringLiteral("Proveedores");
    s.headings = QStringList{QStringLiteral("Proveedor")} + kFigureHeadings;
    s.kinds = QVector<CostSheet::Kind>{CostSheet::Text} + kFigureKinds;
    fillGroups(
        &s, offers, 1, false,
        [&offers](int r) {
            if (offers.value(4, r).isNull()) return kNoEntry;
            // The second half of the key is unused. It is cast to qint64 because both returns of
            // the lambda must have the same pair type as kNoEntry.
            return qMakePair(offers.value(4, r).toLongLong(), qint64(0));
        },
        [&offers](int r) {
            if (offers.value(4, r).isNull()) return QStringList{noProvider()};
            return QStringList{offers.text(5, r)};
        });
    return s;
}

QVector<CostSheets::Month> CostSheets::months(const RowTable& jobs) {
    QMap<QString, CostFigures> sums;  // by month, in order
    // The first seven characters of an ISO date are its month, 2026-03-15 giving 2026-03, and such
    // keys sort by time as plain text. A month without jobs gets no element.
    for (int r = 0; r < jobs.rowCount(); ++r) sums[jobs.text(1, r).left(7)].add(figures(jobs, 3, r));
    QVector<Month> out;
    for (auto m = sums.cbegin(); m != sums.cend(); ++m) out.append({m.key(), m.value()});
    return out;
}

CostSheet CostSheets::cutSheets(const RowTable& boards) {
    CostSheet s;
    s.name = QStringLiteral("Láminas");
    s.headings = {QStringLiteral("Tablero"),           QStringLiteral("Obras"),
                  QStringLiteral("Láminas del despiece"), QStringLiteral("Láminas compradas"),
                  QStringLiteral("Diferencia"),        QStringLiteral("Desperdicio del despiece %"),
                  QStringLiteral("Desperdicio real %")};
    s.kinds = {CostSheet::Text,     CostSheet::Count,   CostSheet::Count,  CostSheet::Quantity,
               CostSheet::Quantity, CostSheet::Percent, CostSheet::Percent};
    // Waste: the share of the sheets' area no part uses; none without sheets.
    const auto waste = [](double used, double area) {
        // With 8 of 10 units of area used the waste is 20 %. The test also keeps a zero area out
        // of the division.
        return area > 0 ? QVariant(100.0 * (1.0 - used / area)) : QVariant();
    };
    // Two decimals, as the sheets bought are shown.
    const auto hundredths = [](double v) { return std::round(v * 100.0) / 100.0; };
    qint64 jobs = 0, computed = 0;
    double bought = 0, used = 0, computedArea = 0, boughtArea = 0;
    for (int r = 0; r < boards.rowCount(); ++r) {
        const qint64 j = boards.value(1, r).toLongLong();
        const qint64 c = qRound64(boards.value(2, r).toDouble());
        // Rounded before it is added, so the total agrees with the rows shown: two boards at 2.504
        // show 2.50 each and total 5.00, where the raw values would give 5.01.
        const double b = hundredths(boards.value(3, r).toDouble());
        const double u = boards.value(4, r).toDouble();
        const double ca = boards.value(5, r).toDouble();
        const double ba = boards.value(6, r).toDouble();
        s.rows << QVariantList{boards.text(0, r), j, c, b, hundredths(b - double(c)), waste(u, ca), waste(u, ba)};
        jobs += j;
        computed += c;
        bought += b;
        used += u;
        computedArea += ca;
        boughtArea += ba;
    }
    // The sums are rounded once more, since adding binary fractions can leave a tiny remainder.
    // Total waste comes from the summed areas, so boards with more area weigh more.
    s.totals = {QStringLiteral("TOTAL"),      jobs, computed, hundredths(bought), hundredths(bought - double(computed)),
                waste(used, computedArea), waste(used, boughtArea)};
    return s;
}
