/*
 * Builds the comparison key of a nick by splitting letters from their marks, dropping the marks
 * and joining the rest again.
 */
#include "nick_key.h"

QString NickKey::of(const QString& nick) {
    const QString decomposed = nick.simplified().toUpper().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed.at(i);
        if (c.category() == QChar::Mark_NonSpacing) {
            // Only a tilde right after N is kept, so "Ñ" survives while "Ã" becomes "A".
            const bool tildeOnN = c.unicode() == 0x0303 && i > 0 && decomposed.at(i - 1) == QLatin1Char('N');
            if (!tildeOnN) continue;
        }
        out += c;
    }
    return out.normalized(QString::NormalizationForm_C);
}
