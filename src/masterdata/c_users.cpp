#include "c_users.h"

#include "c_connections.h"
#include "data_access.h"

RowTable C_Users::User_Compary(const QString& nick) {
    return DataAccess::readTable(
        C_Connections::StringConnect_Access(),
        QStringLiteral("SELECT Users.Nick, Users.Password, TC_Rolls.Alias "
                       "FROM TC_Rolls INNER JOIN Users ON TC_Rolls.Id = Users.Id_TC_Rolls "
                       "WHERE (Users.Nick = ? OR Users.Nick = ?) ORDER BY Users.Id"),
        {nick, nick.toUpper()}, QStringLiteral("El Usuario NO existe!!!"));
}
