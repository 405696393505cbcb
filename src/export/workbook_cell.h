#pragma once

#include <QDate>
#include <QString>

// One value to put into a sheet at an A1 address. A blank cell keeps its
// style and loses its value.
struct WorkbookCell {
    enum Kind { Blank, Text, Number, Date };

    QString address;
    Kind kind = Blank;
    QString text;
    double number = 0;
    QDate date;

    static WorkbookCell blank(const QString& address) { return {address, Blank, {}, 0, {}}; }
    static WorkbookCell ofText(const QString& address, const QString& text) {
        return {address, Text, text, 0, {}};
    }
    static WorkbookCell ofNumber(const QString& address, double number) {
        return {address, Number, {}, number, {}};
    }
    static WorkbookCell ofDate(const QString& address, const QDate& date) {
        return {address, Date, {}, 0, date};
    }
};
