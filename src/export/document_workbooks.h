#pragma once

#include <QString>
#include <QVector>

#include "document_sheet.h"
#include "export_result.h"
#include "workbook_cell.h"

// The invoice, collection-bill and quotation workbooks: a copy of the
// document's template in the base folder it is handed (the program's
// folder), with the cells of its sheet "Hoja1" filled from the document,
// saved under the document's number in the document's own folder there.
class DocumentWorkbooks {
public:
    enum Document { Invoice, CollectionBill, Quotation };

    static QString sheetName() { return QStringLiteral("Hoja1"); }
    static QString templateName(Document document);  // "Factura.xlsx"
    static QString folderName(Document document);    // "FACTURAS"
    // The name the file takes in its folder; "FACTURA_7.XLSX" for invoice 7.
    static QString fileName(Document document, const QString& number);
    // The same name with a numbered suffix, for n >= 2: "FACTURA_7 (2).XLSX".
    static QString numberedFileName(Document document, const QString& number, int n);

    static QString templatePath(Document document, const QString& baseFolder);
    static QString folderPath(Document document, const QString& baseFolder);

    // The cells of the document's sheet, in the order they are written.
    static QVector<WorkbookCell> cells(Document document, const DocumentSheet& sheet);

    // Writes the workbook. An existing file is never replaced: the first free
    // numbered name is taken and the message says so. On failure no file is
    // left behind and the message names the file concerned.
    static ExportResult write(Document document, const DocumentSheet& sheet, const QString& baseFolder,
                              const QString& templateFolder = QString());

    // An amount label's text read back as a whole number; 0 for an empty or
    // unreadable text.
    static qint64 plainAmount(const QString& label);
};
