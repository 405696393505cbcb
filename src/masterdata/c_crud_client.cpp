/*
 * Ties the shared party SQL to the clients: each method passes its arguments to PartyStore with
 * the Clients kind and returns the result unchanged. Searches name the consult connection here,
 * while writes pass none. The class keeps no state between calls.
 */
#include "c_crud_client.h"

#include "c_connections.h"
#include "error_reports.h"
#include "party_store.h"

// The two-argument form is the one Client_Crud stores as Setup::search.
RowTable C_CRUD_client::Charge_List_Client(const QString& searchKind, const QString& text) {
    return TRAER_ARRAY_List_Client(searchKind, text, C_Connections::StringConnect_Access_consult());
}

RowTable C_CRUD_client::TRAER_ARRAY_List_Client(const QString& searchKind, const QString& text,
                                                const QString& connectionString) {
    return PartyStore::list(PartyStore::Clients, searchKind, text, connectionString);
}

// Seven of the parameters are texts, so a swapped pair would still compile and store values in the
// wrong fields; the order must match the call in PartyCrud::Insert.
QString C_CRUD_client::Add_Client(const QString& Name, const QString& IdDocument, const QString& Documents,
                                  const QString& StreetAddress, const QString& Phone, const QString& Email,
                                  const QString& Observations, qint64 Id_User) {
    return PartyStore::add(PartyStore::Clients, Name, IdDocument, Documents, StreetAddress, Phone, Email,
                           Observations, Id_User);
}

QString C_CRUD_client::Update_Client(qint64 id, const QString& Name, const QString& IdDocument,
                                     const QString& Documents, const QString& StreetAddress, const QString& Phone,
                                     const QString& Email, const QString& Observations, qint64 Id_User) {
    return PartyStore::update(PartyStore::Clients, id, Name, IdDocument, Documents, StreetAddress, Phone, Email,
                              Observations, Id_User, ErrorReports::userNotFoundText());
}

// The id is a text here, though Update_Client takes a number: PartyCrud::Delete converts it before
// the call.
QString C_CRUD_client::Delete_client(const QString& id) { return PartyStore::remove(PartyStore::Clients, id); }
