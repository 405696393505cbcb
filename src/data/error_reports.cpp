/*
 * Turns a DbError into at most one message box, its text chosen by the kind of failure. Reads, the
 * first opening of the file and writes each have their own choice, and the opening falls back on
 * the one for reads. Kinds without a text of their own end in a general message with the engine's
 * number and description. DbError::None shows nothing on each of the three paths, so an operation
 * may hand over its outcome without testing it first.
 */
#include "error_reports.h"

#include "application_exit.h"
#include "database.h"
#include "message_service.h"

void ErrorReports::readError(const DbError& error, const QString& notFoundText, TimeoutHandling timeout) {
    switch (error.kind) {
        case DbError::None:
            return;
        case DbError::NoRow:
            MessageService::show(notFoundText, QStringLiteral("Información!"), MessageService::Exclamation);
            return;
        case DbError::Timeout:
            // A time-out that is to be reported leaves the switch for the general text with its
            // number; openError and writeError show its description alone.
            if (timeout == SilentTimeout) return;
            break;
        case DbError::Unusable:
            MessageService::show(error.description, MessageService::applicationTitle(), MessageService::Exclamation);
            return;
        // Database is asked first, as in writeError, so that one loss of the server does not bring
        // a box for each read it cuts short.
        case DbError::Unreachable:
            if (Database::firstTellingOfLoss())
                MessageService::show(error.description, MessageService::applicationTitle(),
                                     MessageService::Exclamation);
            return;
        default:
            break;
    }
    MessageService::show(QStringLiteral("Ha ocurrido un error inesperado!\rError %1: %2")
                             .arg(error.number)
                             .arg(error.description),
                         MessageService::applicationTitle(), MessageService::NoIcon);
}

// These four kinds are picked out before readError sees them: it would give a missing file the
// general text, and an unreachable server no box when its loss was already told.
void ErrorReports::openError(const DbError& error) {
    if (error.kind == DbError::Unusable || error.kind == DbError::Timeout || error.kind == DbError::MissingFile ||
        error.kind == DbError::Unreachable)
        MessageService::show(error.description, MessageService::applicationTitle(), MessageService::Exclamation);
    else
        readError(error, QString());
}

void ErrorReports::writeError(const DbError& error, const QString& notFoundText) {
    const QString title = QStringLiteral("Error");
    switch (error.kind) {
        case DbError::None:
            return;
        case DbError::NoRow:
            MessageService::show(notFoundText, title);
            return;
        case DbError::MissingFile:
            MessageService::show(missingFileText(), title);
            ApplicationExit::request();
            return;
        case DbError::Unusable:
        case DbError::Timeout:
            // The file held by another program past the time-out: the text
            // names the file and what to do; nothing was written.
            MessageService::show(error.description, title);
            return;
        case DbError::Unreachable:
            // The server out of reach: said once for the unit it cut short.
            if (Database::firstTellingOfLoss()) MessageService::show(error.description, title);
            return;
        case DbError::InUse:
            MessageService::show(
                QStringLiteral("No se puede eliminar: el registro está en uso. Otros datos "
                               "(documentos, precios o registros) lo nombran todavía; no se eliminó nada."),
                title);
            return;
        case DbError::BadReference:
            MessageService::show(
                QStringLiteral("No se guardó: el registro nombra datos que no existen en la base de datos "
                               "(cliente, proveedor, usuario, insumo o medida)."),
                title);
            return;
        default:
            break;
    }
    MessageService::show(QStringLiteral("Se ha producido un error desconocido.\r\nCódigo del error: %1\r\n %2")
                             .arg(error.number)
                             .arg(error.description),
                         title);
}
