#pragma once

#include <QString>

#include "row_table.h"

// The users' SQL: the login lookup and the user screen's operations.
class C_Users {
public:
    // The login lookup: nick, stored password hash and role alias of the users
    // whose nick equals the given one (letter case ignored). Empty after the
    // not-found message "El Usuario NO existe!!!".
    static RowTable User_Compary(const QString& nick);
};
