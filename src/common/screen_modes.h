#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// What each menu command sets on the screen it opens: its title, then the
// settings in order. The steps name controls by objectName, so the table
// works on any screen and tests can put a screen in a mode without the main
// window.
struct ModeStep {
    enum Kind {
        Hide,      // object hidden
        Show,      // object shown
        Caption,   // object's text (button or label) = value
        Select,    // option button object selected: runs its click behaviour
        Variable,  // screen property named object = value (GType_operation)
        ShowScreen // the screen itself is shown
    };
    Kind kind;
    QString object;
    QString value;
};

struct ScreenMode {
    QString command;   // the menu action's objectName, e.g. "ClientCreate"
    QString screen;    // the screen class, e.g. "Client_Crud"
    QString title;
    QList<ModeStep> steps;
};

class ScreenModes {
public:
    static const QList<ScreenMode>& all();
    // nullptr for an unknown command.
    static const ScreenMode* find(const QString& command);
    // Sets the title, then applies the steps in order; showScreen runs at the
    // ShowScreen step (it defaults to screen->show()). False when a step names
    // a control the screen lacks (or of the wrong kind) or a variable it does
    // not declare, or the command is unknown: each such fault is logged as
    // critical, and ends the run when strict (tests), since a mode that never
    // arrives would otherwise go unnoticed.
    static bool apply(QWidget* screen, const ScreenMode& mode,
                      const std::function<void()>& showScreen = nullptr);
    static bool apply(QWidget* screen, const QString& command,
                      const std::function<void()>& showScreen = nullptr);

    // What in mode the screen cannot receive, one text per faulty step;
    // empty when every step finds its control or declared variable.
    static QStringList faults(const QWidget* screen, const ScreenMode& mode);

    static void setStrict(bool strict);
};
