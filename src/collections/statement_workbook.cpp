/*
 * Fills a template workbook with a client's statement and saves it under a name made from the
 * client and the period. write stops with a message if the template cannot be opened or lacks the
 * sheet, before anything is saved. The client, period and opening balance go in the fixed cells B2
 * to B4, while the lines run down from firstLineRow, with the closing balance in the row after the
 * last.
 */
#include "statement_workbook.h"

#include <QDir>
#include <QRegularExpression>

#include "cell_address.h"
#include "folded_text.h"
#include "formats.h"
#include "numbered_save.h"
#include "xlsx_sheet.h"
#include "xlsx_workbook.h"

QString StatementWorkbook::fileName(const C_Cartera::Statement& s, int n) {
    // The client's name as a file name: plain letters, digits and underscores.
    QString client = FoldedText::of(s.clientName).toUpper();
    // Each run of other characters becomes one underscore, so ANA & LUZ gives ANA_LUZ; the result
    // is then cut at 40 characters.
    client.replace(QRegularExpression(QStringLiteral("[^A-Z0-9]+")), QStringLiteral("_"));
    const QString base = QStringLiteral("ESTADO_CUENTA_%1_%2_%3").arg(client.left(40), s.from, s.to);
    return n <= 1 ? base + QStringLiteral(".XLSX") : QStringLiteral("%1 (%2).XLSX").arg(base).arg(n);
}

ExportResult StatementWorkbook::write(const C_Cartera::Statement& s, const QString& templateFolder,
                                      const QString& baseFolder) {
    ExportResult result;
    const QString wanted = fileName(s);
    const QString templateFile = templateFolder + QDir::separator() + templateName();
    XlsxWorkbook workbook;
    if (!workbook.open(templateFile)) {
        result.message = NumberedSave::failure(
            wanted, workbook.error() == XlsxWorkbook::Error::TemplateMissing
                        ? QStringLiteral("no se encontró la plantilla %1").arg(templateFile)
                        : QStringLiteral("la plantilla %1 no es un libro .xlsx válido").arg(templateFile));
        return result;
    }
    XlsxSheet* sheet = workbook.sheet(sheetName());
    if (!sheet) {
        result.message = NumberedSave::failure(
            wanted, QStringLiteral("la plantilla %1 no tiene la hoja \"%2\"").arg(templateFile, sheetName()));
        return result;
    }
    const auto at = [](int row, int column) { return CellAddress(row, column).toString(); };
    sheet->setText(QStringLiteral("B2"), s.clientDocument.isEmpty()
                                             ? s.clientName
                                             : QStringLiteral("%1 (%2)").arg(s.clientName, s.clientDocument));
    sheet->setText(QStringLiteral("B3"), QStringLiteral("%1 a %2").arg(Formats::shortDateFromIso(s.from),
                                                                        Formats::shortDateFromIso(s.to)));
    sheet->setNumber(QStringLiteral("B4"), double(s.opening));
    int row = firstLineRow();
    for (const C_Cartera::StatementLine& l : s.lines) {
        const QDate date = QDate::fromString(l.date, Qt::ISODate);
        // A date that does not parse, or that the sheet does not take, is written as plain text,
        // so the line keeps what was stored.
        if (!date.isValid() || !sheet->setDate(at(row, 1), date)) sheet->setText(at(row, 1), l.date);
        sheet->setText(at(row, 2), l.document);
        sheet->setText(at(row, 3), l.detail);
        // A zero charge or credit leaves its cell unwritten, but the balance is written even at
        // zero: a line with a credit of 50000 and no charge skips column 4 and fills 5 and 6.
        for (const auto& [column, value] : {std::pair{4, l.charge}, {5, l.credit}, {6, l.balance}})
            if (value != 0 || column == 6)
                sheet->setNumber(at(row, column), double(value));
        ++row;
    }
    // With no lines, row is still firstLineRow and the closing balance goes there.
    sheet->setText(at(row, 3), QStringLiteral("SALDO A LA FECHA"));
    sheet->setNumber(at(row, 6), double(s.closing()));

    result = NumberedSave::save(workbook, baseFolder + QDir::separator() + folderName(), wanted,
                                [&](int n) { return fileName(s, n); });
    if (result.ok)
        result.message =
            QStringLiteral("Estado de cuenta guardado en %1").arg(QDir::toNativeSeparators(result.path));
    return result;
}
