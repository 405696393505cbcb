#pragma once

#include <QString>

// The outcome of writing one workbook.
struct ExportResult {
    bool ok = false;
    // The file written; empty on failure.
    QString path;
    // Where the file went, or why none was written (naming the file), in
    // words for the screen's general line.
    QString message;
    // True when a file of the document's own name was already there and the
    // workbook went under a numbered name instead.
    bool renamed = false;
};
