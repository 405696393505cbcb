#include "completion_click.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QMouseEvent>
#include <QWindow>

CompletionClick::CompletionClick(QComboBox* list, QAbstractItemView* popup) : QObject(list), m_popup(popup) {
    // Installed after the completer's own filter, so this one hears first.
    popup->installEventFilter(this);
    // The toolkit's own passing on, where a platform does it, would make a
    // second press of the same click.
    popup->setAttribute(Qt::WA_NoMouseReplay);
}

void CompletionClick::attach(QComboBox* list) {
    QCompleter* completer = list ? list->completer() : nullptr;
    if (!completer || list->findChild<CompletionClick*>(QString(), Qt::FindDirectChildrenOnly)) return;
    new CompletionClick(list, completer->popup());
}

bool CompletionClick::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_popup || event->type() != QEvent::MouseButtonPress || !m_popup->isVisible())
        return QObject::eventFilter(watched, event);
    auto* press = static_cast<QMouseEvent*>(event);
    const QPoint global = press->globalPosition().toPoint();
    if (m_popup->rect().contains(m_popup->mapFromGlobal(global))) return QObject::eventFilter(watched, event);

    m_popup->hide();
    QWidget* target = QApplication::widgetAt(global);
    QWindow* window = target ? target->window()->windowHandle() : nullptr;
    if (window && !QApplication::activeModalWidget()) {
        if (target->focusPolicy() & Qt::ClickFocus) target->setFocus(Qt::MouseFocusReason);
        // Through the window, as a press from the window system goes, so the
        // release that follows finds the widget that was pressed.
        const QPointF local = window->mapFromGlobal(press->globalPosition());
        QMouseEvent replay(QEvent::MouseButtonPress, local, local, press->globalPosition(), press->button(),
                           press->buttons(), press->modifiers(), press->pointingDevice());
        QCoreApplication::sendEvent(window, &replay);
    }
    return true;
}
