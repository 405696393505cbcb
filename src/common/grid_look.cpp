/*
 * Sets up and steers a table view whose model keeps the heading in row 0, with no state kept
 * between calls. prepare comes first, since it turns focus off and setKeyboardColumn may turn it
 * on again. Column fitting measures the model's display texts in pixels, then compares widths in
 * twips. A key press either moves the current cell or hands back a row, leaving the action itself
 * to the caller.
 */
#include "grid_look.h"

#include <QBrush>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <array>
#include <cmath>

#include "band_delegate.h"
#include "colors.h"
#include "twips.h"

namespace {

// The widths of a column's texts for widening it. A Latin text is measured as
// the sum of its characters' advances, each character measured once: shaping
// every distinct text (hundreds of descriptions and names, thousands of
// amounts) costs more than filling the grid. Kerning only narrows a Latin text, so the sum is never
// short of the drawn width; any other text is measured whole.
class TextWidths {
public:
    // -1 marks a character not measured yet, as 0 is a possible advance.
    explicit TextWidths(const QFont& font) : m_metrics(font), m_whole(font) { m_advance.fill(-1); }
    int of(const QString& text) {
        qreal sum = 0;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            // Characters from 0x250 on have no slot in the table, and a mark's width depends on
            // the letter it joins.
            if (u >= m_advance.size() || ch.isMark()) return m_whole.horizontalAdvance(text);
            if (m_advance[u] < 0) m_advance[u] = m_metrics.horizontalAdvance(ch);
            sum += m_advance[u];
        }
        // Rounded up once, on the sum: three advances of 6.4 make 19.2 and give 20.
        return int(std::ceil(sum));
    }

private:
    QFontMetricsF m_metrics;
    QFontMetrics m_whole;
    std::array<qreal, 0x250> m_advance;  // Latin letters, digits and signs
};

}  // namespace

BandDelegate* GridLook::prepare(QTableView* view) {
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionsClickable(false);
    view->horizontalHeader()->setHighlightSections(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFocusPolicy(Qt::NoFocus);
    view->setWordWrap(false);
    auto* bands = new BandDelegate(view);
    view->setItemDelegate(bands);
    view->horizontalHeader()->setDefaultSectionSize(Twips::toPixelsX(1000, view));
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    return bands;
}

void GridLook::setBackColor(QTableView* view, qint32 color) {
    QPalette p = view->palette();
    p.setColor(QPalette::Base, colorFromValue(color));
    view->setPalette(p);
}

void GridLook::setRedraw(QTableView* view, bool on) {
    // A plain switch, not a count: one on resumes painting after several offs.
    view->viewport()->setUpdatesEnabled(on);
    if (on) view->viewport()->update();
}

qint32 GridLook::cellBackColor(const QTableView* view, int row, int col, qint32 bandColor) {
    const QAbstractItemModel* model = view->model();
    // Without this check an odd row past the end would report the band colour.
    if (row < 0 || col < 0 || row >= model->rowCount() || col >= model->columnCount()) return -1;
    const QVariant v = model->index(row, col).data(Qt::BackgroundRole);
    if (v.isValid()) return valueFromColor(v.value<QBrush>().color());
    // The bands the view draws (the hidden heading keeps row 1 odd).
    if (bandColor >= 0 && row >= 1 && row % 2 == 1) return bandColor;
    return -1;
}

qint32 GridLook::cellForeColor(const QTableView* view, int row, int col) {
    const QAbstractItemModel* model = view->model();
    if (row < 0 || col < 0 || row >= model->rowCount() || col >= model->columnCount()) return -1;
    const QVariant v = model->index(row, col).data(Qt::ForegroundRole);
    return v.isValid() ? valueFromColor(v.value<QBrush>().color()) : -1;
}

QVector<int> GridLook::widestTexts(const QTableView* view, int firstRow) {
    const QAbstractItemModel* model = view->model();
    TextWidths widths(view->font());
    // An empty text measures 0, so -1 stays only where no row was measured.
    QVector<int> widest(model->columnCount(), -1);
    for (int c = 0; c < model->columnCount(); ++c)
        for (int r = qMax(0, firstRow); r < model->rowCount(); ++r)
            widest[c] = qMax(widest[c], widths.of(model->index(r, c).data(Qt::DisplayRole).toString()));
    return widest;
}

void GridLook::fitColumns(QTableView* view, int extraTwips, int firstRow) {
    const QVector<int> widest = widestTexts(view, firstRow);
    for (int c = 0; c < widest.size(); ++c) {
        if (widest[c] < 0) continue;
        // At 15 twips a pixel, a text of 100 pixels with 400 extra needs 1900 twips: a column of
        // 120 pixels (1800) widens, one of 130 (1950) stays.
        const int twips = Twips::fromPixelsX(widest[c], view) + extraTwips;
        if (twips > Twips::fromPixelsX(view->columnWidth(c), view))
            view->setColumnWidth(c, Twips::toPixelsX(twips, view));
    }
}

void GridLook::setKeyboardColumn(QTableView* view, int col) {
    view->setFocusPolicy(col >= 0 ? Qt::TabFocus : Qt::NoFocus);
    // Tab would otherwise step from cell to cell instead of leaving the grid.
    view->setTabKeyNavigation(false);
}

void GridLook::keyboardRow(QTableView* view, int col, int row) {
    const int rows = view->model()->rowCount();
    // With the heading alone the bounds below would be 1 and 0. With five rows, 9 is held to 4 and
    // -3 to 1.
    if (rows < 2) return;
    view->setCurrentIndex(view->model()->index(qBound(1, row, rows - 1), col));
}

bool GridLook::keyPress(QTableView* view, int col, QKeyEvent* event, int* acted) {
    *acted = 0;
    // Shift alone does not stop a key from being handled here.
    if (col < 0 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const int current = view->currentIndex().row();
    const int rows = view->model()->rowCount();
    // One row less than fits, so a page keeps a row in sight: 300 pixels of 20-pixel rows move 14.
    // The inner qMax calls cover no current cell (row -1) and a hidden row, whose height is 0.
    const int page = qMax(1, view->viewport()->height() / qMax(1, view->rowHeight(qMax(0, current))) - 1);
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Without a current data row the key is still accepted, but *acted stays 0.
            if (current >= 1 && current < rows) *acted = current;
            break;
        case Qt::Key_Up: keyboardRow(view, col, current - 1); break;
        case Qt::Key_Down: keyboardRow(view, col, current < 1 ? 1 : current + 1); break;
        case Qt::Key_PageUp: keyboardRow(view, col, current - page); break;
        case Qt::Key_PageDown: keyboardRow(view, col, current + page); break;
        case Qt::Key_Home: keyboardRow(view, col, 1); break;
        case Qt::Key_End: keyboardRow(view, col, rows - 1); break;
        case Qt::Key_Left:
        case Qt::Key_Right:
            break;  // the row's action is the only cell to stand on
        default:
            return false;
    }
    event->accept();
    return true;
}
