/*
 * Checks a field's text against a table keyed by control name and returns the sentence to show, or
 * an empty string when the text is accepted. problem() checks length, control characters and
 * number in that order and stops at the first failure. A name without an entry has no rule and its
 * text is accepted as it is. textOf() reads the text out of the supported kinds of widget.
 */
#include "field_limits.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "formats.h"


namespace {

// Built once, on the first call, and shared by reference from then on. An entry that gives no
// Number, such as TxtIva or TxtLaborFactor, is checked here for length and control characters
// only.
const QHash<QString, FieldLimits::Limit>& table() {
    // Lengths a person's or a firm's data can have, generous but bounded, so
    // that a slip (a whole document pasted into a name) is refused instead
    // of stored and carried into lists, grids and workbooks.
    static const QHash<QString, FieldLimits::Limit> limits = {
        {QStringLiteral("TxtName"), {QStringLiteral("Nombre"), 100}},
        {QStringLiteral("TxtNick"), {QStringLiteral("Nick"), 30}},
        {QStringLiteral("TxtDocument"), {QStringLiteral("Documento"), 20}},
        {QStringLiteral("TxtPhone"), {QStringLiteral("Teléfono"), 30}},
        {QStringLiteral("TxtAddress"), {QStringLiteral("Dirección"), 150}},
        {QStringLiteral("TxtEmail"), {QStringLiteral("Correo"), 254}},
        {QStringLiteral("TxtObservations"), {QStringLiteral("Observaciones"), 2000, true}},
        {QStringLiteral("TxtPassword"), {QStringLiteral("Contraseña"), 128}},
        {QStringLiteral("TxtPassword2"), {QStringLiteral("Confirmar contraseña"), 128}},
        {QStringLiteral("TxtDescription"), {QStringLiteral("Descripción"), 200}},
        // A workbook cell holds at most 32767 characters; a project's
        // description is far shorter than that.
        {QStringLiteral("TxtDescripProject"), {QStringLiteral("Descripción"), 2000, true}},
        // Numeric boxes: room for any 64-bit whole number and its sign, so
        // that the totals' own overflow checks still speak for larger values.
        {QStringLiteral("TxtValues"), {QStringLiteral("Valor"), 20, false, FieldLimits::Number::Fraction}},
        {QStringLiteral("TxtValue"), {QStringLiteral("Valor"), 20, false, FieldLimits::Number::Whole}},
        {QStringLiteral("TxtQuanty"), {QStringLiteral("Cantidad"), 20, false, FieldLimits::Number::Fraction}},
        // Ten thousand days and more is no delivery date.
        {QStringLiteral("TxtDaysEnd"), {QStringLiteral("Días de fabricación"), 4, false, FieldLimits::Number::Whole}},
        {QStringLiteral("TxtCast"), {QStringLiteral("Abono"), 20, false, FieldLimits::Number::Whole}},
        {QStringLiteral("TxtAmount"), {QStringLiteral("Valor del pago"), 20, false, FieldLimits::Number::Whole}},
        // A transfer's or card voucher's code, a cheque's bank and number.
        {QStringLiteral("TxtReference"), {QStringLiteral("Referencia"), 60}},
        {QStringLiteral("TxtReal"), {QStringLiteral("Valor real"), 20, false, FieldLimits::Number::Fraction}},
        {QStringLiteral("TxtFactPro"), {QStringLiteral("Factura del proveedor"), 20}},
        // Why a document was annulled: a sentence or two.
        {QStringLiteral("TxtReason"), {QStringLiteral("Motivo"), 500, true}},
        {QStringLiteral("TxtIva"), {QStringLiteral("IVA"), 12}},
        // The workshop's data on printed documents.
        {QStringLiteral("TxtNit"), {QStringLiteral("NIT"), 20}},
        {QStringLiteral("TxtCity"), {QStringLiteral("Ciudad"), 60}},
        {QStringLiteral("TxtLogo"), {QStringLiteral("Logo"), 500}},
        {QStringLiteral("TxtFoot"), {QStringLiteral("Pie de página"), 300}},
        {QStringLiteral("TxtLaborFactor"), {QStringLiteral("Mano de obra"), 12}},
        {QStringLiteral("TxtProfitFactor"), {QStringLiteral("Utilidad"), 12}},
    };
    return limits;
}

bool isControl(char32_t c, bool multiLine) {
    // Carriage return is not excepted, so it is refused even in a multi-line field.
    if (multiLine && (c == U'\n' || c == U'\t')) return false;
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

// An unknown name yields a default Limit: empty label, maxLength 0, Number::None. The checks below
// rely on these values to see that there is no rule.
FieldLimits::Limit FieldLimits::of(const QString& controlName) { return table().value(controlName); }

QString FieldLimits::lengthProblem(const QString& controlName, const QString& text) {
    const Limit limit = of(controlName);
    // size() counts UTF-16 units, which are never fewer than the code points, so a text that
    // passes here needs no conversion.
    if (limit.maxLength <= 0 || text.size() <= limit.maxLength) return QString();
    const qsizetype length = text.toUcs4().size();
    // Characters outside the basic plane take two units: 60 of them in TxtName measure 120 above
    // but 60 here, and fit in its 100.
    if (length <= limit.maxLength) return QString();
    return QStringLiteral("El campo %1 admite como máximo %2 caracteres y tiene %3.")
        .arg(limit.label)
        .arg(limit.maxLength)
        .arg(length);
}

QString FieldLimits::problem(const QString& controlName, const QString& text) {
    // Length goes first, so an oversized paste is refused before it is scanned character by
    // character.
    const QString tooLong = lengthProblem(controlName, text);
    if (!tooLong.isEmpty()) return tooLong;
    const Limit limit = of(controlName);
    // Every entry of the table has a label, so an empty one means the name is not in it.
    if (limit.label.isEmpty()) return QString();
    for (const uint c : text.toUcs4())
        if (isControl(c, limit.multiLine))
            return limit.multiLine
                       ? QStringLiteral("El campo %1 no admite caracteres invisibles de control (salvo saltos de "
                                        "línea y tabulaciones).")
                             .arg(limit.label)
                       : QStringLiteral("El campo %1 no admite caracteres invisibles de control (saltos de línea, "
                                        "tabulaciones u otros).")
                             .arg(limit.label);
    return numberProblem(controlName, text);
}

// Tries to parse the text and, only when that fails, finds out why: decimals in a whole-number
// field, a number too large, or bad writing. The parsed values themselves are discarded.
QString FieldLimits::numberProblem(const QString& controlName, const QString& text) {
    const Limit limit = of(controlName);
    if (limit.number == Number::None || Formats::numberText(text) == Formats::NumberText::Empty) return QString();
    qint64 whole = 0;
    bool fraction = false;
    double value = 0;
    if (limit.number == Number::Whole ? Formats::parseWhole(text, &whole, &fraction) : Formats::parseNumber(text, &value))
        return QString();
    // Only parseWhole() receives this flag, so in a Fraction field it stays false.
    if (fraction)
        return QStringLiteral("El campo %1 admite solo números enteros, sin decimales: \"%2\".")
            .arg(limit.label, text.trimmed());
    // Completely written and still not parsed: the size is taken as the reason.
    if (Formats::numberText(text) == Formats::NumberText::Complete)
        return QStringLiteral("El campo %1 tiene un número demasiado grande: \"%2\".").arg(limit.label, text.trimmed());
    const QString example = limit.number == Number::Whole
                                ? QStringLiteral("%1 o %2").arg(Formats::money(61500), QStringLiteral("61500"))
                                : QStringLiteral("%1 o %2").arg(Formats::money(61500), Formats::number(1.5));
    // A single arg() call puts in the three texts, so a "%1" typed by the user is not taken for a
    // placeholder.
    return QStringLiteral("El campo %1 no tiene un número bien escrito: \"%2\" (por ejemplo %3).")
        .arg(limit.label, text.trimmed(), example);
}

// A null pointer or another kind of widget gives an empty string, the same as an empty field.
QString FieldLimits::textOf(const QWidget* field) {
    if (const auto* line = qobject_cast<const QLineEdit*>(field)) return line->text();
    if (const auto* area = qobject_cast<const QPlainTextEdit*>(field)) return area->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(field)) return rich->toPlainText();
    if (const auto* list = qobject_cast<const QComboBox*>(field)) return list->currentText();
    return QString();
}
