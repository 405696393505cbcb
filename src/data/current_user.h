#pragma once

#include <QString>
#include <QtGlobal>

// The user who logged in, by the nick the status bar shows. Every operation
// that stamps a record with its author takes the author from id().
class CurrentUser {
public:
    static QString nick();
    static void setNick(const QString& nick);

    // The signed-in user's key; -1 when no user has that nick (no box: the
    // caller refuses the operation with notFoundText()). Other read failures
    // go to the read error report and give -1 too.
    static qint64 id();
    // The signed-in user's role alias ("ADM", "OPE", "CON" ...), read from
    // the database; empty when no user has that nick.
    static QString roleAlias();
    static QString notFoundText() {
        return QStringLiteral("El usuario de la sesión no existe en la base de datos. No se guardó nada.");
    }
};
