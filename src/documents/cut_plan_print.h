#pragma once

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QString>

#include "cut_layout.h"
#include "export_result.h"

class QPagedPaintDevice;
class QPrintPreviewDialog;
class QWidget;

// The cutting plan of a cut list on paper: one landscape page per sheet,
// headed by the job, the material, which sheet of how many, the board and
// the material's waste, the sheet drawn to scale below.
class CutPlanPrint {
public:
    static QString folderName() { return QStringLiteral("PDF"); }
    // "DESPIECE_<job>.PDF" (the job's text as a file may name it); n >= 2
    // numbers it.
    static QString fileName(const QString& job, int n = 1);
    // Letter, landscape, 10 mm margins.
    static QPageLayout pageLayout();
    // The heading line of a sheet's page.
    static QString sheetHeading(const CutLayout& layout, int index);
    // Paints every sheet on the device; the number of pages painted.
    static int paint(const QList<CutLayout>& layouts, const QString& job,
                     QPagedPaintDevice* device);
    static QByteArray pdf(const QList<CutLayout>& layouts, const QString& job);
    // Written into the PDF folder under baseFolder, never replacing a file.
    static ExportResult writePdf(const QList<CutLayout>& layouts, const QString& job,
                                 const QString& baseFolder);
    // The print preview, opened over parent (not modally); deletes itself when closed.
    static QPrintPreviewDialog* preview(const QList<CutLayout>& layouts, const QString& job,
                                        QWidget* parent);
};
