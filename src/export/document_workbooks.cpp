/*
 * Fills a template workbook with the values of one stored document and saves it under the
 * document's number. The path is write: it opens the template, finds the sheet, sets what cells
 * returns for that kind of document, and hands the result to NumberedSave. The small helpers at
 * the top decide whether a screen text becomes a date, a number, plain text or a blank cell.
 * Nothing is kept between calls; all state is in the arguments and the local workbook.
 */
#include "document_workbooks.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "amount_words.h"
#include "formats.h"
#include "xlsx_sheet.h"
#include "numbered_save.h"
#include "xlsx_workbook.h"

namespace {

// The date label shows the locale's short form with a four-digit year.
QDate readDate(const QString& text) {
    const QString trimmed = text.trimmed();
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // The test keeps a format that already has four year digits from being doubled; "d/MM/yy"
    // becomes "d/MM/yyyy".
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    // The order matters: the widened format matches what the label shows, the locale's own short
    // form comes next, and ISO is the last resort. The first valid reading wins, and an invalid
    // date is returned when none fits.
    for (const QDate& d :
         {QDate::fromString(trimmed, format), QLocale().toDate(trimmed, QLocale::ShortFormat),
          QDate::fromString(trimmed, Qt::ISODate)})
        if (d.isValid()) return d;
    return {};
}

// Text that cannot be read as a date is still written as it stands, so the sheet shows what the
// screen showed.
WorkbookCell dateCell(const QString& address, const QString& text) {
    if (text.trimmed().isEmpty()) return WorkbookCell::blank(address);
    const QDate d = readDate(text);
    return d.isValid() ? WorkbookCell::ofDate(address, d) : WorkbookCell::ofText(address, text);
}

// Zero and an empty label leave the cell empty.
WorkbookCell amountCell(const QString& address, const QString& label) {
    // An unreadable label also comes back as 0, so it leaves a blank cell, whereas dateCell and
    // typedCell fall back to the text.
    const qint64 amount = DocumentWorkbooks::plainAmount(label);
    return amount == 0 ? WorkbookCell::blank(address)
                       : WorkbookCell::ofNumber(address, double(amount));
}

// A typed number goes in as that number, anything else as the text typed.
WorkbookCell typedCell(const QString& address, const QString& typed) {
    // Blank input is settled before parsing. There is no zero test as in amountCell: a typed text
    // that parses to 0 is written as the number 0.
    if (typed.trimmed().isEmpty()) return WorkbookCell::blank(address);
    double value = 0;
    return Formats::parseNumber(typed, &value) ? WorkbookCell::ofNumber(address, value)
                                               : WorkbookCell::ofText(address, typed);
}

WorkbookCell text(const QString& address, const QString& value) {
    return WorkbookCell::ofText(address, value);
}

QString failure(const QString& file, const QString& why) { return NumberedSave::failure(file, why); }

}  // namespace

QString DocumentWorkbooks::templateName(Document document) {
    switch (document) {
        case Invoice:
            return QStringLiteral("Factura.xlsx");
        case CollectionBill:
            return QStringLiteral("C_Cobro.xlsx");
        case Quotation:
            break;
    }
    // Quotation breaks out of the switch to reach this return, which also gives the function a
    // result for a value outside the enum.
    return QStringLiteral("Cotizacion.xlsx");
}

QString DocumentWorkbooks::folderName(Document document) {
    switch (document) {
        case Invoice:
            return QStringLiteral("FACTURAS");
        case CollectionBill:
            return QStringLiteral("C_COBROS");
        case Quotation:
            break;
    }
    return QStringLiteral("COTIZACIONES");
}

QString DocumentWorkbooks::fileName(Document document, const QString& number) {
    // Passing 1 stays below the threshold for a suffix, so the plain name and the numbered ones
    // share one rule.
    return numberedFileName(document, number, 1);
}

QString DocumentWorkbooks::numberedFileName(Document document, const QString& number, int n) {
    QString stem;
    switch (document) {
        case Invoice:
            stem = QStringLiteral("FACTURA_") + number;
            break;
        case CollectionBill:
            // The "_N1" belongs to the stem and is not the copy number: the second file for bill 7
            // is "C_Cobro_7_N1 (2).XLSX".
            stem = QStringLiteral("C_Cobro_") + number + QStringLiteral("_N1");
            break;
        case Quotation:
            stem = QStringLiteral("COTIZACION_") + number;
            break;
    }
    if (n >= 2) stem += QStringLiteral(" (%1)").arg(n);
    return stem + QStringLiteral(".XLSX");
}

QString DocumentWorkbooks::templatePath(Document document, const QString& baseFolder) {
    return QDir::toNativeSeparators(baseFolder) + QDir::separator() + templateName(document);
}

QString DocumentWorkbooks::folderPath(Document document, const QString& baseFolder) {
    return QDir::toNativeSeparators(baseFolder) + QDir::separator() + folderName(document);
}

qint64 DocumentWorkbooks::plainAmount(const QString& label) {
    double value = 0;
    // Callers cannot tell a label that shows zero from one that does not parse, since both give 0.
    return Formats::parseNumber(label, &value) ? Formats::roundHalfEven(value) : 0;
}

// The addresses are tied to the layout of each template, so moving a field in a template means
// changing its address here too.
QVector<WorkbookCell> DocumentWorkbooks::cells(Document document, const DocumentSheet& s) {
    switch (document) {
        case Invoice:
            // The whole job is a single line on the invoice, so the subtotal appears three times:
            // in L11 and N11 beside the description, and again in N22. The deposit in N27 bypasses
            // amountCell, so a deposit of 0 is written as 0 while the other amounts would be left
            // blank.
            return {
                dateCell(QStringLiteral("H4"), s.date),
                typedCell(QStringLiteral("N3"), s.number),
                WorkbookCell::ofDate(QStringLiteral("H6"), s.deliveryDate),
                text(QStringLiteral("M5"), QStringLiteral("N/A")),
                text(QStringLiteral("M6"), QStringLiteral("Efectivo")),
                text(QStringLiteral("C7"), s.clientName),
                text(QStringLiteral("M7"), s.clientDocument),
                text(QStringLiteral("C8"), s.clientAddress),
                text(QStringLiteral("H8"), s.clientPhone),
                text(QStringLiteral("M8"), QStringLiteral("Bogotá")),
                text(QStringLiteral("B11"), s.description),
                amountCell(QStringLiteral("L11"), s.subtotal),
                amountCell(QStringLiteral("N11"), s.subtotal),
                amountCell(QStringLiteral("N22"), s.subtotal),
                amountCell(QStringLiteral("N24"), s.vat),
                amountCell(QStringLiteral("N25"), s.total),
                // The deposit as stored, the one the balance was computed from.
                WorkbookCell::ofNumber(QStringLiteral("N27"), double(s.deposit)),
                amountCell(QStringLiteral("N28"), s.balance),
                text(QStringLiteral("C29"), AmountWords::son(plainAmount(s.total))),
            };
        case CollectionBill:
            // The words in B16 and the figure in G18 both come from the total label, which keeps
            // them in agreement. The number gets a suffix, "7" becoming "7_01", and is therefore
            // written as text, not through typedCell.
            return {
                dateCell(QStringLiteral("B7"), s.date),
                text(QStringLiteral("H7"), s.number + QStringLiteral("_01")),
                text(QStringLiteral("A10"), s.clientName),
                text(QStringLiteral("A11"), s.clientDocument),
                text(QStringLiteral("A12"), s.clientPhone),
                text(QStringLiteral("B16"), AmountWords::son(plainAmount(s.total))),
                amountCell(QStringLiteral("G18"), s.total),
                text(QStringLiteral("A21"), s.description),
            };
        case Quotation:
            break;
    }
    // Quotation cells, reached by the break above. The VAT choice changes only the sentence in
    // A26; G23 takes the total label either way. The manufacturing days go in as a number if they
    // parse as one, otherwise as typed.
    return {
        dateCell(QStringLiteral("B7"), s.date),
        typedCell(QStringLiteral("H7"), s.number),
        typedCell(QStringLiteral("E30"), s.manufactureDays),
        text(QStringLiteral("A10"), QStringLiteral("Sr(es). ") + s.clientName),
        text(QStringLiteral("A15"), s.description),
        amountCell(QStringLiteral("G23"), s.total),
        text(QStringLiteral("A26"),
             s.vatChosen
                 ? QStringLiteral("Los precios especificados ya tiene el incluyen i.v.a. e "
                                  "impuestos a la Industria")
                 : QStringLiteral(
                       "Los precios especificados no incluyen i.v.a. ni impuestos a la Industria")),
    };
}

// The cells are filled in the opened workbook and the save comes last, so a template or sheet
// problem returns before the output folder is involved.
ExportResult DocumentWorkbooks::write(Document document, const DocumentSheet& s, const QString& baseFolder,
                                      const QString& templateFolder) {
    ExportResult result;
    const QString wanted = fileName(document, s.number);
    // A separate template folder affects only where the template is read; the finished workbook
    // goes under baseFolder regardless.
    const QString templateFile = templatePath(document, templateFolder.isEmpty() ? baseFolder : templateFolder);

    XlsxWorkbook workbook;
    if (!workbook.open(templateFile)) {
        // A missing template and an oversized one get their own explanation; every other open
        // error is reported as an invalid workbook. The message names the file that was to be
        // written, and the template appears in the reason where the text has a place for it.
        result.message = failure(
            wanted,
            workbook.error() == XlsxWorkbook::Error::TemplateMissing
                ? QStringLiteral("no se encontró la plantilla %1").arg(templateFile)
            : workbook.error() == XlsxWorkbook::Error::TemplateTooLarge
                ? workbook.errorDetail()
                : QStringLiteral("la plantilla %1 no es un libro .xlsx válido").arg(templateFile));
        return result;
    }
    XlsxSheet* sheet = workbook.sheet(sheetName());
    if (!sheet) {
        // Both values go to one arg call, so %1 is the template and %2 the sheet even where %2
        // comes first in the sentence. Chained calls would also replace a "%2" that happened to be
        // in the path.
        result.message =
            failure(wanted, workbook.error() == XlsxWorkbook::Error::SheetInvalid
                                ? QStringLiteral("la hoja \"%2\" de la plantilla %1 está dañada")
                                      .arg(templateFile, sheetName())
                                : QStringLiteral("la plantilla %1 no tiene la hoja \"%2\"")
                                      .arg(templateFile, sheetName()));
        return result;
    }
    // Only a valid date gets a second attempt. For other cells a false result from set is passed
    // over and the filling goes on.
    for (const WorkbookCell& cell : cells(document, s)) {
        // A date a sheet cannot count (before 1900) still shows, as text.
        if (!sheet->set(cell) && cell.kind == WorkbookCell::Date && cell.date.isValid())
            sheet->setText(cell.address, Formats::shortDate(cell.date));
    }

    // An existing workbook is kept: the new one takes the first free numbered name.
    result = NumberedSave::save(workbook, folderPath(document, baseFolder), wanted,
                                [&](int n) { return numberedFileName(document, s.number, n); });
    // The assignment above replaces the whole result, so a failed save keeps the message
    // NumberedSave gave. On success the text depends on renamed: if "FACTURA_7.XLSX" was taken, it
    // names that file and the path actually used.
    if (result.ok)
        result.message = result.renamed
                             ? QStringLiteral("Ya existía %1; el libro se guardó como %2").arg(wanted, result.path)
                             : QStringLiteral("Libro guardado en %1").arg(result.path);
    return result;
}
