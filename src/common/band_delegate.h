#pragma once

#include <QStyledItemDelegate>

// Draws a grid's bands from each row's position: an odd row whose cell has no
// background of its own is painted in the band colour. Nothing is stored in
// the cells, so rows added or removed keep their bands without recolouring.
class BandDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit BandDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    // No bands while the colour is invalid.
    void setBandColor(const QColor& color) { m_band = color; }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QColor m_band;
};
