#include "database_backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "c_connections.h"
#include "database.h"
#include "database_file.h"

namespace {

QString baseName() { return QFileInfo(C_Connections::databaseFileName()).completeBaseName(); }

// Name of a copy: the database's name, the date and the time, and a number
// from 2 on for further copies within the same second. Names sort in the
// order the copies were made.
QString copyName(const QDateTime& when, int sequence) {
    QString name = baseName() + QLatin1Char('-') + when.toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
    if (sequence > 1) name += QStringLiteral("_%1").arg(sequence, 2, 10, QLatin1Char('0'));
    return name + QStringLiteral(".mdb");
}

const QRegularExpression& copyPattern() {
    static const QRegularExpression re(QStringLiteral("^%1-(\\d{4}-\\d{2}-\\d{2})_\\d{6}(_\\d{2})?\\.mdb$")
                                           .arg(QRegularExpression::escape(baseName())));
    return re;
}

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

QString failureText(QString reason) {
    while (reason.endsWith(QLatin1Char('.'))) reason.chop(1);
    return QStringLiteral("No se pudo hacer la copia de seguridad de la base de datos %1 en la carpeta %2: %3. "
                          "No se perdió nada. Dé permiso de escritura en esa "
                          "carpeta al usuario que usa el programa (o libere espacio en el disco) y haga la copia "
                          "con «velmora --backup».")
        .arg(QDir::toNativeSeparators(C_Connections::databasePath()),
             QDir::toNativeSeparators(DatabaseBackup::folder()), reason);
}

// What a backup cut short (its process killed) left under its hidden name.
void removeStaleParts(const QString& dir) {
    const QString prefix = QStringLiteral(".%1.part-").arg(baseName());
    for (const QString& name : QDir(dir).entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
        bool numeric = false;
        const qint64 pid = name.mid(prefix.size()).toLongLong(&numeric);
        if (!numeric || pid <= 0) continue;
        // Another backup still running keeps its file.
        if (pid == ::getpid() || (::kill(pid_t(pid), 0) == -1 && errno == ESRCH))
            QFile::remove(dir + QLatin1Char('/') + name);
    }
}

// Only this program's copies are ever removed; anything else in the folder
// stays.
void removeOldCopies() {
    const QStringList all = DatabaseBackup::copies();
    QDir dir(DatabaseBackup::folder());
    for (int i = 0; i + DatabaseBackup::kept() < all.size(); ++i) dir.remove(all[i]);
}

}  // namespace

QString DatabaseBackup::folder() {
    return QFileInfo(C_Connections::databasePath()).absolutePath() + QStringLiteral("/backups");
}

QStringList DatabaseBackup::copies() {
    QStringList names;
    for (const QString& name : QDir(folder()).entryList(QDir::Files, QDir::Name))
        if (copyPattern().match(name).hasMatch()) names << name;
    return names;
}

bool DatabaseBackup::make(const QDateTime& when, QString* made, QString* error) {
    // A database that cannot be used is reported as such: its text names the
    // file and what to do, which is not about the backup folder.
    DbError dbError;
    if (!Database::connect(C_Connections::StringConnect_Access(), &dbError)) {
        if (error) *error = QStringLiteral("No se pudo hacer la copia de seguridad. ") + dbError.description;
        return false;
    }
    const QString dir = folder();
    // The copies are as private as the database.
    if (::mkdir(QFile::encodeName(dir).constData(), 0700) != 0 && errno != EEXIST) {
        if (error) *error = failureText(QStringLiteral("no se pudo crear la carpeta (%1)").arg(systemReason()));
        return false;
    }
    // Written under a hidden name and named only once complete, so that a
    // copy cut short never passes for a copy.
    removeStaleParts(dir);
    const QString part = dir + QStringLiteral("/.%1.part-%2").arg(baseName()).arg(::getpid());
    const int fd = ::open(QFile::encodeName(part).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = failureText(systemReason());
        return false;
    }
    ::close(fd);

    // The engine writes a consistent snapshot of the last committed state,
    // also while another program is in the middle of a change.
    if (!Database::exec(C_Connections::StringConnect_Access(), QStringLiteral("VACUUM INTO ?"),
                        {QFileInfo(part).absoluteFilePath()}, nullptr, &dbError)) {
        QFile::remove(part);
        const int primary = dbError.number & 0xFF;
        const QString reason = primary == 13                       ? QStringLiteral("no hay espacio en el disco")
                               : dbError.kind == DbError::Timeout ? QStringLiteral("otro programa tiene la base de "
                                                                                   "datos bloqueada")
                                                                   : dbError.description;
        if (error) *error = failureText(reason);
        return false;
    }
    if (!DatabaseFile::sync(part, false)) {
        const QString reason = systemReason();
        QFile::remove(part);
        if (error) *error = failureText(reason);
        return false;
    }
    // A second name that never replaces an existing copy.
    QString target;
    for (int sequence = 1; sequence < 100; ++sequence) {
        target = dir + QLatin1Char('/') + copyName(when, sequence);
        if (::link(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) == 0) break;
        if (errno != EEXIST) {
            const QString reason = systemReason();
            QFile::remove(part);
            if (error) *error = failureText(reason);
            return false;
        }
        target.clear();
    }
    QFile::remove(part);
    if (target.isEmpty()) {
        if (error) *error = failureText(QStringLiteral("ya hay demasiadas copias de este mismo segundo"));
        return false;
    }
    DatabaseFile::sync(dir, true);
    removeOldCopies();
    if (made) *made = target;
    return true;
}

QString DatabaseBackup::daily(const QDateTime& now) {
    const QString today = now.date().toString(Qt::ISODate);
    for (const QString& name : copies())
        if (copyPattern().match(name).captured(1) == today) return QString();
    QString error;
    return make(now, nullptr, &error) ? QString() : error;
}
