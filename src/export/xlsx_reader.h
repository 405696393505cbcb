#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reads the cell texts of a workbook's first sheet, as a person would read
// them off the screen: shared and inline strings as they stand, numbers as
// the program's locale writes them (Formats::number), so that a price cell
// holding 152000.5 reads "152000,5" in Colombian Spanish. Formulas give their
// cached value. Only the package is read; no spreadsheet program is needed.
class XlsxReader {
public:
    // Rows from the sheet's first row on, a gap in the sheet's row numbers
    // kept as empty rows, each row as long as its last filled cell. Reading
    // stops after maxRows rows (a longer sheet gives maxRows + 1 rows, so the
    // caller can tell). False, with the reason, for bytes that are not a
    // workbook package or a package without a readable sheet.
    static bool readFirstSheet(const QByteArray& package, int maxRows, QList<QStringList>* rows, QString* why);
};
