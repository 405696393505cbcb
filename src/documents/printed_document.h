#pragma once

#include <QString>

#include "c_project.h"
#include "workshop_heading.h"

// Everything a printed quotation, invoice (with its collection bill) or
// quick-sale receipt shows, gathered by whoever prints it: the document as
// stored, its client, who made it, and the workshop's heading. The type is
// the document's CampoType_Operator, the number its Id_Operator, the date
// its CreateDate (ISO).
struct PrintedDocument {
    C_Project::Document document;
    QString clientName;
    QString clientDocument;
    QString clientAddress;
    QString clientPhone;
    QString authorName;    // the user who stored it
    QString deliveryDate;  // as shown (short date form); empty for none
    bool annulled = false;
    WorkshopHeading workshop;  // its showMaterials decides whether lines are shown

    // A cash receipt: the type is DocumentPrint::receiptType(), the number
    // and date the receipt's, VR_Total the amount received, Description what
    // it pays. These are the invoice's figures as they stood with it.
    struct ReceiptFigures {
        qint64 invoiceNumber = 0;
        qint64 invoiceTotal = 0;
        qint64 paidBefore = 0;    // deposit at invoicing and earlier receipts not annulled
        qint64 balanceAfter = 0;  // what the invoice still owes after this receipt
        QString method;           // efectivo, transferencia, tarjeta, cheque
        QString reference;
    };
    ReceiptFigures receipt;
};
