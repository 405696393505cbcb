#pragma once

#include <QObject>
#include <QPointer>

class QAbstractItemView;
class QComboBox;

// A list's completion pop-up closes on a click outside it; some window
// systems then drop that click, so the button the user aimed at (BUSCAR)
// needed a second one. The pop-up here passes the click on to whatever it
// landed on, once.
class CompletionClick : public QObject {
    Q_OBJECT
public:
    // Once per list, after its completer is set; lives as long as the list.
    static void attach(QComboBox* list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CompletionClick(QComboBox* list, QAbstractItemView* popup);
    QPointer<QAbstractItemView> m_popup;
};
