#pragma once

#include <QString>

#include "row_table.h"

// Every statement of the price list: which provider sells which supply, in
// which measure, under which description and at which price. Rows come in key
// order so that a row table and its count companion agree.
class C_List_Price {
public:
    // Full listing of every entry whose supply, measure and provider exist:
    // 0 entry Id, 1 supply, 2 measure, 3 provider name, 4 entry description,
    // 5 Id_TC_Inputs, 6 Id_TC_Measure, 7 Id_Provider.
    static RowTable Datos_Charge_S();
    static RowTable TRAER_ARRAY_Datos_Charge_S(const QString& STRINGDECONECCION);
    // Number of rows of the full listing whose supply, measure, provider and
    // entry description equal the given texts exactly (letter case counts).
    // The duplicate check of a new entry, done by the engine on its indexes.
    static qint64 Q_Datos_Charge_S(const QString& TextInputs, const QString& TextMeasure,
                                   const QString& TextProvider, const QString& TextDescription);

    // Measures of a supply: 0 Id, 1 Description. Empty after "El insumo NO existe!!!".
    static RowTable Measure(qint64 IndexInputs);
    static qint64 Q_Measure(qint64 IndexInputs);

    // The answer of Charge_List_View when no entry matches.
    static QString vacio() { return QStringLiteral("Vacio"); }

    // Price view of one provider, supply and measure (MODE "General"):
    // 0 provider name, 1 supply, 2 measure, 3 entry description, 4 Price,
    // 5 Id_Provider, 6 Id_TC_Inputs, 7 Id_TC_Measure. Any other MODE
    // ("Detallado") narrows it to the entries with description TextDescription
    // and adds 8 entry Id. answer receives "Vacio" when no entry matches and
    // stays empty otherwise (the table is empty after any other failure too).
    static RowTable Charge_List_View(qint64 provider, const QString& IndexInputs,
                                     qint64 IndexMeasure, const QString& TextDescription,
                                     const QString& MODE, QString* answer = nullptr);
    static qint64 Q_Charge_List_View(qint64 provider, const QString& IndexInputs,
                                     qint64 IndexMeasure);

    // The price view of every provider's entries for a supply and measure,
    // with 8 entry Id.
    static RowTable Charge_List_View_sale(const QString& IndexInputs, qint64 IndexMeasure);
    static qint64 Q_Charge_List_View_sale(const QString& IndexInputs, qint64 IndexMeasure);
    // Every offer of one measure, cheapest first: 0 provider, 1 description,
    // 2 price, 3 entry Id, 4 supply (Id_TC_Inputs), 5 measure. None is an
    // answer, not a failure.
    static RowTable Offers_Of_Measure(qint64 IndexMeasure);

    // New entry; TxtValues is a number as the user's locale writes it. The
    // measure must be one of the supply's own. "OK", or empty after the report.
    static QString Add_ListInt(qint64 CbnProvider, qint64 CbnImputs, qint64 CbnMeasure,
                               const QString& TxtDescription, const QString& TxtValues,
                               qint64 Id_User);
    // New description and price of entry id, stamped with the user and today's
    // date. An id that names no entry is a failure.
    // A changed price keeps the old one in Price_History, in the same
    // transaction.
    static QString Update_List(const QString& id, const QString& Description, const QString& VALUES,
                               qint64 Id_User);

    // The history row of a price change, its old price read from the entry:
    // binds new price, user, date, entry Id, new price again. Writes no row
    // when the price stays as it is.
    static QString historyFromEntry();
    // The newest limit price changes of an entry: 0 date (ISO), 1 user's
    // nick, 2 price before (null for none), 3 new price.
    static RowTable Price_History(qint64 IdPrice, int limit = 12);
};
