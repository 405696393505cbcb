#pragma once

#include <QByteArray>
#include <QString>

#include "c_cartera.h"
#include "export_result.h"
#include "workshop_heading.h"

// A client's statement as a PDF file on letter paper: the workshop's
// heading, the client and period, what was owed before it, one line per
// invoice or receipt with the running balance, and what is owed at the end.
class StatementPrint {
public:
    static QString folderName() { return QStringLiteral("PDF"); }
    // "ESTADO_CUENTA_<client>_<from>_<to>.PDF"; n >= 2 numbers it.
    static QString fileName(const C_Cartera::Statement& s, int n = 1);
    static QByteArray pdf(const C_Cartera::Statement& s, const WorkshopHeading& workshop);
    // Written into the PDF folder under baseFolder, never replacing a file.
    static ExportResult writePdf(const C_Cartera::Statement& s, const WorkshopHeading& workshop,
                                 const QString& baseFolder);
};
