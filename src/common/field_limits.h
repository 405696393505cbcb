#pragma once

#include <QList>
#include <QString>

class QWidget;

// How much text each kind of field takes, and which characters. One table for
// every screen, keyed by the control's objectName: a control name means the
// same field wherever it appears (TxtName is always a name, TxtDocument a
// document number ...).
class FieldLimits {
public:
    // What a numeric field holds when it is used.
    enum class Number {
        None,      // any text
        Whole,     // a whole number: amounts kept in whole pesos, days
        Fraction,  // a number that may carry a decimal part: quantities, prices and costs kept as typed
    };
    struct Limit {
        QString label;       // the field as the message names it
        int maxLength = 0;   // in characters (code points); 0: no limit
        bool multiLine = false;  // line breaks and tabs are allowed
        Number number = Number::None;
    };

    // The limit of a control name; a default Limit (no limit) when it has none.
    static Limit of(const QString& controlName);

    // The sentence refusing a text longer than the control takes; empty
    // when it fits.
    static QString lengthProblem(const QString& controlName, const QString& text);

    // Why a text cannot be stored in that control, in a sentence naming the
    // field; empty when it can. A numeric field's text must be a complete
    // number of the program's locale (or empty), whole where it says so.
    static QString problem(const QString& controlName, const QString& text);
    // The numeric part of problem() alone.
    static QString numberProblem(const QString& controlName, const QString& text);

    // The text a line, text area or list shows.
    static QString textOf(const QWidget* field);
};
