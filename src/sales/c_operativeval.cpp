/*
 * Reads and changes the operating rates held in row 1 of TC_OperatingValues and records each
 * change in OperatingValues_History. The update writes the history row first and the new rates
 * second, in one transaction, so neither is kept without the other. The history is then read
 * newest first, with a separate count.
 */
#include "c_operativeval.h"

#include "c_connections.h"
#include "data_access.h"
#include "formats.h"

namespace {
const QString kNotFound = QStringLiteral("El insumo NO existe!!!");
const QString kNoRates = QStringLiteral("No existen las tarifas de operación en la base de datos!!!");
}  // namespace

RowTable C_OperativeVal::SearchValuesOperatives() {
    // The LEFT JOIN keeps the rates row when its user is empty or no longer exists; an inner join
    // would return no rates at all.
    return DataAccess::readTable(
        C_Connections::StringConnect_Access(),
        QStringLiteral("SELECT TC_OperatingValues.Id, TC_OperatingValues.IVA, TC_OperatingValues.Winner, "
                       "TC_OperatingValues.Labor, TC_OperatingValues.CreateDate, Users.Nick "
                       "FROM TC_OperatingValues LEFT JOIN Users ON Users.Id = TC_OperatingValues.Id_User "
                       "WHERE TC_OperatingValues.Id = ?"),
        {1}, kNotFound);
}

QString C_OperativeVal::Update_ValuesOperatives(double IVA, double Winner, double Labor, qint64 Id_User) {
    const QString connection = C_Connections::StringConnect_Access();
    // Taken once, so that the history row and the rates row carry the same date even around
    // midnight.
    const QString today = Formats::todayIso();
    // If IVA goes from 16 to 19, the INSERT ... SELECT stores 16 as IVA_Before and 19 as IVA, and
    // only then does the row become 19. Without row 1 the SELECT inserts nothing, which SQL takes
    // as success; AtLeastOneRow makes it a failure, and the && then skips the update.
    return DataAccess::transaction(connection, [&] {
        // The history row takes the old values from the row itself, before
        // it changes.
        return DataAccess::write(
                   connection,
                   QStringLiteral("INSERT INTO OperatingValues_History (Id_User, CreateDate, IVA_Before, "
                                  "Winner_Before, Labor_Before, IVA, Winner, Labor) "
                                  "SELECT ?, ?, IVA, Winner, Labor, ?, ?, ? FROM TC_OperatingValues WHERE Id = ?"),
                   {Id_User, today, IVA, Winner, Labor, 1}, kNoRates, DataAccess::AtLeastOneRow) ==
                   DataAccess::ok() &&
               DataAccess::write(connection,
                                 QStringLiteral("UPDATE TC_OperatingValues SET IVA = ?, Winner = ?, Labor = ?, "
                                                "Id_User = ?, CreateDate = ? WHERE Id = ?"),
                                 {IVA, Winner, Labor, Id_User, today, 1}, kNoRates,
                                 DataAccess::AtLeastOneRow) == DataAccess::ok();
    });
}

RowTable C_OperativeVal::History_ValuesOperatives(int limit) {
    // Ordered by Id rather than by date, so that several changes of one day keep their order.
    return DataAccess::readTable(
        C_Connections::StringConnect_Access_consult(),
        QStringLiteral("SELECT OperatingValues_History.CreateDate, Users.Nick, OperatingValues_History.IVA_Before, "
                       "OperatingValues_History.IVA, OperatingValues_History.Winner_Before, "
                       "OperatingValues_History.Winner, OperatingValues_History.Labor_Before, "
                       "OperatingValues_History.Labor FROM OperatingValues_History "
                       "LEFT JOIN Users ON Users.Id = OperatingValues_History.Id_User "
                       "ORDER BY OperatingValues_History.Id DESC LIMIT ?"),
        {limit}, kNotFound);
}

// Counts without the join to Users; the LEFT JOIN above drops no history row either, so both cover
// the same rows.
qint64 C_OperativeVal::Q_History_ValuesOperatives() {
    return DataAccess::readNumber(C_Connections::StringConnect_Access_consult(),
                                  QStringLiteral("SELECT count(*) FROM OperatingValues_History"), {}, kNotFound);
}
