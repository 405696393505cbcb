#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include "cut_list_record.h"
#include "row_table.h"

// Every statement on Project and Project_Detail: quotations, invoices and
// quick sales, their lines, numbering per document type and the closing of
// an invoice.
class C_Project {
public:
    // The document types as the screens hold them in their mode.
    static QString quotation() { return QStringLiteral("Cotización"); }
    static QString invoice() { return QStringLiteral("Factura"); }
    static QString sale() { return QStringLiteral("Venta"); }

    // The state a new project of that type gets: "inicial" for an invoice,
    // "N/A" for a quotation, "Cancelado" for a quick sale, empty otherwise.
    static QString stateFor(const QString& CampoType_Operator);
    // The state of an annulled invoice or quick sale.
    static QString annulled() { return QStringLiteral("Anulada"); }
    // How an invoice that owes nothing more is shown where documents are
    // listed; never stored.
    static QString paid() { return QStringLiteral("Pagada"); }
    // The state of a reconciled invoice (and of every quick sale).
    static QString closed() { return QStringLiteral("Cancelado"); }

    // SQL for the Project row in scope: what its receipts not annulled add
    // up to (kept on the row by every unit that records or annuls one), and
    // what the invoice still owes (total - deposit at invoicing - those
    // receipts). The stored VR_Saldo is what it owed when invoiced.
    static QString receivedExpression();
    static QString balanceExpression();

    // One Project row; the state follows from the type. "OK" or empty.
    static QString Add_Project(const QString& CampoType_Operator, qint64 Id_Operator, qint64 Id_Client,
                               const QString& Description, const QString& CreateDate,
                               qint64 TimeOfManufacture, qint64 VR_Inputs, qint64 VR_Labor,
                               qint64 VR_Winner, qint64 VR_Subtotal, qint64 VR_Iva, qint64 VR_Total,
                               qint64 VR_Abono, qint64 VR_Saldo, qint64 Id_User);
    // One line of project Id_Project; Id_Price is the price entry it was
    // chosen from, 0 for none (stored as NULL). "OK" or empty.
    static QString Add_ProjectDetail(qint64 Id_Project, const QString& Measure,
                                     const QString& CampoType_Operator, const QString& Description,
                                     double Quantity, double VR_Unit, qint64 VR_Total, qint64 Id_Price = 0);

    // A document with its lines, as the sales screens hand it over.
    struct Line {
        QString Description;
        QString Measure;
        double Quantity = 0;  // a fraction where the material is sold by measure (1,5 galones)
        double VR_Unit = 0;
        qint64 VR_Total = 0;
        qint64 Id_Price = 0;  // the offer it came from; 0 for none
    };
    struct Document {
        QString CampoType_Operator;
        qint64 Id_Operator = 0;
        qint64 Id_Client = 0;
        QString Description;
        QString CreateDate;
        qint64 TimeOfManufacture = 0;
        qint64 VR_Inputs = 0;
        qint64 VR_Labor = 0;
        qint64 VR_Winner = 0;
        qint64 VR_Subtotal = 0;
        qint64 VR_Iva = 0;
        qint64 VR_Total = 0;
        qint64 VR_Abono = 0;
        qint64 VR_Saldo = 0;
        qint64 Id_User = 0;
        qint64 Id_Quotation = 0;  // an invoice made from a stored quotation: its key; 0 for none
        QList<Line> lines;
        // The cut list the lines were priced from, stored with them; empty for none.
        CutListRecord cutList;
    };
    // A quick sale: its amount as the total and one placeholder line ("N/A").
    static Document Sale_Document(qint64 number, qint64 client, const QString& description, const QString& isoDate,
                                  qint64 amount, qint64 user);
    // Stores the project and all its lines in one transaction: either all of
    // them are stored or none. The new project's key, or 0 after the report.
    // When a stored document of the same type already has the number, the
    // next free number of the type is taken instead; number, when given,
    // receives the number stored.
    static qint64 Store_Project(const Document& document, qint64* number = nullptr);

    // Highest key of a type (the project just stored); 0 when there is none.
    static qint64 Recover_IDProject(const QString& Type_operator);
    // Number of projects of a type; the next number is this plus 1.
    static qint64 Q_Project(const QString& Type_operator);

    // Open invoices: 0 Id_Operator, 1 client Name, 2 VR_Total, by number.
    static RowTable Charge_GProject();
    // The same a page at a time: at most limit open invoices after the one
    // numbered afterNumber whose key is afterId (from the first when afterId
    // is 0), with their key as field 3. The first page, when there is no
    // open invoice, shows the not-found message as the whole list does.
    static RowTable Charge_GProject(qint64 afterNumber, qint64 afterId, int limit);
    static qint64 Q_Charge_GProject();
    // The invoice numbered Id_Number: 0 Description, 1 VR_Total, 2 VR_Saldo.
    static RowTable DateProjectDetail(const QString& Id_Number);

    // The lines of a project: 0 Description, 1 Measure, 2 Quantity, 3 Vr_Unit,
    // 4 Vr_Total; and their keys (0 id). Both in key order, so that row r of
    // one is row r of the other.
    static RowTable SearchDetailsProject(qint64 Id_Project);
    static RowTable SearchDetailsProject_ID(qint64 Id_Project);
    static qint64 Q_SearchDetailsProject(qint64 Id_Project);

    // The reconciliation of line id. "OK" or empty; a line that is not there
    // is a failure.
    static QString Update_DatailProject(qint64 id, const QString& NumberProviderFact,
                                        const QString& Vr_FactProvider, const QString& Winner_Loser);
    // Closes invoice id ("Cancelado") as reconciled today. "OK" or empty.
    static QString Update_Project(qint64 id);

    // What the lines chosen from offers of a supply and measure were invoiced
    // at and really cost, over the lines reconciled (those of invoices still
    // open or annulled left out): 0 lines, 1 invoiced and 2 bought, both in hundredths
    // (exact 64-bit sums). One row, also when nothing was reconciled (0
    // lines, empty sums).
    static RowTable Cost_History(qint64 IndexInputs, qint64 IndexMeasure);

    // What the payments screen enters for one line, kept with the line's key.
    struct Reconciliation {
        qint64 id = 0;
        QString NumberProviderFact;
        QString Vr_FactProvider;
        QString Winner_Loser;
    };
    // Writes every line's reconciliation and closes invoice Id_Project as one
    // unit: "OK" when all of it is stored, otherwise empty and nothing stored
    // (the failed write has shown its report). An invoice no longer open
    // (annulled since the list was read) is not closed. The invoice keeps the
    // day (Reconcile_Date): the cost report reads its materials' prices of
    // that day.
    static QString Reconcile_Project(qint64 Id_Project, const QList<Reconciliation>& lines);
};
