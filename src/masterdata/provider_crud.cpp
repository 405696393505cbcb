/*
 * Configures the shared register screen for providers. The base class receives the texts, heights
 * and data functions first, then the widgets are built on the form, and Form_Load() runs last
 * because it needs both.
 */
#include "provider_crud.h"

#include "c_crud_provider.h"
#include "ui_provider_crud.h"

Provider_Crud::Provider_Crud(QWidget* parent) : PartyCrud(providerSetup(), parent) {
    Ui::Provider_Crud ui;
    // The Ui object may go at the end of the constructor: the widgets it creates are children of
    // this form and stay.
    ui.setupUi(this);
    Form_Load();
}

// Static because it supplies the argument of the base constructor, before the object exists.
PartyCrud::Setup Provider_Crud::providerSetup() {
    Setup s;
    s.kind = PartyStore::Providers;
    s.table = QStringLiteral("Provider");
    s.createCaption = QStringLiteral("CREAR PROVEEDOR");
    s.modifyCaption = QStringLiteral("MODIFICAR PROVEEDOR");
    s.deleteCaption = QStringLiteral("ELIMINAR PROVEEDOR");
    s.searchMissing = QStringLiteral(
        "Para poder generar el PROVEEDOR debe registrar los campos obligatorios señalados en la parte superior!");
    s.actionMissing = QStringLiteral(
        "Para poder generar el prveedor debe registrar los campos obligatorios señalados en la parte superior!");
    s.duplicatePrefix = QStringLiteral("el Proveedor  ");
    s.recordNoun = QStringLiteral("el proveedor");
    s.pluralNoun = QStringLiteral("proveedores");
    s.created = QStringLiteral("El Proveedor creado con exito!");
    s.modified = QStringLiteral("El Proveedor ha sido modificado con exito!");
    s.deleted = QStringLiteral("El Proveedor ha sido eliminado con exito!");
    s.headings = QStringList{QStringLiteral("Proveedor"), QStringLiteral("N° Documento"), QStringLiteral("Telefono"),
                             QStringLiteral("Dirección"), QStringLiteral("Correo"),       QStringLiteral("Observaciones")};
    s.loadHeight = 6000;
    s.gridHeight = 7910;
    // These are plain function pointers, so the functions must be static and match the signatures
    // in Setup exactly.
    s.search = &C_CRUD_Provider::Charge_List_Provider;
    s.add = &C_CRUD_Provider::Add_Provider;
    s.update = &C_CRUD_Provider::Update_Provider;
    s.remove = &C_CRUD_Provider::Delete_Provider;
    return s;
}
