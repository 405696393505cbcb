#include "list_typing.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "screen_support.h"

ListTyping::ListTyping(QComboBox* list) : QObject(list), m_list(list) {
    list->installEventFilter(this);
}

void ListTyping::attach(QComboBox* list) {
    if (!list || !list->isEditable() || list->findChild<ListTyping*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // The entries come from the database and their positions are keys: Enter
    // on a typed text must not make it an entry of its own.
    list->setInsertPolicy(QComboBox::NoInsert);
    new ListTyping(list);
}

bool ListTyping::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_list) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // After the event that gave the focus: a mouse press would otherwise
        // put the cursor back where it was clicked.
        QPointer<QComboBox> list = m_list;
        if (QLineEdit* edit = m_list->lineEdit()) edit->selectAll();
        QTimer::singleShot(0, m_list, [list] {
            if (list && list->hasFocus() && list->lineEdit()) list->lineEdit()->selectAll();
        });
    } else if (event->type() == QEvent::FocusOut) {
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) ScreenSupport::settleList(m_list);
    }
    return QObject::eventFilter(watched, event);
}
