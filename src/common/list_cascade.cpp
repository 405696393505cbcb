/*
 * Watches one drop-down list's focus to tell when the user has really moved on, then settles the
 * list's text and runs the callback. eventFilter judges each loss of focus and either calls act()
 * at once or sets m_pending. While m_pending is set, focusChanged follows the application's focus
 * moves until one lands on another control of the screen, or back in the list, which ends the
 * wait.
 */
#include "list_cascade.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QMdiSubWindow>

#include "screen_support.h"

ListCascade::ListCascade(QComboBox* list, QComboBox* below, std::function<void()> leave)
    : QObject(list), m_list(list), m_below(below), m_leave(std::move(leave)) {
    list->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &ListCascade::focusChanged);
}

void ListCascade::link(QComboBox* list, QComboBox* below, std::function<void()> leave) {
    new ListCascade(list, below, std::move(leave));
}

QWidget* ListCascade::screen() const {
    QWidget* w = m_list;
    // Climbing stops just below a QMdiSubWindow; going on to the main window would make the
    // controls of other child windows count as this screen's.
    while (w && w->parentWidget() && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

bool ListCascade::isOtherControl(QWidget* now) const {
    if (!now || !m_list || now == m_list || m_list->isAncestorOf(now)) return false;
    // isAncestorOf does not look across windows, so the view in the open pop-up has to be ruled
    // out separately.
    if (m_list->view() && (now == m_list->view() || m_list->view()->isAncestorOf(now))) return false;
    QWidget* s = screen();
    if (!s || !s->isVisible() || !s->isAncestorOf(now)) return false;
    // Leaving for "SALIR" is closing the screen, not choosing another field.
    return now->objectName() != QLatin1String("BtnExit");
}

void ListCascade::act() {
    // Cleared before the calls below, so that a focus change they cause does not run them again
    // through focusChanged.
    m_pending = false;
    if (!m_list) return;
    ScreenSupport::settleList(m_list);
    if (m_leave) m_leave();
}

bool ListCascade::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_list) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        m_pending = false;
        if (m_below) m_below->setEnabled(true);
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The focus has already moved when the list hears it left.
        QWidget* now = QApplication::focusWidget();
        const QWidget* s = screen();
        const bool userMove = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                              reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) {
            m_pending = true;
        } else if (now && s && s->isVisible()) {
            if (isOtherControl(now)) act();
            else if (now != m_list && !m_list->isAncestorOf(now)) m_pending = true;
        } else if (userMove) {
            // Left by the user, in a screen that does not hold the keyboard
            // focus (not shown yet, or driven without a window system).
            act();
        } else {
            // The program took the focus away and no visible screen shows where it went, so
            // focusChanged decides later.
            m_pending = true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ListCascade::focusChanged(QWidget*, QWidget* now) {
    if (!m_pending || !m_list) return;
    if (now == m_list || (now && m_list->isAncestorOf(now))) {
        m_pending = false;  // back in the list: leaving it later decides
        return;
    }
    if (isOtherControl(now)) act();
}
