#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "list_cascade.h"
#include "screen_support.h"

namespace {

// A screen with a cascading pair of lists, a text box and "SALIR".
struct Screen : QWidget {
    Screen() {
        auto* layout = new QVBoxLayout(this);
        for (QComboBox** list : {&upper, &lower}) {
            *list = new QComboBox(this);
            (*list)->setEditable(true);
            layout->addWidget(*list);
        }
        upper->addItems({"TABLERO MDF", "TRIPLEX", "LIJA", "ANDRÉS"});
        ScreenSupport::resetList(upper);
        ScreenSupport::resetList(lower);
        other = new QLineEdit(this);
        layout->addWidget(other);
        exit = new QPushButton(QStringLiteral("SALIR"), this);
        exit->setObjectName(QStringLiteral("BtnExit"));
        layout->addWidget(exit);
        connect(exit, &QPushButton::clicked, this, &QWidget::close);
        ListCascade::link(upper, lower, [this] {
            ++leaves;
            leftWith = upper->currentText();
        });
    }
    void open() {
        show();
        activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(this));
        upper->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(upper->hasFocus());
    }
    QComboBox* upper = nullptr;
    QComboBox* lower = nullptr;
    QLineEdit* other = nullptr;
    QPushButton* exit = nullptr;
    int leaves = 0;
    QString leftWith;
};

void sendFocusOut(QWidget* w, Qt::FocusReason reason) {
    QFocusEvent event(QEvent::FocusOut, reason);
    QApplication::sendEvent(w, &event);
}

}  // namespace

// The cascade acts only when the user leaves the list for another field of
// the same screen; editable lists take typed entries in any letter case.
class TstListCascade : public QObject {
    Q_OBJECT
private slots:
    // The list hears only that it lost the focus, and why (the case of a
    // window that does not hold the keyboard focus, as under test).
    void focusReasons_data() {
        QTest::addColumn<int>("reason");
        QTest::addColumn<int>("leaves");
        QTest::newRow("tab") << int(Qt::TabFocusReason) << 1;
        QTest::newRow("back tab") << int(Qt::BacktabFocusReason) << 1;
        QTest::newRow("mouse") << int(Qt::MouseFocusReason) << 1;
        QTest::newRow("own pop-up") << int(Qt::PopupFocusReason) << 0;
        QTest::newRow("window deactivated") << int(Qt::ActiveWindowFocusReason) << 0;
        QTest::newRow("widget hidden or closed") << int(Qt::OtherFocusReason) << 0;
    }
    void focusReasons() {
        QFETCH(int, reason);
        QFETCH(int, leaves);
        Screen s;
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(s.upper, &in);
        QVERIFY(s.lower->isEnabled());
        sendFocusOut(s.upper, Qt::FocusReason(reason));
        QCOMPARE(s.leaves, leaves);
    }

    // With the real focus moving inside a shown window.
    void realFocusMoves() {
        Screen s;
        s.open();
        // Its own pop-up opens and closes: the user is still in the list.
        s.upper->showPopup();
        QTRY_VERIFY(s.upper->view()->isVisible());
        s.upper->hidePopup();
        QTRY_VERIFY(s.upper->hasFocus());
        QCOMPARE(s.leaves, 0);

        // Another window takes the focus and gives it back.
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        s.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s));
        QTRY_VERIFY(s.upper->hasFocus());
        QCOMPARE(s.leaves, 0);

        // A click into another field is leaving.
        QTest::mouseClick(s.other, Qt::LeftButton);
        QTRY_VERIFY(s.other->hasFocus());
        QCOMPARE(s.leaves, 1);
    }

    // A window left while in the list: the cascade waits until the user is
    // back in another field of the screen.
    void leftWhileTheWindowWasAway() {
        Screen s;
        s.open();
        sendFocusOut(s.upper, Qt::ActiveWindowFocusReason);
        QCOMPARE(s.leaves, 0);
        s.other->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(s.leaves, 1);
    }

    // "SALIR" pressed while in the list closes the screen and nothing else.
    void exitWhileInTheList() {
        Screen s;
        s.open();
        QTest::mouseClick(s.exit, Qt::LeftButton);
        QVERIFY(!s.isVisible());
        QCOMPARE(s.leaves, 0);

        // Pressed, but the user goes on in another field instead.
        Screen t;
        t.open();
        t.exit->setFocus(Qt::MouseFocusReason);
        QCOMPARE(t.leaves, 0);
        t.other->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(t.leaves, 1);
    }

    // A typed text equal to an entry but for letter case and accents is
    // that entry when the list is left; anything else stays as typed.
    void typedEntry_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("position");
        QTest::newRow("lower case") << "tablero mdf" << "TABLERO MDF" << 0;
        QTest::newRow("without accent") << "andres" << "ANDRÉS" << 3;
        QTest::newRow("as stored") << "LIJA" << "LIJA" << 2;
        QTest::newRow("no entry") << "tablero" << "tablero" << -1;
    }
    void typedEntry() {
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QFETCH(int, position);
        Screen s;
        s.upper->setEditText(typed);
        QCOMPARE(ScreenSupport::listPosition(s.upper), position);
        sendFocusOut(s.upper, Qt::TabFocusReason);
        QCOMPARE(s.leftWith, chosen);
        QCOMPARE(s.upper->currentText(), chosen);
        QCOMPARE(s.upper->currentIndex(), position);
    }

    // Typed with the keys: the inline completion keeps the typed part's case
    // ("tablero mDF"), and Tab then chooses the entry.
    void typedWithTheKeys() {
        Screen s;
        s.open();
        QVERIFY(s.upper->currentText().isEmpty());  // "Seleccione..." is only shown
        QTest::keyClicks(s.upper, QStringLiteral("tablero m"));
        QVERIFY(!s.upper->currentText().contains(QStringLiteral("Seleccione")));
        QTest::keyClick(s.upper, Qt::Key_Tab);
        QTRY_VERIFY(!s.upper->hasFocus());
        QCOMPARE(s.leaves, 1);
        QCOMPARE(s.leftWith, QStringLiteral("TABLERO MDF"));

        // Coming back selects the whole text: typing replaces it.
        s.upper->setFocus(Qt::BacktabFocusReason);
        QTRY_COMPARE(s.upper->lineEdit()->selectedText(), QStringLiteral("TABLERO MDF"));
        QTest::keyClicks(s.upper, QStringLiteral("lija"));
        QCOMPARE(s.upper->currentText(), QStringLiteral("lija"));
        // Enter on a text that is no entry adds none.
        s.upper->lineEdit()->selectAll();
        QTest::keyClicks(s.upper, QStringLiteral("MADERA"));
        QTest::keyClick(s.upper, Qt::Key_Return);
        QCOMPARE(s.upper->count(), 4);
        QCOMPARE(ScreenSupport::listPosition(s.upper), -1);
        s.upper->setCurrentIndex(2);
        // Also when entered with the mouse, wherever the click lands.
        s.other->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(s.upper->lineEdit(), Qt::LeftButton, {}, QPoint(3, 3));
        QTRY_COMPARE(s.upper->lineEdit()->selectedText(), QStringLiteral("LIJA"));
    }

    void nothingChosen() {
        Screen s;
        QVERIFY(ScreenSupport::isNothingChosen(s.upper));
        QCOMPARE(s.upper->lineEdit()->placeholderText(), QStringLiteral("Seleccione..."));
        s.upper->setEditText(QStringLiteral("Seleccione..."));  // typed as it was once shown
        QVERIFY(ScreenSupport::isNothingChosen(s.upper));
        s.upper->setCurrentIndex(1);
        QVERIFY(!ScreenSupport::isNothingChosen(s.upper));
        ScreenSupport::resetList(s.upper);
        QVERIFY(ScreenSupport::isNothingChosen(s.upper));
        QCOMPARE(s.upper->currentIndex(), -1);
    }
};

QTEST_MAIN(TstListCascade)
#include "tst_list_cascade.moc"
