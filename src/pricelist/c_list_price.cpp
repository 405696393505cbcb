/*
 * Builds the queries and changes for the suppliers' price list, in which an entry ties a provider,
 * a supply and a measure to a description and a price. Ids that arrive as text and typed prices
 * are first turned into numbers by the helpers at the top, and a price that cannot be read ends
 * the call before the database is reached. Several listings have a counting partner with the same
 * joins and conditions, which must be changed together. Changing an entry is the one operation of
 * several steps: the history row, the entry and the refreshed cost sums share one transaction.
 */
#include "c_list_price.h"

#include "c_connections.h"
#include "cost_sums.h"
#include "data_access.h"
#include "formats.h"
#include "message_service.h"
#include "supply_measure_lists.h"

namespace {

// These texts go to DataAccess along with each statement, as the wording for a row that is not
// found.
const QString kNotFoundListing = QStringLiteral("El cliente ingresado NO existe!!!");
const QString kNotFoundSupply = QStringLiteral("El insumo NO existe!!!");
const QString kNotFoundInsert =
    QStringLiteral("El insumo no existe en la base de datos, intentelo de nuevo!");
const QString kNotFoundUpdate =
    QStringLiteral("El usuario no existe en la base de datos, intentelo de nuevo!");

// Select list and joins of the price view; Price is field 4.
const QString kViewSelect = QStringLiteral(
    "SELECT Provider.Name, TC_Inputs.Description, TC_Measure.Description, "
    "Suppliers_List_Prices.Description, "
    "Suppliers_List_Prices.Price, Suppliers_List_Prices.Id_Provider, "
    "Suppliers_List_Prices.Id_TC_Inputs, "
    "Suppliers_List_Prices.Id_TC_Measure");
// Shared by the general view, the sale view and their counts. The joins are inner, so an entry
// lacking its provider, supply or measure is missing from rows and counts alike.
const QString kViewJoins = QStringLiteral(
    " FROM TC_Measure INNER JOIN (TC_Inputs INNER JOIN (Provider INNER JOIN Suppliers_List_Prices "
    "ON Provider.Id = Suppliers_List_Prices.Id_Provider) ON TC_Inputs.Id = "
    "Suppliers_List_Prices.Id_TC_Inputs) "
    "ON TC_Measure.Id = Suppliers_List_Prices.Id_TC_Measure");
// The same tables joined from the price entry outwards, for the full listing and for the count by
// texts.
const QString kListingJoins = QStringLiteral(
    " FROM ((Suppliers_List_Prices INNER JOIN TC_Inputs ON TC_Inputs.Id = "
    "Suppliers_List_Prices.Id_TC_Inputs)"
    " INNER JOIN TC_Measure ON TC_Measure.Id = Suppliers_List_Prices.Id_TC_Measure)"
    " INNER JOIN Provider ON Provider.Id = Suppliers_List_Prices.Id_Provider");

// Identifiers handed over as text are bound as numbers; a text that is no
// whole number is bound as it is and so matches no row.
QVariant idValue(const QString& text) {
    // Spaces around the digits are accepted: " 12 " is bound as the number 12, while "12a" and an
    // empty text stay text.
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(id) : QVariant(text);
}

// The price column is numeric; the typed text is read in the user's locale.
bool priceValue(const QString& text, QVariant* value) {
    // *value is set only on success. On failure the user has already been told, so callers just
    // return.
    double price = 0;
    if (!Formats::parseNumber(text, &price)) {
        MessageService::show(
            QStringLiteral("El valor \"%1\" no es un número. No se guardó nada.").arg(text),
            QStringLiteral("Error"));
        return false;
    }
    *value = price;
    return true;
}

}  // namespace

// The full listing over the consult connection; the function below takes the connection as a
// parameter.
RowTable C_List_Price::Datos_Charge_S() {
    return TRAER_ARRAY_Datos_Charge_S(C_Connections::StringConnect_Access_consult());
}

RowTable C_List_Price::TRAER_ARRAY_Datos_Charge_S(const QString& STRINGDECONECCION) {
    // The fields are 0 the entry's id, 1 supply, 2 measure, 3 provider, 4 description, and 5 to 7
    // the ids of supply, measure and provider. Readers go by position, so new fields belong at the
    // end.
    const QString sql =
        QStringLiteral(
            "SELECT Suppliers_List_Prices.Id, TC_Inputs.Description, TC_Measure.Description, "
            "Provider.Name, Suppliers_List_Prices.Description, Suppliers_List_Prices.Id_TC_Inputs, "
            "Suppliers_List_Prices.Id_TC_Measure, Suppliers_List_Prices.Id_Provider") +
        kListingJoins + QStringLiteral(" ORDER BY Suppliers_List_Prices.Id");
    return DataAccess::readTable(STRINGDECONECCION, sql, {}, kNotFoundListing,
                                 ErrorReports::SilentTimeout);
}

// Counts the entries whose four texts all match exactly. The arg() call applies to the last
// literal only and puts the exact-comparison suffix in all four places marked %1.
qint64 C_List_Price::Q_Datos_Charge_S(const QString& TextInputs, const QString& TextMeasure,
                                      const QString& TextProvider, const QString& TextDescription) {
    // Each text is compared twice: the plain comparison (the columns ignore
    // letter case) lets the engine use its indexes, the binary one keeps the
    // match exact.
    const QString sql =
        QStringLiteral("SELECT count(Suppliers_List_Prices.Id)") + kListingJoins +
        QStringLiteral(
            " WHERE TC_Inputs.Description = ? AND TC_Inputs.Description = ?%1"
            " AND TC_Measure.Description = ? AND TC_Measure.Description = ?%1"
            " AND Provider.Name = ? AND Provider.Name = ?%1"
            " AND Suppliers_List_Prices.Description = ?"
            " AND Suppliers_List_Prices.Description = ?%1")
            .arg(DataAccess::exactly());
    // Eight question marks, so each text is bound twice in a row, once for the plain comparison
    // and once for the exact one.
    return DataAccess::readNumber(C_Connections::StringConnect_Access_consult(), sql,
                                  {TextInputs, TextInputs, TextMeasure, TextMeasure, TextProvider,
                                   TextProvider, TextDescription, TextDescription},
                                  kNotFoundListing);
}

// Passed on to SupplyMeasureLists, so measures have one source here and in the screens' lists.
RowTable C_List_Price::Measure(qint64 IndexInputs) { return SupplyMeasureLists::Measure(IndexInputs); }

qint64 C_List_Price::Q_Measure(qint64 IndexInputs) { return SupplyMeasureLists::Q_Measure(IndexInputs); }

// Lists the entries of one provider, supply and measure. "General" takes them all; any other MODE
// also filters by description and adds the entry's id as field 8. TextDescription is ignored in
// the general mode.
RowTable C_List_Price::Charge_List_View(qint64 provider, const QString& IndexInputs,
                                        qint64 IndexMeasure, const QString& TextDescription,
                                        const QString& MODE, QString* answer) {
    QString sql;
    QVariantList binds;
    // The comparison is case-sensitive: "general" would get the detailed view.
    if (MODE == QLatin1String("General")) {
        sql = kViewSelect + kViewJoins +
              QStringLiteral(
                  " WHERE Suppliers_List_Prices.Id_Provider = ? AND "
                  "Suppliers_List_Prices.Id_TC_Inputs = ?"
                  " AND Suppliers_List_Prices.Id_TC_Measure = ? ORDER BY Suppliers_List_Prices.Id");
        // The values follow the question marks of this branch; the other branch starts with the
        // description, so the two lists are not interchangeable.
        binds = {provider, idValue(IndexInputs), IndexMeasure};
    } else {
        // The detailed view also requires the measure to be one of the supply's.
        sql = kViewSelect +
              QStringLiteral(
                  ", Suppliers_List_Prices.Id"
                  " FROM TC_Inputs INNER JOIN (TC_Measure INNER JOIN (Provider INNER JOIN "
                  "Suppliers_List_Prices"
                  " ON Provider.Id = Suppliers_List_Prices.Id_Provider) ON TC_Measure.Id = "
                  "Suppliers_List_Prices.Id_TC_Measure)"
                  " ON (TC_Inputs.Id = TC_Measure.Id_TC_Inputs) AND (TC_Inputs.Id = "
                  "Suppliers_List_Prices.Id_TC_Inputs)"
                  " WHERE Suppliers_List_Prices.Description = ? AND "
                  "Suppliers_List_Prices.Id_Provider = ?"
                  " AND Suppliers_List_Prices.Id_TC_Inputs = ? AND "
                  "Suppliers_List_Prices.Id_TC_Measure = ?"
                  " ORDER BY Suppliers_List_Prices.Id");
        binds = {TextDescription, provider, idValue(IndexInputs), IndexMeasure};
    }
    // Tells an empty result apart from other outcomes, which the returned table alone cannot do.
    DbError::Kind outcome = DbError::None;
    const RowTable rows =
        DataAccess::readTable(C_Connections::StringConnect_Access(), sql, binds, kNotFoundSupply,
                              ErrorReports::ReportTimeout, &outcome);
    // *answer becomes vacio() only when no row was found. It is empty after rows and after any
    // other kind of error too, so the caller must still look at the rows. A null pointer means the
    // caller does not want it.
    if (answer) *answer = outcome == DbError::NoRow ? vacio() : QString();
    return rows;
}

// Has the conditions of the general mode of Charge_List_View, so the description plays no part in
// the count.
qint64 C_List_Price::Q_Charge_List_View(qint64 provider, const QString& IndexInputs,
                                        qint64 IndexMeasure) {
    return DataAccess::readNumber(
        C_Connections::StringConnect_Access_consult(),
        QStringLiteral("SELECT count(Suppliers_List_Prices.Id)") + kViewJoins +
            QStringLiteral(" WHERE Suppliers_List_Prices.Id_Provider = ? AND "
                           "Suppliers_List_Prices.Id_TC_Inputs = ?"
                           " AND Suppliers_List_Prices.Id_TC_Measure = ?"),
        {provider, idValue(IndexInputs), IndexMeasure}, kNotFoundSupply);
}

// Unlike Charge_List_View it has no provider condition, so the offers of all providers for the
// supply and measure come together. The entry's id follows the eight view fields as field 8.
RowTable C_List_Price::Charge_List_View_sale(const QString& IndexInputs, qint64 IndexMeasure) {
    return DataAccess::readTable(C_Connections::StringConnect_Access(),
                                 kViewSelect + QStringLiteral(", Suppliers_List_Prices.Id") + kViewJoins +
                                     QStringLiteral(" WHERE Suppliers_List_Prices.Id_TC_Inputs = ? "
                                                    "AND Suppliers_List_Prices.Id_TC_Measure = ?"
                                                    " ORDER BY Suppliers_List_Prices.Id"),
                                 {idValue(IndexInputs), IndexMeasure}, kNotFoundSupply);
}

// The counting partner of Charge_List_View_sale; its conditions must stay the same as those above.
qint64 C_List_Price::Q_Charge_List_View_sale(const QString& IndexInputs, qint64 IndexMeasure) {
    return DataAccess::readNumber(
        C_Connections::StringConnect_Access_consult(),
        QStringLiteral("SELECT count(Suppliers_List_Prices.Id)") + kViewJoins +
            QStringLiteral(" WHERE Suppliers_List_Prices.Id_TC_Inputs = ? AND "
                           "Suppliers_List_Prices.Id_TC_Measure = ?"),
        {idValue(IndexInputs), IndexMeasure}, kNotFoundSupply);
}

// Needs the measure alone, since the supply's id is read from the entry itself. The cheapest offer
// comes first and equal prices go by id: entries 1, 3 and 5 priced 12, 9 and 9 come out as 3, 5,
// 1.
RowTable C_List_Price::Offers_Of_Measure(qint64 IndexMeasure) {
    return DataAccess::readRows(
        C_Connections::StringConnect_Access_consult(),
        QStringLiteral("SELECT Provider.Name, Suppliers_List_Prices.Description, Suppliers_List_Prices.Price, "
                       "Suppliers_List_Prices.Id, Suppliers_List_Prices.Id_TC_Inputs, TC_Measure.Description "
                       "FROM Suppliers_List_Prices "
                       "INNER JOIN Provider ON Provider.Id = Suppliers_List_Prices.Id_Provider "
                       "INNER JOIN TC_Measure ON TC_Measure.Id = Suppliers_List_Prices.Id_TC_Measure "
                       "WHERE Suppliers_List_Prices.Id_TC_Measure = ? "
                       "ORDER BY Suppliers_List_Prices.Price, Suppliers_List_Prices.Id"),
        {IndexMeasure}, kNotFoundSupply);
}

// Adds one entry and returns the answer of the write, or an empty text when the price is no
// number. Callers must compare with DataAccess::ok() to know that it was stored.
QString C_List_Price::Add_ListInt(qint64 CbnProvider, qint64 CbnImputs, qint64 CbnMeasure,
                                  const QString& TxtDescription, const QString& TxtValues,
                                  qint64 Id_User) {
    QVariant price;
    // From here nine values are bound: seven for the new row, then measure and supply again for
    // the EXISTS test. If measure 0 belongs to supply 1 and supply 2 is given, the test finds
    // nothing, no row is inserted, and AtLeastOneRow keeps that from counting as success.
    if (!priceValue(TxtValues, &price)) return QString();
    // Measure ids start at 0 like every lookup, so a measure of another supply
    // would pass the reference check: the row is written only when the
    // measure belongs to the supply, and otherwise nothing is written.
    return DataAccess::write(
        C_Connections::StringConnect_Access(),
        QStringLiteral("INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, "
                       "Id_Provider, Description, "
                       "Price, Id_User, CreateDate) SELECT ?, ?, ?, ?, ?, ?, ? WHERE EXISTS "
                       "(SELECT TC_Measure.Id "
                       "FROM TC_Measure WHERE TC_Measure.Id = ? AND TC_Measure.Id_TC_Inputs = ?)"),
        {CbnImputs, CbnMeasure, CbnProvider, TxtDescription, price, Id_User, Formats::todayIso(),
         CbnMeasure, CbnImputs},
        kNotFoundInsert, DataAccess::AtLeastOneRow);
}

// Changes the description and price of an entry; provider, supply and measure stay as they are. An
// unreadable price returns an empty text with nothing changed.
QString C_List_Price::Update_List(const QString& id, const QString& Description,
                                  const QString& VALUES, qint64 Id_User) {
    QVariant price;
    if (!priceValue(VALUES, &price)) return QString();
    const QString connection = C_Connections::StringConnect_Access();
    // Taken once, so the history row, the entry and the cost refresh carry the same date even
    // around midnight.
    const QString today = Formats::todayIso();
    const QVariant entry = idValue(id);
    // Each step runs only if the one before succeeded, and the final true or false is the verdict
    // for the transaction. The history write does not ask for a row, because an unchanged price
    // rightly adds none; the update does, so an unknown id fails there. The cost sums come last
    // because they have to work from the new price.
    return DataAccess::transaction(connection, [&] {
        // The history row takes the old price from the entry itself, before
        // it changes, and only when the price does change.
        return DataAccess::write(connection, historyFromEntry(),
                                 {price, Id_User, today, entry, price}, kNotFoundUpdate) == DataAccess::ok() &&
               DataAccess::write(connection,
                                 QStringLiteral("UPDATE Suppliers_List_Prices SET Description = ?, Price = ?, "
                                                "Id_User = ?, CreateDate = ? WHERE Suppliers_List_Prices.Id = ?"),
                                 {Description, price, Id_User, today, entry}, kNotFoundUpdate,
                                 DataAccess::AtLeastOneRow) == DataAccess::ok() &&
               CostSums::refreshClosedOn(connection, today);
    });
}

// The question marks stand for new price, user, date, entry id and the new price again. Going from
// 10 to 12 stores 10 as Price_Before and 12 as Price; saving 12 once more stores nothing. The IS
// NULL test is needed because comparing null with a number is never true in SQL, so a first price
// on an entry without one would leave no history.
QString C_List_Price::historyFromEntry() {
    return QStringLiteral(
        "INSERT INTO Price_History (Id_Price, Price_Before, Price, Id_User, CreateDate) "
        "SELECT Id, Price, ?, ?, ? FROM Suppliers_List_Prices WHERE Id = ? AND (Price IS NULL OR Price <> ?)");
}

// Returns at most limit changes of one entry, newest first. History rows carry only a day, so
// changes made on the same day are ordered by their id. The left join keeps a change whose user no
// longer exists, with an empty Nick.
RowTable C_List_Price::Price_History(qint64 IdPrice, int limit) {
    return DataAccess::readRows(
        C_Connections::StringConnect_Access_consult(),
        QStringLiteral("SELECT Price_History.CreateDate, Users.Nick, Price_History.Price_Before, "
                       "Price_History.Price FROM Price_History LEFT JOIN Users ON Users.Id = Price_History.Id_User "
                       "WHERE Price_History.Id_Price = ? ORDER BY Price_History.CreateDate DESC, "
                       "Price_History.Id DESC LIMIT ?"),
        {IdPrice, limit}, kNotFoundSupply);
}
