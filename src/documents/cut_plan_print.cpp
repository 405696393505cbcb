/*
 * Draws cut layouts one sheet to a page and delivers them as PDF bytes, a saved file or a print
 * preview. pdf() and preview() both go through paint() with the same page layout, so paper and
 * file match. writePdf() draws the whole PDF in memory first and hands the bytes to NumberedSave,
 * which settles the file name. The functions share no state.
 */
#include "cut_plan_print.h"

#include <QBuffer>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>

#include "cut_sheet_drawing.h"
#include "formats.h"
#include "new_file.h"
#include "numbered_save.h"

// "Closet 2/3" gives DESPIECE_CLOSET_2_3.PDF, and with n = 2 DESPIECE_CLOSET_2_3 (2).PDF. Accented
// letters and Ñ stay, because the expression uses Unicode properties.
QString CutPlanPrint::fileName(const QString& job, int n) {
    QString name = job.trimmed().toUpper();
    // Only what every file system takes; the rest becomes "_".
    static const QRegularExpression unsafe(QStringLiteral("[^\\w\\- ]"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    name.replace(unsafe, QStringLiteral("_"));
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    // Only a blank job gets here empty, since refused characters were replaced and not removed.
    if (name.isEmpty()) name = QStringLiteral("SIN_NOMBRE");
    // The cut to 60 comes before the number is added, so a long job cannot lose the number that
    // sets its files apart.
    name = QStringLiteral("DESPIECE_") + name.left(60);
    if (n >= 2) name += QStringLiteral(" (%1)").arg(n);
    return name + QStringLiteral(".PDF");
}

QPageLayout CutPlanPrint::pageLayout() {
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                       QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

// The index counts from 0 and is shown from 1. Waste belongs to the whole layout, so it reads the
// same on all of its sheets.
QString CutPlanPrint::sheetHeading(const CutLayout& layout, int index) {
    const CutBoard& b = layout.board;
    return QStringLiteral(
               "%1 · Tablero %2 de %3 · %4 × %5 × %6 mm%7 · desperdicio del material %8 %")
        .arg(layout.material)
        .arg(index + 1)
        .arg(layout.sheetCount())
        .arg(b.length)
        .arg(b.width)
        .arg(b.thickness)
        .arg(b.grain ? QStringLiteral(", con veta") : QString())
        .arg(Formats::programLocale().toString(layout.wastePercent(), 'f', 1));
}

int CutPlanPrint::paint(const QList<CutLayout>& layouts, const QString& job,
                        QPagedPaintDevice* device) {
    QPainter painter;
    if (!painter.begin(device)) return 0;
    const QRectF page(0, 0, device->width(), device->height());
    // At 300 dpi this is about 58 device units. The two heading lines take two of these and the
    // drawing starts at 2.5, leaving half a line between.
    const double line = device->logicalDpiY() / 72.0 * 14;  // a 14 pt line
    QFont heading = painter.font();
    heading.setBold(true);
    heading.setPointSizeF(12);
    QFont body = painter.font();
    body.setPointSizeF(10);
    int pages = 0;
    for (const CutLayout& layout : layouts)
        for (int s = 0; s < layout.sheetCount(); ++s) {
            // The device starts with a page open, so one is added only before later sheets. The
            // count runs across layouts, so a new material also starts on a new page.
            if (pages > 0) device->newPage();
            painter.setFont(heading);
            painter.drawText(QRectF(0, 0, page.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("DESPIECE · %1").arg(job));
            painter.setFont(body);
            painter.drawText(QRectF(0, line, page.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                             sheetHeading(layout, s));
            CutSheetDrawing::draw(&painter,
                                  QRectF(0, 2.5 * line, page.width(), page.height() - 2.5 * line),
                                  layout, s);
            ++pages;
        }
    painter.end();
    return pages;
}

QByteArray CutPlanPrint::pdf(const QList<CutLayout>& layouts, const QString& job) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    int pages = 0;
    {
        // The inner block destroys the writer before the buffer is read, so the PDF is complete by
        // then. Layout and resolution are set before painting starts, as paint() takes its
        // measures from the device.
        QPdfWriter writer(&buffer);
        writer.setPageLayout(pageLayout());
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Velmora"));
        writer.setTitle(fileName(job));
        pages = paint(layouts, job, &writer);
    }
    return pages > 0 ? buffer.data() : QByteArray();
}

ExportResult CutPlanPrint::writePdf(const QList<CutLayout>& layouts, const QString& job,
                                    const QString& baseFolder) {
    const QString wanted = fileName(job);
    const QByteArray bytes = pdf(layouts, job);
    ExportResult result;
    // With no sheets paint() returns 0 and pdf() gives no bytes, so nothing is written to disk.
    if (bytes.isEmpty()) {
        result.message = NumberedSave::failure(
            wanted, QStringLiteral("el despiece no tiene tableros que dibujar"));
        return result;
    }
    result = NumberedSave::save(
        [&bytes](const QString& path, QString* why) { return NewFile::write(path, bytes, why); },
        QDir::toNativeSeparators(baseFolder) + QDir::separator() + folderName(), wanted,
        [&job](int n) { return fileName(job, n); });
    if (result.ok)
        result.message =
            result.renamed
                ? QStringLiteral("Ya existía %1; el PDF se guardó como %2").arg(wanted, result.path)
                : QStringLiteral("PDF guardado en %1").arg(result.path);
    return result;
}

QPrintPreviewDialog* CutPlanPrint::preview(const QList<CutLayout>& layouts, const QString& job,
                                           QWidget* parent) {
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setPageLayout(pageLayout());
    printer->setDocName(fileName(job));
    auto* dialog = new QPrintPreviewDialog(printer, parent);
    dialog->setObjectName(QStringLiteral("CutPlanPreview"));
    dialog->setWindowTitle(QStringLiteral("Vista previa: ") + fileName(job));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog does not own the printer it is given. It is deleted on destroyed, which comes
    // after the dialog's own destructor has finished with it.
    QObject::connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    // The layouts and the job are copied: open() returns at once, and the preview may ask for
    // painting again long after the caller's own are gone.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [layouts, job](QPrinter* p) { paint(layouts, job, p); });
    dialog->open();
    return dialog;
}
