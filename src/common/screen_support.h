#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QAbstractButton;
class QColor;
class QComboBox;
class QLabel;
class QTableWidget;
class QWidget;

// Small pieces that every working screen uses the same way.
class ScreenSupport {
public:
    // What a drop-down list shows, greyed, while nothing is chosen. It is no
    // text of the list: typing never adds to it.
    static QString nothingChosen() { return QStringLiteral("Seleccione..."); }
    // True while the list has nothing chosen: its text is empty (the
    // placeholder shows) or, from older habits, reads "Seleccione...".
    static bool isNothingChosen(const QComboBox* list);

    // The general message line: dark red for a refusal or failure, dark green
    // for a success; the line is made visible.
    static void showFailure(QLabel* line, const QString& text);
    static void showSuccess(QLabel* line, const QString& text);
    // The first of the fields whose text cannot be stored (too long for it,
    // or holding control characters): the reason, naming the field, is shown
    // in a box ("Atención!") and on the general line, the field gets the
    // focus, and true is returned. False when every field can be stored.
    static bool refuseUnfitFields(const QList<QWidget*>& fields, QLabel* line);

    // The sales screens' check of mandatory fields: when any field is missing,
    // each is painted dark red when missing and filledColor when filled, and
    // the answer is true; when none is, no colour changes.
    static bool paintMissing(const QList<QPair<QWidget*, bool>>& fields, const QColor& filledColor);

    // The look of the labels beside mandatory fields ("<-- Campo Obligatorio!"):
    // dark text on bright green, readable on the screen's grey.
    static void styleHelpLabel(QLabel* label);
    // The general message line: bordered, centred, bold 12-point on light grey.
    static void styleGeneralLine(QLabel* line);

    // A list back to nothing chosen ("Seleccione..." shown); its entries stay.
    // An editable list also gets its typing behaviour (ListTyping), once.
    static void resetList(QComboBox* list);
    // Empties a list: its entries and its text.
    static void emptyList(QComboBox* list);
    // The 0-based position of the entry whose text the list shows: the same
    // text, or else the first entry that differs from it only by letter case
    // and accents ("tablero mdf" is "TABLERO MDF"); -1 when there is none.
    static int listPosition(const QComboBox* list);
    // An editable list whose typed text is an entry (as listPosition finds
    // it) shows that entry exactly and has it chosen. A list read a page at a
    // time (PagedList) also finds the entry among those not read yet, and
    // shows it.
    static void settleList(QComboBox* list);
    // An editable list shows entry: chosen when it is among the list's
    // entries, else as its text (an entry of a long list not read yet).
    static void showEntry(QComboBox* list, const QString& entry);
    // The text without accents and letter case, for comparing typed texts.
    static QString foldedText(const QString& text);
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

    // Whether a screen may close: true when nothing is unsaved, or when the
    // user answers Yes to "¿Desea salir sin guardar?" (No is the default).
    static bool mayClose(bool unsaved);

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
