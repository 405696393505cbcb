#pragma once

#include <QString>
#include <functional>

class QWidget;

// Lets a screen open another screen the way a menu command does (the sales
// screens open the client screen in create mode) without knowing the main
// window. The main window installs the handler.
class ScreenOpening {
public:
    using Handler = std::function<QWidget*(const QString& command)>;
    static void setHandler(const Handler& handler);
    // Runs the command; returns the screen, or nullptr when nothing can open it.
    static QWidget* open(const QString& command);
};
