#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "printed_document.h"
#include "row_table.h"

// Every statement on receipts: money received from a client against one of
// its invoices, numbered on its own, stored in one transaction, annulled
// (never deleted); and the balance an invoice has left, which is computed
// from its receipts: total - deposit at invoicing - receipts not annulled.
// The invoice's stored VR_Abono and VR_Saldo are never changed here.
class C_Receipts {
public:
    // The ways a client pays, as stored and shown.
    static QStringList methods() {
        return {QStringLiteral("efectivo"), QStringLiteral("transferencia"),
                QStringLiteral("tarjeta"), QStringLiteral("cheque")};
    }

    // Fields of Invoices().
    enum InvoiceField { IKey, INumber, IDate, IClient, ITotal, IDeposit, IReceived, IBalance };
    // Invoices not annulled that still owe something, oldest first: those
    // of clients whose name or document holds search (every one when it is
    // empty); digits also find the invoice of that number, listed first. At
    // most limit rows; none is an answer, not a failure.
    static RowTable Invoices(const QString& search, int limit);

    // One invoice with what it still owes.
    struct InvoiceBalance {
        qint64 Id_Project = 0;  // 0 when no invoice has the key
        qint64 Id_Operator = 0;
        qint64 Id_Client = 0;
        QString clientName;
        QString CreateDate;
        QString State_Project;
        qint64 VR_Total = 0;
        qint64 VR_Abono = 0;
        qint64 received = 0;  // receipts not annulled
        qint64 balance() const { return VR_Total - VR_Abono - received; }
        bool found() const { return Id_Project > 0; }
    };
    static InvoiceBalance Balance(qint64 Id_Project);

    // Fields of Receipts_Of().
    enum ReceiptField {
        RKey,
        RNumber,
        RDate,
        RAmount,
        RMethod,
        RReference,
        RAuthor,
        RAnnulDate,
        RAnnulReason
    };
    // The receipts of an invoice, annulled ones included, oldest first.
    static RowTable Receipts_Of(qint64 Id_Project);

    struct Receipt {
        qint64 Id_Project = 0;
        QString CreateDate;  // ISO date
        qint64 Amount = 0;
        QString Method;
        QString Reference;
        qint64 Id_User = 0;
    };
    // Stores the receipt in one transaction under the next free number.
    // The invoice's balance is read again inside the unit: an invoice
    // annulled meanwhile, a payment dated before the invoice, or one above
    // what it still owes, is refused
    // with the reason in *refusal and nothing stored. The new receipt's key
    // (its number in *number), or 0.
    static qint64 Store_Receipt(const Receipt& receipt, qint64* number, QString* refusal);

    // Annuls receipt Id_Receipt (who, when, why): its amount owes again.
    // A receipt already annulled is refused. "OK", or empty.
    static QString Annul_Receipt(qint64 Id_Receipt, qint64 Id_User, const QString& reason,
                                 QString* refusal);

    // Receipt Id_Receipt as it is printed: its client, the invoice's total,
    // what had been paid before it (deposit and earlier receipts not
    // annulled) and what remained after it. No document when it is gone
    // (document.Id_Operator 0).
    static PrintedDocument Printed_Receipt(qint64 Id_Receipt);

    // Every role but the query role records; the sales operator does not annul.
    static bool mayRecord(const QString& alias) { return alias != QLatin1String("CON"); }
    static bool mayAnnul(const QString& alias) {
        return alias != QLatin1String("CON") && alias != QLatin1String("OPE");
    }

    // Why a payment of amount cannot go to an invoice with that balance;
    // empty when it can.
    static QString amountRefusal(qint64 amount, qint64 balance);
    static QString annulledInvoiceRefusal() {
        return QStringLiteral("La factura está anulada: no recibe pagos. No se guardó nada.");
    }
    static QString alreadyAnnulledRefusal() {
        return QStringLiteral("El recibo ya está anulado. No se anuló nada.");
    }
    static QString notFoundText() { return QStringLiteral("El recibo NO existe!!!"); }
};
