#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <memory>

#include "workbook_cell.h"

// One worksheet of an open workbook, changed in memory. Every setter keeps
// the style index the cell already had and returns false, changing nothing,
// for an address outside the sheet or a value a cell cannot hold.
class XlsxSheet {
public:
    ~XlsxSheet();
    XlsxSheet(const XlsxSheet&) = delete;
    XlsxSheet& operator=(const XlsxSheet&) = delete;

    QString name() const;

    // Written inline, so no shared-string table needs to change.
    bool setText(const QString& address, const QString& text);
    bool setNumber(const QString& address, double value);
    // A serial day number; the cell's own (date) style shows it.
    bool setDate(const QString& address, const QDate& date);
    bool setBlank(const QString& address);
    bool set(const WorkbookCell& cell);

private:
    friend class XlsxWorkbook;
    struct Impl;
    explicit XlsxSheet(std::unique_ptr<Impl> impl);
    // The sheet's part read from the package; null when it is not a worksheet.
    static std::unique_ptr<XlsxSheet> load(const QString& name, const QString& part,
                                           const QByteArray& xml, bool date1904);
    QString part() const;
    bool changed() const;
    // The part as it is to be saved: cached results of formulas are dropped
    // so that they are worked out again when the file is opened.
    QByteArray xml() const;

    std::unique_ptr<Impl> d;
};
