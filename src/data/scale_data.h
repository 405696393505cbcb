#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>

// The registers, price list and documents of a workshop that has worked for
// a number of years, for trying the program at the size it reaches: scale 10
// is ten busy years (20,000 clients, 50,000 price entries, 30,000 documents
// with 250,000 lines), and every volume is proportional to the scale. The
// same scale and seed always give the same rows.
class ScaleData {
public:
    struct Volumes {
        qint64 clients = 0;
        qint64 providers = 0;
        qint64 supplies = 0;      // at least the initial ones
        qint64 priceEntries = 0;
        qint64 invoices = 0;
        qint64 openInvoices = 0;  // still "inicial"; the others are reconciled and closed
        qint64 quotations = 0;
        qint64 sales = 0;         // quick sales, one line each
        qint64 lines = 0;         // every document line, quick sales included
        qint64 longInvoices = 0;  // open invoices of longLines lines (a large job)
        qint64 longLines = 0;
        qint64 bigOffers = 0;     // price entries of one provider for one supply and measure
        qint64 users = 0;         // besides the first user
    };

    static Volumes volumesFor(double scale);
    static quint64 defaultSeed() { return 20151; }
    // The day of the last document; the documents spread over the years before it.
    static QDate lastDay() { return QDate(2026, 11, 30); }
    // The largest scale accepted (a few hundred years of work).
    static double maximumScale() { return 50; }

    // Adds the rows to a database that holds the schema and the initial rows,
    // inside the caller's transaction. The extra users get password (hashed).
    static bool insert(QSqlDatabase& db, double scale, quint64 seed, const QString& password, QString* error);
};
