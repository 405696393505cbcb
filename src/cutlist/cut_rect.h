#pragma once

// A rectangle on a sheet, in mm: x along the board's length, y along its width.
struct CutRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    long long area() const { return static_cast<long long>(w) * h; }
    bool operator==(const CutRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
