/*
 * Writes bytes to a temporary file in the target's own folder, then renames it to the target path,
 * so a reader of that path does not meet a half-written file. A target that is already there gives
 * Exists, both before the write and at the rename; other trouble gives Failed with the system's
 * text.
 */
#include "new_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

NewFile::Outcome NewFile::write(const QString& path, const QByteArray& bytes, QString* why) {
    auto failed = [why](const QString& text) {
        if (why) *why = text;
        return Outcome::Failed;
    };
    if (QFileInfo::exists(path)) return Outcome::Exists;
    const QFileInfo target(path);
    QFile temp;
    // NewOnly makes open fail when the temporary name is taken; another random number is then
    // tried, up to 100 times. A failure with no such file there has another cause, so it ends the
    // loop at once.
    for (int attempt = 0; attempt < 100 && !temp.isOpen(); ++attempt) {
        // The process number lets a later save remove what a killed one left.
        temp.setFileName(target.absolutePath() + QLatin1String("/.") + target.fileName() +
                         QStringLiteral(".%1-%2.tmp")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        // These files carry clients' names and addresses: the user's alone.
        if (!temp.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
            !temp.exists())
            return failed(temp.errorString());
    }
    if (!temp.isOpen()) return failed(temp.errorString());
    // A short write counts as failure, and flush brings out errors that buffering would hide until
    // later.
    const bool written = temp.write(bytes) == bytes.size() && temp.flush();
    // Taken before close(), which resets the error.
    const QString error = temp.errorString();
    temp.close();
    if (!written) {
        temp.remove();
        return failed(error);
    }
    if (!temp.rename(path)) {
        temp.remove();
        return QFileInfo::exists(path) ? Outcome::Exists : failed(temp.errorString());
    }
    return Outcome::Written;
}
