#include "cost_sheets.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <algorithm>
#include <numeric>

namespace {

// Lines, invoiced, bought, difference and percentage: the columns every
// table ends with.
const QStringList kFigureHeadings = {QStringLiteral("Líneas"), QStringLiteral("Materiales facturados"),
                                     QStringLiteral("Materiales comprados"), QStringLiteral("Diferencia"),
                                     QStringLiteral("Diferencia %")};
const QVector<CostSheet::Kind> kFigureKinds = {CostSheet::Count, CostSheet::Amount, CostSheet::Amount,
                                               CostSheet::Amount, CostSheet::Percent};

QVariantList figureCells(const CostFigures& f, bool withLines) {
    double percent = 0;
    const bool known = f.differencePercent(&percent);
    QVariantList cells = {f.invoiced(), f.bought(), f.difference(), known ? QVariant(percent) : QVariant()};
    if (withLines) cells.prepend(f.lines);
    return cells;
}

// Fills sheet from rows: leading(r) gives the cells before the figures,
// which start at field figuresAt.
template <class Leading>
void fill(CostSheet* sheet, const RowTable& rows, int figuresAt, int leadingColumns, bool withLines,
          Leading leading) {
    CostFigures total;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const CostFigures f = CostSheets::figures(rows, figuresAt, r);
        total.add(f);
        sheet->rows << leading(r) + figureCells(f, withLines);
    }
    QVariantList totals;
    totals << QStringLiteral("TOTAL");
    for (int c = 1; c < leadingColumns; ++c) totals << QVariant();
    sheet->totals = totals + figureCells(total, withLines);
}

// A row of the per-material or per-provider table: the key its offers are
// added up under and the texts it shows.
struct Group {
    QString key;
    QStringList cells;
};

// Adds up the offers' rows (figures from field 6) per group; the largest
// overrun first, then by the texts shown.
template <class GroupOf>
void fillGroups(CostSheet* sheet, const RowTable& offers, int leadingColumns, GroupOf groupOf) {
    QHash<QString, int> at;
    QVector<QStringList> cells;
    QVector<CostFigures> sums;
    for (int r = 0; r < offers.rowCount(); ++r) {
        const Group g = groupOf(r);
        auto found = at.constFind(g.key);
        const int i = found != at.constEnd() ? *found : int(sums.size());
        if (found == at.constEnd()) {
            at.insert(g.key, i);
            cells.append(g.cells);
            sums.append(CostFigures());
        }
        sums[i].add(CostSheets::figures(offers, 6, r));
    }
    QVector<int> order(sums.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (sums[a].overrunCents() != sums[b].overrunCents()) return sums[a].overrunCents() > sums[b].overrunCents();
        return QString::localeAwareCompare(cells[a].join(QLatin1Char(' ')), cells[b].join(QLatin1Char(' '))) < 0;
    });
    CostFigures total;
    for (int i : order) {
        total.add(sums[i]);
        QVariantList row;
        for (const QString& c : cells[i]) row << c;
        sheet->rows << row + figureCells(sums[i], true);
    }
    QVariantList totals;
    totals << QStringLiteral("TOTAL");
    for (int c = 1; c < leadingColumns; ++c) totals << QVariant();
    sheet->totals = totals + figureCells(total, true);
}

}  // namespace

CostFigures CostSheets::figures(const RowTable& rows, int field, int r) {
    CostFigures f;
    f.lines = rows.value(field, r).toLongLong();
    f.invoicedCents = rows.value(field + 1, r).toLongLong();
    f.boughtCents = rows.value(field + 2, r).toLongLong();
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
        return QVariantList{rows.value(0, r).toLongLong(), date.isValid() ? QVariant(date) : QVariant(rows.text(1, r)),
                            rows.text(2, r)};
    });
    return s;
}

CostSheet CostSheets::materials(const RowTable& offers) {
    CostSheet s;
    s.name = QStringLiteral("Materiales");
    s.headings = QStringList{QStringLiteral("Insumo"), QStringLiteral("Medida")} + kFigureHeadings;
    s.kinds = QVector<CostSheet::Kind>{CostSheet::Text, CostSheet::Text} + kFigureKinds;
    fillGroups(&s, offers, 2, [&offers](int r) {
        if (offers.value(0, r).isNull()) return Group{QStringLiteral("~"), {noOffer(), QString()}};
        return Group{offers.text(0, r) + QLatin1Char('/') + offers.text(2, r), {offers.text(1, r), offers.text(3, r)}};
    });
    return s;
}

CostSheet CostSheets::providers(const RowTable& offers) {
    CostSheet s;
    s.name = QStringLiteral("Proveedores");
    s.headings = QStringList{QStringLiteral("Proveedor")} + kFigureHeadings;
    s.kinds = QVector<CostSheet::Kind>{CostSheet::Text} + kFigureKinds;
    fillGroups(&s, offers, 1, [&offers](int r) {
        if (offers.value(4, r).isNull()) return Group{QStringLiteral("~"), {noProvider()}};
        return Group{offers.text(4, r), {offers.text(5, r)}};
    });
    return s;
}

QVector<CostSheets::Month> CostSheets::months(const RowTable& jobs) {
    QMap<QString, CostFigures> sums;  // by month, in order
    for (int r = 0; r < jobs.rowCount(); ++r) sums[jobs.text(1, r).left(7)].add(figures(jobs, 3, r));
    QVector<Month> out;
    for (auto m = sums.cbegin(); m != sums.cend(); ++m) out.append({m.key(), m.value()});
    return out;
}
