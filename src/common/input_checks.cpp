#include "input_checks.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <memory>

#include "field_limits.h"
#include "formats.h"
#include "message_service.h"

QString InputChecks::Validate_Numeric(const QString& text_value) {
    // A text on its way to a number ("45." before "45.500") is let be: the
    // whole text is judged where it is used.
    if (Formats::numberText(text_value) == Formats::NumberText::Invalid) {
        MessageService::show(QStringLiteral("Solo acepta numero  "), QStringLiteral("Error!"),
                             MessageService::Exclamation);
        return text_value.left(text_value.size() - 1);
    }
    return text_value;
}

qint16 InputChecks::Validate_Emails(const QString& address) {
    if (!address.contains(QLatin1Char('@'))) return 1;
    // Any well-formed address: one "@", a name before it, and a domain whose
    // last dotted part is letters (".co", ".es", ".com.mx", ...).
    static const QRegularExpression wellFormed(QStringLiteral("^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)*\\.\\p{L}{2,}$"));
    if (wellFormed.match(address).hasMatch()) return 0;
    // Otherwise the long-standing rule: one of the common endings anywhere.
    static const char* const extensions[] = {".gov", ".com", ".net", ".org", ".biz", ".info",
                                             ".name", ".us",  ".tv",  ".in",  ".cc"};
    for (const char* ext : extensions)
        if (address.contains(QLatin1String(ext), Qt::CaseInsensitive)) return 0;
    return 1;
}

void InputChecks::guardNumeric(QLineEdit* box) {
    // The box's last text that fitted it: a paste too long for the field is
    // refused in one message and the box keeps what it held, rather than
    // losing its text one character and one message at a time.
    auto fitting = std::make_shared<QString>(box->text());
    QObject::connect(box, &QLineEdit::textChanged, box, [box, fitting](const QString& text) {
        const QString tooLong = FieldLimits::lengthProblem(box->objectName(), text);
        if (!tooLong.isEmpty()) {
            MessageService::show(tooLong, QStringLiteral("Error!"), MessageService::Exclamation);
            box->setText(*fitting);
            return;
        }
        const QString kept = Validate_Numeric(text);
        *fitting = kept;
        // Writing the shorter text back fires this handler again, so a text
        // that is still not a number loses one more character.
        if (kept != text) box->setText(kept);
    });
}

qint16 InputChecks::Validate_InvoiceNumber(const QString& text) {
    for (const QChar c : text)
        if (!c.isLetter() && !c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char('/')) return 1;
    return 0;
}

void InputChecks::guardInvoiceNumber(QLineEdit* box) {
    auto kept = std::make_shared<QString>(box->text());
    QObject::connect(box, &QLineEdit::textChanged, box, [box, kept](const QString& text) {
        QString problem = FieldLimits::lengthProblem(box->objectName(), text);
        if (problem.isEmpty() && Validate_InvoiceNumber(text) == 1)
            problem = QStringLiteral("El campo %1 solo admite letras, números, \"-\" y \"/\" (por ejemplo FE-1234).")
                          .arg(FieldLimits::of(box->objectName()).label);
        if (problem.isEmpty()) {
            *kept = text;
            return;
        }
        MessageService::show(problem, QStringLiteral("Error!"), MessageService::Exclamation);
        box->setText(*kept);
    });
}
