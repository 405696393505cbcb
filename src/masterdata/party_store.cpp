/*
 * Builds the SQL for the Client and Provider tables, splicing in fixed table and column names and
 * binding the caller's values to placeholders. The searches by name in entries(), countHolding()
 * and entryEqualTo() rest on NameKey, a folded copy of the name that add() and update() write
 * beside it, while list() compares the stored columns. Reads use the consult connection and writes
 * the other one, except list(), whose caller hands it a connection string.
 */
#include "party_store.h"

#include "c_connections.h"
#include "data_access.h"
#include "error_reports.h"
#include "folded_text.h"
#include "formats.h"

QString PartyStore::table(Kind kind) {
    return kind == Clients ? QStringLiteral("Client") : QStringLiteral("Provider");
}

RowTable PartyStore::list(Kind kind, const QString& searchKind, const QString& text,
                          const QString& connectionString) {
    // searchKind is only compared, so no other column name can reach the statement.
    const QString column = searchKind == QLatin1String("Name") ? QStringLiteral("Name") : QStringLiteral("Documents");
    // The inner join leaves out a record whose IdDocument matches no TC_Document row: entries()
    // lists such a record, but this search does not find it.
    const QString sql =
        QStringLiteral("SELECT %1.Name, TC_Document.Description, %1.Documents, %1.StreetAddress, %1.Phone, "
                       "%1.Email, %1.Observations, %1.IdDocument "
                       "FROM TC_Document INNER JOIN %1 ON TC_Document.Id = %1.IdDocument "
                       "WHERE %2 ORDER BY %1.Id")
            .arg(table(kind), DataAccess::equalsIgnoringCase(table(kind) + QLatin1Char('.') + column));
    // caseVariants() supplies the values for the placeholders that equalsIgnoringCase() wrote into
    // the condition, so the two must stay paired.
    return DataAccess::readTable(connectionString, sql, DataAccess::caseVariants(text), searchNotFoundText());
}

namespace {

// A LIKE pattern that finds text anywhere, its own wildcards taken literally.
QString holdingPattern(const QString& text) {
    QString escaped = text;
    // The backslash goes first; doubled last, it would also double those put before % and _. For
    // example, 50%_a becomes %50\%\_a%.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// The condition on a name or number holding a text, and its bound values.
// Names are matched on the key the program folds (NameKey); a row written
// by another program without a key is matched on its name as stored.
// Numbers are stored upper-cased.
QString holdingIn(const QString& table, bool byName, const QString& holding, QVariantList* binds) {
    const QString folded = FoldedText::of(holding);
    // A number takes one placeholder and a name two, so the values are appended in the same branch
    // that returns the matching condition.
    if (!byName) {
        *binds << holdingPattern(folded.toUpper());
        return QStringLiteral("%1.Documents LIKE ? ESCAPE '\\'").arg(table);
    }
    *binds << holdingPattern(folded) << holdingPattern(holding.toUpper());
    // The folded pattern is bound first, for NameKey, and the upper-cased one second, for Name.
    // The outer parentheses keep the OR together when entries() puts AND before this condition.
    return QStringLiteral("(%1.NameKey LIKE ? ESCAPE '\\' OR (%1.NameKey IS NULL AND %1.Name LIKE ? ESCAPE '\\'))")
        .arg(table);
}

}  // namespace

QString PartyStore::holdingCondition(Kind kind, bool byName, const QString& holding, QVariantList* binds) {
    return holdingIn(table(kind), byName, holding, binds);
}

RowTable PartyStore::entries(Kind kind, bool byName, const QString& holding, qint64 after, int limit) {
    const QString t = table(kind);
    // The values must follow the placeholders from left to right: the key, then those holdingIn()
    // appends, then the limit.
    QVariantList binds = {after};
    QString where = QStringLiteral("%1.Id > ?").arg(t);
    if (!holding.isEmpty()) where += QStringLiteral(" AND ") + holdingIn(t, byName, holding, &binds);
    // With after 200 and limit 100, the page holds the first 100 matching records whose key is
    // above 200; gaps left by deleted keys do not shorten it.
    binds << limit;
    // In key order from a key, not skipping rows: a page far down the list
    // is read by the key's index as fast as the first.
    const QString sql = QStringLiteral("SELECT %1.Id, %1.%2 FROM %1 WHERE %3 ORDER BY %1.Id LIMIT ?")
                            .arg(t, byName ? QStringLiteral("Name") : QStringLiteral("Documents"), where);
    return DataAccess::readRows(C_Connections::StringConnect_Access_consult(), sql, binds, searchNotFoundText(),
                                ErrorReports::SilentTimeout);
}

qint64 PartyStore::countHolding(Kind kind, bool byName, const QString& holding) {
    const QString t = table(kind);
    QVariantList binds;
    const QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                            .arg(t, holdingIn(t, byName, holding, &binds));
    // count(*) answers with one row even when nothing matches, so a count of 0 is an ordinary
    // result and not an empty one.
    return DataAccess::readRows(C_Connections::StringConnect_Access_consult(), sql, binds, searchNotFoundText())
        .value(0, 0)
        .toLongLong();
}

QString PartyStore::entryEqualTo(Kind kind, bool byName, const QString& text) {
    const QString t = table(kind);
    QString sql;
    QVariantList binds;
    if (byName) {
        // Comparing a NULL NameKey with = never matches, so rows without a key need the second
        // branch on the stored name.
        sql = QStringLiteral("SELECT %1.Name FROM %1 WHERE %1.NameKey = ? OR (%1.NameKey IS NULL AND %2) "
                             "ORDER BY %1.Id LIMIT 1")
                  .arg(t, DataAccess::equalsIgnoringCase(t + QStringLiteral(".Name")));
        binds << FoldedText::of(text) << DataAccess::caseVariants(text);
    } else {
        sql = QStringLiteral("SELECT %1.Documents FROM %1 WHERE %2 ORDER BY %1.Id LIMIT 1")
                  .arg(t, DataAccess::equalsIgnoringCase(t + QStringLiteral(".Documents")));
        binds << DataAccess::caseVariants(text);
    }
    return DataAccess::readRows(C_Connections::StringConnect_Access_consult(), sql, binds, searchNotFoundText(),
                                ErrorReports::SilentTimeout)
        .text(0, 0);
}

QString PartyStore::add(Kind kind, const QString& Name, const QString& IdDocument, const QString& Documents,
                        const QString& StreetAddress, const QString& Phone, const QString& Email,
                        const QString& Observations, qint64 Id_User) {
    // NameKey is folded from the same Name in the same statement, so the name and its search key
    // cannot drift apart.
    const QString sql = QStringLiteral("INSERT INTO %1 (Name, IdDocument, Documents, StreetAddress, Phone, Email, "
                                       "Observations, Id_user, CreateDate, NameKey) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                            .arg(table(kind));
    return DataAccess::write(C_Connections::StringConnect_Access(), sql,
                             {Name, IdDocument, Documents, StreetAddress, Phone, Email, Observations, Id_User,
                              Formats::todayIso(), FoldedText::of(Name)},
                             ErrorReports::userNotFoundText());
}

QString PartyStore::update(Kind kind, qint64 id, const QString& Name, const QString& IdDocument,
                           const QString& Documents, const QString& StreetAddress, const QString& Phone,
                           const QString& Email, const QString& Observations, qint64 Id_User,
                           const QString& notFoundText) {
    // CreateDate and Id_user are set again here, so after a change they tell of the latest write,
    // not of the insert. NameKey has to be renewed too, or searches would go on matching the
    // former name.
    const QString sql = QStringLiteral("UPDATE %1 SET Name = ?, IdDocument = ?, Documents = ?, StreetAddress = ?, "
                                       "Phone = ?, Email = ?, Observations = ?, CreateDate = ?, Id_user = ?, "
                                       "NameKey = ? WHERE %1.Id = ?")
                            .arg(table(kind));
    // The id comes last, for the WHERE. An UPDATE that matches no row is no error in SQL, hence
    // AtLeastOneRow.
    return DataAccess::write(C_Connections::StringConnect_Access(), sql,
                             {Name, IdDocument, Documents, StreetAddress, Phone, Email, Observations,
                              Formats::todayIso(), Id_User, FoldedText::of(Name), id},
                             notFoundText, DataAccess::AtLeastOneRow);
}

QString PartyStore::remove(Kind kind, const QString& id) {
    // The statement must begin with "delete": that is how a refusal by the
    // foreign keys is told apart as a record still in use.
    const QString sql = QStringLiteral("delete from %1 WHERE %1.Id = ?").arg(table(kind));
    // The id arrives as text, so blanks around it are cut before it is compared with the key.
    return DataAccess::write(C_Connections::StringConnect_Access(), sql, {id.trimmed()},
                             ErrorReports::userNotFoundText(), DataAccess::AtLeastOneRow);
}

qint64 PartyStore::newestId(Kind kind) {
    // Newest means highest key, so the answer belongs to a given insert only while no other insert
    // has followed it.
    return DataAccess::readNumber(C_Connections::StringConnect_Access_consult(),
                                  QStringLiteral("SELECT max(%1.Id) FROM %1").arg(table(kind)), {},
                                  searchNotFoundText());
}
