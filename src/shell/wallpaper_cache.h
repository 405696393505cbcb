#pragma once

#include <QPixmap>
#include <QString>

// The configured wallpaper, read and made ready for painting while the login
// window waits for the user, so that the main window opens without that work.
class WallpaperCache {
public:
    // Reads the picture of path now and keeps it for take(); nothing is
    // reported: take() reads again (and the main window reports) on failure.
    static void prepare(const QString& path);
    // The picture of path: the one prepared, while the file is unchanged, or
    // read now. Null when the file is no picture. The prepared one is let go.
    static QPixmap take(const QString& path);
};
