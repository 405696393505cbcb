#pragma once

#include <QString>
#include <QtGlobal>

#include "row_table.h"

// Every statement of the cost report: what reconciled invoices were invoiced
// at and really cost, summed by the engine per job, material, provider and
// month. Only closed invoices ("Cancelado") count, and of them only the lines
// that carry a real cost. Amounts come back in hundredths (64-bit sums).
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
    // 0 supply, 1 measure, 2 lines, 3 invoiced, 4 bought; the largest overrun
    // first. Lines chosen from no known price entry share one row with no
    // supply and no measure.
    static RowTable Materials(const Filter& filter);
    // 0 provider Name, 1 lines, 2 invoiced, 3 bought; the largest overrun
    // first. Lines from no known price entry share one row without a name.
    static RowTable Providers(const Filter& filter);
    // 0 month ("2026-03"), 1 lines, 2 invoiced, 3 bought; by month.
    static RowTable Months(const Filter& filter);

    // The clients that can be chosen: 0 Id, 1 Name, by name.
    static RowTable Clients();
};
