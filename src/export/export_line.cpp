/*
 * Turns the results of writing workbooks into the Spanish sentence shown on a label, and opens the
 * folder of a written file. showOutcome takes its words from outcomeText and its style from
 * outcomeFailed; outcomeText asks outcomeFailed too, so words and style agree on what a failure
 * is. On success outcomeText gets the folder and file names from writtenText, which
 * folderNotOpenedText shares. No state is kept between calls.
 */
#include "export_line.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>

#include "screen_support.h"

bool ExportLine::outcomeFailed(const QVector<ExportResult>& results) {
    // An empty list holds no failure, so it is reported as a success that names no file.
    for (const ExportResult& r : results)
        if (!r.ok) return true;
    return false;
}

void ExportLine::showProgress(QLabel* line, const QString& text) {
    ScreenSupport::showSuccess(line, text);
    line->repaint();
}

QString ExportLine::outcomeText(const QString& operation, const QVector<ExportResult>& results) {
    QString text;
    if (outcomeFailed(results)) {
        text = operation + QStringLiteral(" guardada.");
        for (const ExportResult& r : results)
            if (!r.ok) text += u' ' + r.message;
        return text;
    }
    text = operation + QStringLiteral(" realizada con exito!");
    QStringList paths;
    for (const ExportResult& r : results) paths << r.path;
    const QString written = writtenText(paths);
    if (!written.isEmpty()) text += u' ' + written;
    for (const ExportResult& r : results)
        if (r.renamed) text += u' ' + r.message;
    return text;
}

QString ExportLine::writtenText(const QStringList& paths) {
    QStringList files;
    for (const QString& p : paths)
        if (!p.isEmpty()) files << QFileInfo(p).absoluteFilePath();
    if (files.isEmpty()) return QString();
    // The nearest folder that holds them all.
    QString folder = QFileInfo(files.first()).absolutePath();
    // Starts at the first file's folder and climbs until every file lies below it: for /d/a/x.xlsx
    // and /d/b/y.xlsx it goes from /d/a to /d, and the names become a/x.xlsx and b/y.xlsx. The
    // added slash keeps /d/a from passing as the folder of /d/ab/z.xlsx.
    for (const QString& f : files) {
        while (!f.startsWith(folder.endsWith(u'/') ? folder : folder + u'/')) {
            const QString up = QFileInfo(folder).absolutePath();
            // The root is its own parent; without this stop the climb would not end.
            if (up == folder) break;
            folder = up;
        }
    }
    QStringList names;
    for (const QString& f : files) names << QDir::toNativeSeparators(QDir(folder).relativeFilePath(f));
    return QStringLiteral("En %1: %2").arg(QDir::toNativeSeparators(folder), names.join(QStringLiteral(", ")));
}

QString ExportLine::folderNotOpenedText(const QStringList& paths) {
    return QStringLiteral("No se pudo abrir la carpeta: este equipo no tiene un programa para abrir carpetas. ") +
           writtenText(paths);
}

void ExportLine::showOutcome(QLabel* line, const QString& operation,
                             const QVector<ExportResult>& results) {
    const QString text = outcomeText(operation, results);
    if (outcomeFailed(results))
        ScreenSupport::showFailure(line, text);
    else
        ScreenSupport::showSuccess(line, text);
}

bool ExportLine::openFolder(const QString& filePath) {
    if (filePath.isEmpty()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(filePath).absolutePath()));
}
