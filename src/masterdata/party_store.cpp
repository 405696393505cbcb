#include "party_store.h"

#include "c_connections.h"
#include "data_access.h"
#include "error_reports.h"
#include "formats.h"

QString PartyStore::table(Kind kind) {
    return kind == Clients ? QStringLiteral("Client") : QStringLiteral("Provider");
}

RowTable PartyStore::list(Kind kind, const QString& searchKind, const QString& text,
                          const QString& connectionString) {
    const QString column = searchKind == QLatin1String("Name") ? QStringLiteral("Name") : QStringLiteral("Documents");
    const QString sql =
        QStringLiteral("SELECT %1.Name, TC_Document.Description, %1.Documents, %1.StreetAddress, %1.Phone, "
                       "%1.Email, %1.Observations, %1.IdDocument "
                       "FROM TC_Document INNER JOIN %1 ON TC_Document.Id = %1.IdDocument "
                       "WHERE %2 ORDER BY %1.Id")
            .arg(table(kind), DataAccess::equalsIgnoringCase(table(kind) + QLatin1Char('.') + column));
    return DataAccess::readTable(connectionString, sql, DataAccess::caseVariants(text), searchNotFoundText());
}

QString PartyStore::add(Kind kind, const QString& Name, const QString& IdDocument, const QString& Documents,
                        const QString& StreetAddress, const QString& Phone, const QString& Email,
                        const QString& Observations, qint64 Id_User) {
    const QString sql = QStringLiteral("INSERT INTO %1 (Name, IdDocument, Documents, StreetAddress, Phone, Email, "
                                       "Observations, Id_user, CreateDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                            .arg(table(kind));
    return DataAccess::write(C_Connections::StringConnect_Access(), sql,
                             {Name, IdDocument, Documents, StreetAddress, Phone, Email, Observations, Id_User,
                              Formats::todayIso()},
                             ErrorReports::userNotFoundText());
}

QString PartyStore::update(Kind kind, qint64 id, const QString& Name, const QString& IdDocument,
                           const QString& Documents, const QString& StreetAddress, const QString& Phone,
                           const QString& Email, const QString& Observations, qint64 Id_User,
                           const QString& notFoundText) {
    const QString sql = QStringLiteral("UPDATE %1 SET Name = ?, IdDocument = ?, Documents = ?, StreetAddress = ?, "
                                       "Phone = ?, Email = ?, Observations = ?, CreateDate = ?, Id_user = ? "
                                       "WHERE %1.Id = ?")
                            .arg(table(kind));
    return DataAccess::write(C_Connections::StringConnect_Access(), sql,
                             {Name, IdDocument, Documents, StreetAddress, Phone, Email, Observations,
                              Formats::todayIso(), Id_User, id},
                             notFoundText, DataAccess::AtLeastOneRow);
}

QString PartyStore::remove(Kind kind, const QString& id) {
    // The statement must begin with "delete": that is how a refusal by the
    // foreign keys is told apart as a record still in use.
    const QString sql = QStringLiteral("delete from %1 WHERE %1.Id = ?").arg(table(kind));
    return DataAccess::write(C_Connections::StringConnect_Access(), sql, {id.trimmed()},
                             ErrorReports::userNotFoundText(), DataAccess::AtLeastOneRow);
}

qint64 PartyStore::newestId(Kind kind) {
    return DataAccess::readNumber(C_Connections::StringConnect_Access_consult(),
                                  QStringLiteral("SELECT max(%1.Id) FROM %1").arg(table(kind)), {},
                                  searchNotFoundText());
}
