#pragma once

#include <QString>

class QAbstractButton;
class QComboBox;
class QLabel;
class QTableWidget;
class QWidget;

// Small pieces that every working screen uses the same way.
class ScreenSupport {
public:
    // The text of a drop-down list on which nothing is chosen.
    static QString nothingChosen() { return QStringLiteral("Seleccione..."); }

    // The general message line: dark red for a refusal or failure, dark green
    // for a success; the line is made visible.
    static void showFailure(QLabel* line, const QString& text);
    static void showSuccess(QLabel* line, const QString& text);

    // The look of the labels beside mandatory fields ("<-- Campo Obligatorio!"):
    // dark text on bright green, readable on the screen's grey.
    static void styleHelpLabel(QLabel* label);
    // The general message line: bordered, centred, bold 12-point on light grey.
    static void styleGeneralLine(QLabel* line);

    // A list back to "Seleccione..." with no entry chosen; its entries stay.
    static void resetList(QComboBox* list);
    // Empties a list: its entries and its text.
    static void emptyList(QComboBox* list);
    // The 0-based position of the entry whose text the list shows, exactly;
    // -1 when the text (typed or left over) is none of its entries.
    static int listPosition(const QComboBox* list);
    // Shows the first entry, from position 0, whose text equals text; false
    // (and the list unchanged) when none does.
    static bool chooseText(QComboBox* list, const QString& text);

    // One look and one keyboard for a screen's buttons: every push button is
    // drawn alike; Enter on a focused button presses it; the usual buttons
    // answer an Alt letter that no menu uses (named in their tip); Esc
    // presses "SALIR" (BtnExit) while the focus is inside the screen.
    // Captions stay as they are.
    static void prepareButtons(QWidget* screen);
    // The Alt letter of a button by its objectName; 0 for none.
    static QChar altLetter(const QString& buttonName);
    // Enter in a search list presses its search button.
    static void searchOnEnter(QComboBox* list, QAbstractButton* search);

    // Puts the focus in the first control of the screen's tab order that can
    // take it, so the user can start typing as soon as a screen opens.
    static void focusFirstField(QWidget* screen);

    // Screen heights are given in twips; the child window follows. lessPixels
    // is room the screen does not use (a hidden panel).
    static void setScreenHeight(QWidget* screen, int twips, int lessPixels = 0);
    // Inside the main window, a screen that lists many rows grows down to
    // the room the main window has, and the grid takes the extra height.
    static void growIntoRoom(QWidget* screen, QWidget* grid);
    // Inside the main window, a screen whose grid columns are wider than the
    // grid grows sideways (as far as the main window allows) to show them.
    static void widenForColumns(QWidget* screen, QTableWidget* grid);
    // Closes the child window that holds the screen.
    static void closeScreen(QWidget* screen);
};
