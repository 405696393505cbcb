#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A provider's price-list file read into rows of cell texts: a workbook
// (.xlsx, its first sheet) or a text file of values separated by semicolons
// or commas, in UTF-8 or Latin-1. What cannot be read is said in Spanish,
// and then no rows are given: an import never works on part of a file.
class PriceListFile {
public:
    // Rows a file may hold beneath its headings; a longer list is imported
    // in parts.
    static constexpr int MaxRows = 20000;

    // The file's rows, the headings first, empty rows at the end dropped.
    // False, with the message for the user, for a missing or unreadable
    // file, an empty one, one that is neither a workbook nor text, one
    // without rows beneath its headings, or one with more than MaxRows.
    static bool read(const QString& path, QList<QStringList>* rows, QString* message);
    // The same for a file's bytes (the file's name only for the messages).
    static bool parse(const QByteArray& bytes, QList<QStringList>* rows, QString* message);
    // The text of a file of separated values: the separator the first line
    // uses most, ";" or ","; quoted values may hold either, quotes doubled,
    // and line breaks.
    static QList<QStringList> splitText(const QString& text);
    // The bytes as text: UTF-8 when they are valid UTF-8 (a mark at the
    // start dropped), UTF-16 with its mark, otherwise Latin-1. False when
    // the bytes are no text (they hold NUL or other control characters).
    static bool decode(const QByteArray& bytes, QString* text);
};
