#include "shell_artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace {

const QSize kBackgroundSize(1280, 720);

// The background at size: the same picture at any size, drawn there rather
// than scaled from another size.
QPixmap paintBackground(const QSize& size) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal sx = qreal(size.width()) / kBackgroundSize.width();
    const qreal sy = qreal(size.height()) / kBackgroundSize.height();
    p.scale(sx, sy);
    const QRect area(QPoint(), kBackgroundSize);

    // Slate blue to grey, lighter in the middle: quiet behind any screen.
    QLinearGradient base(0, 0, 0, area.height());
    base.setColorAt(0.0, QColor(52, 66, 82));
    base.setColorAt(1.0, QColor(118, 132, 146));
    p.fillRect(area, base);

    QRadialGradient glow(area.width() / 2.0, area.height() * 0.45, area.width() * 0.6);
    glow.setColorAt(0.0, QColor(255, 255, 255, 46));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(area, glow);

    // Faint diagonal lines, like a planed board seen from far away, two
    // pixels wide at the full size. Drawn as lines of at most one pixel of
    // the device, brighter as they are narrower: the same light, and many
    // times faster to draw than wide lines, which are filled as shapes.
    const qreal width = 2 * std::sqrt(sx * sy);
    const qreal drawn = std::min<qreal>(1, width);
    QPen lines(QColor(255, 255, 255, qRound(10 * width / drawn)), drawn);
    lines.setCosmetic(true);
    p.setPen(lines);
    for (int x = -area.height(); x < area.width(); x += 28)
        p.drawLine(x, area.height(), x + area.height(), 0);
    return pixmap;
}

}  // namespace

QPixmap ShellArtwork::background() {
    static const QPixmap picture = paintBackground(kBackgroundSize);
    return picture;
}

QPixmap ShellArtwork::background(const QSize& size) {
    // Windows are painted again and again at the size they keep.
    static QPixmap last;
    if (last.size() != size) last = size.isEmpty() ? QPixmap() : paintBackground(size);
    return last;
}

QBrush ShellArtwork::statusBarBrush() {
    QLinearGradient g(0, 0, 0, 1);
    g.setCoordinateMode(QGradient::ObjectMode);
    g.setColorAt(0.0, QColor(244, 245, 247));
    g.setColorAt(1.0, QColor(214, 219, 226));
    return QBrush(g);
}
