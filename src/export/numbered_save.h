#pragma once

#include <QString>
#include <functional>

#include "export_result.h"

class XlsxWorkbook;

// Writes a workbook into its folder without ever replacing a file: the first
// free name of nameOf(1), nameOf(2) … is taken.
class NumberedSave {
public:
    // The folder is made when missing. On success ok, path and renamed are
    // set and the message is left to the caller; on failure the message says
    // why, naming wanted, the file the user asked for.
    static ExportResult save(XlsxWorkbook& workbook, const QString& folder, const QString& wanted,
                             const std::function<QString(int n)>& nameOf);
    // "No se pudo generar <file>: <why>".
    static QString failure(const QString& file, const QString& why);
};
