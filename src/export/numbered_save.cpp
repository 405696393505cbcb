#include "numbered_save.h"

#include <QDir>
#include <QFileInfo>

#include "xlsx_workbook.h"

QString NumberedSave::failure(const QString& file, const QString& why) {
    return QStringLiteral("No se pudo generar %1: %2").arg(file, why);
}

ExportResult NumberedSave::save(XlsxWorkbook& workbook, const QString& folder, const QString& wanted,
                                const std::function<QString(int n)>& nameOf) {
    ExportResult result;
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        result.message = failure(wanted, QStringLiteral("no se pudo crear la carpeta %1").arg(folder));
        return result;
    }
    for (int n = 1; n < 1000; ++n) {
        const QString path = folder + QDir::separator() + nameOf(n);
        if (QFileInfo::exists(path)) continue;
        if (workbook.saveAs(path)) {
            result.ok = true;
            result.path = path;
            result.renamed = n > 1;
            return result;
        }
        // Another file took the name between the look and the write.
        if (workbook.error() == XlsxWorkbook::Error::TargetExists) continue;
        const QString why = workbook.errorDetail();
        result.message = QStringLiteral("No se pudo guardar %1").arg(path) +
                         (why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why));
        return result;
    }
    result.message = failure(wanted, QStringLiteral("la carpeta %1 ya tiene demasiadas copias").arg(folder));
    return result;
}
