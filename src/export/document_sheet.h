#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

// What the three document workbooks show, as the quotation and invoice
// screen holds it once the document is stored: texts as the screen shows
// them (amounts grouped, the date in the short date form), the delivery date
// as the calendar's date.
struct DocumentSheet {
    QString number;           // LblNumber
    QString date;             // LblValue_Date
    QDate deliveryDate;       // DPSale
    QString clientName;       // GName
    QString clientDocument;   // TxtDocument
    QString clientAddress;    // TxtAddress
    QString clientPhone;      // TxtPhone
    QString description;      // TxtDescripProject
    QString manufactureDays;  // TxtDaysEnd
    qint64 deposit = 0;       // the deposit stored (TxtCast read as a whole amount)
    QString subtotal;         // LblValue_Subtotal
    QString vat;              // LblValue_Iva
    QString total;            // LblValue_Total
    QString balance;          // LblValue_Sald
    bool vatChosen = false;   // OpYes
};
