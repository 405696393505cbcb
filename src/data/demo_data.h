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
    // three weeks old, none invoiced. Needs the rows of insert.
    static bool insertReconciledYear(QSqlDatabase& db, const QDate& today, QString* error);
};
