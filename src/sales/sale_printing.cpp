/*
 * Keeps a copy of the last stored document and serves it to a print and a PDF button. setSaved()
 * fills the copy and enables the buttons, clear() disables them, and both outputs build their
 * content through printed(). m_has guards print() and writePdf() as well, since they can be called
 * without the buttons.
 */
#include "sale_printing.h"

#include <QAbstractButton>
#include <QLabel>

#include "c_connections.h"
#include "c_workshop.h"
#include "current_user.h"
#include "document_print.h"
#include "screen_support.h"

// The screen is the QObject parent and deletes this object with itself; the buttons and the label
// are only borrowed.
SalePrinting::SalePrinting(QAbstractButton* print, QAbstractButton* pdf, QLabel* line, QWidget* screen)
    : QObject(screen), m_print(print), m_pdf(pdf), m_line(line), m_screen(screen) {
    connect(m_print, &QAbstractButton::clicked, this, &SalePrinting::print);
    connect(m_pdf, &QAbstractButton::clicked, this, &SalePrinting::writePdf);
    clear();
}

void SalePrinting::setSaved(const C_Project::Document& stored, const QString& clientName,
                            const QString& clientDocument, const QString& clientAddress, const QString& clientPhone,
                            const QString& deliveryDate) {
    // Starting from a fresh document keeps fields of the previous sale from carrying over.
    m_document = PrintedDocument();
    m_document.document = stored;
    m_document.clientName = clientName;
    m_document.clientDocument = clientDocument;
    m_document.clientAddress = clientAddress;
    m_document.clientPhone = clientPhone;
    m_document.deliveryDate = deliveryDate;
    m_has = true;
    m_print->setEnabled(true);
    m_pdf->setEnabled(true);
}

void SalePrinting::clear() {
    // The old document stays in memory, but m_has keeps it from being printed.
    m_has = false;
    m_print->setEnabled(false);
    m_pdf->setEnabled(false);
}

PrintedDocument SalePrinting::printed() const {
    // Completes a copy, so author and heading are read anew on each call and m_document keeps only
    // what was saved.
    PrintedDocument d = m_document;
    d.authorName = CurrentUser::nick();
    d.workshop = C_Workshop::Heading();
    return d;
}

void SalePrinting::print() {
    if (!m_has) return;
    DocumentPrint::preview(printed(), m_screen);
}

void SalePrinting::writePdf() {
    if (!m_has) return;
    const ExportResult result = DocumentPrint::writePdf(printed(), C_Connections::dataFolder());
    if (!result.ok) {
        ScreenSupport::showFailure(m_line, result.message);
        return;
    }
    ScreenSupport::showSuccess(m_line, result.message);
    // Emitted on success only, after the general line shows the result.
    emit pdfWritten(result.path);
}
