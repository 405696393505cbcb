/*
 * Judges, by reading alone, whether a file can serve as the program's SQLite database, and words
 * the Spanish messages for when it cannot. inspect is the full check: it asks foreignReason whose
 * file it is, which reads the header and then compares the tables over a short-lived connection,
 * and after that it tests permissions. The text methods test nothing, so a caller picks one once
 * it knows the failure. The rest serves building a new file beside the database: stale temporaries
 * go first, then a name with the process number is taken, and sync puts the result on disk.
 */
#include "database_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStorageInfo>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "database.h"
#include "schema.h"

namespace {

// SQLite's own error numbers, for the record only: the messages say it all.
const int kNotADatabase = 26;  // SQLITE_NOTADB
const int kReadOnly = 8;       // SQLITE_READONLY
const int kCantOpen = 14;      // SQLITE_CANTOPEN

DbError unusable(int number, const QString& text) {
    DbError e;
    e.kind = DbError::Unusable;
    e.number = number;
    e.description = text;
    return e;
}

QString shown(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

DbError notOurs(const QString& path, const QString& reason) {
    // Both texts go in through one arg call, which fills the places in a single pass: a file name
    // that itself holds "%2" is shown as it is.
    return unusable(kNotADatabase,
                    QStringLiteral("El archivo %1 no es una base de datos de POS Velmora: %2. No se ha modificado. "
                                   "Coloque en su lugar la base de datos del programa o, si no tiene ninguna, "
                                   "aparte ese archivo y cree una base de datos nueva con «velmora --init-db».")
                        .arg(shown(path), reason));
}

// The caller must have checked that offset + 3 lies inside bytes. Each byte is widened to unsigned
// before its shift, so a high first byte cannot overflow a signed int; 00 00 01 02 gives 258.
quint32 bigEndian32(const QByteArray& bytes, int offset) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + offset;
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// False too for a path that does not exist. On a folder it asks about making entries there, which
// the engine's working files need.
bool writable(const QString& path) { return ::access(QFile::encodeName(path).constData(), W_OK) == 0; }

// Why the file does not hold the tables and columns of the given version;
// empty when it does. Only looks. False when the engine could not read the
// file's tables at all.
bool layoutOf(const QString& path, int version, QString* problem) {
    const QString name = QStringLiteral("velmora-inspect");
    bool readable = false;
    {
        // The inner block ends the life of db before removeDatabase is called; Qt warns of a
        // connection still in use while a QSqlDatabase object for it is alive.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        if (Database::openToLook(db, path)) {
            *problem = Schema::layoutProblem(db, version, &readable);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return readable;
}

// The folder of the program's copies of the database at path.
QString shownBackups(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath() + QStringLiteral("/backups"));
}

}  // namespace

QString DatabaseFile::foreignReason(const QString& path, int* newerVersion) {
    // Cleared before the first return, so a value above 0 can only mean a newer version; inspect
    // relies on that.
    if (newerVersion) *newerVersion = 0;
    if (QFileInfo(path).isDir()) return QStringLiteral("es una carpeta");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("no se puede leer");
    // The first 100 bytes of an SQLite file are its header: the magic text,
    // then (big-endian) the schema version at 60 and the application id at 68.
    const QByteArray header = file.read(100);
    file.close();
    if (header.isEmpty()) return QStringLiteral("está vacío");
    // The magic text is 16 bytes with its closing zero, which is part of the comparison. The size
    // test guards the reads at 60 and 68 below.
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return QStringLiteral("no es un archivo de base de datos");
    const quint32 applicationId = bigEndian32(header, 68);
    const qint32 version = qint32(bigEndian32(header, 60));
    if (applicationId == Schema::applicationId()) {
        // A newer file is turned away before its tables are compared, as this program does not
        // know that version. If Schema::version() were 7, a header holding 8 would set
        // newerVersion to 8, while 7 would go on.
        if (version > Schema::version()) {
            if (newerVersion) *newerVersion = version;
            return QStringLiteral("es de una versión más reciente de POS Velmora");
        }
        // A file the engine cannot read is reported as damaged when opened.
        QString problem;
        if (layoutOf(path, version, &problem) && !problem.isEmpty())
            return QStringLiteral("no tiene las tablas de su versión (%1)").arg(problem);
        return QString();
    }
    if (applicationId != 0) return QStringLiteral("es la base de datos de otro programa");
    // Without a mark the file must prove to be ours by its tables and their
    // columns before anything is written into it.
    QString problem;
    // Stricter than for a marked file: tables that cannot be read count against the file here,
    // because nothing else shows it to be ours.
    if (!layoutOf(path, version, &problem)) return QStringLiteral("es la base de datos de otro programa");
    if (!problem.isEmpty()) return QStringLiteral("es la base de datos de otro programa (%1)").arg(problem);
    return QString();
}

DbError DatabaseFile::missing(const QString& path) {
    if (QFileInfo(path).isDir())
        return unusable(kCantOpen,
                        QStringLiteral("En el lugar de la base de datos %1 hay una carpeta, no un archivo. Cambie el "
                                       "nombre de esa carpeta o muévala a otro lugar, y coloque allí la base de datos "
                                       "del programa (o cree una nueva con «velmora --init-db»).")
                            .arg(shown(path)));
    // Both branches carry the number 14, so kind is what tells an absent file, where creating or
    // restoring helps, from a folder that must first be moved.
    DbError e;
    e.kind = DbError::MissingFile;
    e.number = kCantOpen;
    e.description = QStringLiteral("No se encuentra la base de datos %1. Si es la primera vez que usa el programa, "
                                   "créela con «velmora --init-db»; si ya la tenía, restaure la copia más reciente "
                                   "de la carpeta %2 con «velmora --restore ARCHIVO».")
                        .arg(shown(path), shownBackups(path));
    return e;
}

DbError DatabaseFile::inspect(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) return missing(path);

    QFile file(path);
    // This probe gives an unreadable file its own advice about permissions; foreignReason would
    // also fail on it, and the user would be told the file is not ours.
    if (!file.open(QIODevice::ReadOnly))
        return unusable(kCantOpen,
                        QStringLiteral("No se puede leer el archivo de la base de datos %1: no hay permiso de "
                                       "lectura. Dé permiso de lectura y escritura sobre el archivo al usuario que "
                                       "usa el programa y vuelva a intentarlo.")
                            .arg(shown(path)));
    file.close();
    int newer = 0;
    const QString reason = foreignReason(path, &newer);
    // Must come before the test of reason, which is filled for a newer file as well; the other way
    // round the user would get the notOurs text.
    if (newer > 0) return newerVersion(path, newer);
    if (!reason.isEmpty()) return notOurs(path, reason);

    // In WAL mode the engine keeps two working files beside the database;
    // it cannot run where it may not make them.
    const QString folder = info.absolutePath();
    // Both files must exist and be writable. With "-wal" there but no "-shm" this is false, and
    // then the folder itself has to be writable.
    const bool workFilesReady = QFileInfo::exists(path + QStringLiteral("-wal")) &&
                                QFileInfo::exists(path + QStringLiteral("-shm")) &&
                                writable(path + QStringLiteral("-wal")) && writable(path + QStringLiteral("-shm"));
    if (!writable(folder) && !workFilesReady)
        return unusable(kReadOnly,
                        QStringLiteral("La carpeta %1 es de solo lectura: la base de datos %2 necesita crear a su "
                                       "lado sus archivos de trabajo (%3-wal y %3-shm). Dé permiso de escritura en "
                                       "esa carpeta al usuario que usa el programa, o copie el programa con su base "
                                       "de datos a una carpeta con permiso de escritura, y vuelva a intentarlo.")
                            .arg(QDir::toNativeSeparators(folder), shown(path), info.fileName()));
    if (!writable(path))
        return unusable(kReadOnly,
                        QStringLiteral("El archivo de la base de datos %1 es de solo lectura. Dé permiso de "
                                       "escritura sobre el archivo al usuario que usa el programa y vuelva a "
                                       "intentarlo.")
                            .arg(shown(path)));
    return DbError();
}

DbError DatabaseFile::newerVersion(const QString& path, int version) {
    return unusable(kNotADatabase,
                    QStringLiteral("El archivo %1 es de una versión más reciente de POS Velmora (datos de la versión "
                                   "%2; este programa conoce hasta la %3). No se ha modificado. Use la versión más "
                                   "reciente del programa.")
                        .arg(shown(path))
                        .arg(version)
                        .arg(Schema::version()));
}

QString DatabaseFile::busyText(const QString& path) {
    return QStringLiteral("El archivo de la base de datos %1 está ocupado: otro programa lo tiene bloqueado (otra "
                          "copia de POS Velmora o una herramienta de base de datos). Cierre ese programa y vuelva a "
                          "intentarlo.")
        .arg(shown(path));
}

// Fits only a change that has been undone, since it tells the user that this change was not saved
// and the earlier data is intact.
QString DatabaseFile::diskFullText(const QString& path) {
    return QStringLiteral("No hay espacio en el disco para la base de datos %1: este cambio no se guardó; lo "
                          "guardado antes sigue intacto. Libere espacio en ese disco (o mueva el programa con su "
                          "base de datos a un disco con espacio) y vuelva a intentarlo.")
        .arg(shown(path));
}

QString DatabaseFile::diskFullAtOpenText(const QString& path) {
    return QStringLiteral("No hay espacio en el disco para abrir la base de datos %1: el programa necesita crear a su "
                          "lado sus archivos de trabajo. Lo guardado sigue intacto. Libere espacio en ese disco (o "
                          "mueva el programa con su base de datos a un disco con espacio) y vuelva a intentarlo.")
        .arg(shown(path));
}

QString DatabaseFile::diskErrorText(const QString& path, const QString& detail) {
    return QStringLiteral("El disco no pudo leer o escribir la base de datos %1 (%2). Revise que el disco esté "
                          "conectado y tenga espacio libre y vuelva a intentarlo; si el error sigue, cierre el "
                          "programa y restaure la copia de seguridad más reciente de la carpeta %3 con «velmora "
                          "--restore ARCHIVO».")
        .arg(shown(path), detail, shownBackups(path));
}

bool DatabaseFile::diskFull(const QString& path) {
    // Less than a few pages and the engine's shared-memory file: nothing more
    // can be written there.
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    // A disk that cannot be queried counts as not full, so the caller keeps the engine's own
    // error. The limit is 262144 bytes: 262143 free is full, 262144 is not.
    return disk.isValid() && disk.bytesAvailable() < 256 * 1024;
}

QString DatabaseFile::damagedText(const QString& path, const QString& detail) {
    return QStringLiteral("El archivo de la base de datos %1 está dañado (%2) y no se puede usar tal como está; no "
                          "se guardó nada en él. Cierre el programa y restaure la copia de seguridad más reciente de "
                          "la carpeta %3 con «velmora --restore ARCHIVO».")
        .arg(shown(path), detail, shownBackups(path));
}

QString DatabaseFile::temporaryName(const QString& path, const QString& mark) {
    // The number keeps running processes apart, and staying in the same folder lets a later rename
    // replace the database in one step. For /d/v.db, ".restore-" and process 4821 the name is
    // /d/v.db.restore-4821.
    return path + mark + QString::number(::getpid());
}

// Errs towards keeping: a name that does not parse gives false, and so does a live process of
// another user, where kill fails with EPERM and not ESRCH.
bool DatabaseFile::leftOverByEndedProcess(const QString& name, const QString& prefix) {
    if (!name.startsWith(prefix)) return false;
    QString rest = name.mid(prefix.size());
    // At most one ending comes off: "4821-wal" becomes "4821" and is judged as a process number,
    // while "4821-wal-wal" leaves "4821-wal", which is no number, so that file stays.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (rest.endsWith(QLatin1String(suffix))) {
            rest.chop(int(qstrlen(suffix)));
            break;
        }
    bool numeric = false;
    const qint64 pid = rest.toLongLong(&numeric);
    // kill takes 0 and negative numbers as groups of processes, so they must not reach it.
    // toLongLong accepts a leading plus, which temporaryName does not write.
    if (!numeric || pid <= 0 || rest.startsWith(QLatin1Char('+'))) return false;
    // Another process still running keeps its files.
    return pid == ::getpid() || (::kill(pid_t(pid), 0) == -1 && errno == ESRCH);
}

// Must run before this process makes its own temporary, because files with its own number count as
// left over and would be deleted. restore calls it first and then creates the name with O_EXCL.
void DatabaseFile::removeStaleTemporaries(const QString& path, const QString& mark) {
    const QFileInfo target(path);
    QDir folder = target.absoluteDir();
    const QString prefix = target.fileName() + mark;
    const QStringList names =
        folder.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        if (leftOverByEndedProcess(name, prefix)) folder.remove(name);
}

bool DatabaseFile::hasOurMark(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    char header[100];
    // A file shorter than 100 bytes gives a smaller count and is refused, as is a failed read, so
    // the bytes at 68 exist below.
    if (::pread(fd, header, sizeof header, 0) != qint64(sizeof header)) return false;
    const QByteArray bytes(header, sizeof header);
    return bytes.startsWith(QByteArrayLiteral("SQLite format 3\0")) &&
           bigEndian32(bytes, 68) == Schema::applicationId();
}

bool DatabaseFile::sync(const QString& path, bool folder) {
    // A read-only descriptor is enough for fsync. After a rename the folder needs a sync of its
    // own, because the new name is an entry of the folder and not part of the file; restore syncs
    // the new file before the rename and the folder after it.
    const int fd = ::open(QFile::encodeName(path).constData(), (folder ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
