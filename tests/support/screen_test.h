#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "colors.h"
#include "current_user.h"
#include "flex_grid.h"
#include "formats.h"
#include "paged_grid.h"
#include "recording_exit.h"
#include "recording_message_service.h"
#include "screen_modes.h"
#include "test_database.h"

// Driving a window through its controls, found by the object names the
// designer forms give them.
namespace ScreenTest {

// A missing control stops the run at once: a renamed control would otherwise
// show up as a crash far from its cause.
template <class T>
T* child(const QObject* parent, const QString& name) {
    T* c = parent->findChild<T*>(name);
    if (!c) qFatal("no control %s", qPrintable(name));
    return c;
}

inline QLineEdit* box(const QWidget* screen, const QString& name) {
    return child<QLineEdit>(screen, name);
}
inline QComboBox* list(const QWidget* screen, const QString& name) {
    return child<QComboBox>(screen, name);
}
inline QLabel* label(const QWidget* screen, const QString& name) {
    return child<QLabel>(screen, name);
}

// A list with nothing chosen: no text of its own, "Seleccione..." shown greyed.
inline bool showsNothingChosen(const QComboBox* list) {
    const QString shown = list->isEditable() && list->lineEdit() ? list->lineEdit()->placeholderText()
                                                                  : list->placeholderText();
    return list->currentText().isEmpty() && list->currentIndex() < 0 && shown == QStringLiteral("Seleccione...");
}

inline QString text(const QWidget* screen, const QString& name) {
    return box(screen, name)->text();
}

// Not hidden by hide(); true also while the window itself is not shown.
inline bool shown(const QWidget* screen, const QString& name) {
    return !child<QWidget>(screen, name)->isHidden();
}

inline void click(const QWidget* screen, const QString& name) {
    QTest::mouseClick(child<QAbstractButton>(screen, name), Qt::LeftButton);
}

// The screens act when a list is entered or left; the event is sent straight
// to the control, as a window under test need not hold the focus.
inline void focus(QWidget* w, QEvent::Type type, Qt::FocusReason reason = Qt::TabFocusReason) {
    QFocusEvent event(type, reason);
    QApplication::sendEvent(w, &event);
}
inline void focusOut(QWidget* w) {
    focus(w, QEvent::FocusOut);
}

// The line under the body where a screen reports the outcome of an action.
inline QLabel* generalLine(const QWidget* screen) {
    return label(screen, QStringLiteral("LblhelpGeneral"));
}
inline QString general(const QWidget* screen) {
    return generalLine(screen)->text();
}
inline qint32 generalColor(const QWidget* screen) {
    return valueFromColor(generalLine(screen)->palette().color(QPalette::WindowText));
}

// The text of the master-data screens' search list, typed rather than picked.
inline void chooseSearch(const QWidget* screen, const QString& value) {
    list(screen, QStringLiteral("CbnSearch"))->setEditText(value);
}

// A click on a cell of a grid read a page at a time, scrolled into view first.
inline void clickCell(PagedGrid* grid, int row, int col) {
    QVERIFY2(row >= 1 && row < grid->Rows() && col >= 0 && col < grid->Cols(), "no such cell");
    grid->scrollTo(grid->model()->index(row, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, col).center());
}

// A copy of a form's fields with one of them changed, for tables of cases.
template <class Fields>
Fields changed(Fields fields, QString Fields::*field, const QString& value) {
    fields.*field = value;
    return fields;
}

// Whether a request to end the application is recorded, or ends the test
// process as it ends the program.
enum class ExitRequests { Recorded, EndProcess };

// A demo database, message boxes recorded instead of shown, the user ADMIN
// signed in, and the screen under test once make() or open() has made it.
// Members end in reverse order, so the screen goes before the database.
template <class Screen>
class ScreenFixture {
public:
    explicit ScreenFixture(ExitRequests exit = ExitRequests::Recorded)
        : exits(exit == ExitRequests::Recorded ? std::make_unique<RecordingExit>() : nullptr) {
        CurrentUser::setNick(QStringLiteral("ADMIN"));
        ScreenModes::setStrict(true);
        // Screens are tried in the locale the program runs in.
        Formats::useProgramLocale();
    }

    // A new screen replaces the one before.
    Screen* make() {
        screen = std::make_unique<Screen>();
        return screen.get();
    }
    // A new screen in the mode a menu command sets.
    Screen* open(const QString& command) {
        make();
        ScreenModes::apply(screen.get(), command);
        return screen.get();
    }

    template <class T>
    T* child(const QString& name) const {
        return ScreenTest::child<T>(screen.get(), name);
    }
    QLineEdit* box(const QString& name) const { return ScreenTest::box(screen.get(), name); }
    QComboBox* list(const QString& name) const { return ScreenTest::list(screen.get(), name); }
    QLabel* label(const QString& name) const { return ScreenTest::label(screen.get(), name); }
    FlexGrid* grid() const { return child<FlexGrid>(QStringLiteral("GridList")); }
    QLabel* generalLine() const { return ScreenTest::generalLine(screen.get()); }
    qint32 generalColor() const { return ScreenTest::generalColor(screen.get()); }
    void click(const QString& name) const { ScreenTest::click(screen.get(), name); }

    RecordingMessageService messages;
    std::unique_ptr<RecordingExit> exits;  // null with ExitRequests::EndProcess
    TestDatabase db{true};
    std::unique_ptr<Screen> screen;
};

}  // namespace ScreenTest
