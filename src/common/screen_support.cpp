/*
 * Helpers shared by the screens for message lines, combo boxes, window sizes, keyboard use and
 * checks before saving or closing. They keep no state of their own: each works on the widgets it
 * is given, and what must be remembered is stored on the widget, as with the point size that
 * styleGeneralLine() leaves for fitText(). A label therefore has to be styled before showFailure()
 * or showSuccess() can shrink long texts on it. For combo boxes, listPosition() matches typed text
 * to an entry and settleList() writes that entry back.
 */
#include "screen_support.h"

#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTableWidget>

#include "colors.h"
#include "field_limits.h"
#include "folded_text.h"
#include "list_typing.h"
#include "message_service.h"
#include "paged_list.h"
#include "twips.h"

namespace {

// The point size a general line is styled with; a longer text than it holds
// at that size is shown smaller.
const char* const kLinePoints = "generalLinePoints";

void fitText(QLabel* line) {
    const qreal base = line->property(kLinePoints).toReal();
    // A label that never went through styleGeneralLine() lacks the property, reads as 0 and keeps
    // its font.
    if (base <= 0) return;
    QFont f = line->font();
    // Starts again from the styled size, so a short text after a long one is not left small.
    f.setPointSizeF(base);
    const QRect room = line->contentsRect();
    // From 12 the size drops a point at a time and stops at 8 even if the text still does not fit.
    // The width is checked as well because wrapping cannot break a single long word.
    auto fits = [&] {
        const QRect need = QFontMetrics(f).boundingRect(room, int(line->alignment()) | Qt::TextWordWrap, line->text());
        return need.height() <= room.height() && need.width() <= room.width();
    };
    while (f.pointSizeF() > 8 && !fits()) f.setPointSizeF(f.pointSizeF() - 1);
    line->setFont(f);
    // Still too long: the whole text shows when the pointer rests on it.
    line->setToolTip(fits() ? QString() : line->text());
}

void showLine(QLabel* line, const QString& text, qint32 color) {
    QPalette p = line->palette();
    p.setColor(QPalette::WindowText, colorFromValue(color));
    line->setPalette(p);
    line->setText(text);
    // Comes after setText, since it measures the label's current text.
    fitText(line);
    line->show();
}

QMdiSubWindow* frameOf(QWidget* screen) {
    // Null when the screen has no parent or its parent is not an MDI frame.
    return qobject_cast<QMdiSubWindow*>(screen->parentWidget());
}
}  // namespace

void ScreenSupport::showFailure(QLabel* line, const QString& text) { showLine(line, text, Palette::DarkRed); }

void ScreenSupport::showSuccess(QLabel* line, const QString& text) { showLine(line, text, Palette::DarkGreen); }

void ScreenSupport::styleHelpLabel(QLabel* label) {
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colorFromValue(Palette::BrightGreen));
    p.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(p);
}

void ScreenSupport::styleGeneralLine(QLabel* line) {
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, colorFromValue(Palette::LightGrey));
    line->setPalette(p);
    QFont f = line->font();
    f.setBold(true);
    f.setPointSize(12);
    line->setFont(f);
    // Must equal the point size set above, as fitText() goes back to this value for every text.
    line->setProperty(kLinePoints, 12);
    line->setFrameShape(QFrame::Box);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
}

bool ScreenSupport::isNothingChosen(const QComboBox* list) {
    const QString text = list->currentText();
    return text.trimmed().isEmpty() || text == nothingChosen();
}

void ScreenSupport::resetList(QComboBox* list) {
    list->setCurrentIndex(-1);
    list->setPlaceholderText(nothingChosen());
    // An editable list shows its line edit, so the text and the placeholder have to be set there
    // too.
    if (list->isEditable()) {
        list->setEditText(QString());
        if (QLineEdit* edit = list->lineEdit()) edit->setPlaceholderText(nothingChosen());
        ListTyping::attach(list);
    }
}

void ScreenSupport::emptyList(QComboBox* list) {
    list->clear();
    if (list->isEditable()) list->setEditText(QString());
}

QString ScreenSupport::foldedText(const QString& text) { return FoldedText::of(text); }

int ScreenSupport::listPosition(const QComboBox* list) {
    const QString text = list->currentText();
    // An exact entry wins over one that is equal only once folded; among several folded matches
    // the first is taken. Empty text is never folded, so it matches only an empty entry.
    const int exact = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (exact >= 0 || text.isEmpty()) return exact;
    const QString key = foldedText(text);
    for (int i = 0; i < list->count(); ++i)
        if (foldedText(list->itemText(i)) == key) return i;
    return -1;
}

void ScreenSupport::settleList(QComboBox* list) {
    if (!list->isEditable()) return;
    const int pos = listPosition(list);
    if (pos < 0) {
        // A long list read a page at a time: the entry may be one not read yet.
        if (const auto* pages = qobject_cast<const PagedList*>(list->model())) {
            // The entry has no position in the list yet, so only the text is corrected and the
            // index stays as it was.
            const QString entry = pages->entryEqualTo(list->currentText());
            if (!entry.isEmpty() && entry != list->currentText()) list->setEditText(entry);
        }
        return;
    }
    if (list->currentText() == list->itemText(pos)) return;
    list->setCurrentIndex(pos);
    list->setEditText(list->itemText(pos));
}

void ScreenSupport::showEntry(QComboBox* list, const QString& entry) {
    // An entry the list does not hold is shown as plain text, which needs an editable list.
    if (!chooseText(list, entry)) list->setEditText(entry);
}

bool ScreenSupport::chooseText(QComboBox* list, const QString& text) {
    // No folding here, unlike listPosition(); without an exact match the list is left unchanged.
    const int pos = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (pos < 0) return false;
    list->setCurrentIndex(pos);
    return true;
}

void ScreenSupport::focusFirstField(QWidget* screen) {
    // The focus chain is a ring through the whole window, so it can pass through widgets of other
    // screens and ends on coming back to this one.
    for (QWidget* w = screen->nextInFocusChain(); w && w != screen; w = w->nextInFocusChain()) {
        if (!screen->isAncestorOf(w)) continue;
        // isVisibleTo() also holds for fields of a screen that is not shown yet, where isVisible()
        // would be false.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(screen)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void ScreenSupport::setScreenHeight(QWidget* screen, int twips, int lessPixels) {
    const int h = Twips::toPixelsY(twips, screen) - lessPixels;
    screen->setFixedHeight(h);
    if (QMdiSubWindow* frame = frameOf(screen)) frame->adjustSize();
}

void ScreenSupport::growIntoRoom(QWidget* screen, QWidget* grid) {
    QMdiSubWindow* frame = frameOf(screen);
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    if (!area) return;
    const int room = area->viewport()->height();
    // With a viewport 700 high and a frame 600 high, screen and grid both grow by 100. The frame
    // then fills the height, hence the move to the top.
    const int extra = room - frame->height();
    if (extra <= 0) return;
    screen->setFixedHeight(screen->height() + extra);
    grid->resize(grid->width(), grid->height() + extra);
    frame->adjustSize();
    frame->move(frame->x(), 0);
}

void ScreenSupport::widenForColumns(QWidget* screen, QTableWidget* grid) {
    QMdiSubWindow* frame = frameOf(screen);
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    if (!area) return;
    // Room for the border on both sides and a vertical scroll bar, so that the columns fit without
    // scrolling sideways.
    int need = 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    for (int c = 0; c < grid->columnCount(); ++c) need += grid->columnWidth(c);
    // Takes the smaller of what the columns lack and what the area has left: need 900, grid 700,
    // viewport 1000 and frame 850 give min(200, 150) = 150.
    const int grow = qMin(need - grid->width(), area->viewport()->width() - frame->width());
    if (grow <= 0) return;
    screen->setFixedWidth(screen->width() + grow);
    grid->resize(grid->width() + grow, grid->height());
    frame->adjustSize();
    // Centred again after growing; qMax keeps the left edge inside the area.
    frame->move(qMax(0, (area->viewport()->width() - frame->width()) / 2), frame->y());
}

void ScreenSupport::closeScreen(QWidget* screen) {
    // Closing the frame also asks the screen inside it to close, so the screen can still refuse.
    if (QMdiSubWindow* frame = frameOf(screen)) frame->close();
    else screen->close();
}

QChar ScreenSupport::altLetter(const QString& buttonName) {
    // The menus take C, P, L, M and A; every action caption (CREAR,
    // MODIFICAR, ELIMINAR ...) holds an R.
    static const QList<QPair<QString, QChar>> letters = {
        {QStringLiteral("BtnCreate"), QLatin1Char('R')}, {QStringLiteral("BtnSearch"), QLatin1Char('B')},
        {QStringLiteral("BtnExit"), QLatin1Char('S')},   {QStringLiteral("Opdoc"), QLatin1Char('D')},
        {QStringLiteral("OpName"), QLatin1Char('N')},    {QStringLiteral("OpNick"), QLatin1Char('I')},
        {QStringLiteral("BtnCutList"), QLatin1Char('E')},
    };
    for (const auto& l : letters)
        if (l.first == buttonName) return l.second;
    return QChar();
}

// Call once per screen, after its buttons exist. Each call adds new shortcuts, and Qt does not
// emit activated() for two enabled ones that share the same keys.
void ScreenSupport::prepareButtons(QWidget* screen) {
    for (QPushButton* b : screen->findChildren<QPushButton*>()) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setMinimumHeight(30);
        // Outside a dialog a button only answers Enter when it is auto-default.
        b->setAutoDefault(true);
        const QChar letter = altLetter(b->objectName());
        if (letter.isNull()) continue;
        // A shortcut of its own rather than an "&" in the caption: captions
        // are read back as the screen's mode, and a new caption would drop
        // the button's own shortcut. Qt fires it only in the active screen.
        const QKeySequence keys(QStringLiteral("Alt+") + letter);
        // Held by the screen, not the button: the shortcut of a hidden button
        // does not answer, and the key would type its letter into the
        // focused box instead (an "r" in a quantity).
        auto* shortcut = new QShortcut(keys, screen);
        // With b as the context object the connection ends when the button is destroyed, though
        // the shortcut lives on with the screen.
        QObject::connect(shortcut, &QShortcut::activated, b, [b] {
            if (b->isVisible() && b->isEnabled()) b->click();
        });
        b->setToolTip(keys.toString(QKeySequence::NativeText));
    }
    if (auto* exit = screen->findChild<QAbstractButton*>(QStringLiteral("BtnExit"))) {
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), screen);
        // Escape answers only while the focus is inside this screen.
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(escape, &QShortcut::activated, exit, [exit] {
            if (exit->isVisible() && exit->isEnabled()) exit->click();
        });
    }
}

void ScreenSupport::searchOnEnter(QComboBox* list, QAbstractButton* search) {
    // Enter must not add the typed text to the list's entries.
    list->setInsertPolicy(QComboBox::NoInsert);
    // A list that is not editable has no line edit, so Enter is not connected.
    if (QLineEdit* edit = list->lineEdit()) {
        QObject::connect(edit, &QLineEdit::returnPressed, search, [search] {
            if (search->isVisible() && search->isEnabled()) search->click();
        });
    }
}

bool ScreenSupport::mayClose(bool unsaved) {
    if (!unsaved) return true;
    // No is the default button, so a hasty Enter keeps the screen open.
    return MessageService::show(QStringLiteral("¿Desea salir sin guardar?"), QStringLiteral("Confirmacion"),
                                MessageService::Question, MessageService::YesNoDefaultNo) == MessageService::Yes;
}

bool ScreenSupport::paintMissing(const QList<QPair<QWidget*, bool>>& fields, const QColor& filledColor) {
    bool missing = false;
    // Looks at all fields before painting. With nothing missing no palette changes; with one of
    // three missing, that one turns dark red, the other two get filledColor and the result is
    // true.
    for (const auto& f : fields) missing = missing || f.second;
    if (!missing) return false;
    for (const auto& f : fields) {
        QPalette p = f.first->palette();
        p.setColor(QPalette::Base, f.second ? colorFromValue(Palette::DarkRed) : filledColor);
        f.first->setPalette(p);
    }
    return true;
}

// True means a field was refused and the caller must not save. It stops at the first problem, so
// the user sees one message at a time; generalLine may be null.
bool ScreenSupport::refuseUnfitFields(const QList<QWidget*>& fields, QLabel* generalLine) {
    for (QWidget* field : fields) {
        const QString found = FieldLimits::problem(field->objectName(), FieldLimits::textOf(field));
        if (found.isEmpty()) continue;
        const QString text = found + QStringLiteral(" No se guardó nada.");
        MessageService::show(text, QStringLiteral("Atención!"), MessageService::Exclamation);
        if (generalLine) showFailure(generalLine, text);
        // Set after the modal box has closed, as the box takes the focus while it is open.
        field->setFocus();
        return true;
    }
    return false;
}
