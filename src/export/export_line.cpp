#include "export_line.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>

#include "screen_support.h"

bool ExportLine::outcomeFailed(const QVector<ExportResult>& results) {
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
    for (const ExportResult& r : results)
        if (r.renamed) text += u' ' + r.message;
    return text;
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
