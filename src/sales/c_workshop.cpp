/*
 * Reads and updates the single Workshop row with Id 1, and looks up the role alias that decides
 * who may change it. Reads go through the consult connection and the update through the other one.
 * A missing row gives default or empty values, so callers need not handle a failed read
 * separately.
 */
#include "c_workshop.h"

#include <QStringList>

#include "c_connections.h"
#include "data_access.h"
#include "formats.h"

namespace {
const QString kNotFound = QStringLiteral("No existen los datos del taller en la base de datos!!!");
}  // namespace

WorkshopHeading C_Workshop::Heading() {
    const RowTable row = DataAccess::readTable(
        C_Connections::StringConnect_Access_consult(),
        QStringLiteral("SELECT Name, Nit, StreetAddress, Phone, Email, City, Logo, Foot, ShowMaterials "
                       "FROM Workshop WHERE Id = ?"),
        {1}, kNotFound);
    WorkshopHeading h;
    if (row.isEmpty()) return h;
    h.name = row.text(0, 0);
    h.nit = row.text(1, 0);
    h.address = row.text(2, 0);
    h.phone = row.text(3, 0);
    h.email = row.text(4, 0);
    h.city = row.text(5, 0);
    h.logoPath = row.text(6, 0);
    h.foot = row.text(7, 0);
    // Any non-zero number in ShowMaterials counts as shown.
    h.showMaterials = row.value(8, 0).toLongLong() != 0;
    return h;
}

QStringList C_Workshop::Stamp() {
    // The LEFT JOIN keeps the workshop row when Id_User matches no user, so the date still comes
    // back, with an empty nick.
    const RowTable row = DataAccess::readTable(
        C_Connections::StringConnect_Access_consult(),
        QStringLiteral("SELECT Workshop.CreateDate, Users.Nick FROM Workshop "
                       "LEFT JOIN Users ON Users.Id = Workshop.Id_User WHERE Workshop.Id = ?"),
        {1}, kNotFound);
    // Two empty texts keep positions 0 and 1 valid for the caller.
    if (row.isEmpty()) return {QString(), QString()};
    return {row.text(0, 0), row.text(1, 0)};
}

QString C_Workshop::Update_Workshop(const WorkshopHeading& h, qint64 Id_User) {
    // AtLeastOneRow is needed because an UPDATE whose WHERE matches nothing is not an SQL error.
    return DataAccess::write(
        C_Connections::StringConnect_Access(),
        QStringLiteral("UPDATE Workshop SET Name = ?, Nit = ?, StreetAddress = ?, Phone = ?, Email = ?, City = ?, "
                       "Logo = ?, Foot = ?, ShowMaterials = ?, Id_User = ?, CreateDate = ? WHERE Id = ?"),
        {h.name, h.nit, h.address, h.phone, h.email, h.city, h.logoPath, h.foot, h.showMaterials ? 1 : 0, Id_User,
         Formats::todayIso(), 1},
        kNotFound, DataAccess::AtLeastOneRow);
}

QString C_Workshop::RoleOf(qint64 Id_User) {
    const RowTable row = DataAccess::readRows(
        C_Connections::StringConnect_Access_consult(),
        QStringLiteral("SELECT TC_Rolls.Alias FROM Users INNER JOIN TC_Rolls ON TC_Rolls.Id = Users.Id_TC_Rolls "
                       "WHERE Users.Id = ?"),
        {Id_User}, QStringLiteral("El Usuario NO existe!!!"));
    // The inner join also drops a user without a matching role; the empty alias then fails
    // mayChange.
    return row.isEmpty() ? QString() : row.text(0, 0);
}

bool C_Workshop::mayChange(const QString& roleAlias) {
    return roleAlias == QLatin1String("ADM") || roleAlias == QLatin1String("GER");
}
