/*
 * Reads and writes the Users table for the login and the user screen, and keeps the failed logins
 * in LoginFailures. Adding or modifying a user first checks the nick by its key, then hashes the
 * password, and stores nick and key together so that later checks can compare keys. The login
 * reads and records failures through Database directly, without a report, while unlocking goes
 * through DataAccess and returns a result. The statements on LoginFailures share one key
 * expression and its two binds.
 */
#include "c_users.h"

#include "c_connections.h"
#include "data_access.h"
#include "database.h"
#include "error_reports.h"
#include "formats.h"
#include "message_service.h"
#include "nick_key.h"
#include "password_hash.h"

namespace {

// Hashing only fails when memory runs out; reported like any other refused write.
QString hashOrReport(const QString& password) {
    const QString hashed = PasswordHash::hash(password);
    if (hashed.isEmpty()) {
        // No database call has failed at this point, so the error is filled in by hand to fit the
        // report that writes use.
        DbError e;
        e.kind = DbError::Other;
        e.number = -1;
        e.description = QStringLiteral("No se pudo proteger la contraseña.");
        ErrorReports::writeError(e, ErrorReports::userNotFoundText());
    }
    // Empty after a failure. Add_User and Update_User both stop on that, so an empty text never
    // reaches the Password column.
    return hashed;
}

// Shows the box itself, so a caller only has to return. Add_User passes 0 as exceptId, Update_User
// the id of the user being modified.
bool refuseTakenNick(const QString& nick, qint64 exceptId) {
    if (!C_Users::Nick_In_Use(nick, exceptId)) return false;
    MessageService::show(C_Users::nickInUseText(nick), QStringLiteral("Información!"), MessageService::Information);
    return true;
}

// The key the failed logins of a nick are kept under: its nick key when a
// user has it, otherwise the one key of every unknown nick, which starts with
// a blank as no nick key does. Bound with keyBinds(nick).
const char* const kFailureKey =
    "CASE WHEN EXISTS (SELECT 1 FROM Users WHERE NickKey = ?) THEN ? ELSE ' DESCONOCIDO' END";

// The key goes in twice because kFailureKey has two placeholders: the EXISTS test and the THEN
// value. Any further bind must follow these two, as the time does in Record_Login_Failure.
QVariantList keyBinds(const QString& nick) {
    const QString key = NickKey::of(nick);
    return {key, key};
}

// Shared by the silent Forget_Login_Failures and the reporting Unlock_User. For a nick no user
// has, it deletes the count all unknown nicks share.
QString forgetStatement() {
    return QStringLiteral("DELETE FROM LoginFailures WHERE NickKey = %1").arg(QLatin1String(kFailureKey));
}

}  // namespace

// The inner join drops a user whose role id is not in TC_Rolls, so such a user gets the not-found
// text too. Several rows can come back when nicks differ only in letter case; the lowest id is
// first.
RowTable C_Users::User_Compary(const QString& nick) {
    return DataAccess::readTable(
        C_Connections::StringConnect_Access(),
        QStringLiteral("SELECT Users.Nick, Users.Password, TC_Rolls.Alias "
                       "FROM TC_Rolls INNER JOIN Users ON TC_Rolls.Id = Users.Id_TC_Rolls "
                       "WHERE ") + DataAccess::equalsIgnoringCase(QStringLiteral("Users.Nick")) +
            QStringLiteral(" ORDER BY Users.Id"),
        DataAccess::caseVariants(nick), QStringLiteral("El Usuario NO existe!!!"));
}

RowTable C_Users::Charge_List_User(const QString& searchKind, const QString& text) {
    // The column is one of two fixed names, because a column name cannot be bound. The searched
    // text itself is bound and never becomes part of the statement.
    const QString column = searchKind == QLatin1String("Name") ? QStringLiteral("Name") : QStringLiteral("Nick");
    const QString sql =
        QStringLiteral("SELECT Users.Name, Users.Documents, Users.Nick, Users.Phone, Users.Password, "
                       "TC_Rolls.Description, Users.Id_TC_Rolls "
                       "FROM TC_Rolls INNER JOIN Users ON TC_Rolls.Id = Users.Id_TC_Rolls "
                       "WHERE %1 ORDER BY Users.Id")
            .arg(DataAccess::equalsIgnoringCase(QStringLiteral("Users.") + column));
    return DataAccess::readTable(C_Connections::StringConnect_Access_consult(), sql, DataAccess::caseVariants(text),
                                 QStringLiteral("La consulta realizada NO existe!!!"));
}

QString C_Users::Add_User(qint64 idRoll, const QString& Name, const QString& Documents, const QString& Nick,
                          const QString& Phone, const QString& Password) {
    // The nick is checked before the hashing, so a refused nick costs no hash. Both refusals
    // return an empty text after their own message.
    if (refuseTakenNick(Nick, 0)) return QString();
    const QString hashed = hashOrReport(Password);
    if (hashed.isEmpty()) return QString();
    return DataAccess::write(
        C_Connections::StringConnect_Access(),
        QStringLiteral("INSERT INTO Users (Id_TC_Rolls, Name, Documents, Nick, Phone, Password, CreateDate, NickKey) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {idRoll, Name, Documents, Nick, Phone, hashed, Formats::todayIso(), NickKey::of(Nick)},
        ErrorReports::userNotFoundText());
}

QString C_Users::Update_User(qint64 id, qint64 idRoll, const QString& Name, const QString& Documents,
                             const QString& Nick, const QString& Phone, const QString& Password) {
    if (refuseTakenNick(Nick, id)) return QString();
    // The statement and its binds grow side by side and must keep the same order. With a new
    // password there are nine binds: six fields, the hash, the date and the id. Without one there
    // are eight.
    QString sql = QStringLiteral(
        "UPDATE Users SET Id_TC_Rolls = ?, Name = ?, Documents = ?, Nick = ?, NickKey = ?, Phone = ?, ");
    QVariantList binds{idRoll, Name, Documents, Nick, NickKey::of(Nick), Phone};
    if (!Password.isEmpty()) {
        const QString hashed = hashOrReport(Password);
        // Leaves before the write, so a failed hash changes none of the other fields either.
        if (hashed.isEmpty()) return QString();
        sql += QStringLiteral("Password = ?, ");
        binds << hashed;
    }
    sql += QStringLiteral("CreateDate = ? WHERE Users.Id = ?");
    binds << Formats::todayIso() << id;
    // An UPDATE whose id matches no row is no error in SQL; AtLeastOneRow is passed for that case.
    return DataAccess::write(C_Connections::StringConnect_Access(), sql, binds, ErrorReports::userNotFoundText(),
                             DataAccess::AtLeastOneRow);
}

// Compares keys, not nicks as typed. Leaving out exceptId lets a user keep the nick: if user 7
// alone has it and saves it again, the count is 0 and nothing is refused.
bool C_Users::Nick_In_Use(const QString& Nick, qint64 exceptId) {
    return DataAccess::readNumber(C_Connections::StringConnect_Access_consult(),
                                  QStringLiteral("SELECT count(*) FROM Users WHERE NickKey = ? AND Id <> ?"),
                                  {NickKey::of(Nick), exceptId}, QString()) > 0;
}

QString C_Users::nickInUseText(const QString& Nick) {
    return QStringLiteral("El alias %1 ya existe en la base de datos (los alias no distinguen mayúsculas, "
                          "minúsculas ni tildes). Elija otro alias.")
        .arg(Nick);
}

void C_Users::Refresh_Password_Hash(const QString& storedNick, const QString& storedHash, const QString& password) {
    // A new hash needs the password in clear, which is at hand during a login. With current
    // settings nothing is written.
    if (!PasswordHash::needsRehash(storedHash)) return;
    const QString hashed = PasswordHash::hash(password);
    if (hashed.isEmpty()) return;
    // The old hash names the one row whose password was just checked.
    Database::exec(C_Connections::StringConnect_Access(),
                   QStringLiteral("UPDATE Users SET Password = ? WHERE Nick = ? AND Password = ?"),
                   {hashed, storedNick, storedHash}, nullptr, nullptr);
}

C_Users::LoginFailures C_Users::Login_Failures(const QString& nick) {
    RowTable rows;
    LoginFailures failures;
    // A failed read and a nick without a row both leave the defaults, a count of 0 and a time of
    // 0.
    if (Database::select(C_Connections::StringConnect_Access_consult(),
                         QStringLiteral("SELECT Failures, LastFailure FROM LoginFailures WHERE NickKey = %1")
                             .arg(QLatin1String(kFailureKey)),
                         keyBinds(nick), &rows, nullptr) &&
        !rows.isEmpty()) {
        failures.count = rows.value(0, 0).toInt();
        failures.last = rows.value(1, 0).toLongLong();
    }
    return failures;
}

// The first failure inserts a row with count 1; a later one meets the conflict and adds one, so
// 999 becomes 1000 and 1000 stays. The time is replaced on each failure, also at the ceiling. ON
// CONFLICT needs NickKey to be unique in the table.
void C_Users::Record_Login_Failure(const QString& nick, qint64 when) {
    // The count stops growing where the wait has long reached its ceiling.
    Database::exec(C_Connections::StringConnect_Access(),
                   QStringLiteral("INSERT INTO LoginFailures (NickKey, Failures, LastFailure) VALUES (%1, 1, ?) "
                                  "ON CONFLICT (NickKey) DO UPDATE SET Failures = CASE WHEN LoginFailures.Failures "
                                  "< 1000 THEN LoginFailures.Failures + 1 ELSE 1000 END, "
                                  "LastFailure = excluded.LastFailure")
                       .arg(QLatin1String(kFailureKey)),
                   keyBinds(nick) << when, nullptr, nullptr);
}

// Passes no place for an error, so the caller cannot tell whether the delete worked.
void C_Users::Forget_Login_Failures(const QString& nick) {
    Database::exec(C_Connections::StringConnect_Access(), forgetStatement(), keyBinds(nick), nullptr, nullptr);
}

// AtLeastOneRow is not asked for, since a user without failed logins has no row to delete.
QString C_Users::Unlock_User(const QString& nick) {
    return DataAccess::write(C_Connections::StringConnect_Access(), forgetStatement(), keyBinds(nick),
                             ErrorReports::userNotFoundText());
}
