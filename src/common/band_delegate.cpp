#include "band_delegate.h"

void BandDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_band.isValid() && index.row() % 2 == 1 && option->backgroundBrush.style() == Qt::NoBrush)
        option->backgroundBrush = m_band;
    // The cell the keyboard stands on (a grid that takes the focus) shows
    // plainly, also on the dark action column.
    if (option->state & QStyle::State_HasFocus) {
        option->backgroundBrush = option->palette.brush(QPalette::Highlight);
        option->palette.setBrush(QPalette::Text, option->palette.brush(QPalette::HighlightedText));
    }
}
