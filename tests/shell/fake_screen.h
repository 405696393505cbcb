#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

// A stand-in working screen with the controls the menu commands set, for
// testing how the main window opens, places and reuses screens.
class FakeScreen : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString GType_operation MEMBER GType_operation)

public:
    explicit FakeScreen(QWidget* parent = nullptr);

    QString GType_operation;
    int searchFills = 0;         // runs of Opdoc's click behaviour
    QString typeWhenFirstShown;  // GType_operation at the first show
    bool shownOnce = false;

protected:
    void showEvent(QShowEvent* event) override;
};
