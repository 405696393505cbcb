#include "band_delegate.h"

void BandDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_band.isValid() && index.row() % 2 == 1 && option->backgroundBrush.style() == Qt::NoBrush)
        option->backgroundBrush = m_band;
}
