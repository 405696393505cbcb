#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

// What clients owe, read from the invoices and their receipts: every client
// with a balance by the age of its invoices, a client's statement over a
// period, and the figures the main window shows at a glance.
class C_Cartera {
public:
    // One client's debt; the ages count days from each invoice's date to
    // the day the figures are read for.
    struct ClientDebt {
        qint64 Id_Client = 0;
        QString name;
        QString document;
        qint64 invoices = 0;  // invoices that owe
        qint64 upTo30 = 0;
        qint64 upTo60 = 0;  // 31 to 60 days
        qint64 upTo90 = 0;  // 61 to 90 days
        qint64 over90 = 0;
        qint64 total() const { return upTo30 + upTo60 + upTo90 + over90; }
    };
    // Every client with a balance, the largest debt first; none after a
    // read failure (reported).
    static QList<ClientDebt> Aging(const QDate& asOf);

    struct StatementLine {
        QString date;        // ISO
        QString document;    // "Factura N° 12", "Recibo N° 40"
        QString detail;      // the invoice's description; the receipt's invoice and method
        qint64 charge = 0;   // what the invoice added
        qint64 credit = 0;   // deposit at invoicing, or the receipt
        qint64 balance = 0;  // running balance after the line
    };
    struct Statement {
        QString clientName;
        QString clientDocument;
        QString from, to;    // ISO, both days included
        qint64 opening = 0;  // owed before from
        QList<StatementLine> lines;
        qint64 closing() const { return lines.isEmpty() ? opening : lines.last().balance; }
    };
    // The client's invoices (not annulled; each with its deposit) and
    // receipts (not annulled) dated within the period, oldest first, with
    // the running balance from what was owed before it.
    static Statement Client_Statement(qint64 Id_Client, const QDate& from, const QDate& to);

    struct Glance {
        qint64 salesToday = 0;  // invoices and quick sales of the day, not annulled
        qint64 receivedToday =
            0;                   // quick sales, deposits on the day's invoices, receipts of the day
        qint64 owed = 0;         // what every client owes
        qint64 toReconcile = 0;  // invoices waiting for their reconciliation
    };
    static Glance Figures(const QDate& today);
};
