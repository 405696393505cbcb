/*
 * Splits accented letters into letter and mark, drops the marks and folds case: "Ñ" gives "n".
 */
#include "folded_text.h"

QString FoldedText::of(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing) out.append(c);
    return out.toCaseFolded();
}
