/*
 * Works out which database the program uses, the SQLite file beside it or a PostgreSQL server,
 * from a settings file whose values environment variables override. read does the work from its
 * arguments alone and stops at the first fault, which it leaves as a message in problem. current
 * keeps one result for the whole process until reload asks for a new reading. The session password
 * is held apart in memory and is refused in both sources. These shared values have no lock, so
 * they must not be changed while another thread reads them.
 */
#include "database_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include "c_connections.h"

namespace {

struct Key {
    const char* name;
    const char* variable;
};
// Names are in lower case because readFile lowers each key before isKey compares it exactly. A new
// row is accepted and overridable at once, but read must still copy its value into the settings.
const Key kKeys[] = {{"engine", "VELMORA_DB_ENGINE"},
                     {"host", "VELMORA_DB_HOST"},
                     {"port", "VELMORA_DB_PORT"},
                     {"database", "VELMORA_DB_NAME"},
                     {"user", "VELMORA_DB_USER"}};

QString keyList() {
    QStringList names;
    for (const Key& k : kKeys) names << QLatin1String(k.name);
    return names.join(QStringLiteral(", "));
}

bool isKey(const QString& name) {
    for (const Key& k : kKeys)
        if (name == QLatin1String(k.name)) return true;
    return false;
}

// Expects a key already in lower case. "contrase" stops before the ñ, so it catches the word
// spelled with ñ or with n.
bool looksLikePassword(const QString& key) {
    return key.startsWith(QLatin1String("pass")) || key.contains(QLatin1String("password")) ||
           key == QLatin1String("pwd") || key.contains(QLatin1String("contrase")) ||
           key.contains(QLatin1String("clave"));
}

QString passwordRefusal(const QString& where) {
    return QStringLiteral("%1 nombra una contraseña: el programa no la lee de allí, para que no quede escrita "
                          "junto a él. Quítela y guárdela en el archivo de contraseñas de PostgreSQL del usuario "
                          "(~/.pgpass, o el que indique PGPASSFILE); sin él, el programa la pide al iniciar.")
        .arg(where);
}

// key = value lines, '#' or ';' comments, an optional [database] heading.
// Fills values; returns the problem, empty when the file reads well.
QString readFile(const QString& path, QHash<QString, QString>* values) {
    QFile file(path);
    // No file is no error: values stays empty and, unless the environment says otherwise, read
    // settles on SQLite.
    if (!file.exists()) return QString();
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("No se pudo leer el archivo de configuración %1: %2. Revise sus permisos.")
            .arg(shown, file.errorString());
    if (file.size() > 64 * 1024)
        return QStringLiteral("El archivo de configuración %1 es demasiado grande para ser el del programa.")
            .arg(shown);
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const QString at = QStringLiteral("El archivo de configuración %1, en la línea %2,").arg(shown).arg(i + 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (line.compare(QLatin1String("[database]"), Qt::CaseInsensitive) != 0)
                return QStringLiteral("%1 tiene la sección %2; la única sección es [database].").arg(at, line);
            continue;
        }
        const int eq = int(line.indexOf(QLatin1Char('=')));
        // A line without "=" is taken whole as the key, so that "password abc" meets the password
        // test first. The next refusal quotes the line, and would put the password on screen.
        const QString key = (eq < 0 ? line : line.left(eq)).trimmed().toLower();
        if (looksLikePassword(key)) return passwordRefusal(at.left(at.size() - 1));
        if (eq < 0)
            return QStringLiteral("%1 no tiene la forma «clave = valor»: %2").arg(at, line);
        if (!isKey(key))
            return QStringLiteral("%1 tiene la clave desconocida «%2». Las claves son: %3.")
                .arg(at, key, keyList());
        QString value = line.mid(eq + 1).trimmed();
        // One pair of quotes comes off after trimming, so quotes can keep outer spaces. A lone
        // quote stays, and so does a "#" after a value, which starts a comment only at the head of
        // a line.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        // When a key is repeated, the last line wins.
        values->insert(key, value);
    }
    return QString();
}

DatabaseSettings& cached() {
    static DatabaseSettings settings;
    return settings;
}
bool& loaded() {
    static bool done = false;
    return done;
}
QString& password() {
    static QString text;
    return text;
}

}  // namespace

DatabaseSettings DatabaseSettings::read(const QString& folder, const QProcessEnvironment& environment) {
    DatabaseSettings s;
    const QString path = folder + QLatin1Char('/') + fileName();
    QHash<QString, QString> values;
    s.problem = readFile(path, &values);
    if (!s.problem.isEmpty()) return s;
    // Being set is enough for a refusal, even with an empty value.
    for (const char* variable : {"VELMORA_DB_PASSWORD", "VELMORA_DB_PASS"})
        if (environment.contains(QLatin1String(variable))) {
            s.problem = passwordRefusal(QStringLiteral("La variable de entorno %1").arg(QLatin1String(variable)));
            return s;
        }
    // Where each value came from, for the message about a wrong one.
    QHash<QString, QString> source;
    for (const Key& k : kKeys) {
        const QString name = QLatin1String(k.name);
        const QString variable = QLatin1String(k.variable);
        // A variable that is set but empty still overrides the file: an empty VELMORA_DB_ENGINE
        // turns a file that says postgresql back to SQLite.
        if (environment.contains(variable)) {
            values.insert(name, environment.value(variable).trimmed());
            source.insert(name, QStringLiteral("La variable de entorno %1").arg(variable));
        } else {
            source.insert(name, QStringLiteral("La clave «%1» de %2").arg(name, QDir::toNativeSeparators(path)));
        }
    }

    const QString engine = values.value(QStringLiteral("engine")).toLower();
    // Returns before the server's keys are looked at, so a wrong port does no harm while SQLite is
    // in use.
    if (engine.isEmpty() || engine == QLatin1String("sqlite")) {
        s.engine = SQLite;
        return s;
    }
    if (engine != QLatin1String("postgresql") && engine != QLatin1String("postgres")) {
        s.problem = QStringLiteral("%1 dice «%2»: el motor es «sqlite» (el archivo junto al programa) o "
                                   "«postgresql» (un servidor).")
                        .arg(source.value(QStringLiteral("engine")), values.value(QStringLiteral("engine")));
        return s;
    }
    s.engine = PostgreSQL;
    s.host = values.value(QStringLiteral("host"));
    s.database = values.value(QStringLiteral("database"));
    s.user = values.value(QStringLiteral("user"));
    const QString port = values.value(QStringLiteral("port"));
    if (!port.isEmpty()) {
        bool ok = false;
        s.port = port.toInt(&ok);
        // "abc" fails the conversion and "70000" the range; both leave port at 0, which serverName
        // reads as not given.
        if (!ok || s.port < 1 || s.port > 65535) {
            s.problem = QStringLiteral("%1 dice «%2»: el puerto es un número de 1 a 65535 (PostgreSQL usa 5432).")
                            .arg(source.value(QStringLiteral("port")), port);
            s.port = 0;
            return s;
        }
    }
    // The database name is the one server value that must be given; an empty host or user passes.
    if (s.database.isEmpty())
        s.problem = QStringLiteral("Falta el nombre de la base de datos del servidor: escríbalo en la clave "
                                   "«database» de %1 (o en la variable de entorno VELMORA_DB_NAME).")
                        .arg(QDir::toNativeSeparators(path));
    return s;
}

QString DatabaseSettings::serverName() const {
    if (!server()) return QString();
    QString host = this->host;
    // PGHOST and PGPORT are the variables PostgreSQL's own client library falls back on, so the
    // message names the server it would reach. A host that begins with "/" is a socket folder,
    // hence local. Host db1 with port 5433 gives "el servidor db1 (puerto 5433)"; 5432 is left
    // out.
    if (host.isEmpty()) host = QProcessEnvironment::systemEnvironment().value(QStringLiteral("PGHOST"));
    QString name = host.isEmpty() || host.startsWith(QLatin1Char('/')) ? QStringLiteral("el servidor local")
                                                                       : QStringLiteral("el servidor %1").arg(host);
    int port = this->port;
    if (port == 0) port = QProcessEnvironment::systemEnvironment().value(QStringLiteral("PGPORT")).toInt();
    if (port > 0 && port != 5432) name += QStringLiteral(" (puerto %1)").arg(port);
    return name;
}

QString DatabaseSettings::place() const {
    if (!server()) return QDir::toNativeSeparators(C_Connections::databasePath());
    return QStringLiteral("%1 en %2").arg(database, serverName());
}

QString DatabaseSettings::connectionKey() const {
    // The password is left out, so the key does not reveal it and does not change with it.
    return QStringLiteral("%1|%2|%3|%4|%5").arg(int(engine)).arg(host).arg(port).arg(database, user);
}

const DatabaseSettings& DatabaseSettings::current() {
    // A result with a problem is kept too, so a corrected file counts only after reload. The next
    // reading is assigned into the same object, and references handed out earlier then show the
    // new values.
    if (!loaded()) {
        cached() = read(C_Connections::dataFolder());
        loaded() = true;
    }
    return cached();
}

// Only lowers the flag: the old settings stay in place until current is called again, and the
// session password is kept.
void DatabaseSettings::reload() { loaded() = false; }

QString DatabaseSettings::sessionPassword() { return password(); }

void DatabaseSettings::setSessionPassword(const QString& text) { password() = text; }
