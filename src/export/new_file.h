#pragma once

#include <QByteArray>
#include <QString>

// A file for people (a workbook, a PDF) written whole or not at all: first
// under a hidden part name beside the target, readable by its user alone,
// then renamed into place, which never replaces a file that is already there.
class NewFile {
public:
    enum class Outcome { Written, Exists, Failed };
    // why, on Failed, says what the system said.
    static Outcome write(const QString& path, const QByteArray& bytes, QString* why);
};
