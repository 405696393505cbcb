#include "cost_sheets.h"

#include <QDate>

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

CostSheet CostSheets::materials(const RowTable& rows) {
    CostSheet s;
    s.name = QStringLiteral("Materiales");
    s.headings = QStringList{QStringLiteral("Insumo"), QStringLiteral("Medida")} + kFigureHeadings;
    s.kinds = QVector<CostSheet::Kind>{CostSheet::Text, CostSheet::Text} + kFigureKinds;
    fill(&s, rows, 2, 2, true, [&rows](int r) {
        const bool known = !rows.value(0, r).isNull();
        return QVariantList{known ? rows.text(0, r) : noOffer(), rows.text(1, r)};
    });
    return s;
}

CostSheet CostSheets::providers(const RowTable& rows) {
    CostSheet s;
    s.name = QStringLiteral("Proveedores");
    s.headings = QStringList{QStringLiteral("Proveedor")} + kFigureHeadings;
    s.kinds = QVector<CostSheet::Kind>{CostSheet::Text} + kFigureKinds;
    fill(&s, rows, 1, 1, true, [&rows](int r) {
        return QVariantList{rows.value(0, r).isNull() ? noProvider() : rows.text(0, r)};
    });
    return s;
}

QVector<CostSheets::Month> CostSheets::months(const RowTable& rows) {
    QVector<Month> out;
    for (int r = 0; r < rows.rowCount(); ++r) out.append({rows.text(0, r), figures(rows, 1, r)});
    return out;
}
