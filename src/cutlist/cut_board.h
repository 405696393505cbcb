#pragma once

// A board format and the saw that cuts it, in mm. A board with grain keeps
// every part's length along its own length, so parts never turn on it.
struct CutBoard {
    int length = 0;
    int width = 0;
    int thickness = 0;
    bool grain = false;
    int kerf = 4;

    long long area() const { return static_cast<long long>(length) * width; }
};
