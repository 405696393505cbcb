#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "export_result.h"

class QLabel;

// What the quotation and invoice screen shows about its workbooks on its
// general line, and the one-click way to the folder of a written workbook.
class ExportLine {
public:
    static QString invoiceProgress() { return QStringLiteral("Generando factura...."); }
    static QString collectionBillProgress() {
        return QStringLiteral("Generando Cuenta de cobro....");
    }
    // A progress text in dark green, painted at once: the workbook is written
    // before the event loop runs again.
    static void showProgress(QLabel* line, const QString& text);

    // operation + " realizada con exito!" in dark green when every workbook
    // was written, followed by where they went (writtenText) and a note for
    // each one written under a numbered name. When one failed, the document
    // is still stored: the line says so in dark red with every failure's
    // message.
    static QString outcomeText(const QString& operation, const QVector<ExportResult>& results);
    // "En <folder>: <file>, <file>": the folder that holds every file
    // written and each file's name within it; empty when none was written.
    static QString writtenText(const QStringList& paths);
    static bool outcomeFailed(const QVector<ExportResult>& results);
    static void showOutcome(QLabel* line, const QString& operation,
                            const QVector<ExportResult>& results);

    // Opens the folder that holds the file with the desktop's own file
    // browser; false when the desktop has none that answers.
    static bool openFolder(const QString& filePath);
    // What the line says when the folder could not be opened: that, and
    // where the files are, so that the path can be copied from the line.
    static QString folderNotOpenedText(const QStringList& paths);
};
