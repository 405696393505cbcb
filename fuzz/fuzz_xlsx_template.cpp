// A workbook template read from any bytes: opening, finding the sheet,
// writing cells and saving either work or fail with an error, never crash.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

#include "quiet_messages.h"
#include "xlsx_sheet.h"
#include "xlsx_workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietMessages();
    static QTemporaryDir dir;
    XlsxWorkbook book;
    if (!book.openPackage(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))) return 0;
    XlsxSheet* sheet = book.sheet(QStringLiteral("Hoja1"));
    if (!sheet) return 0;
    sheet->setText(QStringLiteral("B4"), QStringLiteral("O'BRIEN & <HIJOS> 🪚"));
    sheet->setNumber(QStringLiteral("N22"), 1234567);
    sheet->setDate(QStringLiteral("C2"), QDate(2026, 12, 13));
    sheet->setBlank(QStringLiteral("A1"));
    const QString out = dir.filePath(QStringLiteral("out.xlsx"));
    QFile::remove(out);
    if (book.saveAs(out)) {
        // What was saved opens again.
        XlsxWorkbook again;
        if (!again.open(out) || !again.sheet(QStringLiteral("Hoja1"))) __builtin_trap();
    }
    QFile::remove(out);
    return 0;
}
