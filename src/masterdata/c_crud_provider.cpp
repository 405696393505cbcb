/*
 * Ties the shared party SQL to the providers: each method passes its arguments to PartyStore with
 * the Providers kind and returns the result unchanged. Searches name the consult connection here,
 * while writes pass none. An update also brings its own not-found text.
 */
#include "c_crud_provider.h"

#include "c_connections.h"
#include "party_store.h"

RowTable C_CRUD_Provider::Charge_List_Provider(const QString& searchKind, const QString& text) {
    return TRAER_ARRAY_List_Provider(searchKind, text, C_Connections::StringConnect_Access_consult());
}

// Takes the connection as a parameter, so a caller can run the same search on another one.
RowTable C_CRUD_Provider::TRAER_ARRAY_List_Provider(const QString& searchKind, const QString& text,
                                                    const QString& connectionString) {
    return PartyStore::list(PartyStore::Providers, searchKind, text, connectionString);
}

// The order of the texts must be the one PartyStore::add takes; the compiler cannot notice two of
// them swapped.
QString C_CRUD_Provider::Add_Provider(const QString& Name, const QString& IdDocument, const QString& Documents,
                                      const QString& StreetAddress, const QString& Phone, const QString& Email,
                                      const QString& Observations, qint64 Id_User) {
    return PartyStore::add(PartyStore::Providers, Name, IdDocument, Documents, StreetAddress, Phone, Email,
                           Observations, Id_User);
}

QString C_CRUD_Provider::Update_Provider(qint64 id, const QString& Name, const QString& IdDocument,
                                         const QString& Documents, const QString& StreetAddress,
                                         const QString& Phone, const QString& Email, const QString& Observations,
                                         qint64 Id_User) {
    // The kind and the id come first, then the same fields in the same order as in Add_Provider,
    // and the text for the report last.
    return PartyStore::update(PartyStore::Providers, id, Name, IdDocument, Documents, StreetAddress, Phone, Email,
                              Observations, Id_User, updateNotFoundText());
}

QString C_CRUD_Provider::Delete_Provider(const QString& id) { return PartyStore::remove(PartyStore::Providers, id); }
