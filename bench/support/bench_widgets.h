#pragma once

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

#include "paged_grid.h"
#include "row_pages.h"

// Screens driven by their controls' names, as a user's keyboard would.
namespace BenchWidgets {

template <class T>
T* control(QWidget* screen, const char* name) {
    return screen->findChild<T*>(QLatin1String(name));
}

// The focus entering or leaving a control, as a Tab key press gives it.
inline void sendFocus(QWidget* w, QEvent::Type type) {
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(w, &event);
}

// The row of a grid read a page at a time whose column col reads text,
// scrolling down (reading on) as far as it takes; 0 when no row does.
inline int pagedRow(PagedGrid* grid, int col, const QString& text) {
    for (int r = 1;; ++r) {
        if (r >= grid->Rows()) {
            if (!grid->pages()->canFetchMore(QModelIndex())) return 0;
            grid->pages()->fetchMore(QModelIndex());
            if (r >= grid->Rows()) return 0;
        }
        if (grid->TextMatrix(r, col) == text) return r;
    }
}

// A click on a cell of a grid read a page at a time, as the view reports it.
inline void clickCell(PagedGrid* grid, int row, int col) { emit grid->clicked(grid->model()->index(row, col)); }

}  // namespace BenchWidgets
