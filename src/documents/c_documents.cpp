/*
 * Finds, reads and annuls stored quotations, invoices and quick sales through DataAccess, keeping
 * nothing between calls. For the list, conditions() turns the filter into SQL and appends the
 * bound values as it goes, and Documents() wraps it with the paid flag, the page position and the
 * limit; text and values must stay in the same order throughout. Load_Document() gathers one
 * document from several reads, and annulRefusal() judges the copy it returns. Annul_Document()
 * applies the same rule, refusalFor(), to a fresh read inside its transaction, because the copy on
 * screen may be out of date by then.
 */
#include "c_documents.h"

#include <QDateTime>

#include "c_connections.h"
#include "c_cut_list.h"
#include "data_access.h"
#include "error_reports.h"
#include "party_store.h"

namespace {

const QString kNotFoundRows = QStringLiteral("La consulta realizada NO existe!!!");

// A null that still carries its integer type, bound when there is no user key, so that Annul_User
// is stored as null and not as key 0.
QVariant noKey() { return QVariant(QMetaType::fromType<qint64>()); }

// The IN list in conditions() has one mark for each type here: a fourth type needs a fourth mark
// there, or marks and values no longer match.
QStringList documentTypes() { return {C_Project::quotation(), C_Project::invoice(), C_Project::sale()}; }

// An invoice not annulled that owes nothing, shown and found as paid; its
// bound values go into binds.
QString paidCondition(QVariantList* binds) {
    *binds << C_Project::invoice() << C_Project::annulled();
    // The two marks take invoice and then annulled, so the caller must place this text where those
    // two values fall among its own. A balance below zero counts as well: an invoice at -500 is as
    // paid as one at 0.
    return QStringLiteral("(Project.CampoType_Operator = ? AND Project.State_Project <> ? AND %1 <= 0)")
        .arg(C_Project::balanceExpression());
}

// The filter as conditions on Project, with their bound values.
QString conditions(const C_Documents::Filter& f, QVariantList* binds) {
    // Each condition is added together with its values, which keeps marks and binds in step.
    // Values already in binds when this is called belong to SQL that stands earlier in the
    // statement.
    QStringList where;
    const QString type = f.type.trimmed();
    bool numbered = false;
    // Outer spaces and leading zeros do not matter: " 0012 " looks for 12. "12a" does not convert
    // and ends in the branch that finds nothing, instead of being ignored and listing everything.
    const qint64 number = f.number.trimmed().toLongLong(&numbered);
    if (numbered) {
        // On the numbers' index, which begins with the type: every type is
        // named when none is chosen.
        if (type.isEmpty()) {
            where << QStringLiteral("Project.CampoType_Operator IN (?, ?, ?)");
            for (const QString& t : documentTypes()) *binds << t;
        } else {
            where << QStringLiteral("Project.CampoType_Operator = ?");
            *binds << type;
        }
        where << QStringLiteral("Project.Id_Operator = ?");
        *binds << number;
    } else if (!f.number.trimmed().isEmpty()) {
        // A number that is none finds no document.
        where << QStringLiteral("0 = 1");
    } else if (!type.isEmpty()) {
        // Read along the dates' index (the type's indexes kept out): a page
        // of the newest documents of a type is found without sorting every
        // document of it.
        where << DataAccess::notIndexed(QStringLiteral("Project.CampoType_Operator")) + QStringLiteral(" = ?");
        *binds << type;
    }
    // The state narrows further what the number or the type left: number 12 with the paid state
    // gives invoice 12 if it owes nothing, and no quotation or sale numbered 12.
    const QString state = f.state.trimmed();
    if (state == C_Project::paid()) {
        // Paid is no stored state.
        where << paidCondition(binds);
    } else if (!state.isEmpty()) {
        where << DataAccess::notIndexed(QStringLiteral("Project.State_Project")) + QStringLiteral(" = ?");
        *binds << state;
        // A paid invoice is listed as paid, so it is not found by the state
        // it is stored with.
        if (state == C_Project::stateFor(C_Project::invoice()) || state == C_Project::closed())
            where << QStringLiteral("NOT ") + paidCondition(binds);
    }
    // Dates are bound as ISO text, whose alphabetical order is also the order of time. A document
    // of 2024-03-09T08:15 sorts after the bare 2024-03-09, so the first day is included.
    if (!f.from.isEmpty()) {
        where << QStringLiteral("Project.CreateDate >= ?");
        *binds << f.from;
    }
    // The last day is included by asking for less than the day after: a limit of 2024-03-31
    // becomes less than 2024-04-01, which keeps 2024-03-31T18:00.
    if (!f.to.isEmpty()) {
        // Dates may carry a time after the day.
        where << QStringLiteral("Project.CreateDate < ?");
        *binds << QDate::fromString(f.to, Qt::ISODate).addDays(1).toString(Qt::ISODate);
    }
    const QString client = f.client.trimmed();
    if (!client.isEmpty()) {
        // The clients whose name or number holds the text are gathered once;
        // the documents are then read along the dates' index and kept when
        // their client is one of them, so that a text most clients hold
        // does not sort all of their documents.
        const QString byName = PartyStore::holdingCondition(PartyStore::Clients, true, client, binds);
        // Both calls append to binds, the name's values first, as %2 comes before %3 below. They
        // are made in separate statements because C++ does not fix the order in which the
        // arguments of one call are evaluated.
        const QString byNumber = PartyStore::holdingCondition(PartyStore::Clients, false, client, binds);
        where << QStringLiteral("%1 IN (SELECT Client.Id FROM Client WHERE %2 OR %3)")
                     .arg(DataAccess::notIndexed(QStringLiteral("Project.Id_Client"), false), byName, byNumber);
    }
    // An empty filter gives an empty text, which Documents() takes as a list without WHERE.
    return where.join(QStringLiteral(" AND "));
}

QString text(const RowTable& t, int field, int row = 0) { return t.text(field, row); }
// A null gives 0, so a document with no quotation or user behind it reads as key 0.
qint64 whole(const RowTable& t, int field, int row = 0) { return t.value(field, row).toLongLong(); }

}  // namespace

RowTable C_Documents::Documents(const Filter& filter, const QString& afterDate, qint64 afterId, int limit) {
    // Whether an invoice is paid is read for the page's rows only.
    QVariantList binds;
    // The paid test stands in the SELECT list, ahead of WHERE, so its values must enter binds
    // first; those of the filter, the page position and the limit follow.
    const QString paid = paidCondition(&binds);
    QString where = conditions(filter, &binds);
    if (afterId > 0) {
        // From the document after which the page starts, on the dates' index:
        // a page far down the list costs what the first one does.
        if (!where.isEmpty()) where += QStringLiteral(" AND ");
        where += QStringLiteral("Project.CreateDate <= ? AND (Project.CreateDate < ? OR Project.Id < ?)");
        // The date is bound twice and the key once, for the three marks above. After a page ending
        // at 2024-05-10 with key 40, key 39 of that day comes next, key 41 of that day is left out
        // as already shown, and earlier days follow whatever their keys. This holds only while
        // ORDER BY sorts by date and then key, both descending.
        binds << afterDate << afterDate << afterId;
    }
    // The columns follow the Field enum one by one. Both texts go into a single arg() call, so a
    // percent sign inside the filter's SQL is not taken for a place marker. Users is joined with
    // LEFT JOIN to keep documents whose author is missing.
    const QString sql =
        QStringLiteral("SELECT Project.Id, Project.CampoType_Operator, Project.Id_Operator, Project.CreateDate, "
                       "Client.Name, Project.VR_Total, Project.VR_Abono, Project.VR_Saldo, Project.State_Project, "
                       "Users.Nick, CASE WHEN %2 THEN 1 ELSE 0 END FROM Project INNER JOIN Client ON Client.Id = Project.Id_Client "
                       "LEFT JOIN Users ON Users.Id = Project.Id_User%1 "
                       "ORDER BY Project.CreateDate DESC, Project.Id DESC LIMIT ?")
            .arg(where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where, paid);
    binds << limit;
    return DataAccess::readRows(C_Connections::StringConnect_Access_consult(), sql, binds, kNotFoundRows,
                                ErrorReports::SilentTimeout);
}

// Only the first ten characters are read, since the stored date may carry a time. The days are
// calendar days: 2024-01-30 with 3 days gives 2024-02-02. An unreadable date gives a null QDate.
QDate C_Documents::StoredDocument::deliveryDate() const {
    const QDate from = QDate::fromString(document.CreateDate.left(10), Qt::ISODate);
    return from.isValid() ? from.addDays(document.TimeOfManufacture) : QDate();
}

C_Documents::StoredDocument C_Documents::Load_Document(qint64 Id_Project) {
    StoredDocument s;
    const QString connection = C_Connections::StringConnect_Access_consult();
    const RowTable p = DataAccess::readTable(
        connection,
        QStringLiteral(
            "SELECT Project.CampoType_Operator, Project.Id_Operator, Project.Id_Client, Project.Description, "
            "Project.CreateDate, Project.TimeOfManufacture, Project.VR_Inputs, Project.VR_Labor, "
            "Project.VR_Winner, Project.VR_Subtotal, Project.VR_Iva, Project.VR_Total, Project.VR_Abono, "
            "Project.VR_Saldo, Project.Id_User, Project.Id_Quotation, Project.State_Project, Client.Name, "
            "TC_Document.Description, Client.Documents, Client.StreetAddress, Client.Phone, Users.Name, "
            "Users.Nick, Annuller.Nick, Project.Annul_Date, Project.Annul_Reason, Quotation.Id_Operator "
            "FROM Project INNER JOIN Client ON Client.Id = Project.Id_Client "
            "LEFT JOIN TC_Document ON TC_Document.Id = Client.IdDocument "
            "LEFT JOIN Users ON Users.Id = Project.Id_User "
            "LEFT JOIN Users AS Annuller ON Annuller.Id = Project.Annul_User "
            "LEFT JOIN Project AS Quotation ON Quotation.Id = Project.Id_Quotation "
            "WHERE Project.Id = ?"),
        {Id_Project}, notFoundText());
    // The empty result keeps Id_Project at 0, which is what found() tests.
    if (p.isEmpty()) return s;
    C_Project::Document& d = s.document;
    // The numbers from here on are positions in the SELECT above; a column put in the middle
    // shifts all those after it, so add new ones at the end.
    d.CampoType_Operator = text(p, 0);
    d.Id_Operator = whole(p, 1);
    d.Id_Client = whole(p, 2);
    d.Description = text(p, 3);
    d.CreateDate = text(p, 4);
    d.TimeOfManufacture = whole(p, 5);
    d.VR_Inputs = whole(p, 6);
    d.VR_Labor = whole(p, 7);
    d.VR_Winner = whole(p, 8);
    d.VR_Subtotal = whole(p, 9);
    d.VR_Iva = whole(p, 10);
    d.VR_Total = whole(p, 11);
    d.VR_Abono = whole(p, 12);
    d.VR_Saldo = whole(p, 13);
    d.Id_User = whole(p, 14);
    d.Id_Quotation = whole(p, 15);
    s.State_Project = text(p, 16);
    s.clientName = text(p, 17);
    s.clientDocumentType = text(p, 18);
    s.clientDocument = text(p, 19);
    s.clientAddress = text(p, 20);
    s.clientPhone = text(p, 21);
    s.authorName = text(p, 22);
    s.authorNick = text(p, 23);
    s.annulledBy = text(p, 24);
    s.annulDate = text(p, 25);
    s.annulReason = text(p, 26);
    s.quotationNumber = whole(p, 27);

    const RowTable lines = DataAccess::readRows(
        connection,
        QStringLiteral("SELECT Description, Measure, Quantity, VR_Unit, VR_Total, Id_Price, NumberProviderFact, "
                       "Vr_FactProvider, Winner_Loser FROM Project_Detail WHERE Id_Project = ? ORDER BY id"),
        {Id_Project}, kNotFoundRows);
    d.lines.reserve(lines.rowCount());
    s.costs.reserve(lines.rowCount());
    // Lines and costs grow in the same pass, so costs[r] stays the cost of lines[r]; a row skipped
    // in one list alone would pair the rest wrongly.
    for (int r = 0; r < lines.rowCount(); ++r) {
        C_Project::Line line;
        line.Description = text(lines, 0, r);
        line.Measure = text(lines, 1, r);
        line.Quantity = lines.value(2, r).toDouble();
        line.VR_Unit = lines.value(3, r).toDouble();
        // Totals are whole pesos, stored in a real column.
        line.VR_Total = qRound64(lines.value(4, r).toDouble());
        line.Id_Price = whole(lines, 5, r);
        d.lines << line;
        // The two figures stay as QVariant so that a null, on a line never reconciled, is still
        // told apart from a stored 0.
        s.costs << LineCost{text(lines, 6, r), lines.value(7, r), lines.value(8, r)};
    }

    if (s.isQuotation()) {
        const RowTable made = DataAccess::readRows(
            connection,
            QStringLiteral("SELECT Id, Id_Operator FROM Project WHERE Id_Quotation = ? ORDER BY Id"),
            {Id_Project}, kNotFoundRows);
        for (int r = 0; r < made.rowCount(); ++r) s.invoices << MadeInvoice{whole(made, 0, r), whole(made, 1, r)};
    }
    C_Cut_List::Read(Id_Project, &d.cutList);
    s.Id_Project = Id_Project;
    return s;
}

// Keys of 0 or less and repeated ones are dropped before the query: {7, 0, 7, 9} asks for two
// marks with 7 and 9. When none is left the answer is empty without a query, as an IN list needs
// at least one value.
QHash<qint64, C_Documents::Offer> C_Documents::Offers(const QList<qint64>& ids) {
    QHash<qint64, Offer> out;
    QVariantList binds;
    QStringList marks;
    for (qint64 id : ids) {
        if (id <= 0 || binds.contains(id)) continue;
        binds << id;
        marks << QStringLiteral("?");
    }
    if (binds.isEmpty()) return out;
    const RowTable rows = DataAccess::readRows(
        C_Connections::StringConnect_Access_consult(),
        QStringLiteral("SELECT Id, Price, Id_TC_Inputs, Id_TC_Measure FROM Suppliers_List_Prices WHERE Id IN (%1)")
            .arg(marks.join(QLatin1Char(','))),
        binds, kNotFoundRows);
    for (int r = 0; r < rows.rowCount(); ++r)
        out.insert(whole(rows, 0, r), Offer{rows.value(1, r).toDouble(), int(whole(rows, 2, r)), whole(rows, 3, r)});
    return out;
}

bool C_Documents::mayInvoice(const QString& alias) { return alias != QLatin1String("CON"); }

bool C_Documents::mayAnnul(const QString& alias) {
    return alias != QLatin1String("CON") && alias != QLatin1String("OPE");
}

namespace {

// An empty text means the document can be annulled. The order decides which reason is given: a
// quotation is refused whatever its state, then anything already annulled. After that an invoice
// passes only in the state it is created with, and a sale passes in any state.
QString refusalFor(const QString& type, const QString& state) {
    if (type == C_Project::quotation()) return C_Documents::quotationRefusal();
    if (state == C_Project::annulled()) return C_Documents::alreadyAnnulledRefusal();
    if (type == C_Project::invoice() && state == C_Project::closed()) return C_Documents::reconciledRefusal();
    if (type == C_Project::invoice() && state == C_Project::stateFor(type)) return QString();
    if (type == C_Project::sale()) return QString();
    return QStringLiteral("El documento está en un estado que no se puede anular (%1). No se anuló nada.").arg(state);
}

}  // namespace

QString C_Documents::annulRefusal(const StoredDocument& d) {
    if (!d.found()) return notFoundText();
    return refusalFor(d.document.CampoType_Operator, d.State_Project);
}

// Returning false from the unit ends it without the update. A refusal leaves its reason in
// refused; when it is the write that fails, refused stays empty, which lets the caller tell the
// two apart although neither returns "OK".
QString C_Documents::Annul_Document(qint64 Id_Project, qint64 Id_User, const QString& reason, QString* refusal) {
    const QString connection = C_Connections::StringConnect_Access();
    QString refused;
    const QString result = DataAccess::transaction(connection, [&] {
        // Read again inside the unit: the payments screen may have closed the
        // invoice since the view was read.
        const RowTable now = DataAccess::readRows(
            connection,
            QStringLiteral("SELECT CampoType_Operator, State_Project FROM Project WHERE Id = ?") +
                DataAccess::forUpdate(),
            {Id_Project}, notFoundText());
        if (now.isEmpty()) {
            refused = notFoundText();
            return false;
        }
        const QString type = now.text(0, 0);
        const QString state = now.text(1, 0);
        refused = refusalFor(type, state);
        if (!refused.isEmpty()) return false;
        // The WHERE repeats the state just judged and at least one row must change, so a state
        // altered after the read makes the write fail instead of being overwritten.
        return DataAccess::write(connection,
                                 QStringLiteral("UPDATE Project SET State_Project = ?, Annul_User = ?, "
                                                "Annul_Date = ?, Annul_Reason = ? WHERE Id = ? AND "
                                                "State_Project = ?"),
                                 {C_Project::annulled(), Id_User > 0 ? QVariant(Id_User) : noKey(),
                                  QDateTime::currentDateTime().toString(Qt::ISODate), reason, Id_Project, state},
                                 notFoundText(), DataAccess::AtLeastOneRow) == DataAccess::ok();
    });
    if (refusal) *refusal = result == DataAccess::ok() ? QString() : refused;
    return result;
}
