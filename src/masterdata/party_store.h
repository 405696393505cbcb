#pragma once

#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include "row_table.h"

// The SQL that clients and providers share: both tables have the same columns
// and are searched, written and deleted the same way. The table name comes
// only from the Kind, never from the caller's text.
class PartyStore {
public:
    enum Kind { Clients, Providers };

    // Name, document type text, number, address, phone, e-mail, observations
    // and document type id of the records whose name ("Name") or, for any
    // other searchKind, document number equals text. Oldest first; empty after
    // the not-found message "La consulta realizada NO existe!!!".
    static RowTable list(Kind kind, const QString& searchKind, const QString& text,
                         const QString& connectionString);

    // "OK" or an empty text after the write report.
    static QString add(Kind kind, const QString& Name, const QString& IdDocument, const QString& Documents,
                       const QString& StreetAddress, const QString& Phone, const QString& Email,
                       const QString& Observations, qint64 Id_User);
    // A record that is not there is a failure reported with notFoundText.
    static QString update(Kind kind, qint64 id, const QString& Name, const QString& IdDocument,
                          const QString& Documents, const QString& StreetAddress, const QString& Phone,
                          const QString& Email, const QString& Observations, qint64 Id_User,
                          const QString& notFoundText);
    // Refused while other records (documents, prices) still name it.
    static QString remove(Kind kind, const QString& id);

    // The search lists' entries, names (byName) or document numbers, with
    // their keys (0 key, 1 text), in key order: at most limit after the key
    // after, of the records whose name or number holds the text holding
    // (letter case and accents aside; every record when it is empty). No
    // record is an answer, not a failure.
    static RowTable entries(Kind kind, bool byName, const QString& holding, qint64 after, int limit);
    // How many records' names or numbers hold the text, as entries() reads them.
    static qint64 countHolding(Kind kind, bool byName, const QString& holding);
    // The name or number of the oldest record whose name or number is text,
    // letter case and accents aside; empty when there is none.
    static QString entryEqualTo(Kind kind, bool byName, const QString& text);

    // The condition (on the table's own name) that a record's name (byName)
    // or document number holds the text, as entries() matches it, with its
    // bound values appended to binds; for other data classes that narrow
    // their rows to such records.
    static QString holdingCondition(Kind kind, bool byName, const QString& holding, QVariantList* binds);

    // The key of the newest record; what an insert just made.
    static qint64 newestId(Kind kind);

    static QString searchNotFoundText() { return QStringLiteral("La consulta realizada NO existe!!!"); }

private:
    static QString table(Kind kind);
};
