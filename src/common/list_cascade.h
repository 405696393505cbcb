#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QComboBox;

// Cascading drop-down lists: a list that gets the focus enables the list below
// it; a list that loses the focus runs the refill of the list below.
class ListCascade : public QObject {
    Q_OBJECT
public:
    // The cascade lives as long as list does.
    static void link(QComboBox* list, QComboBox* below, std::function<void()> leave);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ListCascade(QComboBox* list, QComboBox* below, std::function<void()> leave);

    QPointer<QComboBox> m_below;
    std::function<void()> m_leave;
};
