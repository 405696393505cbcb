#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include "c_project.h"
#include "row_table.h"

// Every statement of the "Documentos" screen: stored quotations, invoices and
// quick sales found again a page at a time, one of them read whole for its
// view, the offers a quotation's lines came from, and annulling.
class C_Documents {
public:
    // What the list is narrowed to; an empty field narrows nothing.
    struct Filter {
        QString number;  // a document number, whole
        QString client;  // part of the client's name (accents and case aside) or document number
        QString type;    // "Cotización", "Factura" or "Venta"
        QString state;   // as stored: "N/A", "inicial", "Cancelado", "Anulada"
        QString from;    // ISO dates, both days included
        QString to;
    };
    // Fields of Documents().
    // FPaid is 1 for an invoice, not annulled, that owes nothing more.
    enum Field { FKey, FType, FNumber, FDate, FClient, FTotal, FDeposit, FBalance, FState, FAuthor, FPaid };

    // The documents the filter leaves, newest first (date, then key): at most
    // limit after the one dated afterDate whose key is afterId (from the
    // newest when afterId is 0). No document is an answer, not a failure.
    static RowTable Documents(const Filter& filter, const QString& afterDate, qint64 afterId, int limit);

    // What a reconciliation wrote on a line; empty on lines never reconciled.
    struct LineCost {
        QString NumberProviderFact;
        QVariant Vr_FactProvider;
        QVariant Winner_Loser;
    };
    // An invoice made from a quotation.
    struct MadeInvoice {
        qint64 Id_Project = 0;
        qint64 Id_Operator = 0;
    };
    // One stored document as its view shows it (and as it is printed).
    struct StoredDocument {
        C_Project::Document document;  // Id_Quotation included
        qint64 Id_Project = 0;         // 0 when no document has the key
        QString State_Project;
        QString clientName;
        QString clientDocumentType;
        QString clientDocument;
        QString clientAddress;
        QString clientPhone;
        QString authorName;
        QString authorNick;
        QList<LineCost> costs;  // row r is the cost of document.lines[r]
        QString annulledBy;     // the nick of who annulled it; empty unless annulled
        QString annulDate;      // ISO date and time
        QString annulReason;
        qint64 quotationNumber = 0;   // the number of document.Id_Quotation
        QList<MadeInvoice> invoices;  // invoices made from this quotation, oldest first

        bool found() const { return Id_Project > 0; }
        bool isQuotation() const { return document.CampoType_Operator == C_Project::quotation(); }
        bool isAnnulled() const { return State_Project == C_Project::annulled(); }
        // An invoice closed by its reconciliation.
        bool isReconciled() const {
            return document.CampoType_Operator == C_Project::invoice() && State_Project == C_Project::closed();
        }
        // The stored days of manufacture counted from the document's date,
        // as the sales screens count them from the day they were opened.
        QDate deliveryDate() const;
    };
    // Everything the view of document Id_Project shows, read at once.
    static StoredDocument Load_Document(qint64 Id_Project);

    // An offer of the price list as it stands today.
    struct Offer {
        double Price = 0;
        int supply = -1;
        qint64 measure = -1;
    };
    // The offers of those keys still in the price list; a key missing from
    // the answer is an offer that has left it.
    static QHash<qint64, Offer> Offers(const QList<qint64>& ids);

    // Who may do what on the screen, by role alias: every role looks; the
    // query role does not sell, so it neither invoices a quotation nor
    // annuls; the sales operator sells but does not annul.
    static bool mayInvoice(const QString& alias);
    static bool mayAnnul(const QString& alias);

    // Why the document cannot be annulled; empty when it can.
    static QString annulRefusal(const StoredDocument& d);
    // Annuls invoice or quick sale Id_Project in one transaction: state
    // "Anulada", who (Id_User), when (now) and why. Checked again inside the
    // transaction: a document annulled, reconciled or gone meanwhile is
    // refused, its reason in *refusal. "OK", or empty (after the write
    // report, or with the refusal).
    static QString Annul_Document(qint64 Id_Project, qint64 Id_User, const QString& reason, QString* refusal);

    static QString notFoundText() { return QStringLiteral("El documento NO existe!!!"); }
    static QString quotationRefusal() {
        return QStringLiteral("Una cotización no se anula: no es una venta. No se anuló nada.");
    }
    static QString reconciledRefusal() {
        return QStringLiteral("La factura ya fue conciliada con las facturas de los proveedores: no se puede "
                              "anular. No se anuló nada.");
    }
    static QString alreadyAnnulledRefusal() {
        return QStringLiteral("El documento ya está anulado. No se anuló nada.");
    }
};
