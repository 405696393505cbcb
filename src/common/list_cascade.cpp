#include "list_cascade.h"

#include <QComboBox>
#include <QFocusEvent>

ListCascade::ListCascade(QComboBox* list, QComboBox* below, std::function<void()> leave)
    : QObject(list), m_below(below), m_leave(std::move(leave)) {
    list->installEventFilter(this);
}

void ListCascade::link(QComboBox* list, QComboBox* below, std::function<void()> leave) {
    new ListCascade(list, below, std::move(leave));
}

bool ListCascade::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (m_below) m_below->setEnabled(true);
    } else if (event->type() == QEvent::FocusOut) {
        // The list's own pop-up and a message box taking the window do not
        // mean the user left the list; refilling then would answer every
        // not-found box with another one.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && m_leave)
            m_leave();
    }
    return QObject::eventFilter(watched, event);
}
