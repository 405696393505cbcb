#pragma once

#include <QVector>

#include "cost_figures.h"
#include "cost_sheet.h"
#include "row_table.h"

// The cost report's three tables and its chart series, made from the rows of
// C_CostReport. Every total is the sum of the hundredths of its rows, rounded
// once.
class CostSheets {
public:
    // From C_CostReport::Jobs.
    static CostSheet jobs(const RowTable& jobs);
    // From C_CostReport::Offers, added up per supply and measure, and per
    // provider; the largest overrun first. The materials' table ends with
    // the difference split: by the prices' changes, and the rest.
    static CostSheet materials(const RowTable& offers);
    static CostSheet providers(const RowTable& offers);
    // From C_CostReport::CutSheets: per board, the sheets the cut lists
    // computed against those bought, and the waste of each.
    static CostSheet cutSheets(const RowTable& boards);

    // The figures of row r of a table whose counts and sums start at field
    // (the prices' part after them, when the table has it).
    static CostFigures figures(const RowTable& rows, int field, int r);

    struct Month {
        QString month;  // "2026-03"
        CostFigures figures;
    };
    // The jobs added up per month of their date, by month.
    static QVector<Month> months(const RowTable& jobs);

    // What the workbook and the screen show for a line of no known offer.
    static QString noOffer() { return QStringLiteral("(sin oferta registrada)"); }
    static QString noProvider() { return QStringLiteral("(sin proveedor registrado)"); }
};
