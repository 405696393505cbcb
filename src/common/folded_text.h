#pragma once

#include <QString>

// A text without its accents and letter case, the form in which typed texts
// are compared with the entries of a list ("suarez" holds in "SUÁREZ"). The
// search keys the database keeps for names are this same form, so that what
// the database finds and what a list shows agree.
class FoldedText {
public:
    static QString of(const QString& text);
};
