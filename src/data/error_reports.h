#pragma once

#include <QString>

#include "db_error.h"

// The two ways every database operation reports its own failure. Each
// operation gives its own not-found text.
class ErrorReports {
public:
    enum TimeoutHandling { ReportTimeout, SilentTimeout };

    // No row: the not-found text ("Información!", exclamation). Time-out:
    // nothing when silent. A file that cannot be used: what to do about it.
    // Anything else: "Ha ocurrido un error inesperado!"
    // with the engine's number and description. Never ends the application.
    static void readError(const DbError& error, const QString& notFoundText,
                          TimeoutHandling timeout = ReportTimeout);

    // When the program first reaches its file: what the user must fix (a file
    // that is missing, is not its database, cannot be written or is held by
    // another program) said plainly; anything else as readError does.
    static void openError(const DbError& error);

    // Title "Error", no icon. A missing database file ends the application
    // once the box is closed.
    static void writeError(const DbError& error, const QString& notFoundText);

    static QString missingFileText() {
        return QStringLiteral(
            "El archivo de la base de datos no existe! Revise su ubicación y vuelva a intentarlo.");
    }
    static QString userNotFoundText() {
        return QStringLiteral("El usuario no existe en la base de datos, intentelo de nuevo!");
    }
};
