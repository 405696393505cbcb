#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QComboBox;
class QWidget;

// Cascading drop-down lists: a list that gets the focus enables the list below
// it; when the user leaves the list for another control of the same screen,
// the refill of the list below runs. Its own pop-up opening, the window losing
// activation, the focus going to another window, or a click on the screen's
// "SALIR" (BtnExit) is no leaving: the refill then waits until the focus
// lands on another control of the screen, which may never come.
class ListCascade : public QObject {
    Q_OBJECT
public:
    // The cascade lives as long as list does.
    static void link(QComboBox* list, QComboBox* below, std::function<void()> leave);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ListCascade(QComboBox* list, QComboBox* below, std::function<void()> leave);

    // The working screen that holds the list (the widget inside its child
    // window, or the top-level widget).
    QWidget* screen() const;
    // Whether the focus on now means the user chose another control of the
    // same screen.
    bool isOtherControl(QWidget* now) const;
    void focusChanged(QWidget* old, QWidget* now);
    void act();

    QPointer<QComboBox> m_list;
    QPointer<QComboBox> m_below;
    std::function<void()> m_leave;
    bool m_pending = false;
};
