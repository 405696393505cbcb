/*
 * Draws one sheet in layers: the board first, then the hatched offcuts, then the filled parts with
 * their labels. A single scale, taken from the board's rectangle, turns millimetres into painter
 * units for everything on the sheet. An index out of range, or a board or area without size, draws
 * nothing.
 */
#include "cut_sheet_drawing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

QRectF CutSheetDrawing::boardRect(const QRectF& area, const CutBoard& board) {
    if (board.length <= 0 || board.width <= 0 || area.isEmpty()) return QRectF();
    // The tighter side sets the scale. A 2440 × 1220 board in an area of 500 × 200 is limited by
    // the height, 200 / 1220, and comes out 400 × 200 at the area's top left corner.
    const double scale = std::min(area.width() / board.length, area.height() / board.width);
    const QSizeF size(board.length * scale, board.width * scale);
    return QRectF(area.topLeft(), size);
}

QString CutSheetDrawing::label(const CutPart& part) {
    return QStringLiteral("%1\n%2 × %3").arg(part.description).arg(part.length).arg(part.width);
}

void CutSheetDrawing::draw(QPainter* painter, const QRectF& area, const CutLayout& layout,
                           int index) {
    if (index < 0 || index >= layout.sheets.size()) return;
    const QRectF board = boardRect(area, layout.board);
    if (board.isEmpty()) return;
    const double scale = board.width() / layout.board.length;
    auto onPaper = [&](const CutRect& r) {
        return QRectF(board.left() + r.x * scale, board.top() + r.y * scale, r.w * scale,
                      r.h * scale);
    };
    const CutSheet& sheet = layout.sheets.at(index);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // What is neither part nor offcut is the saw's kerf or a strip too thin
    // to keep: it shows as the board itself.
    painter->setPen(QPen(Qt::black, 0));
    painter->setBrush(Qt::white);
    painter->drawRect(board);

    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(offcutColor(), Qt::BDiagPattern));
    for (const CutRect& r : sheet.offcuts) painter->drawRect(onPaper(r));

    QFont font = painter->font();
    for (const CutPlacement& p : sheet.placements) {
        const QRectF r = onPaper(p.rect);
        painter->setPen(QPen(Qt::black, 0));
        painter->setBrush(partColor());
        painter->drawRect(r);
        // A placement that names no part of the layout is still drawn, only without a label.
        if (p.part < 0 || p.part >= layout.parts.size()) continue;
        // The label as large as the part lets it be, turned along a part that
        // stands upright on the sheet; none on a part too small to read.
        const bool upright = r.height() > r.width() * 1.5;
        // The room is measured as the text runs, so an upright part swaps its sides.
        const QSizeF room = upright ? QSizeF(r.height(), r.width()) : r.size();
        const QString text = label(layout.parts.at(p.part));
        // The height sets the first size: a room 16 high gives 5 points, one 8 high gives 2.5 and
        // no label.
        double points = std::min(10.0, room.height() / 3.2);
        if (points < 3) continue;
        font.setPointSizeF(points);
        const double wide =
            QFontMetricsF(font).boundingRect(QRectF(0, 0, 1e6, 1e6), 0, text).width();
        // Text 120 wide in a room of 100 shrinks by 95 / 120, from 10 points to about 7.9; the
        // minimum is then tested again.
        if (wide > room.width() * 0.95) points *= room.width() * 0.95 / wide;
        if (points < 3) continue;
        font.setPointSizeF(points);
        painter->setFont(font);
        painter->save();
        // With the origin at the part's centre, the rotation turns the text in place and one
        // centred rectangle serves both directions. The inner save and restore keep this from
        // moving the next part.
        painter->translate(r.center());
        if (upright) painter->rotate(-90);
        painter->drawText(
            QRectF(-room.width() / 2, -room.height() / 2, room.width(), room.height()),
            Qt::AlignCenter, text);
        painter->restore();
    }
    painter->restore();
}
