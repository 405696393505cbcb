#pragma once

#include <QWidget>

#include "cut_layout.h"

// One sheet of a cut list drawn to scale on a screen, as it is printed.
class CutSheetView : public QWidget {
    Q_OBJECT
public:
    explicit CutSheetView(QWidget* parent = nullptr);

    // Sheet index of layout; an index outside the layout shows nothing.
    void showSheet(const CutLayout& layout, int index);
    void clear();
    bool hasSheet() const { return m_index >= 0; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CutLayout m_layout;
    int m_index = -1;
};
