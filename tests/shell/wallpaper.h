#pragma once

#include <QImage>
#include <QString>

#include "test_database.h"

// The wallpaper a program folder holds beside the database, so that the main
// window opens without a message about a missing picture.
inline void withWallpaper(const TestDatabase& db) {
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString path = db.folder() + QStringLiteral("/fondo.png");
    picture.save(path);
    db.exec("UPDATE Config SET WallPaper = ?", {path});
}
