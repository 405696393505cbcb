#pragma once

#include <QString>
#include <QtGlobal>

class QLineEdit;

// Checks of what the user types.
class InputChecks {
public:
    // The text to put back into a numeric box: unchanged when it is empty, a
    // number in the program's locale or the beginning of one ("45." on the
    // way to "45.500"), else without its last character (after a warning
    // "Solo acepta numero  ").
    static QString Validate_Numeric(const QString& text_value);
    // 1 when the address is refused, 0 when accepted.
    static qint16 Validate_Emails(const QString& Validate_S_Email);

    // Makes a box numeric: every change of its text passes through
    // Validate_Numeric and the result is written back, which checks again.
    static void guardNumeric(QLineEdit* box);

    // 1 when a provider's invoice number holds anything but letters, digits,
    // "-" and "/" (electronic invoices read "FE-1234"), else 0.
    static qint16 Validate_InvoiceNumber(const QString& text);
    // Makes a box take provider invoice numbers: a change that brings any
    // other character, or goes past the field's limit, is refused with one
    // message naming the field, and the box keeps what it held.
    static void guardInvoiceNumber(QLineEdit* box);
};
