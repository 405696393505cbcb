#pragma once

#include <QString>

// A cell's place on a sheet, read from and written as an A1 address
// ("N22": column letters, then the row number). Both start at 1.
class CellAddress {
public:
    static const int MaxColumn = 16384;  // XFD
    static const int MaxRow = 1048576;

    CellAddress() = default;
    CellAddress(int row, int column) : m_row(row), m_column(column) {}

    // Accepts only a plain address within the sheet's bounds: one to three
    // letters (either case), then a row number without sign, blanks or
    // leading zeros. Anything else leaves the address invalid.
    static CellAddress parse(const QString& text);

    bool isValid() const {
        return m_row >= 1 && m_row <= MaxRow && m_column >= 1 && m_column <= MaxColumn;
    }
    int row() const { return m_row; }
    int column() const { return m_column; }

    // Upper-case letters and the row, e.g. "AB12"; empty when invalid.
    QString toString() const;
    static QString columnLetters(int column);

private:
    int m_row = 0;
    int m_column = 0;
};
