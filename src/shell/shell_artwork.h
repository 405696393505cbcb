#pragma once

#include <QBrush>
#include <QPixmap>

// The program's own neutral pictures: the background used when no wallpaper
// can be shown, and the status bar's backdrop. Painted in code, so nothing has
// to sit beside the program for them.
class ShellArtwork {
public:
    static QPixmap background();
    // The same picture painted at size, for a window that shows it whole:
    // cheaper than scaling the large one down, and as sharp.
    static QPixmap background(const QSize& size);
    static QBrush statusBarBrush();
};
