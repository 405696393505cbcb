#pragma once

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

// Screens driven by their controls' names, as a user's keyboard would.
namespace BenchWidgets {

template <class T>
T* control(QWidget* screen, const char* name) {
    return screen->findChild<T*>(QLatin1String(name));
}

// The focus entering or leaving a control, as a Tab key press gives it.
inline void sendFocus(QWidget* w, QEvent::Type type) {
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(w, &event);
}

}  // namespace BenchWidgets
