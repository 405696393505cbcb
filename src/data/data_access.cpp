/*
 * Runs statements through Database and hands failures to ErrorReports, so that a caller gets a
 * plain result: a table, a number, a key or a text. An empty read or an unchanged row is no
 * failure to Database; the methods here turn it into NoRow where their contract asks for it, and
 * then report it like an engine error. The grouped writes send several statements one after
 * another, so only an open unit, as transaction() provides, makes them all or nothing. What
 * differs between engines is asked of SqlDialect.
 */
#include "data_access.h"

#include "database.h"
#include "sql_dialect.h"
#include "transaction.h"

QString DataAccess::exactly() { return SqlDialect::exactly(); }

QString DataAccess::forUpdate() { return SqlDialect::forUpdate(); }

QString DataAccess::notIndexed(const QString& column, bool text) { return SqlDialect::notIndexed(column, text); }

bool DataAccess::onServer() { return SqlDialect::current() == DatabaseSettings::PostgreSQL; }

// An empty lock statement means this engine needs none, and the answer is true without a call to
// the database. Otherwise kind is bound as its one value, and under the default AnyRows a
// statement that changes no row still counts as success.
bool DataAccess::lockNumbering(const QString& connectionString, const QString& kind) {
    const QString sql = SqlDialect::numberingLock();
    return sql.isEmpty() || write(connectionString, sql, {kind}, ErrorReports::userNotFoundText()) == ok();
}

RowTable DataAccess::readTable(const QString& connectionString, const QString& sql, const QVariantList& binds,
                               const QString& notFoundText, ErrorReports::TimeoutHandling timeout,
                               DbError::Kind* outcome) {
    RowTable table;
    DbError error;
    // select() leaves error untouched on success, so the empty table has to be marked as a failure
    // here.
    if (Database::select(connectionString, sql, binds, &table, &error) && table.isEmpty())
        error.kind = DbError::NoRow;
    // Set on success and failure alike, so a caller can tell an empty table caused by NoRow from
    // one caused by a timeout.
    if (outcome) *outcome = error.kind;
    if (error.failed()) {
        ErrorReports::readError(error, notFoundText, timeout);
        return RowTable();
    }
    return table;
}

RowTable DataAccess::readRows(const QString& connectionString, const QString& sql, const QVariantList& binds,
                              const QString& notFoundText, ErrorReports::TimeoutHandling timeout) {
    RowTable table;
    DbError error;
    if (Database::select(connectionString, sql, binds, &table, &error)) return table;
    ErrorReports::readError(error, notFoundText, timeout);
    return RowTable();
}

qint64 DataAccess::readNumber(const QString& connectionString, const QString& sql, const QVariantList& binds,
                              const QString& notFoundText, ErrorReports::TimeoutHandling timeout) {
    RowTable table;
    DbError error;
    if (Database::select(connectionString, sql, binds, &table, &error) && table.isEmpty())
        error.kind = DbError::NoRow;
    if (error.failed()) {
        ErrorReports::readError(error, notFoundText, timeout);
        return 0;
    }
    // A null or non-numeric field also becomes 0, so a caller cannot tell a count of 0 from a
    // reported failure by the result alone.
    return table.value(0, 0).toLongLong();
}

QString DataAccess::write(const QString& connectionString, const QString& sql, const QVariantList& binds,
                          const QString& notFoundText, RowRule rule) {
    DbError error;
    qint64 affected = 0;
    if (Database::exec(connectionString, sql, binds, &affected, &error) && rule == AtLeastOneRow && affected == 0)
        error.kind = DbError::NoRow;
    if (error.failed()) {
        ErrorReports::writeError(error, notFoundText);
        return QString();
    }
    return ok();
}

QString DataAccess::writeRows(const QString& connectionString, const QString& head, const QList<QVariantList>& rows,
                              const QString& notFoundText) {
    // Groups of 64, 32 ... 1 rows: few statement texts, each prepared once.
    int at = 0;
    // 100 rows go out as 64, 32 and 4. No rows at all means no statement and "OK".
    while (at < rows.size()) {
        int group = 64;
        while (group > rows.size() - at) group /= 2;
        // The placeholders are counted on the group's first row, so its other rows must hold just
        // as many values: three give (?, ?, ?).
        const int columns = int(rows[at].size());
        const QString one = QLatin1Char('(') + QStringLiteral("?, ").repeated(columns - 1) + QStringLiteral("?)");
        QStringList values;
        QVariantList binds;
        for (int r = at; r < at + group; ++r) {
            values << one;
            binds << rows[r];
        }
        // The first group that fails ends the loop; groups already sent stay written unless the
        // caller's unit rolls them back.
        if (write(connectionString, head + QStringLiteral(" VALUES ") + values.join(QStringLiteral(", ")), binds,
                  notFoundText) != ok())
            return QString();
        at += group;
    }
    return ok();
}

QString DataAccess::updateRows(const QString& connectionString, const QString& table, const QString& keyColumn,
                               const QStringList& columns, const QList<QVariantList>& rows,
                               const QString& notFoundText) {
    // The values' columns are column1, column2 ... on both engines.
    QStringList sets;
    // Numbering starts at 2 because column1 is the key: columns A and B give A = v.column2 and B =
    // v.column3.
    for (int c = 0; c < columns.size(); ++c) sets << QStringLiteral("%1 = v.column%2").arg(columns[c]).arg(c + 2);
    int at = 0;
    while (at < rows.size()) {
        int group = 64;
        while (group > rows.size() - at) group /= 2;
        // Each column's type from the first of its values that is not null.
        QStringList parameters;
        // One pass more than there are columns, since value 0 of each row is the key.
        for (int c = 0; c <= columns.size(); ++c) {
            QVariant sample;
            for (int r = at; r < at + group && sample.isNull(); ++r) sample = rows[r].value(c);
            parameters << SqlDialect::typedParameter(sample);
        }
        const QString one = QLatin1Char('(') + parameters.join(QStringLiteral(", ")) + QLatin1Char(')');
        QStringList values;
        QVariantList binds;
        for (int r = at; r < at + group; ++r) {
            values << one;
            binds << rows[r];
        }
        // For table T, key Id and one column A this reads UPDATE T SET A = v.column2 FROM (VALUES
        // ...) AS v WHERE T.Id = v.column1. The binds follow the same order, row by row with the
        // key first.
        const QString sql = QStringLiteral("UPDATE %1 SET %2 FROM (VALUES %3) AS v WHERE %1.%4 = v.column1")
                                .arg(table, sets.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                                     keyColumn);
        DbError error;
        qint64 affected = 0;
        // The count must match exactly. A key that names no row leaves it short, and so does a key
        // given twice in one group, because the row it names is updated only once.
        if (Database::exec(connectionString, sql, binds, &affected, &error) && affected != group)
            error.kind = DbError::NoRow;
        if (error.failed()) {
            ErrorReports::writeError(error, notFoundText);
            return QString();
        }
        at += group;
    }
    return ok();
}

qint64 DataAccess::insert(const QString& connectionString, const QString& sql, const QVariantList& binds,
                          const QString& notFoundText) {
    DbError error;
    qint64 key = -1;
    if (!Database::insert(connectionString, sql, binds, &key, &error)) {
        ErrorReports::writeError(error, notFoundText);
        return -1;
    }
    return key;
}

QString DataAccess::transaction(const QString& connectionString, const std::function<bool()>& work) {
    Transaction unit(connectionString);
    DbError error;
    // When the unit cannot begin, work is never called.
    if (!unit.begin(&error)) {
        ErrorReports::writeError(error, ErrorReports::userNotFoundText());
        return QString();
    }
    if (!work()) return QString();  // rolled back when unit ends
    // work may have returned true and the commit still fail, so whatever work handed out through
    // its captures, such as new keys, holds only once "OK" comes back.
    if (!unit.commit(&error)) {
        ErrorReports::writeError(error, ErrorReports::userNotFoundText());
        return QString();
    }
    return ok();
}
