/*
 * Saves a file under the first free name in a folder, making the folder when needed. The order is
 * fixed: refuse a linked folder, make the folder, clear out abandoned temporary files, then try
 * nameOf(1), nameOf(2) and so on through a writer. The workbook overload only wraps
 * XlsxWorkbook::saveAs as such a writer, so both share the same numbering and messages.
 */
#include "numbered_save.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>

#include "xlsx_workbook.h"

namespace {

// A folder the program makes for people's documents is its user's alone.
bool makePrivateFolder(const QString& folder) {
    // Makes missing parents first, by recursion: with only /a there, /a/b/c makes /a/b and then
    // /a/b/c, each with mode 0700. A folder that exists keeps the permissions it has, and a plain
    // file of that name gives false.
    const QFileInfo info(folder);
    if (info.exists()) return info.isDir();
    const QString parent = info.absolutePath();
    if (!QFileInfo(parent).isDir() && !makePrivateFolder(parent)) return false;
    // EEXIST means another process made it after the check above; that is fine as long as it is a
    // folder.
    return ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 || (errno == EEXIST && QFileInfo(folder).isDir());
}

// Signal 0 delivers nothing and only asks whether the process exists. Only ESRCH means gone: a
// process of another user fails with EPERM and counts as running.
bool processGone(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH; }

// What a save cut short leaves: its hidden part file. Those of processes that
// are gone are removed, in the folder written and in the folders beside it.
void removeLeftovers(const QString& folder) {
    // Must match the names NewFile::write builds: .a.xlsx.4312-0a1b2c3d.tmp gives process 4312.
    // Changing the pattern there without this one would leave such files behind.
    static const QRegularExpression withPid(QStringLiteral("^\\..+\\.(\\d+)-[0-9a-f]{8}\\.tmp$"));
    // Part files of earlier versions carry no process number: only old ones go.
    static const QRegularExpression withoutPid(QStringLiteral("^\\..+\\.[0-9a-f]{8}\\.tmp$"));
    const QDateTime anHourAgo = QDateTime::currentDateTime().addSecs(-3600);
    QStringList folders{folder};
    const QFileInfo info(folder);
    const QDir parent(info.absolutePath());
    // Links are skipped, so nothing is deleted through them outside the parent folder.
    for (const QFileInfo& sibling : parent.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        if (sibling.absoluteFilePath() != info.absoluteFilePath()) folders << sibling.absoluteFilePath();
    for (const QString& f : folders) {
        const QDir dir(f);
        for (const QFileInfo& file : dir.entryInfoList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
            const QRegularExpressionMatch m = withPid.match(file.fileName());
            // With a process number the age does not matter, so a slow save still running keeps
            // its file; without one, only files unchanged for over an hour go.
            const bool gone = m.hasMatch() ? processGone(m.captured(1).toLongLong())
                                           : withoutPid.match(file.fileName()).hasMatch() && file.lastModified() < anHourAgo;
            if (gone) QFile::remove(file.absoluteFilePath());
        }
    }
}

}  // namespace

QString NumberedSave::failure(const QString& file, const QString& why) {
    return QStringLiteral("No se pudo generar %1: %2").arg(file, why);
}

ExportResult NumberedSave::save(XlsxWorkbook& workbook, const QString& folder, const QString& wanted,
                                const std::function<QString(int n)>& nameOf) {
    // Translates the workbook's own error into an Outcome, so that a name taken meanwhile moves on
    // to the next number instead of ending the save. The workbook is captured by reference, which
    // is enough because the writer is used only during this call.
    return save(
        [&workbook](const QString& path, QString* why) {
            if (workbook.saveAs(path)) return NewFile::Outcome::Written;
            if (workbook.error() == XlsxWorkbook::Error::TargetExists) return NewFile::Outcome::Exists;
            *why = workbook.errorDetail();
            return NewFile::Outcome::Failed;
        },
        folder, wanted, nameOf);
}

ExportResult NumberedSave::save(const Writer& writeTo, const QString& folder, const QString& wanted,
                                const std::function<QString(int n)>& nameOf) {
    ExportResult result;
    // Checked before anything is made or removed, so a linked folder is left untouched.
    if (QFileInfo(folder).isSymLink()) {
        result.message = failure(wanted, QStringLiteral("la carpeta %1 es un enlace simbólico; cámbiela por una carpeta "
                                                        "real").arg(folder));
        return result;
    }
    if (!makePrivateFolder(folder)) {
        result.message = failure(wanted, QStringLiteral("no se pudo crear la carpeta %1").arg(folder));
        return result;
    }
    removeLeftovers(folder);
    // Tries at most 999 names. Taken names are skipped without calling the writer; a real failure
    // ends the loop, since another number would not cure it.
    for (int n = 1; n < 1000; ++n) {
        const QString path = folder + QDir::separator() + nameOf(n);
        if (QFileInfo::exists(path)) continue;
        QString why;
        const NewFile::Outcome outcome = writeTo(path, &why);
        if (outcome == NewFile::Outcome::Written) {
            result.ok = true;
            result.path = path;
            // Only nameOf(1) is the document's own name; a save that lands on nameOf(2) is
            // reported as renamed.
            result.renamed = n > 1;
            return result;
        }
        // Another file took the name between the look and the write.
        if (outcome == NewFile::Outcome::Exists) continue;
        result.message = QStringLiteral("No se pudo guardar %1").arg(path) +
                         (why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why));
        return result;
    }
    result.message = failure(wanted, QStringLiteral("la carpeta %1 ya tiene demasiadas copias").arg(folder));
    return result;
}
