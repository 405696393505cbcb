#pragma once

#include <QString>
#include <functional>

#include "export_result.h"
#include "new_file.h"

class XlsxWorkbook;

// Writes a workbook or any other file for people into its folder without
// ever replacing a file: the first free name of nameOf(1), nameOf(2) … is
// taken.
class NumberedSave {
public:
    // Writes the file at a path where none is; says Exists when another
    // file took the name first.
    using Writer = std::function<NewFile::Outcome(const QString& path, QString* why)>;

    // The folder is made when missing. On success ok, path and renamed are
    // set and the message is left to the caller; on failure the message says
    // why, naming wanted, the file the user asked for.
    static ExportResult save(XlsxWorkbook& workbook, const QString& folder, const QString& wanted,
                             const std::function<QString(int n)>& nameOf);
    static ExportResult save(const Writer& writeTo, const QString& folder, const QString& wanted,
                             const std::function<QString(int n)>& nameOf);
    // "No se pudo generar <file>: <why>".
    static QString failure(const QString& file, const QString& why);
};
