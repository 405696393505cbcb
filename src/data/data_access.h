#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

#include "db_error.h"
#include "error_reports.h"
#include "row_table.h"

// The three ways an operation reaches the database, each followed by its
// error report. Every user value is a bound parameter.
class DataAccess {
public:
    enum RowRule { AnyRows, AtLeastOneRow };

    // Row-table read: every row, or an empty table after the read report.
    // A query that gives no row is the not-found case. outcome, when given,
    // receives the failure kind (None on success).
    static RowTable readTable(const QString& connectionString, const QString& sql,
                              const QVariantList& binds, const QString& notFoundText,
                              ErrorReports::TimeoutHandling timeout = ErrorReports::ReportTimeout,
                              DbError::Kind* outcome = nullptr);

    // Row-table read where no row is an answer, not a failure (the entries
    // of a list holding a typed text): every row, none, or an empty table
    // after the read report of the engine's failure.
    static RowTable readRows(const QString& connectionString, const QString& sql, const QVariantList& binds,
                             const QString& notFoundText,
                             ErrorReports::TimeoutHandling timeout = ErrorReports::ReportTimeout);

    // Count or identifier read: field 0 of the first row, or 0 after the read
    // report (no row is the not-found case).
    static qint64 readNumber(const QString& connectionString, const QString& sql,
                             const QVariantList& binds, const QString& notFoundText,
                             ErrorReports::TimeoutHandling timeout = ErrorReports::ReportTimeout);

    // Write: "OK", or an empty text after the write report. With AtLeastOneRow
    // a statement that changes no row is the not-found case.
    static QString write(const QString& connectionString, const QString& sql, const QVariantList& binds,
                         const QString& notFoundText, RowRule rule = AnyRows);

    // Rows written with one INSERT per group of rows rather than one per row
    // (a server answers each statement across the network): head is
    // "INSERT INTO Table (A, B, C)", each row holds a value per column, in
    // the rows' order. "OK", or an empty text after the write report.
    static QString writeRows(const QString& connectionString, const QString& head, const QList<QVariantList>& rows,
                             const QString& notFoundText);

    // Rows of table changed a group at a time (UPDATE ... FROM VALUES): each
    // of rows holds the key (keyColumn's value) and then a value for each of
    // columns. Every key must name a row (otherwise the not-found case).
    // "OK", or an empty text after the write report; use inside a unit.
    static QString updateRows(const QString& connectionString, const QString& table, const QString& keyColumn,
                              const QStringList& columns, const QList<QVariantList>& rows,
                              const QString& notFoundText);

    // Insert: the new row's key, or -1 after the write report.
    static qint64 insert(const QString& connectionString, const QString& sql, const QVariantList& binds,
                         const QString& notFoundText);

    // Runs work as one unit: "OK" when work returns true and the commit holds,
    // otherwise an empty text and nothing of the unit is stored. The writes
    // inside report their own failures (so work returns false without a
    // further box); a failed begin or commit goes to the write report here.
    static QString transaction(const QString& connectionString, const std::function<bool()>& work);

    static QString ok() { return QStringLiteral("OK"); }

    // A condition on a text column that ignores letter case, bound with
    // caseVariants(value). Master texts are stored upper-cased, so the
    // upper-cased value is tried as well (andrés finds ANDRÉS); SQLite's
    // columns also fold ASCII letters, the server's compare as stored.
    static QString equalsIgnoringCase(const QString& column) {
        return QStringLiteral("(%1 = ? OR %1 = ?)").arg(column);
    }
    static QVariantList caseVariants(const QString& value) { return {value, value.toUpper()}; }

    // After a text compared with "= ?": the comparison sees letter case and
    // accents, whatever the column's own rule (the engine's words for it).
    static QString exactly();
    // After a SELECT inside a unit: the rows it reads stay the unit's until it
    // ends, so that another terminal neither changes them meanwhile nor acts
    // on what they held before (nothing to add on SQLite, whose unit holds
    // the whole file).
    static QString forUpdate();
    // column where no index of it should answer the condition (SqlDialect::notIndexed).
    static QString notIndexed(const QString& column, bool text = true);
    // Whether the program's database is on a server. Its planner, costing
    // pages as read from a disk, reads a large table whole to join it to a
    // few hundred rows, where SQLite looks each up by its index: a statement
    // may then ask for those lookups in its own words (a subquery per row).
    static bool onServer();
    // Inside a unit, before a number of the given kind is chosen: no other
    // terminal chooses a number of that kind until this unit ends. False
    // after the write report when the engine refused.
    static bool lockNumbering(const QString& connectionString, const QString& kind);
};
