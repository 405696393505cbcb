#pragma once

#include <QString>
#include <QtGlobal>

#include "row_table.h"

// Every statement of the cost report: what reconciled invoices were invoiced
// at and really cost, summed by the engine per job and per price entry. Only
// closed invoices ("Cancelado") count, and of them only the lines that carry
// a real cost. Amounts come back in hundredths (64-bit sums).
class C_CostReport {
public:
    // The period and the client every query takes: dates as ISO text, both
    // days included; client 0 means every client.
    struct Filter {
        QString from;
        QString to;
        qint64 client = 0;
    };

    // 0 Id_Operator, 1 CreateDate, 2 client Name, 3 lines, 4 invoiced,
    // 5 bought; the largest overrun first.
    static RowTable Jobs(const Filter& filter);
    // The same lines summed per price entry they were chosen from: 0 supply
    // Id, 1 supply, 2 measure Id, 3 measure, 4 provider Id, 5 provider Name,
    // 6 lines, 7 invoiced, 8 bought, 9 the part of bought - invoiced that
    // comes from the entries' prices changing between the document and its
    // reconciliation (worked out line by line: CostSums::priceChange).
    // Lines of no known price entry share one row with nulls in fields 0 to
    // 5. The per-material and per-provider tables add these rows up
    // (CostSheets).
    //
    // PerMaterial and PerProvider give the same fields already summed per
    // supply and measure (nulls in 4 and 5) or per provider (nulls in 0 to
    // 3): the rows those tables need, a few hundred instead of thousands,
    // added up from the sums each invoice kept as it closed (CostSums)
    // rather than from its lines.
    enum Grouping { PerEntry, PerMaterial, PerProvider };
    static RowTable Offers(const Filter& filter, Grouping grouping = PerEntry);

    // What the cut lists of the reconciled invoices said against what was
    // bought, per board (its name as quoted): 0 board, 1 jobs, 2 sheets the
    // cut lists computed, 3 sheets bought, 4 area the parts use (mm²), 5 area
    // of the sheets computed, 6 area of the sheets bought. The sheets bought
    // on a job are its reconciled lines of the board's measure, each line's
    // real cost divided by the sheet's price on the reconciliation day (the
    // price its offer had then; the invoiced unit value when the day is not
    // known). A line of no known offer counts no sheet.
    static RowTable CutSheets(const Filter& filter);

    // The clients that can be chosen, by name, a page at a time: at most
    // limit after the one named afterName whose key is afterId (from the
    // first when afterId is 0): 0 Id, 1 Name.
    static RowTable Clients(const QString& afterName, qint64 afterId, int limit);
};
