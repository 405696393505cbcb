#pragma once

#include "party_crud.h"

// The client register: create, modify and delete clients. The sales screens
// open it in create mode ("ClientCreate").
class Client_Crud : public PartyCrud {
    Q_OBJECT
public:
    explicit Client_Crud(QWidget* parent = nullptr);

private:
    static Setup clientSetup();
};
