#pragma once

#include <QObject>

class QComboBox;

// How an editable drop-down list takes typing: entering it selects its whole
// text, so what is typed replaces it; leaving it turns a typed text that is
// one of its entries, whatever its letter case and accents, into that entry.
// Typing never adds an entry to the list.
class ListTyping : public QObject {
    Q_OBJECT
public:
    // Once per list; the behaviour lives as long as the list does.
    static void attach(QComboBox* list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ListTyping(QComboBox* list);
    QComboBox* m_list;
};
