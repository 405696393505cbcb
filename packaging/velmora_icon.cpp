// Draws the program's icon (a board with its grain and a V) as PNG files of
// the sizes desktops ask for: velmora_icon FOLDER SIZE...
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

QImage draw(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);

    // The board: warm wood, lighter towards the top.
    const QRectF board(12, 12, 232, 232);
    QLinearGradient wood(board.topLeft(), board.bottomLeft());
    wood.setColorAt(0, QColor(0xd9, 0xa4, 0x65));
    wood.setColorAt(1, QColor(0xa8, 0x6a, 0x32));
    QPainterPath outline;
    outline.addRoundedRect(board, 36, 36);
    p.fillPath(outline, wood);

    // Its grain: a few long waves.
    p.save();
    p.setClipPath(outline);
    p.setPen(QPen(QColor(0x8a, 0x52, 0x22, 120), 5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 6; ++i) {
        const double y = 40 + i * 38;
        QPainterPath grain(QPointF(0, y));
        grain.cubicTo(QPointF(80, y - 18), QPointF(170, y + 20), QPointF(256, y - 6));
        p.drawPath(grain);
    }
    p.restore();
    p.setPen(QPen(QColor(0x6b, 0x3e, 0x18), 6));
    p.drawPath(outline);

    // The V, cut out in light wood with a dark edge.
    QPainterPath v;
    v.moveTo(56, 62);
    v.lineTo(100, 62);
    v.lineTo(128, 158);
    v.lineTo(156, 62);
    v.lineTo(200, 62);
    v.lineTo(148, 206);
    v.lineTo(108, 206);
    v.closeSubpath();
    p.fillPath(v, QColor(0xfb, 0xf1, 0xe1));
    p.setPen(QPen(QColor(0x4a, 0x2a, 0x10), 7, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(v);
    return image;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "uso: velmora_icon CARPETA TAMAÑO...\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        const QString path = folder.filePath(QStringLiteral("velmora-%1.png").arg(size));
        if (size < 8 || !draw(size).save(path)) {
            std::fprintf(stderr, "No se pudo escribir %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
