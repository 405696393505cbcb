#pragma once

#include <QString>

// velmora --screenshot DIR: draws the login window, the main window after a
// login as the first user, and every screen the program has in each of its
// modes into PNG files in DIR, without a display.
class ScreenshotMode {
public:
    // The folder given after --screenshot; empty when the option is absent.
    static QString requestedFolder(int argc, char* argv[]);
    // Before the application object exists: draw offscreen, on a screen of a
    // common laptop size.
    static void prepareEnvironment();
    // Writes the pictures; 0 when every one was written.
    static int run(const QString& folder);
};
