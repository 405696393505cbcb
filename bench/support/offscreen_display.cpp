/*
 * Describes one 1920 by 1080 screen in a temporary file and points Qt's offscreen platform at it
 * through the environment.
 */
#include "offscreen_display.h"

#include <QDir>
#include <QFile>
#include <QString>

void OffscreenDisplay::useFullHd() {
    const QString config = QDir::temp().filePath(QStringLiteral("velmora-bench-screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Without the file, drawing stays offscreen at the platform's default size.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return;
    }
    file.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,
                  "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    qputenv("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=%1").arg(config).toLocal8Bit());
}
