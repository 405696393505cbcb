#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include "export_result.h"
#include "printed_document.h"

class QPagedPaintDevice;
class QPrintPreviewDialog;
class QWidget;

// The printed form of a stored document, on letter paper: a quotation, an
// invoice followed by its collection bill ("CUENTA DE COBRO"), or a quick
// sale's receipt, or a cash receipt of a payment on an invoice. Every page carries the workshop's heading and foot; the
// material lines run over as many pages as they need, their column heads
// repeated on each. An annulled document is crossed by "ANULADA".
class DocumentPrint {
public:
    enum Kind { Quotation, Invoice, Sale, Receipt };
    // The type a printed cash receipt carries.
    static QString receiptType() { return QStringLiteral("Recibo de caja"); }
    static Kind kindOf(const PrintedDocument& document);

    // PDF files go to one folder beside the workbooks' folders.
    static QString folderName() { return QStringLiteral("PDF"); }
    static QString folderPath(const QString& baseFolder);
    // "FACTURA_7.PDF", "COTIZACION_7.PDF", "VENTA_7.PDF"; n >= 2 gives the
    // numbered name "FACTURA_7 (2).PDF".
    static QString fileName(const PrintedDocument& document, int n = 1);

    // Letter, portrait, 15 mm margins.
    static QPageLayout pageLayout();
    // Paints every page on the device, which should have pageLayout(); the
    // number of pages painted.
    static int paint(const PrintedDocument& document, QPagedPaintDevice* device);
    // The document as a PDF file's bytes.
    static QByteArray pdf(const PrintedDocument& document);

    // Writes the PDF into the PDF folder under baseFolder (made private to
    // the user when missing), never replacing a file: a file of that name
    // already there is kept and the first free numbered name is taken. The
    // message says where it went, or why nothing was written.
    static ExportResult writePdf(const PrintedDocument& document, const QString& baseFolder);

    // The print preview of the document, opened (not run modally) over
    // parent; printing from it goes to the printer chosen there. It deletes
    // itself when closed.
    static QPrintPreviewDialog* preview(const PrintedDocument& document, QWidget* parent);
};
