/*
 * Keeps a copy of a cut layout with the index of one sheet and paints that sheet on white, inset
 * by 8 pixels; index -1 leaves the widget blank.
 */
#include "cut_sheet_view.h"

#include <QPainter>

#include "cut_sheet_drawing.h"

CutSheetView::CutSheetView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void CutSheetView::showSheet(const CutLayout& layout, int index) {
    m_layout = layout;
    // With no sheets, index 0 also becomes -1.
    m_index = index >= 0 && index < layout.sheets.size() ? index : -1;
    update();
}

void CutSheetView::clear() {
    m_layout = CutLayout();
    m_index = -1;
    update();
}

void CutSheetView::paintEvent(QPaintEvent*) {
    if (m_index < 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    CutSheetDrawing::draw(&painter, QRectF(rect()).adjusted(8, 8, -8, -8), m_layout, m_index);
}
