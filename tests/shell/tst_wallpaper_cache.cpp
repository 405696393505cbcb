/*
 * Checks WallpaperCache against real files: each case writes two PNGs into a fresh folder,
 * prepares one of them, changes the file or the request, and then takes the picture. Every picture
 * has its own size, so the size alone tells which file, and which state of it, the cache returned.
 */
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "wallpaper_cache.h"

// The picture read ahead at login is used only while it is still the file's.
class TestWallpaperCache : public QObject {
    Q_OBJECT

    static void writePicture(const QString& path, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(path, "PNG"));
    }

private slots:
    void preparedPictureFollowsTheFile_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("unchanged") << "" << QSize(40, 20);
        QTest::newRow("replaced by another picture") << "replace" << QSize(60, 30);
        QTest::newRow("another file asked for") << "other" << QSize(80, 40);
        QTest::newRow("no longer a picture") << "garbage" << QSize();
    }

    void preparedPictureFollowsTheFile() {
        QFETCH(QString, change);
        QFETCH(QSize, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("fondo.png");
        const QString other = dir.filePath("otro.png");
        writePicture(path, QSize(40, 20));
        writePicture(other, QSize(80, 40));
        WallpaperCache::prepare(path);

        if (change == "replace") writePicture(path, QSize(60, 30));
        if (change == "garbage") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("no es una imagen");
        }
        // Only the "other" case asks for a path that was not prepared, and it must get that file's
        // own picture.
        const QPixmap taken = WallpaperCache::take(change == "other" ? other : path);
        // An invalid expected size stands for no picture: QSize() is -1 by -1, while a null pixmap
        // reports 0 by 0.
        QCOMPARE(taken.size(), expected.isValid() ? expected : QSize(0, 0));
        // Taken once: the next call reads the file again.
        QCOMPARE(WallpaperCache::take(path).isNull(), change == "garbage");
    }
};

QTEST_MAIN(TestWallpaperCache)
#include "tst_wallpaper_cache.moc"
