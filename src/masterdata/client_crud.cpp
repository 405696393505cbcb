/*
 * Fits the shared PartyCrud screen to clients. clientSetup gathers the captions, messages, heights
 * and SQL functions, the base class keeps them, and the constructor then builds the form and loads
 * it. From there on PartyCrud handles the clicks and calls back through the stored functions.
 */
#include "client_crud.h"

#include "c_crud_client.h"
#include "ui_client_crud.h"

Client_Crud::Client_Crud(QWidget* parent) : PartyCrud(clientSetup(), parent) {
    Ui::Client_Crud ui;
    // Must run before Form_Load, which finds the controls by their object names. The local ui may
    // go afterwards, as the widgets belong to this screen.
    ui.setupUi(this);
    Form_Load();
}

PartyCrud::Setup Client_Crud::clientSetup() {
    const QString missing = QStringLiteral(
        "Para poder generar el cliente debe registrar los campos obligatorios señalados en la parte superior!");
    Setup s;
    s.kind = PartyStore::Clients;
    s.table = QStringLiteral("Client");
    // PartyCrud compares the caption of BtnCreate with these three texts to know the mode, so
    // whoever opens the screen must set exactly one of them.
    s.createCaption = QStringLiteral("CREAR CLIENTE");
    s.modifyCaption = QStringLiteral("MODIFICAR CLIENTE");
    s.deleteCaption = QStringLiteral("ELIMINAR CLIENTE");
    s.searchMissing = missing;
    s.actionMissing = missing;
    s.duplicatePrefix = QStringLiteral("el Cliente  ");
    s.recordNoun = QStringLiteral("el cliente");
    s.pluralNoun = QStringLiteral("clientes");
    s.created = QStringLiteral("Cliente creado con exito!");
    s.modified = QStringLiteral("Cliente ha sido modificado con exito!");
    s.deleted = QStringLiteral("Cliente ha sido eliminado con exito!");
    s.headings = QStringList{QStringLiteral("Cliente"),   QStringLiteral("N° Documento"), QStringLiteral("Telefono"),
                             QStringLiteral("Dirección"), QStringLiteral("Correo"),       QStringLiteral("Observaciones")};
    s.loadHeight = 6400;
    s.gridHeight = 7875;
    s.search = &C_CRUD_client::Charge_List_Client;
    s.add = &C_CRUD_client::Add_Client;
    s.update = &C_CRUD_client::Update_Client;
    s.remove = &C_CRUD_client::Delete_client;
    return s;
}
