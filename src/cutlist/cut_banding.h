#pragma once

#include <QString>

// The edge banding a cut list needs, of one kind.
struct CutBanding {
    QString banding;
    long long millimetres = 0;  // extra per edge included

    double metres() const { return millimetres / 1000.0; }
};
