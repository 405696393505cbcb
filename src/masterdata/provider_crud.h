#pragma once

#include "party_crud.h"

// The provider register: create, modify and delete the suppliers the price
// list refers to.
class Provider_Crud : public PartyCrud {
    Q_OBJECT
public:
    explicit Provider_Crud(QWidget* parent = nullptr);

private:
    static Setup providerSetup();
};
