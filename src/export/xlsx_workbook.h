#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class XlsxSheet;

// An .xlsx workbook opened from a template, edited without any spreadsheet
// program and saved as a new file. Parts that are not edited are carried
// over byte for byte.
class XlsxWorkbook {
public:
    enum class Error {
        None,
        TemplateMissing,  // no file at the template's path
        TemplateInvalid,  // not a zip package, or its workbook part is unreadable
        TemplateTooLarge, // far larger than a template; not read (errorDetail names the file and size)
        SheetMissing,     // no sheet of that name, or its part is missing
        SheetInvalid,     // the sheet's part is there but is no readable worksheet
        TargetExists,     // saveAs never replaces a file
        SaveFailed,       // the new file could not be written
    };

    XlsxWorkbook();
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // A template above largestTemplate() bytes is refused before any of it
    // is read.
    bool open(const QString& templatePath);
    static constexpr qint64 largestTemplate() { return 20 * 1024 * 1024; }
    // The same from the package's bytes, as a template file holds them.
    bool openPackage(const QByteArray& package);

    // The sheet named so, found through the workbook's own relations; owned
    // by the workbook. Null (and Error::SheetMissing) when there is none.
    XlsxSheet* sheet(const QString& name);

    // Writes the template with every change to path: first into a temporary
    // file beside it, then renamed into place, so no half-written workbook
    // is ever left at path. Refuses a path where a file already exists.
    // Formulas are marked to be recalculated when the file is opened.
    bool saveAs(const QString& path);

    Error error() const;
    // What the system said, when it said anything.
    QString errorDetail() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
