#pragma once

#include <QString>

// The nick of the user who logged in, as the status bar shows it. Operations
// that stamp a record with its author read it from here.
class CurrentUser {
public:
    static QString nick();
    static void setNick(const QString& nick);
};
