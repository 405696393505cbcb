#pragma once

#include <QString>
#include <QtGlobal>

#include "row_table.h"

// The clients' SQL. The client search is also the one the sales screens use
// to pick a client.
class C_CRUD_client {
public:
    // Fields: 0 Name, 1 document type text, 2 Documents, 3 StreetAddress,
    // 4 Phone, 5 Email, 6 Observations, 7 IdDocument. searchKind "Name"
    // searches by name, anything else by document number.
    static RowTable Charge_List_Client(const QString& searchKind, const QString& text);
    static RowTable TRAER_ARRAY_List_Client(const QString& searchKind, const QString& text,
                                            const QString& connectionString);
    // Each returns "OK", or an empty text after the write report.
    static QString Add_Client(const QString& Name, const QString& IdDocument, const QString& Documents,
                              const QString& StreetAddress, const QString& Phone, const QString& Email,
                              const QString& Observations, qint64 Id_User);
    static QString Update_Client(qint64 id, const QString& Name, const QString& IdDocument,
                                 const QString& Documents, const QString& StreetAddress, const QString& Phone,
                                 const QString& Email, const QString& Observations, qint64 Id_User);
    static QString Delete_client(const QString& id);
};
