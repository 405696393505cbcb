#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The text of a PDF file as a reader of it gets it, through pdftotext
// (poppler-utils), in the order it was written: slanted text included.
namespace PdfText {

// One text per page; empty when the file cannot be read.
inline QStringList pages(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!out.isEmpty() && out.last().trimmed().isEmpty()) out.removeLast();
    return out;
}

// Line breaks and blanks collapsed, so that phrases match however they wrapped.
inline QString flat(const QString& text) { return text.simplified(); }

// Every page as one flat text.
inline QString all(const QString& pdf) { return flat(pages(pdf).join(u' ')); }

}  // namespace PdfText
