/*
 * Keeps at most one decoded picture in a function-local static, stamped with the path, time and
 * size of its file. prepare() fills that slot and take() empties it.
 */
#include "wallpaper_cache.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

struct Prepared {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    QPixmap picture;
};

Prepared& prepared() {
    static Prepared p;
    return p;
}

QPixmap read(const QString& path) {
    QImage image;
    if (!QImageReader(path).read(&image)) return QPixmap();
    return QPixmap::fromImage(std::move(image));
}

}  // namespace

void WallpaperCache::prepare(const QString& path) {
    Prepared& p = prepared();
    // Emptied before any check, so a path that fails below cannot leave an earlier picture held.
    p = Prepared();
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.isFile()) return;
    p.picture = read(path);
    if (p.picture.isNull()) return;
    p.path = path;
    p.modified = info.lastModified();
    p.size = info.size();
}

QPixmap WallpaperCache::take(const QString& path) {
    Prepared& p = prepared();
    const QFileInfo info(path);
    QPixmap picture;
    // Time and size must both match, so a file replaced since prepare() is read again.
    if (!p.picture.isNull() && p.path == path && p.modified == info.lastModified() && p.size == info.size())
        picture = p.picture;
    p = Prepared();
    return picture.isNull() ? read(path) : picture;
}
