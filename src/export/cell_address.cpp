/*
 * Converts between A1 text and a row and column pair. Parsing reads letters, then digits, and
 * gives a default, invalid address as soon as something does not fit; writing reverses it through
 * columnLetters.
 */
#include "cell_address.h"

CellAddress CellAddress::parse(const QString& text) {
    const int n = text.size();
    int i = 0;
    int column = 0;
    while (i < n && i < 3) {
        const char16_t c = text[i].unicode();
        int letter;
        if (c >= u'A' && c <= u'Z')
            letter = c - u'A' + 1;
        else if (c >= u'a' && c <= u'z')
            letter = c - u'a' + 1;
        else
            break;
        // Letters count in base 26 with A as 1 and no zero digit, so "AB" gives 1 * 26 + 2 = 28.
        column = column * 26 + letter;
        ++i;
    }
    if (i == 0 || column > MaxColumn) return {};
    const int digitsStart = i;
    qint64 row = 0;
    // Seven digits at most: the largest row has seven, and more could overflow.
    while (i < n && i - digitsStart < 8) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return {};
        if (i == digitsStart && c == u'0') return {};
        row = row * 10 + (c - u'0');
        ++i;
    }
    if (i == digitsStart || i != n || row > MaxRow) return {};
    return CellAddress(int(row), column);
}

QString CellAddress::columnLetters(int column) {
    if (column < 1 || column > MaxColumn) return QString();
    QString letters;
    while (column > 0) {
        // Taking 1 off first makes Z come out as 25 instead of carrying: 28 gives B, then 1 gives
        // A, hence "AB".
        const int rest = (column - 1) % 26;
        letters.prepend(QChar(u'A' + rest));
        column = (column - 1) / 26;
    }
    return letters;
}

QString CellAddress::toString() const {
    if (!isValid()) return QString();
    return columnLetters(m_column) + QString::number(m_row);
}
