#include "screen_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>

#include "colors.h"
#include "list_typing.h"
#include "twips.h"

namespace {
void showLine(QLabel* line, const QString& text, qint32 color) {
    QPalette p = line->palette();
    p.setColor(QPalette::WindowText, colorFromValue(color));
    line->setPalette(p);
    line->setText(text);
    line->show();
}

QMdiSubWindow* frameOf(QWidget* screen) {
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

QString ScreenSupport::foldedText(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing) out.append(c);
    return out.toCaseFolded();
}

int ScreenSupport::listPosition(const QComboBox* list) {
    const QString text = list->currentText();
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
    if (pos < 0 || list->currentText() == list->itemText(pos)) return;
    list->setCurrentIndex(pos);
    list->setEditText(list->itemText(pos));
}

bool ScreenSupport::chooseText(QComboBox* list, const QString& text) {
    const int pos = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (pos < 0) return false;
    list->setCurrentIndex(pos);
    return true;
}

void ScreenSupport::focusFirstField(QWidget* screen) {
    for (QWidget* w = screen->nextInFocusChain(); w && w != screen; w = w->nextInFocusChain()) {
        if (!screen->isAncestorOf(w)) continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(screen)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void ScreenSupport::setScreenHeight(QWidget* screen, int twips) {
    const int h = Twips::toPixelsY(twips, screen);
    screen->setFixedHeight(h);
    if (QMdiSubWindow* frame = frameOf(screen)) frame->adjustSize();
}

void ScreenSupport::closeScreen(QWidget* screen) {
    if (QMdiSubWindow* frame = frameOf(screen)) frame->close();
    else screen->close();
}
