/*
 * Opens and vets PostgreSQL connections, and turns libpq's messages and the server's SQLSTATE
 * codes into a DbError with Spanish advice for the user. A new connection goes through open(),
 * which may ask for a password and then runs the session statements; inspect() afterwards decides
 * whether the database belongs to the program. Failures while connecting are told apart by wording
 * in openFailure(), later ones by code in classify(). The state kept here is the password prompt,
 * shared by the whole process; an accepted password is handed to DatabaseSettings.
 */
#include "server_database.h"

#include <QSqlQuery>
#include <QVariant>

#include "schema.h"
#include "sql_dialect.h"

namespace {

// Built on first use, so it exists however early setPasswordPrompt() is called. It holds an empty
// function until then, which open() tests before calling it.
ServerDatabase::PasswordPrompt& prompt() {
    static ServerDatabase::PasswordPrompt p;
    return p;
}

// For failures the program words itself: number stays -1 when no engine code goes with them.
DbError failure(DbError::Kind kind, const QString& text, int number = -1) {
    DbError e;
    e.kind = kind;
    e.number = number;
    e.description = text;
    return e;
}

// "El servidor ..." at the head of a sentence.
QString serverAtStart(const DatabaseSettings& s) {
    // Only the first letter is raised; the rest keeps its case, since it may hold a host name. An
    // empty name gives an empty string.
    const QString name = s.serverName();
    return name.left(1).toUpper() + name.mid(1);
}

// The quotes are part of the result, so messages write "usuario %1" without adding their own. An
// empty user reads "usuario del sistema".
QString userName(const DatabaseSettings& s) {
    return s.user.isEmpty() ? QStringLiteral("del sistema") : QStringLiteral("«%1»").arg(s.user);
}

// libpq's own words, without its leading "connection to server ... failed:"
// and the hints it adds on further lines.
QString detailOf(const QString& libpqText) {
    // For example, 'connection to server at "db", port 5432 failed: FATAL:  role "ana" does not
    // exist' becomes 'role "ana" does not exist'. The 8 below is the length of "failed: "; text
    // without that mark is kept from its start.
    QString text = libpqText.trimmed();
    const int failed = int(text.indexOf(QLatin1String("failed: ")));
    if (failed >= 0) text = text.mid(failed + 8);
    text = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (text.startsWith(QLatin1String("FATAL:"))) text = text.mid(6).trimmed();
    return text;
}

QString unreachableText(const DatabaseSettings& s, const QString& detail) {
    // The three values go in through one arg() call, so a "%1" inside the server's own words is
    // not taken for a placeholder.
    return QStringLiteral("No se pudo conectar con %1 para abrir la base de datos «%2» (%3). Revise que el servidor "
                          "esté encendido y que este equipo llegue a él por la red (o pida ayuda a quien lo "
                          "administra), y vuelva a intentarlo.")
        .arg(s.serverName(), s.database, detail);
}

// Why the server refused to open the database, or nothing when the fault is
// in reaching it.
DbError openFailure(const QString& libpqText, const DatabaseSettings& s) {
    // The tests read the whole message in lower case, while the user is shown only the short
    // detail. Whatever matches none of them ends as Unreachable, with that detail in brackets.
    const QString detail = detailOf(libpqText);
    const QString lower = libpqText.toLower();
    // Both fragments are needed: a missing role also "does not exist", and its remedy is a
    // different one.
    if (lower.contains(QLatin1String("database \"")) && lower.contains(QLatin1String("does not exist")))
        return failure(DbError::Unusable,
                       QStringLiteral("La base de datos «%1» no existe en %2. Pida a quien administra el servidor "
                                      "que la cree vacía (createdb) y cree en ella las tablas del programa con "
                                      "«velmora --init-db».")
                           .arg(s.database, s.serverName()));
    if (lower.contains(QLatin1String("role \"")) && lower.contains(QLatin1String("does not exist")))
        return failure(DbError::Unusable,
                       QStringLiteral("El usuario %1 no existe en %2. Revise la clave «user» de %3 (o la variable "
                                      "VELMORA_DB_USER), o pida a quien administra el servidor que lo cree.")
                           .arg(userName(s), s.serverName(), DatabaseSettings::fileName()));
    if (lower.contains(QLatin1String("password authentication failed")) ||
        lower.contains(QLatin1String("no password supplied")))
        return failure(DbError::Unusable,
                       QStringLiteral("%1 no aceptó la contraseña del usuario %2. Escríbala en el archivo de "
                                      "contraseñas de PostgreSQL de este usuario del equipo (~/.pgpass, o el que "
                                      "indique PGPASSFILE) o escríbala cuando el programa la pida, y vuelva a "
                                      "intentarlo.")
                           .arg(serverAtStart(s), userName(s)));
    if (lower.contains(QLatin1String("pg_hba.conf")))
        return failure(DbError::Unusable,
                       QStringLiteral("%1 no admite conexiones de este equipo con el usuario %2 a la base de datos "
                                      "«%3» (%4). Pida a quien administra el servidor que lo permita en su "
                                      "pg_hba.conf.")
                           .arg(serverAtStart(s), userName(s), s.database,
                                detail));
    return failure(DbError::Unreachable, unreachableText(s, detail));
}

// The same two phrases lead to the password message in openFailure(). Keep both places in step, or
// a refused password could be asked for and then reported as a network fault, or never asked for.
bool passwordMissing(const QString& libpqText) {
    return libpqText.contains(QLatin1String("no password supplied")) ||
           libpqText.contains(QLatin1String("password authentication failed"));
}

// Sets every parameter again on each call, so open() can retry on the same QSqlDatabase with
// another password. They take effect only at db.open(), hence the order.
bool tryOpen(QSqlDatabase& db, const DatabaseSettings& s, const QString& password) {
    db.setHostName(s.host);
    db.setPort(s.port > 0 ? s.port : -1);  // -1: libpq's own default
    db.setDatabaseName(s.database);
    db.setUserName(s.user);
    db.setPassword(password);
    // A server that does not answer is given up on after a few seconds
    // rather than leaving the window frozen. The session compiles no query
    // (jit off): the program's statements read at most some hundred thousand
    // rows, and compiling one of its reports cost more (about 27 ms of
    // "Cartera") than the compiled plan saved.
    db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=velmora;options=-cjit=off"));
    return db.open();
}

}  // namespace

// Replaces the earlier prompt; an empty function turns asking off, and open() then fails at the
// first refusal.
void ServerDatabase::setPasswordPrompt(const PasswordPrompt& p) { prompt() = p; }

bool ServerDatabase::open(QSqlDatabase& db, const DatabaseSettings& settings, int busyTimeoutMs, DbError* error) {
    // The password accepted earlier in this run goes first, so later connections do not ask again.
    QString password = DatabaseSettings::sessionPassword();
    bool opened = tryOpen(db, settings, password);
    // The password is asked for only when libpq found none for this user
    // and server (nor in ~/.pgpass), or the one it had was refused.
    int asked = 0;
    // With a prompt set and every password refused, there are three questions and four attempts,
    // the first being the one above. A failure of another kind, such as an unreachable host, ends
    // the loop at once, because a new password would not help.
    while (!opened && prompt() && asked < 3 && passwordMissing(db.lastError().databaseText())) {
        QString typed;
        // The second argument is already true at the first question if a session password was just
        // refused. Cancelling or typing nothing leaves the loop, and the last attempt's error is
        // the one reported.
        if (!prompt()(settings, asked > 0 || !password.isEmpty(), &typed) || typed.isEmpty()) break;
        ++asked;
        password = typed;
        opened = tryOpen(db, settings, password);
    }
    // Stored only once the server has accepted it, so a mistyped password never replaces the one
    // of the session.
    if (opened && asked > 0) DatabaseSettings::setSessionPassword(password);
    if (!opened) {
        if (error) *error = openFailure(db.lastError().databaseText(), settings);
        return false;
    }
    QSqlQuery q(db);
    for (const QString& sql : SqlDialect::sessionStatements(DatabaseSettings::PostgreSQL, busyTimeoutMs)) {
        if (!q.exec(sql)) {
            // Classify before closing: classify() may send a query through db to learn whether the
            // connection still lives. The close then keeps callers from using a session that is
            // only partly set up.
            if (error) *error = classify(db, q.lastError(), sql, settings);
            db.close();
            return false;
        }
    }
    return true;
}

// empty is written only on success; on false the caller must not read it.
bool ServerDatabase::isEmpty(QSqlDatabase& db, bool* empty, QString* error) {
    QSqlQuery q(db);
    if (!q.exec(SqlDialect::tableCountQuery(DatabaseSettings::PostgreSQL)) || !q.next()) {
        if (error) *error = q.lastError().databaseText();
        return false;
    }
    *empty = q.value(0).toLongLong() == 0;
    return true;
}

// The checks run from the general to the particular, and each relies on the one before: tables
// exist, the stamp is the program's, its version is known, the layout fits that version.
DbError ServerDatabase::inspect(QSqlDatabase& db, const DatabaseSettings& s, int* version) {
    const QString place = s.place();
    bool empty = false;
    QString text;
    if (!isEmpty(db, &empty, &text)) return failure(DbError::Other, text);
    // Tested before the stamp, so that a new database gets the advice to create the tables instead
    // of being called foreign.
    if (empty)
        return failure(DbError::Unusable,
                       QStringLiteral("La base de datos %1 está vacía: todavía no tiene las tablas del programa. "
                                      "Créelas con «velmora --init-db» (o restaure en ella una copia con «velmora "
                                      "--restore ARCHIVO»).")
                           .arg(place));
    quint32 applicationId = 0;
    int stored = 0;
    if (!Schema::readStamp(db, &applicationId, &stored, &text)) return failure(DbError::Other, text);
    // A template filled in two steps: the second argument is the literal "%1", which leaves a slot
    // where the reason goes. Each use below completes it with notOurs.arg(reason).
    const QString notOurs = QStringLiteral("La base de datos %1 no es una base de datos de POS Velmora: %2. No se ha "
                                           "modificado. Revise la clave «database» de %3 (o la variable "
                                           "VELMORA_DB_NAME), o cree una base de datos vacía para el programa.")
                                .arg(place, QStringLiteral("%1"), DatabaseSettings::fileName());
    // The identifier comes before the version, since another program's version number means
    // nothing here. Zero is taken as no stamp at all.
    if (applicationId != Schema::applicationId())
        return failure(DbError::Unusable,
                       notOurs.arg(applicationId == 0 ? QStringLiteral("sus tablas no llevan la marca del programa")
                                                      : QStringLiteral("es la base de datos de otro programa")));
    // If the program knows up to 8, a stored 9 is refused, while 8 or 7 goes on. An older version
    // is no error here: the caller learns of it through version.
    if (stored > Schema::version())
        return failure(DbError::Unusable,
                       QStringLiteral("La base de datos %1 es de una versión más reciente de POS Velmora (datos de "
                                      "la versión %2; este programa conoce hasta la %3). No se ha modificado. Use "
                                      "la versión más reciente del programa.")
                           .arg(place)
                           .arg(stored)
                           .arg(Schema::version()));
    // Compared with the layout of the stored version, not the program's newest, so an older
    // database is not refused for lacking columns added later.
    const QString problem = Schema::layoutProblem(db, stored);
    if (!problem.isEmpty())
        return failure(DbError::Unusable,
                       notOurs.arg(QStringLiteral("no tiene las tablas de su versión (%1)").arg(problem)));
    // Written only when every check has passed; a default DbError is the successful result.
    if (version) *version = stored;
    return DbError();
}

// Works from the five-character SQLSTATE, whose first two characters name the class of error, so
// it does not depend on the language of the server's messages.
DbError ServerDatabase::classify(QSqlDatabase& db, const QSqlError& e, const QString& sql,
                                 const DatabaseSettings& s) {
    const QString state = e.nativeErrorCode();
    DbError err;
    bool numeric = false;
    // Codes made of digits alone become the number, as "23503" gives 23503; one with a letter,
    // such as "57P01", or an empty one gives -1.
    err.number = state.toInt(&numeric);
    if (!numeric) err.number = -1;
    err.description = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    const QString kind = state.left(2);
    // Class 08 is a connection failure; the three 57P codes are a server shutting down, crashing
    // or still starting. Class 57 is not tested whole because 57014, a cancelled statement, leaves
    // the connection alive and belongs with the time-outs below.
    bool lost = kind == QLatin1String("08") || state == QLatin1String("57P01") ||
                state == QLatin1String("57P02") || state == QLatin1String("57P03");
    if (state.isEmpty()) {
        // No answer from the server at all: the connection may be gone.
        QSqlQuery q(db);
        // If the probe answers, the session lives and the error falls through to Other with its
        // own text.
        lost = !q.exec(QStringLiteral("SELECT 1"));
    }
    if (lost) {
        err.kind = DbError::Unreachable;
        err.description = lostText(s);
    } else if (state == QLatin1String("55P03") || state == QLatin1String("40P01") ||
               state == QLatin1String("40001") || state == QLatin1String("57014")) {
        // Lock not available, deadlock, serialization failure and cancelled statement: all are
        // passing conflicts, so the user is told to repeat the operation.
        err.kind = DbError::Timeout;
        err.description =
            QStringLiteral("Otro puesto de trabajo tiene ocupados estos datos en la base de datos %1 y no los soltó "
                           "a tiempo. No se guardó nada de esta operación; vuelva a intentarlo en un momento.")
                .arg(s.place());
    } else if (kind == QLatin1String("53")) {
        // Class 53 is insufficient resources, a full disk (53100) among them. The server's text is
        // still read from err.description while the new message is built, and replaced only
        // afterwards.
        err.kind = DbError::Unusable;
        err.description =
            QStringLiteral("%1 no tiene recursos para guardar este cambio (%2): no se guardó; lo guardado antes "
                           "sigue intacto. Avise a quien administra el servidor (suele ser el disco lleno) y "
                           "vuelva a intentarlo.")
                .arg(serverAtStart(s), detailOf(err.description));
    } else if (state == QLatin1String("23503")) {
        // 23503 is a foreign key violation, raised from either side: a DELETE hits rows that still
        // point at it (InUse), an INSERT or UPDATE names a missing row (BadReference). Leading
        // spaces and letter case in sql do not matter, but a comment before the DELETE would hide
        // it.
        err.kind = sql.trimmed().startsWith(QLatin1String("delete"), Qt::CaseInsensitive) ? DbError::InUse
                                                                                         : DbError::BadReference;
    } else {
        err.kind = DbError::Other;
    }
    return err;
}

// May promise that nothing was stored because PostgreSQL rolls back an unfinished transaction when
// its session ends. That does not hold for a COMMIT already sent, which has the text below.
QString ServerDatabase::lostText(const DatabaseSettings& s) {
    return QStringLiteral("Se perdió la conexión con la base de datos %1. Lo que se estaba haciendo no se completó "
                          "y nada de ello quedó guardado a medias. Revise que el servidor esté encendido y que este "
                          "equipo llegue a él por la red, y repita la operación: el programa se vuelve a conectar "
                          "solo.")
        .arg(s.place());
}

// Transaction::commit() puts this in place of the classified text. The user is told to look first,
// since repeating a change that was stored would enter it twice.
QString ServerDatabase::lostAtCommitText(const DatabaseSettings& s) {
    return QStringLiteral("Se perdió la conexión con la base de datos %1 justo al confirmar el cambio: el servidor "
                          "lo guardó entero o no guardó nada de él. Revise que el servidor esté encendido y que "
                          "este equipo llegue a él por la red, busque si el cambio quedó guardado y, si no, "
                          "repítalo: el programa se vuelve a conectar solo.")
        .arg(s.place());
}
