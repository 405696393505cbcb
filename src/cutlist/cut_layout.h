#pragma once

#include <QList>
#include <QString>

#include "cut_board.h"
#include "cut_part.h"
#include "cut_sheet.h"

// The sheets of one material and what they hold.
struct CutLayout {
    QString material;
    CutBoard board;
    QList<CutPart> parts;  // what the placements' part numbers point at
    QList<CutSheet> sheets;

    int sheetCount() const { return sheets.size(); }
    long long usedArea() const {
        long long a = 0;
        for (const CutSheet& s : sheets) a += s.usedArea();
        return a;
    }
    // Share of the boards' area that is not a part, in percent.
    double wastePercent() const {
        const long long total = board.area() * sheets.size();
        return total > 0 ? 100.0 * static_cast<double>(total - usedArea()) / total : 0.0;
    }
};
