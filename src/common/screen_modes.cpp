/*
 * Puts a screen in the state a menu command asks for, driven by a table of modes that is built
 * once. apply() finds the mode, sets the title and runs the steps in order, while faults() makes
 * the same checks without changing the screen. Both rely on stepFault() to decide whether a step
 * can reach its target. Faults met by apply() go through reportFault(), where the shared strict
 * flag decides between logging and ending the program.
 */
#include "screen_modes.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMetaObject>
#include <QMetaProperty>
#include <QWidget>

namespace {

// One flag for the whole program; faults() does not look at it.
bool g_strict = false;

void reportFault(const QString& fault) {
    // qFatal ends the program, so the next line runs only when not strict.
    if (g_strict) qFatal("screen mode: %s", qPrintable(fault));
    qCritical("screen mode: %s", qPrintable(fault));
}

// Why step cannot reach the screen; empty when it can.
QString stepFault(const QWidget* screen, const ModeStep& step) {
    // Gives texts such as "BtnCreate (Client_Crud)", naming both the control and the class it was
    // looked for in.
    const QString where = QStringLiteral("%1 (%2)").arg(step.object, screen->metaObject()->className());
    switch (step.kind) {
        case ModeStep::ShowScreen:
            return QString();
        case ModeStep::Variable: {
            const QByteArray name = step.object.toUtf8();
            // Declared properties are looked up first, because one that exists but is read-only
            // deserves its own message.
            const int index = screen->metaObject()->indexOfProperty(name.constData());
            if (index >= 0)
                return screen->metaObject()->property(index).isWritable()
                           ? QString()
                           : QStringLiteral("variable %1 cannot be written").arg(where);
            // A dynamic property passes only if the screen has already set it. setProperty() would
            // otherwise create a new one under a mistyped name, and nobody would read it.
            if (screen->dynamicPropertyNames().contains(name)) return QString();
            return QStringLiteral("variable %1 is not declared").arg(where);
        }
        default:
            break;
    }
    // Searches the children at every depth. Hide and Show need no more than this; Select and
    // Caption also depend on the kind of control.
    const QWidget* target = screen->findChild<QWidget*>(step.object);
    if (!target) return QStringLiteral("no control %1").arg(where);
    const bool button = qobject_cast<const QAbstractButton*>(target);
    if (step.kind == ModeStep::Select && !button)
        return QStringLiteral("control %1 is no option button").arg(where);
    if (step.kind == ModeStep::Caption && !button && !qobject_cast<const QLabel*>(target))
        return QStringLiteral("control %1 has no caption").arg(where);
    return QString();
}

ModeStep hide(const char* o) { return {ModeStep::Hide, QString::fromUtf8(o), QString()}; }
ModeStep show(const char* o) { return {ModeStep::Show, QString::fromUtf8(o), QString()}; }
ModeStep caption(const char* o, const char* v) { return {ModeStep::Caption, QString::fromUtf8(o), QString::fromUtf8(v)}; }
ModeStep select(const char* o) { return {ModeStep::Select, QString::fromUtf8(o), QString()}; }
ModeStep variable(const char* o, const char* v) {
    return {ModeStep::Variable, QString::fromUtf8(o), QString::fromUtf8(v)};
}
// The empty object name tells apply() that there is no control to look up.
ModeStep showScreen() { return {ModeStep::ShowScreen, QString(), QString()}; }

// Order matters within a mode. In "ClientChange" the click on Opdoc comes before FrmBody is
// hidden, so the panel ends hidden whatever the click did; in "quotation" GType_operation and the
// last caption come after the screen is shown, so they override what showing it may set. Nothing
// is reset between modes, so commands that share a screen must each set what another one changes:
// "quotation" hides frmPagos and "invoice" shows it again.
QList<ScreenMode> build() {
    return {
        // A create command also shows the body panel: a screen switched from
        // modify or delete to create would otherwise keep its fields hidden
        // and nothing could be created.
        {"ClientCreate", "Client_Crud", "Nuevo Cliente",
         {hide("FrmClient"), show("FrmBody"), caption("BtnCreate", "CREAR CLIENTE"), showScreen()}},
        {"ClientChange", "Client_Crud", "Modificar Datos del Cliente",
         {show("FrmClient"), caption("BtnCreate", "MODIFICAR CLIENTE"), select("Opdoc"), hide("FrmBody"), showScreen()}},
        {"ClientDelete", "Client_Crud", "Eliminar Datos del Cliente",
         {show("FrmClient"), caption("BtnCreate", "ELIMINAR CLIENTE"), select("Opdoc"), hide("FrmBody"), showScreen()}},
        {"CreateProvider", "Provider_Crud", "Nuevo Proveedor",
         {hide("FrmClient"), show("FrmBody"), caption("BtnCreate", "CREAR PROVEEDOR"), showScreen()}},
        {"UpdateProvider", "Provider_Crud", "Modificar Datos del Proveedor",
         {show("FrmClient"), caption("BtnCreate", "MODIFICAR PROVEEDOR"), select("Opdoc"), hide("FrmBody"),
          showScreen()}},
        {"DeleteProvider", "Provider_Crud", "Modificar Datos del Proveedor",
         {show("FrmClient"), caption("BtnCreate", "ELIMINAR PROVEEDOR"), select("Opdoc"), hide("FrmBody"),
          showScreen()}},
        {"InputsCreate", "List_Price", "Nuevo Insumo",
         {caption("BtnCreate", "CREAR INSUMO"), hide("BtnSearch"), showScreen()}},
        {"InputsUpdate", "List_PriceEdit", "Nuevo Insumo",
         {caption("BtnCreate", "MODIFICAR INSUMO"), show("BtnSearch"), showScreen()}},
        {"PriceImport", "Price_Import", "Importar lista de precios", {showScreen()}},
        {"BoardFormats", "Board_Formats", "Formatos de tablero", {showScreen()}},
        {"quotation", "InvoiceAndQuotation", "Cotización Tornavel",
         {caption("LblTittleCapture", "ESCOJA MATERIALES PARA COTIZACIÓN"), caption("Lbltitle_in", "COTIZACIÓN N°"),
          select("Opdoc"), select("OpNot"), hide("frmPagos"), showScreen(), variable("GType_operation", "Cotización"),
          caption("BtnCreate", "COTIZAR")}},
        {"SaleEasy", "Sale_Easy", "Venta y chicharrones Tornavel",
         {caption("Lbltitle_in", "VENTA N°"), select("Opdoc"), showScreen(), variable("GType_operation", "Venta"),
          caption("BtnCreate", "VENTA")}},
        {"invoice", "InvoiceAndQuotation", "Facturación Tornavel",
         {caption("LblTittleCapture", "ESCOJA MATERIALES PARA FACTURACIÓN"), caption("Lbltitle_in", "FACTURA N°"),
          select("Opdoc"), select("OpNot"), show("frmPagos"), showScreen(), variable("GType_operation", "Factura"),
          caption("BtnCreate", "FACTURAR")}},
        // Opened from the quotation and invoice screen ("DESPIECE") and from a
        // stored document in "Documentos", not from the menu.
        {"Despiece", "Despiece", "Despiece", {showScreen()}},
        {"EndProyect", "PaymentsCredits", "Pagos y abonos Tornavel", {showScreen()}},
        {"RealCosts", "CostReport", "Costos reales", {showScreen()}},
        {"StaleQuotations", "StaleQuotations", "Cotizaciones con precios desactualizados", {showScreen()}},
        {"Documents", "Documents", "Documentos", {showScreen()}},
        {"CashReceipts", "Receipts", "Recibos de caja", {showScreen()}},
        {"Cartera", "Cartera", "Cartera", {showScreen()}},
        {"OperatingRates", "OperatingRates", "Parámetros de operación", {showScreen()}},
        {"WorkshopData", "WorkshopData", "Datos del taller", {showScreen()}},
        {"CreateUsers", "Admin_Users", "Nuevo Usuario",
         {hide("FrmUser"), caption("BtnCreate", "CREAR USUARIO"), showScreen()}},
        {"UpdateUsers", "Admin_Users", "Modificar Usuario",
         {select("OpName"), show("FrmUser"), caption("BtnCreate", "MODIFICAR USUARIO"), showScreen()}},
    };
}

}  // namespace

const QList<ScreenMode>& ScreenModes::all() {
    // Built on the first call and kept until the program ends, so the pointers find() returns stay
    // valid.
    static const QList<ScreenMode> modes = build();
    return modes;
}

// The comparison is exact, case included: "invoice" is found, "Invoice" is not.
const ScreenMode* ScreenModes::find(const QString& command) {
    for (const ScreenMode& m : all())
        if (m.command == command) return &m;
    return nullptr;
}

void ScreenModes::setStrict(bool strict) { g_strict = strict; }

// Checks every step against the screen as it is now, whereas apply() checks each one after the
// earlier steps have run.
QStringList ScreenModes::faults(const QWidget* screen, const ScreenMode& mode) {
    QStringList out;
    for (const ModeStep& step : mode.steps) {
        const QString fault = stepFault(screen, step);
        if (!fault.isEmpty()) out << QStringLiteral("%1: %2").arg(mode.command, fault);
    }
    return out;
}

bool ScreenModes::apply(QWidget* screen, const QString& command, const std::function<void()>& showScreen) {
    // An unknown command leaves the screen untouched: no title, no steps and not shown.
    if (const ScreenMode* mode = find(command)) return apply(screen, *mode, showScreen);
    reportFault(QStringLiteral("unknown command %1").arg(command));
    return false;
}

bool ScreenModes::apply(QWidget* screen, const ScreenMode& mode, const std::function<void()>& showScreen) {
    bool ok = true;
    screen->setWindowTitle(mode.title);
    for (const ModeStep& step : mode.steps) {
        const QString fault = stepFault(screen, step);
        if (!fault.isEmpty()) {
            reportFault(QStringLiteral("%1: %2").arg(mode.command, fault));
            ok = false;
            // Only the faulty step is skipped. The rest still run, so a missing control does not
            // keep the screen from being shown.
            continue;
        }
        // Null for ShowScreen, and usually for Variable too, where the name is a property of the
        // screen; neither uses the target.
        QWidget* target = step.object.isEmpty() ? nullptr : screen->findChild<QWidget*>(step.object);
        switch (step.kind) {
            case ModeStep::Hide:
                if (target) target->hide();
                break;
            case ModeStep::Show:
                if (target) target->show();
                break;
            case ModeStep::Caption:
                // stepFault() has already made sure that the target is a button or a label.
                if (auto* b = qobject_cast<QAbstractButton*>(target)) b->setText(step.value);
                else if (auto* l = qobject_cast<QLabel*>(target)) l->setText(step.value);
                break;
            case ModeStep::Select:
                if (auto* b = qobject_cast<QAbstractButton*>(target)) {
                    b->click();  // runs the option's own click behaviour, even when already chosen
                    // A click does nothing on a disabled button and can switch off a checkable one
                    // outside an exclusive group; a checkable button ends checked in both cases.
                    b->setChecked(true);
                }
                break;
            case ModeStep::Variable:
                screen->setProperty(step.object.toUtf8().constData(), step.value);
                break;
            case ModeStep::ShowScreen:
                // A given callback replaces screen->show(), so it has to make the screen visible
                // itself.
                if (showScreen) showScreen();
                else screen->show();
                break;
        }
    }
    // A screen that tidies itself for a new mode (the previous mode's lines
    // hidden, its fields usable again) offers a modeApplied() slot.
    if (screen->metaObject()->indexOfMethod("modeApplied()") >= 0)
        QMetaObject::invokeMethod(screen, "modeApplied", Qt::DirectConnection);
    // False if any step was faulty, although the other steps and modeApplied() have run by then.
    return ok;
}
