#include "database_backup.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "c_connections.h"
#include "database.h"
#include "database_file.h"
#include "server_copies.h"
#include "sql_dialect.h"

namespace {

QString baseName() { return QFileInfo(C_Connections::databaseFileName()).completeBaseName(); }

// The database and the folder of its copies, read from the program's
// settings on the thread that owns them: a copy is then made on any thread.
// A server's database is named by its settings, and its copies are
// PostgreSQL's own (pg_dump).
struct Place {
    QString database;
    QString folder;
    bool server = false;
    ServerCopies::Server settings;
};

Place currentPlace() {
    const ServerCopies::Server server = ServerCopies::current();
    if (server.settings.server())
        return {server.settings.place(), DatabaseBackup::folder(), true, server};
    return {C_Connections::databasePath(), DatabaseBackup::folder(), false, {}};
}

// One copy at a time in a process: a copy takes the leftovers of this
// process's earlier copies for its own to remove.
QMutex& copying() {
    static QMutex mutex;
    return mutex;
}

std::function<void()>& copyHook() {
    static std::function<void()> hook;
    return hook;
}

// Name of a copy: the database's name, the date and the time, and a number
// from 2 on for further copies within the same second. Names sort in the
// order the copies were made.
// A server's copies end in ".dump" instead.
QString extension(bool server) { return server ? ServerCopies::extension() : QStringLiteral(".mdb"); }

QString copyName(const QDateTime& when, int sequence, bool server) {
    QString name = baseName() + QLatin1Char('-') + when.toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
    if (sequence > 1) name += QStringLiteral("_%1").arg(sequence, 2, 10, QLatin1Char('0'));
    return name + extension(server);
}

const QRegularExpression& copyPattern(bool server) {
    static const auto pattern = [](bool forServer) {
        return QRegularExpression(QStringLiteral("^%1-(\\d{4}-\\d{2}-\\d{2})_\\d{6}(_\\d{2})?%2$")
                                      .arg(QRegularExpression::escape(baseName()),
                                           QRegularExpression::escape(extension(forServer))));
    };
    static const QRegularExpression file = pattern(false), dump = pattern(true);
    return server ? dump : file;
}

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

QString backupCommand() { return QStringLiteral("haga la copia con «velmora --backup»"); }

// reason: why no copy was made; toDo: what the user can do about it.
QString failureText(const Place& place, QString reason, const QString& toDo = QString()) {
    while (reason.endsWith(QLatin1Char('.'))) reason.chop(1);
    return QStringLiteral("No se pudo hacer la copia de seguridad de la base de datos %1 en la carpeta %2: %3. "
                          "No se perdió nada. %4.")
        .arg(QDir::toNativeSeparators(place.database), QDir::toNativeSeparators(place.folder), reason,
             toDo.isEmpty() ? QStringLiteral("Dé permiso de escritura en esa carpeta al usuario que usa el programa "
                                             "(o libere espacio en el disco) y ") +
                                  backupCommand()
                            : toDo);
}

// The folder of the copies, opened only when it is a folder of its own that
// this process may trust: not a symbolic link (copies would land, and old
// ones be removed, wherever it points) and owned by the user who runs the
// program. -1 and the text to show otherwise.
int openFolder(const Place& place, QString* error) {
    const QByteArray name = QFile::encodeName(place.folder);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0) {
        if (error) *error = failureText(place, systemReason());
        return -1;
    }
    if (S_ISLNK(st.st_mode)) {
        if (error)
            *error = failureText(place,
                                 QStringLiteral("es un enlace simbólico a otro lugar, y las copias solo se "
                                                "guardan en una carpeta propia"),
                                 QStringLiteral("Quite ese enlace (el programa creará la carpeta en su lugar) o "
                                                "ponga allí una carpeta del usuario que usa el programa, y ") +
                                     backupCommand());
        return -1;
    }
    if (!S_ISDIR(st.st_mode)) {
        if (error)
            *error = failureText(place, QStringLiteral("hay un archivo con ese nombre en lugar de la carpeta"),
                                 QStringLiteral("Cambie el nombre de ese archivo o muévalo (el programa creará la "
                                                "carpeta) y ") +
                                     backupCommand());
        return -1;
    }
    if (st.st_uid != ::geteuid()) {
        if (error)
            *error = failureText(place, QStringLiteral("la carpeta pertenece a otro usuario"),
                                 QStringLiteral("Haga dueño de esa carpeta al usuario que usa el programa (o "
                                                "apártela: el programa creará una nueva) y ") +
                                     backupCommand());
        return -1;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat opened;
    if (fd < 0 || ::fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
        const QString reason = fd < 0 ? systemReason() : QStringLiteral("la carpeta cambió mientras se abría");
        if (fd >= 0) ::close(fd);
        if (error) *error = failureText(place, reason);
        return -1;
    }
    return fd;
}

// The names of the entries of the folder open as fd.
QStringList entriesOf(int fd) {
    QStringList names;
    const int listing = ::dup(fd);
    DIR* d = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!d) {
        if (listing >= 0) ::close(listing);
        return names;
    }
    // The copy of the descriptor shares its position with fd: from the start.
    ::rewinddir(d);
    while (const dirent* e = ::readdir(d)) names << QFile::decodeName(e->d_name);
    ::closedir(d);
    return names;
}

// A copy is a file named as one that carries the program's mark: nothing
// else in the folder is ever taken for a copy, or removed as one.
QStringList copiesIn(int fd, bool server) {
    QStringList copies;
    for (const QString& name : entriesOf(fd)) {
        if (!copyPattern(server).match(name).hasMatch()) continue;
        const int file = ::openat(fd, QFile::encodeName(name).constData(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (file < 0) continue;
        if (server ? ServerCopies::hasOurMark(file) : DatabaseFile::hasOurMark(file)) copies << name;
        ::close(file);
    }
    copies.sort();
    return copies;
}

// What a backup cut short (its process killed) left under its hidden name,
// the engine's journal beside it included.
void removeStaleParts(int fd) {
    const QString prefix = QStringLiteral(".%1.part-").arg(baseName());
    for (const QString& name : entriesOf(fd))
        if (DatabaseFile::leftOverByEndedProcess(name, prefix))
            ::unlinkat(fd, QFile::encodeName(name).constData(), 0);
}

// The oldest copies beyond the number kept.
void removeOldCopies(int fd, bool server) {
    const QStringList all = copiesIn(fd, server);
    for (int i = 0; i + DatabaseBackup::kept() < all.size(); ++i)
        ::unlinkat(fd, QFile::encodeName(all[i]).constData(), 0);
}

// The engine's consistent snapshot of the last committed state of the
// database, also while another connection is in the middle of a change,
// written to target. Through a connection of the calling thread's own,
// opened and closed here: a Qt SQL connection belongs to the thread that
// made it, and the program's own one stays with the interface.
bool snapshot(const Place& place, const QString& target, DbError* error) {
    if (place.server) {
        QString reason;
        if (ServerCopies::dump(place.settings, target, &reason)) return true;
        if (error) {
            error->kind = DbError::Other;
            error->number = -1;
            error->description = reason;
        }
        return false;
    }
    static QAtomicInteger<int> made;
    const QString name = QStringLiteral("velmora-backup-%1").arg(made.fetchAndAddRelaxed(1));
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        if (Database::openFile(db, place.database, false, error)) {
            QSqlQuery q(db);
            q.prepare(SqlDialect::fileSnapshotInto());
            q.addBindValue(target);
            ok = q.exec();
            if (!ok && error) {
                const QSqlError e = q.lastError();
                error->number = e.nativeErrorCode().toInt();
                const int primary = error->number & 0xFF;
                error->kind = primary == 5 || primary == 6 ? DbError::Timeout : DbError::Other;
                error->description = e.databaseText().isEmpty() ? e.text() : e.databaseText();
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool copyTo(const Place& place, const QDateTime& when, QString* made, QString* error) {
    const QMutexLocker oneAtATime(&copying());
    const QString& dir = place.folder;
    // The copies are as private as the database.
    if (::mkdir(QFile::encodeName(dir).constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = failureText(place, QStringLiteral("no se pudo crear la carpeta (%1)").arg(systemReason()));
        return false;
    }
    const int fd = openFolder(place, error);
    if (fd < 0) return false;
    const auto closeFolder = qScopeGuard([fd] { ::close(fd); });

    // Written under a hidden name and named only once complete, so that a
    // copy cut short never passes for a copy.
    removeStaleParts(fd);
    const QString partName = QStringLiteral(".%1.part-%2").arg(baseName()).arg(::getpid());
    const QByteArray part = QFile::encodeName(partName);
    const int partFd = ::openat(fd, part.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (partFd < 0) {
        if (error) *error = failureText(place, systemReason());
        return false;
    }
    ::close(partFd);
    const auto removePart = [&] {
        for (const char* suffix : {"", "-journal"})
            ::unlinkat(fd, QFile::encodeName(partName + QLatin1String(suffix)).constData(), 0);
    };
    if (copyHook()) copyHook()();

    DbError dbError;
    if (!snapshot(place, dir + QLatin1Char('/') + partName, &dbError)) {
        removePart();
        const int primary = dbError.number & 0xFF;
        const bool full = place.server ? DatabaseFile::diskFull(dir)
                                       : primary == 13 || (primary == 10 && DatabaseFile::diskFull(dir));
        const QString reason = full                               ? QStringLiteral("no hay espacio en el disco")
                               : dbError.kind == DbError::Timeout ? QStringLiteral("otro programa tiene la base de "
                                                                                   "datos bloqueada")
                                                                  : dbError.description;
        if (error) *error = failureText(place, reason);
        return false;
    }
    if (!DatabaseFile::sync(dir + QLatin1Char('/') + partName, false)) {
        const QString reason = systemReason();
        removePart();
        if (error) *error = failureText(place, reason);
        return false;
    }
    // A second name that never replaces an existing copy.
    QString target;
    for (int sequence = 1; sequence < 100; ++sequence) {
        target = copyName(when, sequence, place.server);
        if (::linkat(fd, part.constData(), fd, QFile::encodeName(target).constData(), 0) == 0) break;
        if (errno != EEXIST) {
            const QString reason = systemReason();
            removePart();
            if (error) *error = failureText(place, reason);
            return false;
        }
        target.clear();
    }
    removePart();
    if (target.isEmpty()) {
        if (error) *error = failureText(place, QStringLiteral("ya hay demasiadas copias de este mismo segundo"));
        return false;
    }
    ::fsync(fd);
    removeOldCopies(fd, place.server);
    if (made) *made = dir + QLatin1Char('/') + target;
    return true;
}

QStringList copiesAt(const Place& place) {
    const int fd = openFolder(place, nullptr);
    if (fd < 0) return {};
    const QStringList names = copiesIn(fd, place.server);
    ::close(fd);
    return names;
}

// A database that cannot be used is reported as such: its text names the
// file and what to do, which is not about the backup folder. Through the
// program's own connection: on the thread that owns it only.
bool databaseUsable(QString* error) {
    DbError dbError;
    if (Database::connect(C_Connections::StringConnect_Access(), &dbError)) return true;
    if (error) *error = QStringLiteral("No se pudo hacer la copia de seguridad. ") + dbError.description;
    return false;
}

// The day's copy unless one of that day is there: empty when done or not
// needed, otherwise the text to show the user.
QString dailyAt(const Place& place, const QDateTime& now, bool checkDatabase) {
    const QString today = now.date().toString(Qt::ISODate);
    for (const QString& name : copiesAt(place))
        if (copyPattern(place.server).match(name).captured(1) == today) return QString();
    QString error;
    if (checkDatabase && !databaseUsable(&error)) return error;
    return copyTo(place, now, nullptr, &error) ? QString() : error;
}

}  // namespace

QString DatabaseBackup::folder() {
    return QFileInfo(C_Connections::databasePath()).absolutePath() + QStringLiteral("/backups");
}

QStringList DatabaseBackup::copies() { return copiesAt(currentPlace()); }

bool DatabaseBackup::make(const QDateTime& when, QString* made, QString* error) {
    return databaseUsable(error) && copyTo(currentPlace(), when, made, error);
}

QString DatabaseBackup::daily(const QDateTime& now) { return dailyAt(currentPlace(), now, true); }

std::function<QString()> DatabaseBackup::dailyTask(const QDateTime& now) {
    // The database was found usable by whoever starts the task; the task
    // itself touches none of the program's own connection.
    return [place = currentPlace(), now] { return dailyAt(place, now, false); };
}

void DatabaseBackup::setCopyHook(const std::function<void()>& hook) { copyHook() = hook; }
