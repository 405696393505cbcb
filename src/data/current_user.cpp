/*
 * Keeps the session's nick in one process-wide variable and looks the user up by it on each call:
 * neither key nor role is cached, so a change in the database shows at the next call. Both lookups
 * ignore letter case and take the lowest Users.Id when several rows match. setNick() has to come
 * first, as a blank nick is answered without touching the database.
 */
#include "current_user.h"

#include "c_connections.h"
#include "data_access.h"
#include "database.h"

namespace {
QString g_nick;
}

QString CurrentUser::nick() { return g_nick; }
void CurrentUser::setNick(const QString& nick) { g_nick = nick; }

qint64 CurrentUser::id() {
    if (g_nick.trimmed().isEmpty()) return -1;
    const QString sql = QStringLiteral("SELECT Users.Id FROM Users WHERE %1 ORDER BY Users.Id")
                            .arg(DataAccess::equalsIgnoringCase(QStringLiteral("Users.Nick")));
    RowTable rows;
    DbError error;
    if (!Database::select(C_Connections::StringConnect_Access_consult(), sql, DataAccess::caseVariants(g_nick),
                          &rows, &error)) {
        ErrorReports::readError(error, notFoundText());
        return -1;
    }
    if (rows.isEmpty()) return -1;
    bool ok = false;
    const qint64 key = rows.value(0, 0).toLongLong(&ok);
    // A key that is no number, zero or negative counts as no user: 0 gives -1.
    return ok && key > 0 ? key : -1;
}

QString CurrentUser::roleAlias() {
    if (g_nick.trimmed().isEmpty()) return QString();
    const QString sql = QStringLiteral("SELECT TC_Rolls.Alias FROM Users INNER JOIN TC_Rolls ON TC_Rolls.Id = "
                                       "Users.Id_TC_Rolls WHERE %1 ORDER BY Users.Id")
                            .arg(DataAccess::equalsIgnoringCase(QStringLiteral("Users.Nick")));
    RowTable rows;
    DbError error;
    if (!Database::select(C_Connections::StringConnect_Access_consult(), sql, DataAccess::caseVariants(g_nick),
                          &rows, &error)) {
        ErrorReports::readError(error, notFoundText());
        return QString();
    }
    // The join is inner, so a user whose role key matches no TC_Rolls row gives an empty text too,
    // without a report.
    return rows.isEmpty() ? QString() : rows.text(0, 0);
}
