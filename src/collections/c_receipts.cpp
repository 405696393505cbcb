/*
 * Records, annuls, lists and prints payments against invoices. Store_Receipt and Annul_Receipt
 * each run as one transaction in which the receipt row and the invoice's VR_Received change
 * together through countOnInvoice, and a lambda that returns false ends the unit as a failure. A
 * rule that forbids the change is reported through the refusal text, whereas a failed read or
 * write leaves that text empty. Balance supplies the figures on which amountRefusal decides, and
 * it reads on the same connection as the writes, while the lists and the printed receipt use the
 * consult connection.
 */
#include "c_receipts.h"

#include <QDateTime>

#include "c_connections.h"
#include "c_project.h"
#include "c_workshop.h"
#include "data_access.h"
#include "document_print.h"
#include "error_reports.h"
#include "formats.h"
#include "party_store.h"

namespace {

const QString kNotFoundRows = QStringLiteral("La consulta realizada NO existe!!!");

QString moneyOrZero(qint64 amount) {
    return amount == 0 ? QStringLiteral("0") : Formats::money(amount);
}

// The invoice keeps what its receipts add up to: a receipt recorded adds
// its amount, one annulled takes it off, in the unit that records or annuls
// it. Added to the row as it stands, so that two terminals at once each
// count theirs.
bool countOnInvoice(const QString& connection, qint64 Id_Project, qint64 amount) {
    // Store_Receipt passes the amount and Annul_Receipt passes it negated: 150000 received becomes
    // 200000 with a receipt of 50000 and returns to 150000 when that one is annulled. Anything but
    // ok here fails the caller's unit, so the sum never moves without its receipt.
    return DataAccess::write(connection,
                             QStringLiteral("UPDATE Project SET VR_Received = VR_Received + ? WHERE Id = ?"),
                             {amount, Id_Project}, kNotFoundRows, DataAccess::AtLeastOneRow) == DataAccess::ok();
}

}  // namespace

// The order of the checks chooses the message: on a paid invoice a payment of 5000 is told that
// nothing is owed, not that it exceeds a balance of 0. With a balance of 120000, a payment of
// 120000 is accepted and one of 120001 refused.
QString C_Receipts::amountRefusal(qint64 amount, qint64 balance) {
    if (amount <= 0)
        return QStringLiteral("El valor del pago debe ser mayor que cero. No se guardó nada.");
    if (balance <= 0)
        return QStringLiteral("La factura ya está pagada: no tiene saldo. No se guardó nada.");
    if (amount > balance)
        return QStringLiteral(
                   "El pago de $ %1 supera el saldo de la factura ($ %2). No se guardó nada.")
            .arg(moneyOrZero(amount), moneyOrZero(balance));
    return QString();
}

// Builds the statement in pieces, with the binds appended in step, so each piece of SQL and its
// binds must stay in the same order. For the search "45" they are the invoice type, the annulled
// state, 45, those of the document condition, 45 again for the ordering, and the limit. The
// selected columns follow InvoiceField, so a change in one needs the same change in the other.
RowTable C_Receipts::Invoices(const QString& search, int limit) {
    QVariantList binds = {C_Project::invoice(), C_Project::annulled()};
    // Read oldest first along the dates' index (the type's indexes kept
    // out), so that the list stops at its limit instead of finding every
    // invoice that owes and sorting them.
    QString sql =
        QStringLiteral(
            "SELECT Project.Id, Project.Id_Operator, Project.CreateDate, Client.Name, "
            "Project.VR_Total, "
            "coalesce(Project.VR_Abono, 0), %1, %2 FROM Project INNER JOIN Client ON Client.Id = "
            "Project.Id_Client WHERE %3 = ? AND Project.State_Project <> ?")
            .arg(C_Project::receivedExpression(), C_Project::balanceExpression(),
                 DataAccess::notIndexed(QStringLiteral("Project.CampoType_Operator")));
    const QString text = search.trimmed();
    bool numbered = false;
    // The whole text must parse: "45" is a number, while "45-1" is searched as a name or document.
    // So is a run of digits too long for a qint64. Empty text does not parse either and skips both
    // branches, which leaves every invoice that owes.
    const qint64 number = text.toLongLong(&numbered);
    if (numbered) {
        // Digits are an invoice number or part of a client's document: the
        // invoice of that number comes first. Bound in the statement's order.
        binds << number;
        const QString byNumber =
            PartyStore::holdingCondition(PartyStore::Clients, false, text, &binds);
        sql += QStringLiteral(" AND (Project.Id_Operator = ? OR Project.Id_Client IN (SELECT Client.Id "
                              "FROM Client WHERE %1))")
                   .arg(byNumber);
    } else if (!text.isEmpty()) {
        // The two conditions are built in separate statements because each call adds its binds to
        // the list. As arguments of a single call, C++ would not fix which ran first, and the
        // binds could end up swapped.
        const QString byName =
            PartyStore::holdingCondition(PartyStore::Clients, true, text, &binds);
        const QString byNumber =
            PartyStore::holdingCondition(PartyStore::Clients, false, text, &binds);
        sql += QStringLiteral(
                   " AND Project.Id_Client IN (SELECT Client.Id FROM Client WHERE %1 OR %2)")
                   .arg(byName, byNumber);
    }
    sql += QStringLiteral(" AND %1 > 0 ORDER BY ").arg(C_Project::balanceExpression());
    if (numbered) {
        // The invoice whose number matches sorts as 0 and the rest as 1, so the limit cannot cut
        // it off behind older invoices found by document.
        sql += QStringLiteral("CASE WHEN Project.Id_Operator = ? THEN 0 ELSE 1 END, ");
        binds << number;
    }
    sql += QStringLiteral("Project.CreateDate, Project.Id_Operator LIMIT ?");
    binds << limit;
    return DataAccess::readRows(C_Connections::StringConnect_Access_consult(), sql, binds,
                                kNotFoundRows);
}

// An Id_Project of 0 in the result means no invoice: the key is unknown, belongs to another type
// of document, or its client has no row. The fields are read by their position in the SELECT.
// Store_Receipt calls this inside its unit, so it has to stay on StringConnect_Access like the
// writes there.
C_Receipts::InvoiceBalance C_Receipts::Balance(qint64 Id_Project) {
    InvoiceBalance b;
    const RowTable t = DataAccess::readRows(
        C_Connections::StringConnect_Access(),
        QStringLiteral("SELECT Project.Id, Project.Id_Operator, Project.Id_Client, Client.Name, "
                       "Project.CreateDate, "
                       "Project.State_Project, coalesce(Project.VR_Total, 0), "
                       "coalesce(Project.VR_Abono, 0), %1 "
                       "FROM Project INNER JOIN Client ON Client.Id = Project.Id_Client "
                       "WHERE Project.Id = ? AND Project.CampoType_Operator = ?")
            .arg(C_Project::receivedExpression()),
        {Id_Project, C_Project::invoice()}, kNotFoundRows);
    if (t.rowCount() == 0) return b;
    b.Id_Project = t.value(0, 0).toLongLong();
    b.Id_Operator = t.value(1, 0).toLongLong();
    b.Id_Client = t.value(2, 0).toLongLong();
    b.clientName = t.text(3, 0);
    b.CreateDate = t.text(4, 0);
    b.State_Project = t.text(5, 0);
    b.VR_Total = t.value(6, 0).toLongLong();
    b.VR_Abono = t.value(7, 0).toLongLong();
    b.received = t.value(8, 0).toLongLong();
    return b;
}

// The column order is that of ReceiptField. The LEFT JOIN keeps a receipt in the list when its
// user has no row, and Id settles receipts of the same date, as it does in Printed_Receipt.
RowTable C_Receipts::Receipts_Of(qint64 Id_Project) {
    return DataAccess::readRows(
        C_Connections::StringConnect_Access_consult(),
        QStringLiteral(
            "SELECT Receipt.Id, Receipt.Id_Operator, Receipt.CreateDate, Receipt.Amount, "
            "Receipt.Method, "
            "Receipt.Reference, Users.Nick, Receipt.Annul_Date, Receipt.Annul_Reason FROM Receipt "
            "LEFT JOIN Users ON Users.Id = Receipt.Id_User WHERE Receipt.Id_Project = ? "
            "ORDER BY Receipt.CreateDate, Receipt.Id"),
        {Id_Project}, kNotFoundRows);
}

// A return of 0 with text in refusal means a rule was broken; 0 with empty text means that a read,
// a write or the transaction itself failed. refusal and number may both be null.
qint64 C_Receipts::Store_Receipt(const Receipt& r, qint64* number, QString* refusal) {
    if (refusal) refusal->clear();
    // Declared outside the lambda so that they outlive it. They are filled in before the unit has
    // ended, so they mean nothing until the result is known to be ok.
    qint64 key = 0;
    qint64 stored = 0;
    const QString connection = C_Connections::StringConnect_Access();
    const QString result = DataAccess::transaction(connection, [&] {
        // Read inside the unit, which holds the write lock: another terminal
        // may have recorded a payment or annulled the invoice since the
        // screen showed its balance, and may be numbering a receipt now. On a
        // server the receipts' numbering and the invoice's row are taken
        // first, so that both wait for this unit.
        if (!DataAccess::lockNumbering(connection, QStringLiteral("Recibo"))) return false;
        // The rows are not used; the statement is run for its forUpdate suffix. It must come
        // before Balance, so that the figures checked below belong to a row already held. An
        // invoice that is not there is noticed by found(), not here.
        DataAccess::readRows(connection,
                             QStringLiteral("SELECT Project.Id FROM Project WHERE Project.Id = ?") +
                                 DataAccess::forUpdate(),
                             {r.Id_Project}, notFoundText());
        const InvoiceBalance b = Balance(r.Id_Project);
        // The first reason that applies is kept. found() goes first because the later checks read
        // fields that stay at their defaults without an invoice. Dates are compared by their first
        // 10 characters: an invoice of 2026-03-10T16:00 accepts a payment dated 2026-03-10 and
        // refuses one dated 2026-03-09. Today is the date of the machine running the program.
        QString why;
        if (!b.found())
            why = C_Receipts::notFoundText();
        else if (b.State_Project == C_Project::annulled())
            why = annulledInvoiceRefusal();
        else if (r.CreateDate.left(10) < b.CreateDate.left(10))
            why = QStringLiteral("La fecha del pago (%1) es anterior a la de la factura (%2). No se guardó nada.")
                      .arg(Formats::shortDateFromIso(r.CreateDate.left(10)),
                           Formats::shortDateFromIso(b.CreateDate.left(10)));
        else if (r.CreateDate.left(10) > Formats::isoDate(QDate::currentDate()))
            why = QStringLiteral("La fecha del pago (%1) es posterior a hoy: un recibo registra dinero ya "
                                 "recibido. No se guardó nada.")
                      .arg(Formats::shortDateFromIso(r.CreateDate.left(10)));
        else
            why = amountRefusal(r.Amount, b.balance());
        if (!why.isEmpty()) {
            if (refusal) *refusal = why;
            return false;
        }
        // The first receipt gets 1, as coalesce turns the empty maximum into 0. Annulled receipts
        // keep their rows and still count, so their numbers are not given out again. Two units
        // reading the same maximum would store the same number, which is why the numbering is
        // locked first.
        stored = DataAccess::readNumber(
            connection, QStringLiteral("SELECT coalesce(max(Id_Operator), 0) + 1 FROM Receipt"), {},
            notFoundText());
        // Numbers start at 1, so zero or less cannot be one, and the unit ends before anything is
        // inserted.
        if (stored <= 0) return false;
        const QString reference = r.Reference.trimmed();
        // The client comes from the invoice just read, not from the caller, so the receipt cannot
        // name a different one. C_Cartera::Client_Statement finds receipts by this column. A blank
        // reference is stored as NULL.
        key = DataAccess::insert(
            connection,
            QStringLiteral("INSERT INTO Receipt (Id_Operator, Id_Project, Id_Client, CreateDate, "
                           "Amount, Method, Reference, Id_User) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {stored, r.Id_Project, b.Id_Client, r.CreateDate, r.Amount, r.Method,
             reference.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(reference),
             r.Id_User},
            ErrorReports::userNotFoundText());
        return key > 0 && countOnInvoice(connection, r.Id_Project, r.Amount);
    });
    if (result != DataAccess::ok()) return 0;
    // Set only once the transaction has succeeded; otherwise the caller's number is left as it
    // was.
    if (number) *number = stored;
    return key;
}

// The receipt is marked and never deleted, so it keeps its number and can still be listed and
// printed. Only the receipt's own state is checked, not that of its invoice.
QString C_Receipts::Annul_Receipt(qint64 Id_Receipt, qint64 Id_User, const QString& reason,
                                  QString* refusal) {
    if (refusal) refusal->clear();
    const QString connection = C_Connections::StringConnect_Access();
    return DataAccess::transaction(connection, [&] {
        const RowTable t = DataAccess::readRows(
            connection, QStringLiteral("SELECT Annul_Date, Id_Project, Amount FROM Receipt WHERE Id = ?"),
            {Id_Receipt}, notFoundText());
        QString why;
        if (t.rowCount() == 0)
            why = notFoundText();
        else if (!t.value(0, 0).isNull())
            why = alreadyAnnulledRefusal();
        if (!why.isEmpty()) {
            if (refusal) *refusal = why;
            return false;
        }
        // The condition on Annul_Date repeats the check above at the moment of writing. If another
        // terminal annuls the receipt in between, no row matches, the write is not ok, and &&
        // skips countOnInvoice, so the amount is not taken off twice.
        return DataAccess::write(
                   connection,
                   QStringLiteral(
                       "UPDATE Receipt SET Annul_User = ?, Annul_Date = ?, Annul_Reason = ? "
                       "WHERE Id = ? AND Annul_Date IS NULL"),
                   {Id_User, QDateTime::currentDateTime().toString(Qt::ISODate), reason.trimmed(),
                    Id_Receipt},
                   notFoundText(), DataAccess::AtLeastOneRow) == DataAccess::ok() &&
               countOnInvoice(connection, t.value(1, 0).toLongLong(), -t.value(2, 0).toLongLong());
    });
}

// The figures are those at the receipt's place in the sequence, not the invoice's present balance:
// a later receipt does not alter a reprint, though annulling an earlier one does. Of two receipts
// with the same date and keys 7 and 8, the second counts the first as paid before, and not the
// reverse.
PrintedDocument C_Receipts::Printed_Receipt(qint64 Id_Receipt) {
    PrintedDocument p;
    // Earlier receipts are those before it in date and key.
    const RowTable t = DataAccess::readRows(
        C_Connections::StringConnect_Access_consult(),
        QStringLiteral(
            "SELECT Receipt.Id_Operator, Receipt.CreateDate, Receipt.Amount, Receipt.Method, "
            "Receipt.Reference, "
            "Receipt.Annul_Date, Project.Id_Operator, coalesce(Project.VR_Total, 0), "
            "coalesce(Project.VR_Abono, 0), "
            "coalesce((SELECT sum(e.Amount) FROM Receipt AS e WHERE e.Id_Project = "
            "Receipt.Id_Project AND "
            "e.Annul_Date IS NULL AND (e.CreateDate < Receipt.CreateDate OR (e.CreateDate = "
            "Receipt.CreateDate "
            "AND e.Id < Receipt.Id))), 0), Client.Name, TC_Document.Description, Client.Documents, "
            "Client.StreetAddress, Client.Phone, Users.Name, Users.Nick, Receipt.Id_Client, "
            "Project.Description "
            "FROM Receipt INNER JOIN Project ON Project.Id = Receipt.Id_Project "
            "INNER JOIN Client ON Client.Id = Receipt.Id_Client "
            "LEFT JOIN TC_Document ON TC_Document.Id = Client.IdDocument "
            "LEFT JOIN Users ON Users.Id = Receipt.Id_User WHERE Receipt.Id = ?"),
        {Id_Receipt}, notFoundText());
    if (t.rowCount() == 0) return p;
    // Field numbers are positions in the SELECT list, counted from 0. A column inserted in the
    // middle would shift all those after it, so new ones belong at the end.
    const auto whole = [&](int field) { return t.value(field, 0).toLongLong(); };
    p.document.CampoType_Operator = DocumentPrint::receiptType();
    p.document.Id_Operator = whole(0);
    p.document.CreateDate = t.text(1, 0).left(10);
    p.document.VR_Total = whole(2);
    p.document.Id_Client = whole(17);
    p.receipt.method = t.text(3, 0);
    p.receipt.reference = t.text(4, 0);
    p.annulled = !t.value(5, 0).isNull();
    p.receipt.invoiceNumber = whole(6);
    p.receipt.invoiceTotal = whole(7);
    p.receipt.paidBefore = whole(8) + whole(9);
    // With a total of 500000, a deposit of 100000, earlier receipts of 150000 and this one of
    // 50000, paidBefore is 250000 and balanceAfter 200000. If this receipt is annulled its amount
    // is not taken off, and balanceAfter stays at 250000.
    p.receipt.balanceAfter =
        p.receipt.invoiceTotal - p.receipt.paidBefore - (p.annulled ? 0 : whole(2));
    // The description is inserted last, because chained arg calls also replace markers inside text
    // already inserted: a description holding "%1" would otherwise receive the invoice number.
    p.document.Description =
        QStringLiteral("Abono a la factura N° %1: %2").arg(whole(6)).arg(t.text(18, 0));
    p.clientName = t.text(10, 0);
    // The kind is empty when the client's document type has no row; the document then stands
    // alone, without a leading space.
    const QString kind = t.text(11, 0);
    p.clientDocument = kind.isEmpty() ? t.text(12, 0) : kind + QLatin1Char(' ') + t.text(12, 0);
    p.clientAddress = t.text(13, 0);
    p.clientPhone = t.text(14, 0);
    // The nick is preferred, and the full name takes its place when the nick is empty. Both are
    // empty when the user has no row.
    p.authorName = t.text(16, 0).isEmpty() ? t.text(15, 0) : t.text(16, 0);
    p.workshop = C_Workshop::Heading();
    return p;
}
