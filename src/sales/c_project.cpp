/*
 * Stores documents and their lines in Project and Project_Detail, lists the open invoices, and
 * closes them with what their materials really cost. Store_Project() settles the number and writes
 * the header, the lines and any cut list in one transaction. Reconcile_Project() later writes the
 * providers' figures on the lines, closes the invoice and has CostSums add it to the totals that
 * Cost_History() reads. An invoice is open while its state is the one stateFor() gives on storing
 * it, so the queries for open invoices bind that same text.
 */
#include "c_project.h"

#include "c_connections.h"
#include "cost_sums.h"
#include "c_cut_list.h"
#include "data_access.h"
#include "error_reports.h"
#include "formats.h"

namespace {

const QString kNotFoundRows = QStringLiteral("El insumo NO existe!!!");
const QString kNotFoundCount = QStringLiteral("El recibo ingresado NO existe!!!");

// Asked for at each use instead of being kept in a constant, which would be fixed when the program
// starts.
QString userNotFound() { return ErrorReports::userNotFoundText(); }

// Reconciliation figures go into numeric columns; a text that is no number in
// the user's locale is kept as typed.
QVariant amountValue(const QString& text) {
    double v = 0;
    return Formats::parseNumber(text, &v) ? QVariant(v) : QVariant(text);
}

// Shared by the whole list, its pages and their count, so that the three select the same invoices.
// It takes two values, the type and then the state, before any that a caller appends. An invoice
// whose client row is missing is left out of all three by the inner join.
const QString kOpenInvoices = QStringLiteral(
    " FROM Client INNER JOIN Project ON Client.Id = Project.Id_Client"
    " WHERE Project.CampoType_Operator = ? AND Project.State_Project = ?");

const QString kInsertProject = QStringLiteral(
    "INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, Description, CreateDate, "
    "TimeOfManufacture, VR_Inputs, VR_Labor, VR_Winner, VR_Subtotal, VR_Iva, VR_Total, VR_Abono, VR_Saldo, "
    "Id_User) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
// The same columns as kInsertProject with Id_Quotation at the end. Values are bound by position,
// so a new column has to be added to the names, to the question marks and to the list of values in
// Store_Project(), at the same place in each.
const QString kInsertDocument = QStringLiteral(
    "INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, Description, CreateDate, "
    "TimeOfManufacture, VR_Inputs, VR_Labor, VR_Winner, VR_Subtotal, VR_Iva, VR_Total, VR_Abono, VR_Saldo, "
    "Id_User, Id_Quotation) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kNoLongerOpen = QStringLiteral(
    "La factura ya no está abierta: fue anulada o conciliada desde otra pantalla. No se guardó nada.");

}  // namespace

// Names the table in full, so it only fits queries that use Project without an alias, as
// balanceExpression() does too.
QString C_Project::receivedExpression() {
    return QStringLiteral("Project.VR_Received");
}

// A total of 1000 with an advance of 300 and 200 received later leaves 500. A missing total or
// advance counts as 0. Changing how this is written, even to an equal formula, can stop the engine
// from matching it to the index.
QString C_Project::balanceExpression() {
    // Written as the owing index is, so that the engines find the invoices
    // that owe on it.
    return QStringLiteral("(coalesce(Project.VR_Total, 0) - coalesce(Project.VR_Abono, 0) - Project.VR_Received)");
}

// Gives the state a document is stored with. A sale starts as "Cancelado", the text
// Update_Project() writes on closing, so it has no open stage. A type other than these three gets
// a null text.
QString C_Project::stateFor(const QString& CampoType_Operator) {
    if (CampoType_Operator == invoice()) return QStringLiteral("inicial");
    if (CampoType_Operator == quotation()) return QStringLiteral("N/A");
    if (CampoType_Operator == sale()) return QStringLiteral("Cancelado");
    return QString();
}

// Writes the header alone, with the number exactly as given and outside any transaction of its
// own. Checking the number, taking another one and storing the lines with it are done in
// Store_Project().
QString C_Project::Add_Project(const QString& CampoType_Operator, qint64 Id_Operator, qint64 Id_Client,
                               const QString& Description, const QString& CreateDate,
                               qint64 TimeOfManufacture, qint64 VR_Inputs, qint64 VR_Labor,
                               qint64 VR_Winner, qint64 VR_Subtotal, qint64 VR_Iva, qint64 VR_Total,
                               qint64 VR_Abono, qint64 VR_Saldo, qint64 Id_User) {
    return DataAccess::write(C_Connections::StringConnect_Access(), kInsertProject,
                             {CampoType_Operator, stateFor(CampoType_Operator), Id_Operator, Id_Client, Description,
                              CreateDate, TimeOfManufacture, VR_Inputs, VR_Labor, VR_Winner, VR_Subtotal, VR_Iva,
                              VR_Total, VR_Abono, VR_Saldo, Id_User},
                             userNotFound());
}

// Adds one line to a project already stored. A price key of 0 or less is stored as NULL, meaning
// that the line comes from no listed price.
QString C_Project::Add_ProjectDetail(qint64 Id_Project, const QString& Measure,
                                     const QString& CampoType_Operator, const QString& Description,
                                     double Quantity, double VR_Unit, qint64 VR_Total, qint64 Id_Price) {
    return DataAccess::write(
        C_Connections::StringConnect_Access(),
        QStringLiteral("INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, "
                       "VR_Unit, VR_Total, Id_Price) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {Id_Project, CampoType_Operator, Description, Measure, Quantity, VR_Unit, VR_Total,
         Id_Price > 0 ? QVariant(Id_Price) : QVariant(QMetaType::fromType<qint64>())},
        userNotFound());
}

// Returns the key of the new document, or 0 when nothing was stored. The number finally used may
// differ from the one asked for, and it reaches *number only on success, so the caller should show
// that one.
qint64 C_Project::Store_Project(const Document& d, qint64* number) {
    // key and stored live outside the lambda because the unit sets them and they are needed after
    // it ends.
    qint64 key = 0;
    qint64 stored = d.Id_Operator;
    const QString connection = C_Connections::StringConnect_Access();
    const QString result = DataAccess::transaction(connection, [&] {
        // Checked inside the unit, on its own connection: the number shown may
        // have been taken since (a second press, another document). Another
        // terminal numbering the same type waits until this unit ends.
        if (!DataAccess::lockNumbering(connection, d.CampoType_Operator)) return false;
        // Numbers are unique within a type only: an invoice 120 does not stop a quotation from
        // being 120.
        const qint64 taken = DataAccess::readNumber(
            connection,
            QStringLiteral("SELECT count(*) FROM Project WHERE CampoType_Operator = ? AND Id_Operator = ?"),
            {d.CampoType_Operator, stored}, kNotFoundCount);
        // The new number follows the highest of the type, not the next free one: if 120 is taken
        // and the highest is 134, the document becomes 135. Gaps lower down are not filled. The
        // lock taken above keeps this valid until the insert is committed.
        if (taken > 0)
            stored = DataAccess::readNumber(connection,
                                            QStringLiteral("SELECT coalesce(max(Id_Operator), 0) + 1 FROM Project "
                                                           "WHERE CampoType_Operator = ?"),
                                            {d.CampoType_Operator}, kNotFoundCount);
        // Covers both the number asked for and the one just worked out: 0 or less ends the unit
        // with nothing stored.
        if (stored <= 0) return false;
        // The insert has to give back the new key, because the lines and the cut list below are
        // tied to it. Id_Quotation is NULL for a document that comes from no quotation.
        key = DataAccess::insert(connection, kInsertDocument,
                                 {d.CampoType_Operator, stateFor(d.CampoType_Operator), stored, d.Id_Client,
                                  d.Description, d.CreateDate, d.TimeOfManufacture, d.VR_Inputs, d.VR_Labor,
                                  d.VR_Winner, d.VR_Subtotal, d.VR_Iva, d.VR_Total, d.VR_Abono, d.VR_Saldo,
                                  d.Id_User,
                                  d.Id_Quotation > 0 ? QVariant(d.Id_Quotation)
                                                     : QVariant(QMetaType::fromType<qint64>())},
                                 userNotFound());
        if (key <= 0) return false;
        // The lines a group at a time: a server answers each statement
        // across the network.
        QList<QVariantList> rows;
        rows.reserve(d.lines.size());
        // Each line repeats the document's type in CampoType. The values follow the order of the
        // columns named in the statement below.
        for (const Line& line : d.lines)
            rows << QVariantList{key,
                                 d.CampoType_Operator,
                                 line.Description,
                                 line.Measure,
                                 line.Quantity,
                                 line.VR_Unit,
                                 line.VR_Total,
                                 line.Id_Price > 0 ? QVariant(line.Id_Price) : QVariant(QMetaType::fromType<qint64>())};
        // The cut list is written only once the lines are in, and on the same connection, so a
        // failure in either makes the whole unit fail, header included. A document without a cut
        // list gets no Cut_List row, which is what C_Cut_List::Has() relies on.
        return DataAccess::writeRows(connection,
                                     QStringLiteral("INSERT INTO Project_Detail (Id_Project, CampoType, Description, "
                                                    "Measure, Quantity, VR_Unit, VR_Total, Id_Price)"),
                                     rows, userNotFound()) == DataAccess::ok() &&
               (d.cutList.isEmpty() || C_Cut_List::Store(connection, key, d.cutList, d.Id_User));
    });
    if (result != DataAccess::ok()) return 0;
    if (number) *number = stored;
    return key;
}

// Gives the highest key, not the highest number shown to the user; both are limited to one type,
// but only the number is counted per type.
qint64 C_Project::Recover_IDProject(const QString& Type_operator) {
    return DataAccess::readNumber(C_Connections::StringConnect_Access_consult(),
                                  QStringLiteral("SELECT Max(Project.Id) FROM Project "
                                                 "WHERE Project.CampoType_Operator = ?") +
                                      DataAccess::exactly(),
                                  {Type_operator}, kNotFoundCount);
}

// COUNT over the column leaves out rows whose Id_Operator is NULL.
qint64 C_Project::Q_Project(const QString& Type_operator) {
    return DataAccess::readNumber(C_Connections::StringConnect_Access_consult(),
                                  QStringLiteral("SELECT COUNT(Project.Id_Operator) FROM Project "
                                                 "WHERE Project.CampoType_Operator = ?") +
                                      DataAccess::exactly(),
                                  {Type_operator}, kNotFoundCount);
}

RowTable C_Project::Charge_GProject() {
    return DataAccess::readTable(
        C_Connections::StringConnect_Access(),
        QStringLiteral("SELECT Project.Id_Operator, Client.Name, Project.VR_Total") + kOpenInvoices +
            QStringLiteral(" ORDER BY Project.Id_Operator, Project.Id"),
        {invoice(), stateFor(invoice())}, kNotFoundRows);
}

// The page starts after the last invoice of the one before, known by its number and key, instead
// of skipping a count of rows. Invoices closed or added between two reads therefore do not make
// the next page repeat or miss the others.
RowTable C_Project::Charge_GProject(qint64 afterNumber, qint64 afterId, int limit) {
    // From the invoice after which the page starts, on the numbers' index:
    // a page far down the list costs what the first one does.
    QString sql = QStringLiteral("SELECT Project.Id_Operator, Client.Name, Project.VR_Total, Project.Id") +
                  kOpenInvoices;
    QVariantList binds = {invoice(), stateFor(invoice())};
    // afterId of 0 asks for the first page, and afterNumber is then ignored.
    if (afterId > 0) {
        // After number 120 with key 45 come the rows numbered 120 with a key above 45 and then
        // those above 120. The >= adds nothing to the result, but it gives the index one plain
        // starting point, which the OR alone may not.
        sql += QStringLiteral(" AND Project.Id_Operator >= ? AND (Project.Id_Operator > ? OR Project.Id > ?)");
        // The number is bound twice, once for each comparison, before the key; LIMIT comes last.
        binds << afterNumber << afterNumber << afterId;
    }
    // This order must stay the same as the comparison above, number and then key, or pages would
    // skip or repeat rows.
    sql += QStringLiteral(" ORDER BY Project.Id_Operator, Project.Id LIMIT ?");
    binds << limit;
    // No open invoice at all is told as the whole list tells it; the end of
    // the list, further down, is no news.
    if (afterId > 0) return DataAccess::readRows(C_Connections::StringConnect_Access(), sql, binds, kNotFoundRows);
    return DataAccess::readTable(C_Connections::StringConnect_Access(), sql, binds, kNotFoundRows);
}

// Counts over the same join and conditions as the lists, so it matches the number of rows they
// give in all.
qint64 C_Project::Q_Charge_GProject() {
    return DataAccess::readNumber(C_Connections::StringConnect_Access_consult(),
                                  QStringLiteral("SELECT count(Project.Id)") + kOpenInvoices,
                                  {invoice(), stateFor(invoice())}, kNotFoundCount);
}

// Looks for the number the user sees, among invoices only, and does not filter by state, so closed
// ones are found as well.
RowTable C_Project::DateProjectDetail(const QString& Id_Number) {
    bool ok = false;
    // Spaces around the number are accepted: " 120 " gives 120, while "12a" leaves ok false.
    const qint64 number = Id_Number.trimmed().toLongLong(&ok);
    return DataAccess::readTable(
        C_Connections::StringConnect_Access(),
        QStringLiteral("SELECT Project.Description, Project.VR_Total, Project.VR_Saldo"
                       " FROM Client INNER JOIN Project ON Client.Id = Project.Id_Client"
                       " WHERE Project.Id_Operator = ? AND Project.CampoType_Operator = ?"
                       " ORDER BY Project.Id_Operator, Project.Id"),
        // A text that is no number finds no invoice (a key no row has).
        {ok ? number : qint64(-1), invoice()}, kNotFoundRows);
}

// Ordered by id like SearchDetailsProject_ID(), so row n of one result is the same line as row n
// of the other. Changing the order in one alone would pair lines with the wrong keys.
RowTable C_Project::SearchDetailsProject(qint64 Id_Project) {
    return DataAccess::readTable(
        C_Connections::StringConnect_Access(),
        QStringLiteral("SELECT Project_Detail.Description, Project_Detail.Measure, Project_Detail.Quantity, "
                       "Project_Detail.Vr_Unit, Project_Detail.Vr_Total FROM Project_Detail "
                       "WHERE Project_Detail.Id_Project = ? ORDER BY Project_Detail.id"),
        {Id_Project}, kNotFoundRows);
}

RowTable C_Project::SearchDetailsProject_ID(qint64 Id_Project) {
    return DataAccess::readTable(C_Connections::StringConnect_Access(),
                                 QStringLiteral("SELECT Project_Detail.id FROM Project_Detail "
                                                "WHERE Project_Detail.Id_Project = ? ORDER BY Project_Detail.id"),
                                 {Id_Project}, kNotFoundRows);
}

qint64 C_Project::Q_SearchDetailsProject(qint64 Id_Project) {
    return DataAccess::readNumber(C_Connections::StringConnect_Access_consult(),
                                  QStringLiteral("SELECT Count(Project_Detail.id) FROM Project_Detail "
                                                 "WHERE Project_Detail.Id_Project = ?"),
                                  {Id_Project}, kNotFoundCount);
}

// Writes the figures of one line and leaves the invoice open. A key that matches no line is a
// failure, through AtLeastOneRow. Both amounts pass through amountValue(), so they are read in the
// user's number format.
QString C_Project::Update_DatailProject(qint64 id, const QString& NumberProviderFact,
                                        const QString& Vr_FactProvider, const QString& Winner_Loser) {
    return DataAccess::write(C_Connections::StringConnect_Access(),
                             QStringLiteral("UPDATE Project_Detail SET NumberProviderFact = ?, "
                                            "Vr_FactProvider = ?, Winner_Loser = ? WHERE Project_Detail.id = ?"),
                             {NumberProviderFact, amountValue(Vr_FactProvider), amountValue(Winner_Loser), id},
                             userNotFound(), DataAccess::AtLeastOneRow);
}

// Closes by key alone, whatever state the row is in; requiring an invoice still open is done in
// Reconcile_Project(). The closing and its addition to the cost totals share one transaction, so
// the totals do not miss a closed invoice when adding it fails.
QString C_Project::Update_Project(qint64 id) {
    return DataAccess::transaction(C_Connections::StringConnect_Access(), [&] {
        return DataAccess::write(C_Connections::StringConnect_Access(),
                                 QStringLiteral("UPDATE Project SET State_Project = ?, Reconcile_Date = ? "
                                                "WHERE Project.Id = ?"),
                                 {QStringLiteral("Cancelado"), Formats::todayIso(), id}, userNotFound(),
                                 DataAccess::AtLeastOneRow) == DataAccess::ok() &&
               CostSums::keep(C_Connections::StringConnect_Access(), id);
    });
}

// The figures go in before the closing. If the invoice turns out not to be open any more, the
// closing fails and the transaction undoes the figures too.
QString C_Project::Reconcile_Project(qint64 Id_Project, const QList<Reconciliation>& lines) {
    return DataAccess::transaction(C_Connections::StringConnect_Access(), [&] {
        // The lines a group at a time: a server answers each statement
        // across the network.
        QList<QVariantList> rows;
        // The first value of each row is the line's key; the others follow the columns named in
        // updateRows().
        rows.reserve(lines.size());
        for (const Reconciliation& line : lines)
            rows << QVariantList{line.id, line.NumberProviderFact, amountValue(line.Vr_FactProvider),
                                 amountValue(line.Winner_Loser)};
        if (DataAccess::updateRows(C_Connections::StringConnect_Access(), QStringLiteral("Project_Detail"),
                                   QStringLiteral("id"),
                                   {QStringLiteral("NumberProviderFact"), QStringLiteral("Vr_FactProvider"),
                                    QStringLiteral("Winner_Loser")},
                                   rows, userNotFound()) != DataAccess::ok())
            return false;
        // The state in the WHERE makes the check and the change a single step. When two screens
        // reconcile the same invoice, the second finds no row in the open state, AtLeastOneRow
        // turns that into a failure with kNoLongerOpen, and CostSums::keep() is not called, so the
        // costs are added once.
        return DataAccess::write(C_Connections::StringConnect_Access(),
                                 QStringLiteral("UPDATE Project SET State_Project = ?, Reconcile_Date = ? "
                                                "WHERE Project.Id = ? AND Project.State_Project = ?"),
                                 {closed(), Formats::todayIso(), Id_Project, stateFor(invoice())}, kNoLongerOpen,
                                 DataAccess::AtLeastOneRow) == DataAccess::ok() &&
               CostSums::keep(C_Connections::StringConnect_Access(), Id_Project);
    });
}

RowTable C_Project::Cost_History(qint64 IndexInputs, qint64 IndexMeasure) {
    // A real cost is written only by the payments screen, to invoice lines,
    // as the invoice closes, and each closing adds its lines to the totals of
    // their supply and measure (CostSums): the closed invoices alone, never
    // annulled. Lines an earlier program reconciled without closing do not
    // count. No row when no line of the material was ever reconciled.
    return DataAccess::readRows(C_Connections::StringConnect_Access_consult(),
                                QStringLiteral("SELECT Lines, Invoiced, Bought FROM Cost_Material WHERE "
                                               "Id_TC_Inputs = ? AND Id_TC_Measure = ?"),
                                {IndexInputs, IndexMeasure}, kNotFoundRows);
}

// Only builds the document; nothing is written until it is passed to Store_Project(), which may
// still change the number. The amount goes into VR_Total alone, and the fields not set here keep
// the defaults of Document.
C_Project::Document C_Project::Sale_Document(qint64 number, qint64 client, const QString& description,
                                             const QString& isoDate, qint64 amount, qint64 user) {
    Document d;
    d.CampoType_Operator = sale();
    d.Id_Operator = number;
    d.Id_Client = client;
    d.Description = description;
    d.CreateDate = isoDate;
    d.VR_Total = amount;
    d.Id_User = user;
    // A sale has no materials, so it gets a single "N/A" line. Its detail then has a row, and
    // SearchDetailsProject() does not come back empty for it.
    Line line;
    line.Description = QStringLiteral("N/A");
    line.Measure = QStringLiteral("N/A");
    d.lines << line;
    return d;
}
