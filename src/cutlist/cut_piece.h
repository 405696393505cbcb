#pragma once

// One piece of a part as the packers see it: its size grown by the saw's
// kerf, on a board grown by the kerf too. Parts laid edge to edge in those
// sizes leave exactly one kerf between neighbours and none at the board's
// edges.
struct CutPiece {
    int part = 0;
    int copy = 0;
    int w = 0;  // along the board's length
    int h = 0;
    bool mayTurn = false;

    long long area() const { return static_cast<long long>(w) * h; }
};
