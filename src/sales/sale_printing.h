#pragma once

#include <QObject>
#include <QString>

#include "c_project.h"
#include "printed_document.h"

class QAbstractButton;
class QLabel;
class QWidget;

// The print and PDF buttons of a sales screen: disabled until the screen has
// saved its document, then printing (through the preview) or writing as a
// PDF beside the workbooks that very document, with the workshop's heading
// as it stands when the button is pressed.
class SalePrinting : public QObject {
    Q_OBJECT
public:
    SalePrinting(QAbstractButton* print, QAbstractButton* pdf, QLabel* line, QWidget* screen);

    // The document just stored (its number included) and its client.
    void setSaved(const C_Project::Document& stored, const QString& clientName, const QString& clientDocument,
                  const QString& clientAddress, const QString& clientPhone, const QString& deliveryDate = QString());
    // The document changed: nothing to print until it is saved again.
    void clear();
    bool hasDocument() const { return m_has; }

    // What the buttons print: the saved document with the workshop's heading
    // and the signed-in user as its author.
    PrintedDocument printed() const;

    void print();
    void writePdf();

signals:
    // A PDF was written at path.
    void pdfWritten(const QString& path);

private:
    QAbstractButton* m_print;
    QAbstractButton* m_pdf;
    QLabel* m_line;
    QWidget* m_screen;
    PrintedDocument m_document;
    bool m_has = false;
};
