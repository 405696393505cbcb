#include "shell_artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace {

QPixmap paintBackground() {
    const QSize size(1280, 720);
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // Slate blue to grey, lighter in the middle: quiet behind any screen.
    QLinearGradient base(0, 0, 0, size.height());
    base.setColorAt(0.0, QColor(52, 66, 82));
    base.setColorAt(1.0, QColor(118, 132, 146));
    p.fillRect(pixmap.rect(), base);

    QRadialGradient glow(size.width() / 2.0, size.height() * 0.45, size.width() * 0.6);
    glow.setColorAt(0.0, QColor(255, 255, 255, 46));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(pixmap.rect(), glow);

    // Faint diagonal lines, like a planed board seen from far away.
    p.setPen(QPen(QColor(255, 255, 255, 10), 2));
    for (int x = -size.height(); x < size.width(); x += 28)
        p.drawLine(x, size.height(), x + size.height(), 0);
    return pixmap;
}

}  // namespace

QPixmap ShellArtwork::background() {
    static const QPixmap picture = paintBackground();
    return picture;
}

QBrush ShellArtwork::statusBarBrush() {
    QLinearGradient g(0, 0, 0, 1);
    g.setCoordinateMode(QGradient::ObjectMode);
    g.setColorAt(0.0, QColor(244, 245, 247));
    g.setColorAt(1.0, QColor(214, 219, 226));
    return QBrush(g);
}
