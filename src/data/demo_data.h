#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// Sample clients, providers, users and price entries, so that the whole road
// of an invoice can be tried on a new database.
class DemoData {
public:
    // The extra users get the given password (stored hashed).
    static bool insert(QSqlDatabase& db, const QString& password, QString* error);
    // The twelve months up to today of a workshop at work: invoices of the
    // sample clients from the sample offers, every one closed with its
    // lines reconciled (some materials cost more than invoiced, some less)
    // but the last two, still open; and a quotation a month, the last one
    // three weeks old, none invoiced. Each document is priced as its offers
    // stood on its day, and a reconciliation pays the prices of its own day
    // (so the older quotations are out of date). Needs the rows of insert
    // and, for the prices of past days, those of insertPriceHistory.
    static bool insertReconciledYear(QSqlDatabase& db, const QDate& today, QString* error);
    // A year of price changes of every sample offer, ending at its price of
    // today: three rises, the last one a month ago. Needs the rows of insert.
    static bool insertPriceHistory(QSqlDatabase& db, const QDate& today, QString* error);
    // The first sample provider's new price list as it would send it: a
    // file of values separated by semicolons, in Latin-1, prices grouped
    // the Colombian way. Some prices rose, some stay, two offers are new,
    // one names a supply the program does not have yet.
    static QByteArray providerPriceList();
    static QString providerPriceListName() { return QStringLiteral("Lista_Precios_Maderas_Centro.csv"); }
};
