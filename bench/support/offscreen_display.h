#pragma once

// Benchmarks draw offscreen, on a full HD screen, so that the main window,
// its wallpaper and the screens have a common desktop size. Call before the
// application object exists; child processes inherit it.
class OffscreenDisplay {
public:
    static void useFullHd();
};
