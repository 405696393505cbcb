/*
 * Declares the search, add, update and delete calls for providers, all static, so no object is
 * needed and nothing is remembered between calls.
 */
#pragma once

#include <QString>
#include <QtGlobal>

#include "row_table.h"

// The providers' SQL; the same record and search row as a client's.
class C_CRUD_Provider {
public:
    static RowTable Charge_List_Provider(const QString& searchKind, const QString& text);
    // Charge_List_Provider is this search with the consult connection filled in.
    static RowTable TRAER_ARRAY_List_Provider(const QString& searchKind, const QString& text,
                                              const QString& connectionString);
    static QString Add_Provider(const QString& Name, const QString& IdDocument, const QString& Documents,
                                const QString& StreetAddress, const QString& Phone, const QString& Email,
                                const QString& Observations, qint64 Id_User);
    // The id is a number here but a text in Delete_Provider.
    static QString Update_Provider(qint64 id, const QString& Name, const QString& IdDocument,
                                   const QString& Documents, const QString& StreetAddress, const QString& Phone,
                                   const QString& Email, const QString& Observations, qint64 Id_User);
    static QString Delete_Provider(const QString& id);

    // Update_Provider hands this to PartyStore::update, so that the message speaks of a provider.
    static QString updateNotFoundText() {
        return QStringLiteral("El proveedor no existe en la base de datos, intentelo de nuevo!");
    }
};
