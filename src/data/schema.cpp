#include "schema.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

#include "cost_sums.h"
#include "folded_text.h"
#include "nick_key.h"
#include "password_hash.h"
#include "sql_dialect.h"

namespace {

bool run(QSqlDatabase& db, const QString& sql, const QVariantList& binds, QString* error) {
    QSqlQuery q(db);
    // The server prepares only statements that read or change rows: the
    // schema's own, which take no values, run as they are.
    if (binds.isEmpty()) {
        if (q.exec(sql)) return true;
        if (error) *error = q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']');
        return false;
    }
    if (!q.prepare(sql)) {
        if (error) *error = q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']');
        return false;
    }
    for (const QVariant& v : binds) q.addBindValue(v);
    if (!q.exec()) {
        if (error) *error = q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']');
        return false;
    }
    return true;
}

// A statement of the schema (table, column, index), written in SQLite's
// words and run in the words of the connection's engine.
bool define(QSqlDatabase& db, const QString& sql, QString* error) {
    return run(db, SqlDialect::definition(sql, SqlDialect::of(db)), {}, error);
}

// Each statement in turn, up to the first the engine refuses.
bool define(QSqlDatabase& db, const QStringList& statements, QString* error) {
    for (const QString& sql : statements)
        if (!define(db, sql, error)) return false;
    return true;
}

// Supplies and the measures in which each is sold. Ids of both follow this order.
struct Supply {
    const char* name;
    QStringList measures;
};

QList<Supply> supplies() {
    return {
        {"TABLERO MDF", {"3 MM 1.83 X 2.44 M", "9 MM 1.83 X 2.44 M", "15 MM 1.83 X 2.44 M", "18 MM 1.83 X 2.44 M"}},
        {"TABLERO AGLOMERADO MELAMÍNICO", {"15 MM 1.83 X 2.44 M", "18 MM 1.83 X 2.44 M", "18 MM 2.15 X 2.44 M"}},
        {"TRIPLEX", {"4 MM 1.22 X 2.44 M", "9 MM 1.22 X 2.44 M", "15 MM 1.22 X 2.44 M"}},
        {"MADERA PINO", {"LISTÓN 2\" X 2\" X 3 M", "TABLA 1\" X 10\" X 3 M", "VIGA 3\" X 4\" X 3 M"}},
        {"BISAGRA", {"CAZOLETA 35 MM RECTA", "CAZOLETA 35 MM CURVA", "DE PIANO 1.8 M"}},
        {"TORNILLO", {"CAJA 100 UND 6 X 1\"", "CAJA 100 UND 8 X 1 1/2\"", "CAJA 100 UND 10 X 2\""}},
        {"PEGANTE", {"CUARTO DE GALÓN", "GALÓN"}},
        {"LACA", {"CUARTO DE GALÓN", "GALÓN"}},
        {"SELLADOR", {"CUARTO DE GALÓN", "GALÓN"}},
        {"CANTO PVC", {"METRO 22 MM", "ROLLO 22 MM X 100 M"}},
        {"CORREDERA", {"TELESCÓPICA 40 CM PAR", "TELESCÓPICA 45 CM PAR", "TELESCÓPICA 50 CM PAR"}},
        {"HALADERA", {"UNIDAD", "PAQUETE 10 UND"}},
        {"LIJA", {"PLIEGO GRANO 120", "PLIEGO GRANO 220"}},
    };
}

// The sheet a board measure of the first supplies names ("18 MM 1.83 X 2.44
// M": thickness, then width and length in metres); plywood has a grain.
// Length 0 for a measure that is no board.
struct BoardMeasure {
    int length = 0, width = 0, thickness = 0;
    bool grain = false;
};

BoardMeasure boardOf(const QString& measure, int supply) {
    static const QRegularExpression sheet(
        QStringLiteral("^(\\d+) MM (\\d+)\\.(\\d+) X (\\d+)\\.(\\d+) M$"));
    const QRegularExpressionMatch m = sheet.match(measure);
    BoardMeasure b;
    if (supply > 2 || !m.hasMatch()) return b;
    auto mm = [&](int whole, int part) {
        return m.captured(whole).toInt() * 1000 + m.captured(part).leftJustified(3, QLatin1Char('0')).toInt();
    };
    b.thickness = m.captured(1).toInt();
    b.width = mm(2, 3);
    b.length = mm(4, 5);
    b.grain = supply == 2;
    return b;
}

// No two users share a nick, whatever its letter case or accents: the program
// fills NickKey with NickKey::of(Nick).
QString nickKeyIndex() { return QStringLiteral("CREATE UNIQUE INDEX UX_Users_NickKey ON Users (NickKey)"); }

// One number per document type: the payments screen and the workbooks find
// an invoice by its number.
QString projectNumberIndex(const QString& ifNotExists = QString()) {
    return QStringLiteral("CREATE UNIQUE INDEX %1UX_Project_Number ON Project (CampoType_Operator, Id_Operator)")
        .arg(ifNotExists);
}

// Version 1: the document numbers' index. Files written by the earlier
// program may already hold repeated numbers; those keep opening with a plain
// index, and the save-time check still gives every new document a free
// number.
bool addProjectNumberIndex(QSqlDatabase& db, QString* error) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM Project GROUP BY CampoType_Operator, "
                               "Id_Operator HAVING count(*) > 1) AS repeated")) ||
        !q.next()) {
        if (error) *error = q.lastError().text();
        return false;
    }
    // A file of version 0 was made with every table of this version.
    const QString ifNotExists = QStringLiteral("IF NOT EXISTS ");
    if (q.value(0).toLongLong() == 0) return define(db, projectNumberIndex(ifNotExists), error);
    return define(db,
                  QStringLiteral("CREATE INDEX %1IX_Project_Number ON Project (CampoType_Operator, Id_Operator)")
                      .arg(ifNotExists),
                  error);
}

// Closed invoices of a period, for the cost report.
QString closedInvoicesIndex(const QString& ifNotExists = QString()) {
    return QStringLiteral("CREATE INDEX %1IX_Project_Closed ON Project (CampoType_Operator, State_Project, "
                          "CreateDate)")
        .arg(ifNotExists);
}

// Whether the table has the column (SQLite and the server alike ignore the
// letter case of column names).
bool hasColumn(QSqlDatabase& db, const QString& table, const QString& column, bool* present, QString* error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(SqlDialect::columnsQuery(SqlDialect::of(db)))) {
        if (error) *error = q.lastError().text();
        return false;
    }
    q.addBindValue(table);
    if (!q.exec()) {
        if (error) *error = q.lastError().text();
        return false;
    }
    *present = false;
    while (q.next())
        if (q.value(0).toString().compare(column, Qt::CaseInsensitive) == 0) *present = true;
    return true;
}

// Version 2: each line keeps the key of the price entry it was chosen from.
// Lines stored before, and the quick sale's line, have none (NULL). The key
// carries no reference: a price entry may leave the price list while the
// invoices that used it keep their lines, and keys are never reused.
bool addPriceKeys(QSqlDatabase& db, QString* error) {
    // Added only where missing: a file's tables may be newer than its stamp.
    bool present = false;
    if (!hasColumn(db, QStringLiteral("Project_Detail"), QStringLiteral("Id_Price"), &present, error)) return false;
    if (!present && !define(db, QStringLiteral("ALTER TABLE Project_Detail ADD COLUMN Id_Price INTEGER"), error))
        return false;
    return define(db, closedInvoicesIndex(QStringLiteral("IF NOT EXISTS ")), error);
}

// Who changed the operating rates, when, and from what to what: the rates
// row keeps its last change, the history every change.
QString ratesHistoryTable(const QString& ifNotExists = QString()) {
    return QStringLiteral("CREATE TABLE %1OperatingValues_History (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                          "Id_User INTEGER NOT NULL REFERENCES Users(Id), CreateDate TEXT NOT NULL, "
                          "IVA_Before REAL, Winner_Before REAL, Labor_Before REAL, IVA REAL NOT NULL, "
                          "Winner REAL NOT NULL, Labor REAL NOT NULL)")
        .arg(ifNotExists);
}

// Version 4: the rates row names who changed it last and when (NULL for a
// row never changed by the program), and every change is kept.
bool addRateStamps(QSqlDatabase& db, QString* error) {
    const QList<QPair<QString, QString>> columns = {
        {QStringLiteral("Id_User"), QStringLiteral("Id_User INTEGER REFERENCES Users(Id)")},
        {QStringLiteral("CreateDate"), QStringLiteral("CreateDate TEXT")}};
    for (const auto& c : columns) {
        // Added only where missing, as the price keys.
        bool present = false;
        if (!hasColumn(db, QStringLiteral("TC_OperatingValues"), c.first, &present, error)) return false;
        if (!present && !define(db, QStringLiteral("ALTER TABLE TC_OperatingValues ADD COLUMN ") + c.second, error))
            return false;
    }
    return define(db, ratesHistoryTable(QStringLiteral("IF NOT EXISTS ")), error);
}

// Failed logins per nick key, so that the wait after repeated failures
// holds across restarts and on every terminal. Nicks no user has share one
// row (unknownNickKey), so typing made-up nicks adds no rows.
QString loginFailuresTable(const QString& ifNotExists = QString()) {
    return QStringLiteral("CREATE TABLE %1LoginFailures (NickKey TEXT PRIMARY KEY, Failures INTEGER NOT NULL, "
                          "LastFailure INTEGER NOT NULL)")
        .arg(ifNotExists);
}

// Version 5: the failed logins' table, made only where missing.
bool addLoginFailures(QSqlDatabase& db, QString* error) {
    return define(db, loginFailuresTable(QStringLiteral("IF NOT EXISTS ")), error);
}

// The columns a step added, from the version it stamps on.
struct AddedColumn {
    int version;
    const char* table;
    const char* column;
};
const AddedColumn kAddedColumns[] = {
    {1, "Users", "NickKey"},
    {3, "Project_Detail", "Id_Price"},
    {4, "TC_OperatingValues", "Id_User"},
    {4, "TC_OperatingValues", "CreateDate"},
    {4, "OperatingValues_History", "Id"},
    {4, "OperatingValues_History", "Id_User"},
    {4, "OperatingValues_History", "CreateDate"},
    {4, "OperatingValues_History", "IVA_Before"},
    {4, "OperatingValues_History", "Winner_Before"},
    {4, "OperatingValues_History", "Labor_Before"},
    {4, "OperatingValues_History", "IVA"},
    {4, "OperatingValues_History", "Winner"},
    {4, "OperatingValues_History", "Labor"},
    {5, "LoginFailures", "NickKey"},
    {5, "LoginFailures", "Failures"},
    {5, "LoginFailures", "LastFailure"},
    {6, "Client", "NameKey"},
    {6, "Provider", "NameKey"},
    {8, "Project", "Id_Quotation"},
    {8, "Project", "Annul_User"},
    {8, "Project", "Annul_Date"},
    {8, "Project", "Annul_Reason"},
    {9, "Workshop", "Id"},
    {9, "Workshop", "Name"},
    {9, "Workshop", "Nit"},
    {9, "Workshop", "StreetAddress"},
    {9, "Workshop", "Phone"},
    {9, "Workshop", "Email"},
    {9, "Workshop", "City"},
    {9, "Workshop", "Logo"},
    {9, "Workshop", "Foot"},
    {9, "Workshop", "ShowMaterials"},
    {9, "Workshop", "Id_User"},
    {9, "Workshop", "CreateDate"},
    {10, "Receipt", "Id"},
    {10, "Receipt", "Id_Operator"},
    {10, "Receipt", "Id_Project"},
    {10, "Receipt", "Id_Client"},
    {10, "Receipt", "CreateDate"},
    {10, "Receipt", "Amount"},
    {10, "Receipt", "Method"},
    {10, "Receipt", "Reference"},
    {10, "Receipt", "Id_User"},
    {10, "Receipt", "Annul_User"},
    {10, "Receipt", "Annul_Date"},
    {10, "Receipt", "Annul_Reason"},
    {11, "Price_History", "Id"},
    {11, "Price_History", "Id_Price"},
    {11, "Price_History", "Price_Before"},
    {11, "Price_History", "Price"},
    {11, "Price_History", "Id_User"},
    {11, "Price_History", "CreateDate"},
    {11, "Import_Mapping", "Id_Provider"},
    {11, "Import_Mapping", "Col_Supply"},
    {11, "Import_Mapping", "Col_Measure"},
    {11, "Import_Mapping", "Col_Description"},
    {11, "Import_Mapping", "Col_Price"},
    {11, "Import_Mapping", "Id_User"},
    {11, "Import_Mapping", "CreateDate"},
    {12, "DocumentNumbering", "Kind"},
    {13, "Project", "Reconcile_Date"},
    {14, "Workshop", "Kerf"},
    {14, "Workshop", "BandingExtra"},
    {14, "Board_Format", "Id_TC_Measure"},
    {14, "Board_Format", "Length"},
    {14, "Board_Format", "Width"},
    {14, "Board_Format", "Thickness"},
    {14, "Board_Format", "Grain"},
    {14, "Board_Format", "Id_User"},
    {14, "Board_Format", "CreateDate"},
    {15, "Cut_List", "Id_Project"},
    {15, "Cut_List", "Kerf"},
    {15, "Cut_List", "Banding_Extra"},
    {15, "Cut_List", "Id_User"},
    {15, "Cut_List", "CreateDate"},
    {15, "Cut_Part", "Id"},
    {15, "Cut_Part", "Id_Project"},
    {15, "Cut_Part", "Description"},
    {15, "Cut_Part", "Board"},
    {15, "Cut_Part", "Length"},
    {15, "Cut_Part", "Width"},
    {15, "Cut_Part", "Quantity"},
    {15, "Cut_Part", "May_Rotate"},
    {15, "Cut_Part", "Banded_Lengths"},
    {15, "Cut_Part", "Banded_Widths"},
    {15, "Cut_Part", "Banding"},
    {15, "Cut_Material", "Id"},
    {15, "Cut_Material", "Id_Project"},
    {15, "Cut_Material", "Material"},
    {15, "Cut_Material", "Id_TC_Measure"},
    {15, "Cut_Material", "Banding"},
    {15, "Cut_Material", "Quantity"},
    {15, "Cut_Material", "Used_Area"},
    {15, "Cut_Material", "Waste"},
    {15, "Cut_Material", "Length"},
    {15, "Cut_Material", "Width"},
    {15, "Cut_Material", "Thickness"},
    {15, "Cut_Material", "Grain"},
    {15, "Cut_Material", "Id_Price"},
    {16, "Project", "VR_Received"},
    {17, "Cost_Sum", "Id"},
    {17, "Cost_Sum", "Id_Project"},
    {17, "Cost_Sum", "Id_TC_Inputs"},
    {17, "Cost_Sum", "Id_TC_Measure"},
    {17, "Cost_Sum", "Id_Provider"},
    {17, "Cost_Sum", "Lines"},
    {17, "Cost_Sum", "Invoiced"},
    {17, "Cost_Sum", "Bought"},
    {17, "Cost_Sum", "Price_Change"},
    {18, "Cost_Material", "Id_TC_Inputs"},
    {18, "Cost_Material", "Id_TC_Measure"},
    {18, "Cost_Material", "Lines"},
    {18, "Cost_Material", "Invoiced"},
    {18, "Cost_Material", "Bought"},
};

// Every change of an entry's price: from what, to what, when and by whom,
// read newest first per entry. Price_Before is NULL for an entry's first price.
QString priceHistoryTable(const QString& ifNotExists = QString()) {
    return QStringLiteral("CREATE TABLE %1Price_History (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                          "Id_Price INTEGER NOT NULL REFERENCES Suppliers_List_Prices(Id), Price_Before REAL, "
                          "Price REAL NOT NULL, Id_User INTEGER REFERENCES Users(Id), CreateDate TEXT NOT NULL)")
        .arg(ifNotExists);
}
QString priceHistoryIndex(const QString& ifNotExists = QString()) {
    return QStringLiteral("CREATE INDEX %1IX_Price_History_Entry ON Price_History (Id_Price, CreateDate)")
        .arg(ifNotExists);
}

// Which column of a provider's price-list file holds the supply, the measure,
// the description and the price, by the column's heading: providers keep
// their layout from one list to the next.
QString importMappingTable(const QString& ifNotExists = QString()) {
    return QStringLiteral("CREATE TABLE %1Import_Mapping (Id_Provider INTEGER PRIMARY KEY REFERENCES Provider(Id), "
                          "Col_Supply TEXT, Col_Measure TEXT, Col_Description TEXT, Col_Price TEXT, "
                          "Id_User INTEGER REFERENCES Users(Id), CreateDate TEXT)")
        .arg(ifNotExists);
}

// Version 11: the price history and the import mappings, made where missing.
bool addPriceHistory(QSqlDatabase& db, QString* error) {
    const QString ifNotExists = QStringLiteral("IF NOT EXISTS ");
    return define(db, priceHistoryTable(ifNotExists), error) && define(db, priceHistoryIndex(ifNotExists), error) &&
           define(db, importMappingTable(ifNotExists), error);
}

// Money received from clients against their invoices, each receipt with its
// own number. A receipt is never deleted: annulling stamps who, when and why,
// and an annulled receipt no longer counts towards the invoice's balance.
// The client is kept on the receipt so that a client's statement and the
// day's takings are read without visiting the invoices.
QString receiptTable(const QString& ifNotExists = QString()) {
    return QStringLiteral("CREATE TABLE %1Receipt (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                          "Id_Operator INTEGER NOT NULL, Id_Project INTEGER NOT NULL REFERENCES Project(Id), "
                          "Id_Client INTEGER NOT NULL REFERENCES Client(Id), CreateDate TEXT NOT NULL, "
                          "Amount INTEGER NOT NULL, Method TEXT NOT NULL, Reference TEXT, "
                          "Id_User INTEGER REFERENCES Users(Id), Annul_User INTEGER REFERENCES Users(Id), "
                          "Annul_Date TEXT, Annul_Reason TEXT)")
        .arg(ifNotExists);
}

// Numbers are unique: two terminals recording at once never share one.
// The invoice's receipts are summed on their own index, the client's
// statement and the day's takings read along theirs.
QStringList receiptIndexes(const QString& ifNotExists = QString()) {
    return {QStringLiteral("CREATE UNIQUE INDEX %1UX_Receipt_Number ON Receipt (Id_Operator)").arg(ifNotExists),
            QStringLiteral("CREATE INDEX %1IX_Receipt_Project ON Receipt (Id_Project, Annul_Date, Amount)")
                .arg(ifNotExists),
            QStringLiteral("CREATE INDEX %1IX_Receipt_Client ON Receipt (Id_Client, CreateDate)").arg(ifNotExists),
            QStringLiteral("CREATE INDEX %1IX_Receipt_Date ON Receipt (CreateDate)").arg(ifNotExists)};
}

// Version 10: the receipts' table and its indexes, made where missing.
bool addReceipts(QSqlDatabase& db, QString* error) {
    const QString ifNotExists = QStringLiteral("IF NOT EXISTS ");
    return define(db, receiptTable(ifNotExists), error) && define(db, receiptIndexes(ifNotExists), error);
}

// Documents are numbered one kind at a time: a unit that numbers a
// quotation, an invoice, a quick sale or a receipt first takes its kind's row
// (on the server a row lock held to the end of the unit; SQLite's unit holds
// the whole file already), so that two terminals saving at the same moment
// never take the same number and neither save fails for it.
QString numberingTable(const QString& ifNotExists = QString()) {
    return QStringLiteral("CREATE TABLE %1DocumentNumbering (Kind TEXT PRIMARY KEY)").arg(ifNotExists);
}

// Version 12: the numbering rows' table, made where missing (its rows are
// made as each kind is first numbered).
bool addNumbering(QSqlDatabase& db, QString* error) {
    return define(db, numberingTable(QStringLiteral("IF NOT EXISTS ")), error);
}

// The sheet size (mm, length along the grain), thickness and grain of a
// supply's measure that is a board, for laying out cut lists.
QString boardFormatTable(const QString& ifNotExists = QString()) {
    return QStringLiteral("CREATE TABLE %1Board_Format (Id_TC_Measure INTEGER PRIMARY KEY REFERENCES TC_Measure(Id), "
                          "Length INTEGER NOT NULL, Width INTEGER NOT NULL, Thickness INTEGER NOT NULL, "
                          "Grain INTEGER NOT NULL DEFAULT 0, Id_User INTEGER REFERENCES Users(Id), CreateDate TEXT)")
        .arg(ifNotExists);
}

// Version 14: the board formats' table, and the saw's kerf and the edge
// banding's extra per edge (mm) among the workshop's settings.
bool addBoardFormats(QSqlDatabase& db, QString* error) {
    const QList<QPair<QString, QString>> columns = {
        {QStringLiteral("Kerf"), QStringLiteral("Kerf INTEGER NOT NULL DEFAULT 4")},
        {QStringLiteral("BandingExtra"), QStringLiteral("BandingExtra INTEGER NOT NULL DEFAULT 30")}};
    for (const auto& c : columns) {
        bool present = false;
        if (!hasColumn(db, QStringLiteral("Workshop"), c.first, &present, error)) return false;
        if (!present && !define(db, QStringLiteral("ALTER TABLE Workshop ADD COLUMN ") + c.second, error))
            return false;
    }
    if (!define(db, boardFormatTable(QStringLiteral("IF NOT EXISTS ")), error)) return false;
    // The board measures the file already holds get their sheets, read from
    // their names as the first supplies write them.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT Id, Description, Id_TC_Inputs FROM TC_Measure WHERE Id_TC_Inputs <= 2 "
                               "AND Id NOT IN (SELECT Id_TC_Measure FROM Board_Format) ORDER BY Id"))) {
        if (error) *error = q.lastError().text();
        return false;
    }
    QList<QVariantList> rows;
    while (q.next()) {
        const BoardMeasure b = boardOf(q.value(1).toString(), q.value(2).toInt());
        if (b.length > 0) rows.append({q.value(0), b.length, b.width, b.thickness, b.grain ? 1 : 0});
    }
    q.finish();
    for (const QVariantList& row : rows)
        if (!run(db,
                 QStringLiteral("INSERT INTO Board_Format (Id_TC_Measure, Length, Width, Thickness, Grain) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 row, error))
            return false;
    return true;
}

// A document's cut list, kept with it: the kerf and banding extra it was laid
// out with (Cut_List), its parts (Cut_Part, board and banding by name), and
// what each board and banding came to with the offer quoted for it
// (Cut_Material; the board's format as it was, so that the sheets are drawn
// again as quoted). Names and keys of the price list are copied, not
// referenced: a measure or offer may leave the list, the document stays.
QStringList cutListTables(const QString& ifNotExists = QString()) {
    return {QStringLiteral("CREATE TABLE %1Cut_List (Id_Project INTEGER PRIMARY KEY REFERENCES Project(Id), "
                           "Kerf INTEGER NOT NULL, Banding_Extra INTEGER NOT NULL, "
                           "Id_User INTEGER REFERENCES Users(Id), CreateDate TEXT)")
                .arg(ifNotExists),
            QStringLiteral("CREATE TABLE %1Cut_Part (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "Id_Project INTEGER NOT NULL REFERENCES Cut_List(Id_Project), Description TEXT, "
                           "Board TEXT NOT NULL, Length INTEGER NOT NULL, Width INTEGER NOT NULL, "
                           "Quantity INTEGER NOT NULL, May_Rotate INTEGER NOT NULL, "
                           "Banded_Lengths INTEGER NOT NULL, Banded_Widths INTEGER NOT NULL, Banding TEXT)")
                .arg(ifNotExists),
            QStringLiteral("CREATE TABLE %1Cut_Material (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "Id_Project INTEGER NOT NULL REFERENCES Cut_List(Id_Project), Material TEXT NOT NULL, "
                           "Id_TC_Measure INTEGER, Banding INTEGER NOT NULL, Quantity REAL NOT NULL, "
                           "Used_Area INTEGER, Waste REAL, Length INTEGER, Width INTEGER, Thickness INTEGER, "
                           "Grain INTEGER, Id_Price INTEGER)")
                .arg(ifNotExists),
            QStringLiteral("CREATE INDEX %1IX_Cut_Part_Project ON Cut_Part (Id_Project)").arg(ifNotExists),
            QStringLiteral("CREATE INDEX %1IX_Cut_Material_Project ON Cut_Material (Id_Project, Id_TC_Measure)")
                .arg(ifNotExists)};
}

// Version 15: the cut lists' tables, made where missing.
bool addCutLists(QSqlDatabase& db, QString* error) {
    return define(db, cutListTables(QStringLiteral("IF NOT EXISTS ")), error);
}

// What an invoice still owes (its total less the deposit and the receipts
// kept on it), so that the invoices that owe are found among all of them
// without adding up the receipts of each. The expression is the one the
// statements write.
QString owingIndex(const QString& ifNotExists = QString()) {
    return QStringLiteral("CREATE INDEX %1IX_Project_Owing ON Project (CampoType_Operator, "
                          "(coalesce(VR_Total, 0) - coalesce(VR_Abono, 0) - VR_Received))")
        .arg(ifNotExists);
}

// Version 16: each document keeps the sum of its receipts not annulled
// (VR_Received), which recording and annulling a receipt keep in their unit;
// the documents stored before get theirs from their receipts.
bool addReceived(QSqlDatabase& db, QString* error) {
    bool present = false;
    if (!hasColumn(db, QStringLiteral("Project"), QStringLiteral("VR_Received"), &present, error)) return false;
    if (!present &&
        !define(db, QStringLiteral("ALTER TABLE Project ADD COLUMN VR_Received INTEGER NOT NULL DEFAULT 0"), error))
        return false;
    return Schema::recountReceived(db, error) && define(db, owingIndex(QStringLiteral("IF NOT EXISTS ")), error);
}

// Version 17: the closed invoices' sums per material and provider, made
// where missing and worked out from the lines the file holds.
bool addCostSums(QSqlDatabase& db, QString* error) {
    return define(db, CostSums::definitions(QStringLiteral("IF NOT EXISTS ")), error) &&
           CostSums::rebuild(db, error);
}

// Version 18: the closed invoices' totals per supply and measure, made where
// missing and added up from their sums, answer an offer's cost history; the
// lines' index by price entry and real cost, which answered it before, goes.
// Nothing else reads the lines by their entry, and each line's real cost
// written on closing moved an entry of that index, scattered over it.
bool addMaterialTotals(QSqlDatabase& db, QString* error) {
    return define(db, QStringLiteral("DROP INDEX IF EXISTS IX_Detail_Price"), error) &&
           define(db, CostSums::definitions(QStringLiteral("IF NOT EXISTS ")), error) &&
           CostSums::rebuildMaterials(db, error);
}

// The workshop's heading and foot on printed documents, and whether the
// client sees the material lines. One row, identifier 1.
QString workshopTable(const QString& ifNotExists = QString()) {
    return QStringLiteral("CREATE TABLE %1Workshop (Id INTEGER PRIMARY KEY, Name TEXT, Nit TEXT, StreetAddress TEXT, "
                          "Phone TEXT, Email TEXT, City TEXT, Logo TEXT, Foot TEXT, "
                          "ShowMaterials INTEGER NOT NULL DEFAULT 1, Id_User INTEGER REFERENCES Users(Id), "
                          "CreateDate TEXT, Kerf INTEGER NOT NULL DEFAULT 4, BandingExtra INTEGER NOT NULL DEFAULT 30)")
        .arg(ifNotExists);
}

// Version 9: the workshop's row, made where missing from the configuration's
// head (its name) and foot, which printed documents now carry.
bool addWorkshop(QSqlDatabase& db, QString* error) {
    return define(db, workshopTable(QStringLiteral("IF NOT EXISTS ")), error) &&
           run(db,
               QStringLiteral("INSERT INTO Workshop (Id, Name, Foot, ShowMaterials) SELECT 1, "
                              "(SELECT Head FROM Config WHERE Id = 1), (SELECT Foot FROM Config WHERE Id = 1), 1 "
                              "WHERE NOT EXISTS (SELECT 1 FROM Workshop WHERE Id = 1)"),
               {}, error);
}

// Documents of a type in a state, by number: the open invoices are read a
// page at a time from any number on, without walking the closed ones.
QString openInvoicesIndex(const QString& ifNotExists = QString()) {
    return QStringLiteral("CREATE INDEX %1IX_Project_Open ON Project (CampoType_Operator, State_Project, Id_Operator)")
        .arg(ifNotExists);
}

// Version 6: clients and providers keep their name without accents and
// letter case (FoldedText) in NameKey, which the search lists match what is
// typed against in the database, so that the lists need not be read whole.
// Added where missing; rows without a key (written by another program) get
// theirs. The open invoices' index takes the place of the one by type and
// state, which it begins with.
bool addListKeys(QSqlDatabase& db, QString* error) {
    if (!define(db, openInvoicesIndex(QStringLiteral("IF NOT EXISTS ")), error) ||
        !define(db, QStringLiteral("DROP INDEX IF EXISTS IX_Project_Type"), error))
        return false;
    for (const QString& table : {QStringLiteral("Client"), QStringLiteral("Provider")}) {
        bool present = false;
        if (!hasColumn(db, table, QStringLiteral("NameKey"), &present, error)) return false;
        if (!present && !define(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN NameKey TEXT").arg(table), error))
            return false;
        QSqlQuery names(db);
        names.setForwardOnly(true);
        if (!names.exec(QStringLiteral("SELECT Id, Name FROM %1 WHERE NameKey IS NULL").arg(table))) {
            if (error) *error = names.lastError().text();
            return false;
        }
        QList<QPair<qint64, QString>> keys;
        while (names.next()) keys.append({names.value(0).toLongLong(), FoldedText::of(names.value(1).toString())});
        names.finish();
        QSqlQuery update(db);
        if (!update.prepare(QStringLiteral("UPDATE %1 SET NameKey = ? WHERE Id = ?").arg(table))) {
            if (error) *error = update.lastError().text();
            return false;
        }
        for (const auto& k : keys) {
            update.addBindValue(k.second);
            update.addBindValue(k.first);
            if (!update.exec()) {
                if (error) *error = update.lastError().text();
                return false;
            }
        }
    }
    return true;
}

// The offers of a supply and measure, in the order they were entered, with
// what the sales screens show of them: read from the index alone, a few
// neighbouring pages, rather than one page of the table per offer.
QString offersIndex(const QString& ifNotExists = QString()) {
    return QStringLiteral("CREATE INDEX %1IX_Prices_Offer ON Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, Id, "
                          "Id_Provider, Price, Description)")
        .arg(ifNotExists);
}

// Version 7: the offers' index takes the place of the one by supply and
// measure, which it begins with.
bool addOffersIndex(QSqlDatabase& db, QString* error) {
    return define(db, offersIndex(QStringLiteral("IF NOT EXISTS ")), error) &&
           define(db, QStringLiteral("DROP INDEX IF EXISTS IX_Prices_Supply"), error);
}

// Stored documents newest first, read a page at a time from any date on.
QString documentDateIndex(const QString& ifNotExists = QString()) {
    return QStringLiteral("CREATE INDEX %1IX_Project_Date ON Project (CreateDate)").arg(ifNotExists);
}

// The invoices made from a quotation, for the quotation's view.
QString quotationKeyIndex(const QString& ifNotExists = QString()) {
    return QStringLiteral("CREATE INDEX %1IX_Project_Quotation ON Project (Id_Quotation)").arg(ifNotExists);
}

// Version 8: an invoice made from a quotation keeps the quotation's key, and
// an annulled invoice or quick sale keeps who annulled it, when and why. All
// NULL on the rows stored before; nothing is ever deleted. Added where
// missing, as the earlier steps.
bool addDocumentKeys(QSqlDatabase& db, QString* error) {
    const QList<QPair<QString, QString>> columns = {
        {QStringLiteral("Id_Quotation"), QStringLiteral("Id_Quotation INTEGER REFERENCES Project(Id)")},
        {QStringLiteral("Annul_User"), QStringLiteral("Annul_User INTEGER REFERENCES Users(Id)")},
        {QStringLiteral("Annul_Date"), QStringLiteral("Annul_Date TEXT")},
        {QStringLiteral("Annul_Reason"), QStringLiteral("Annul_Reason TEXT")}};
    for (const auto& c : columns) {
        bool present = false;
        if (!hasColumn(db, QStringLiteral("Project"), c.first, &present, error)) return false;
        if (!present && !define(db, QStringLiteral("ALTER TABLE Project ADD COLUMN ") + c.second, error))
            return false;
    }
    const QString ifNotExists = QStringLiteral("IF NOT EXISTS ");
    return define(db, documentDateIndex(ifNotExists), error) && define(db, quotationKeyIndex(ifNotExists), error);
}

// Version 13: a closed invoice keeps the day it was reconciled, so that its
// materials' prices on that day can be read from the price history. NULL on
// the invoices closed before.
bool addReconcileDate(QSqlDatabase& db, QString* error) {
    bool present = false;
    if (!hasColumn(db, QStringLiteral("Project"), QStringLiteral("Reconcile_Date"), &present, error)) return false;
    return present || define(db, QStringLiteral("ALTER TABLE Project ADD COLUMN Reconcile_Date TEXT"), error);
}

bool stamp(QSqlDatabase& db, QString* error) {
    for (const QString& sql :
         SqlDialect::stampStatements(SqlDialect::of(db), Schema::applicationId(), Schema::version()))
        if (!run(db, sql, {}, error)) return false;
    return true;
}

// Version 0 (files made before the version was written): the nick key and its
// unique index. Where old rows share a nick, the oldest keeps it; the others
// get no key until their nick is changed, as the login only ever finds the
// oldest of them.
bool addNickKeys(QSqlDatabase& db, QString* error) {
    if (!define(db, QStringLiteral("ALTER TABLE Users ADD COLUMN NickKey TEXT"), error)) return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT Id, Nick FROM Users ORDER BY Id"))) {
        if (error) *error = q.lastError().text();
        return false;
    }
    QSet<QString> taken;
    QList<QPair<qint64, QString>> keys;
    while (q.next()) {
        const QString key = NickKey::of(q.value(1).toString());
        if (key.isEmpty() || taken.contains(key)) continue;
        taken.insert(key);
        keys.append({q.value(0).toLongLong(), key});
    }
    q.finish();
    for (const auto& k : keys)
        if (!run(db, QStringLiteral("UPDATE Users SET NickKey = ? WHERE Id = ?"), {k.second, k.first}, error))
            return false;
    return define(db, nickKeyIndex(), error);
}

}  // namespace

QStringList Schema::tableNames() {
    QStringList names;
    for (const auto& table : layout(0)) names << table.first;
    return names;
}

QList<QPair<QString, QStringList>> Schema::layout(int version) {
    // The tables as the first files hold them; a file is told apart by these
    // columns, not by the names of its tables alone.
    QList<QPair<QString, QStringList>> tables = {
        {QStringLiteral("Client"),
         {"Id", "Name", "IdDocument", "Documents", "StreetAddress", "Phone", "Email", "Observations", "Id_user",
          "CreateDate"}},
        {QStringLiteral("Config"), {"Id", "WallPaper", "Head", "Foot"}},
        {QStringLiteral("Project"),
         {"Id", "CampoType_Operator", "State_Project", "Id_Operator", "Id_Client", "Description", "CreateDate",
          "TimeOfManufacture", "VR_Inputs", "VR_Labor", "VR_Winner", "VR_Subtotal", "VR_Iva", "VR_Total", "VR_Abono",
          "VR_Saldo", "Id_User"}},
        {QStringLiteral("Project_Detail"),
         {"id", "Id_Project", "CampoType", "Description", "Measure", "Quantity", "VR_Unit", "VR_Total",
          "NumberProviderFact", "Vr_FactProvider", "Winner_Loser"}},
        {QStringLiteral("Provider"),
         {"Id", "Name", "IdDocument", "Documents", "StreetAddress", "Phone", "Email", "Observations", "Id_User",
          "CreateDate"}},
        {QStringLiteral("Suppliers_List_Prices"),
         {"Id", "Id_TC_Inputs", "Id_TC_Measure", "Id_Provider", "Description", "Price", "Id_User", "CreateDate"}},
        {QStringLiteral("TC_Document"), {"Id", "Description"}},
        {QStringLiteral("TC_Inputs"), {"Id", "Description"}},
        {QStringLiteral("TC_Measure"), {"Id", "Description", "Id_TC_Inputs"}},
        {QStringLiteral("TC_OperatingValues"), {"Id", "IVA", "Winner", "Labor"}},
        {QStringLiteral("TC_Rolls"), {"Id", "Description", "Alias"}},
        {QStringLiteral("Users"),
         {"Id", "Id_TC_Rolls", "Name", "Documents", "Nick", "Phone", "Password", "CreateDate"}},
    };
    for (const AddedColumn& added : kAddedColumns) {
        if (added.version > version) continue;
        const QString table = QLatin1String(added.table);
        auto it = std::find_if(tables.begin(), tables.end(), [&](const auto& t) { return t.first == table; });
        if (it == tables.end()) it = tables.insert(tables.end(), {table, {}});
        it->second << QLatin1String(added.column);
    }
    return tables;
}

QString Schema::layoutProblem(QSqlDatabase& db, int version, bool* readable) {
    if (readable) *readable = false;
    // Every table's columns at once, a statement (on the server a round trip)
    // less per table each time a program opens the database.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(SqlDialect::allColumnsQuery(SqlDialect::of(db)))) return QString();
    QHash<QString, QStringList> columnsOf;
    while (q.next()) columnsOf[q.value(0).toString().toLower()] << q.value(1).toString();
    const bool failed = q.lastError().isValid();
    q.finish();
    if (failed) return QString();
    for (const auto& table : layout(version)) {
        const QStringList found = columnsOf.value(table.first.toLower());
        if (readable) *readable = true;
        if (found.isEmpty()) return QStringLiteral("le falta la tabla %1").arg(table.first);
        QStringList missing;
        for (const QString& column : table.second)
            if (!found.contains(column, Qt::CaseInsensitive)) missing << column;
        if (missing.size() == 1)
            return QStringLiteral("a la tabla %1 le falta la columna %2").arg(table.first, missing.first());
        if (!missing.isEmpty())
            return QStringLiteral("a la tabla %1 le faltan las columnas %2")
                .arg(table.first, missing.join(QStringLiteral(", ")));
    }
    return QString();
}

QStringList Schema::tableStatements() {
    // Lookup tables keep their ids 0, 1, 2 ... in key order: the screens store
    // list positions as keys. The six written tables have counter keys that
    // are never reused.
    QStringList statements = {
        QStringLiteral("CREATE TABLE TC_Document (Id INTEGER PRIMARY KEY, "
                       "Description TEXT NOT NULL COLLATE NOCASE)"),
        QStringLiteral("CREATE TABLE TC_Rolls (Id INTEGER PRIMARY KEY, Description TEXT NOT NULL COLLATE NOCASE, "
                       "Alias TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE TC_Inputs (Id INTEGER PRIMARY KEY, Description TEXT NOT NULL COLLATE NOCASE)"),
        QStringLiteral("CREATE TABLE TC_Measure (Id INTEGER PRIMARY KEY, Description TEXT NOT NULL COLLATE NOCASE, "
                       "Id_TC_Inputs INTEGER NOT NULL REFERENCES TC_Inputs(Id), UNIQUE (Id_TC_Inputs, Description))"),
        QStringLiteral("CREATE TABLE Users (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "Id_TC_Rolls INTEGER NOT NULL REFERENCES TC_Rolls(Id), Name TEXT COLLATE NOCASE, "
                       "Documents TEXT COLLATE NOCASE, Nick TEXT COLLATE NOCASE, Phone TEXT COLLATE NOCASE, "
                       "Password TEXT, CreateDate TEXT, NickKey TEXT)"),
        QStringLiteral("CREATE TABLE Client (Id INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT COLLATE NOCASE, "
                       "IdDocument INTEGER NOT NULL REFERENCES TC_Document(Id), Documents TEXT COLLATE NOCASE, "
                       "StreetAddress TEXT COLLATE NOCASE, Phone TEXT COLLATE NOCASE, Email TEXT COLLATE NOCASE, "
                       "Observations TEXT COLLATE NOCASE, Id_user INTEGER REFERENCES Users(Id), CreateDate TEXT, "
                       "NameKey TEXT)"),
        QStringLiteral("CREATE TABLE Provider (Id INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT COLLATE NOCASE, "
                       "IdDocument INTEGER NOT NULL REFERENCES TC_Document(Id), Documents TEXT COLLATE NOCASE, "
                       "StreetAddress TEXT COLLATE NOCASE, Phone TEXT COLLATE NOCASE, Email TEXT COLLATE NOCASE, "
                       "Observations TEXT COLLATE NOCASE, Id_User INTEGER REFERENCES Users(Id), CreateDate TEXT, "
                       "NameKey TEXT)"),
        QStringLiteral("CREATE TABLE Suppliers_List_Prices (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "Id_TC_Inputs INTEGER NOT NULL REFERENCES TC_Inputs(Id), "
                       "Id_TC_Measure INTEGER NOT NULL REFERENCES TC_Measure(Id), "
                       "Id_Provider INTEGER NOT NULL REFERENCES Provider(Id), Description TEXT COLLATE NOCASE, "
                       "Price REAL, Id_User INTEGER REFERENCES Users(Id), CreateDate TEXT)"),
        QStringLiteral("CREATE TABLE Project (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "CampoType_Operator TEXT COLLATE NOCASE, State_Project TEXT COLLATE NOCASE, "
                       "Id_Operator INTEGER, Id_Client INTEGER NOT NULL REFERENCES Client(Id), Description TEXT, "
                       "CreateDate TEXT, TimeOfManufacture INTEGER, VR_Inputs INTEGER, VR_Labor INTEGER, "
                       "VR_Winner INTEGER, VR_Subtotal INTEGER, VR_Iva INTEGER, VR_Total INTEGER, "
                       "VR_Abono INTEGER, VR_Saldo INTEGER, Id_User INTEGER REFERENCES Users(Id), "
                       "Id_Quotation INTEGER REFERENCES Project(Id), Annul_User INTEGER REFERENCES Users(Id), "
                       "Annul_Date TEXT, Annul_Reason TEXT, Reconcile_Date TEXT, "
                       "VR_Received INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE Project_Detail (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "Id_Project INTEGER NOT NULL REFERENCES Project(Id), CampoType TEXT COLLATE NOCASE, "
                       "Description TEXT COLLATE NOCASE, Measure TEXT COLLATE NOCASE, Quantity REAL, VR_Unit REAL, "
                       "VR_Total REAL, NumberProviderFact TEXT COLLATE NOCASE, Vr_FactProvider REAL, "
                       "Winner_Loser REAL, Id_Price INTEGER)"),
        QStringLiteral("CREATE TABLE Config (Id INTEGER PRIMARY KEY, WallPaper TEXT, Head TEXT, Foot TEXT)"),
        QStringLiteral("CREATE TABLE TC_OperatingValues (Id INTEGER PRIMARY KEY, IVA REAL NOT NULL, "
                       "Winner REAL NOT NULL, Labor REAL NOT NULL, Id_User INTEGER REFERENCES Users(Id), "
                       "CreateDate TEXT)"),
        ratesHistoryTable(),
        loginFailuresTable(),
        workshopTable(),
        // Searches and the checks that run on every entry stay fast at workshop scale.
        QStringLiteral("CREATE INDEX IX_Client_Documents ON Client (Documents)"),
        QStringLiteral("CREATE INDEX IX_Client_Name ON Client (Name)"),
        QStringLiteral("CREATE INDEX IX_Provider_Documents ON Provider (Documents)"),
        QStringLiteral("CREATE INDEX IX_Provider_Name ON Provider (Name)"),
        QStringLiteral("CREATE INDEX IX_Users_Nick ON Users (Nick)"),
        nickKeyIndex(),
        QStringLiteral("CREATE INDEX IX_Users_Name ON Users (Name)"),
        QStringLiteral("CREATE INDEX IX_Users_Documents ON Users (Documents)"),
        QStringLiteral("CREATE INDEX IX_Prices_Entry ON Suppliers_List_Prices (Id_Provider, Id_TC_Inputs, "
                       "Id_TC_Measure)"),
        offersIndex(),
        QStringLiteral("CREATE INDEX IX_Measure_Input ON TC_Measure (Id_TC_Inputs)"),
        openInvoicesIndex(),
        QStringLiteral("CREATE INDEX IX_Project_Client ON Project (Id_Client)"),
        projectNumberIndex(),
        QStringLiteral("CREATE INDEX IX_Detail_Project ON Project_Detail (Id_Project)"),
        QStringLiteral("CREATE INDEX IX_Prices_Provider ON Suppliers_List_Prices (Id_Provider)"),
        closedInvoicesIndex(),
        documentDateIndex(),
        quotationKeyIndex(),
        owingIndex(),
    };
    statements << receiptTable() << receiptIndexes() << numberingTable();
    statements << priceHistoryTable() << priceHistoryIndex() << importMappingTable();
    statements << boardFormatTable() << cutListTables();
    statements << CostSums::definitions();
    return statements;
}

QStringList Schema::keyTables() {
    static const QRegularExpression keyed(
        QStringLiteral("^CREATE TABLE (\\w+) \\(\\w+ INTEGER PRIMARY KEY AUTOINCREMENT"));
    QStringList tables;
    for (const QString& sql : tableStatements()) {
        const QRegularExpressionMatch m = keyed.match(sql);
        if (m.hasMatch()) tables << m.captured(1);
    }
    return tables;
}

bool Schema::recountReceived(QSqlDatabase& db, QString* error) {
    return run(db,
               QStringLiteral("UPDATE Project SET VR_Received = coalesce((SELECT sum(Receipt.Amount) FROM Receipt "
                              "WHERE Receipt.Id_Project = Project.Id AND Receipt.Annul_Date IS NULL), 0) "
                              "WHERE Project.Id IN (SELECT Receipt.Id_Project FROM Receipt)"),
               {}, error);
}

bool Schema::create(QSqlDatabase& db, QString* error) {
    return define(db, tableStatements(), error) && stamp(db, error);
}

bool Schema::readStamp(QSqlDatabase& db, quint32* applicationId, int* version, QString* error) {
    const SqlDialect::Engine engine = SqlDialect::of(db);
    *applicationId = 0;
    *version = 0;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (engine == DatabaseSettings::PostgreSQL) {
        // A database without the stamp's table carries no stamp at all.
        if (!q.prepare(SqlDialect::tableExistsQuery(engine))) {
            if (error) *error = q.lastError().text();
            return false;
        }
        q.addBindValue(SqlDialect::versionTable());
        if (!q.exec() || !q.next()) {
            if (error) *error = q.lastError().text();
            return false;
        }
        const bool stamped = q.value(0).toLongLong() > 0;
        q.finish();
        if (!stamped) return true;
    }
    if (!q.exec(SqlDialect::stampQuery(engine))) {
        if (error) *error = q.lastError().text();
        return false;
    }
    if (q.next()) {
        *applicationId = quint32(q.value(0).toLongLong());
        *version = q.value(1).toInt();
    }
    return true;
}

int Schema::storedVersion(QSqlDatabase& db, QString* error) {
    quint32 applicationId = 0;
    int version = 0;
    if (!readStamp(db, &applicationId, &version, error)) return -1;
    return version;
}

bool Schema::upgrade(QSqlDatabase& db, int fromVersion, QString* error) {
    if (!db.transaction()) {
        if (error) *error = db.lastError().text();
        return false;
    }
    if (SqlDialect::of(db) == DatabaseSettings::PostgreSQL) {
        // Several terminals may open an older database at once: the first
        // takes the stamp's row and brings it up to date, the others wait and
        // then find nothing left to do.
        QSqlQuery q(db);
        if (!q.exec(SqlDialect::stampQuery(SqlDialect::of(db)) + QStringLiteral(" FOR UPDATE")) || !q.next()) {
            if (error) *error = q.lastError().text();
            db.rollback();
            return false;
        }
        fromVersion = q.value(1).toInt();
        q.finish();
        if (fromVersion >= version()) return db.commit();
    }
    bool ok = true;
    if (fromVersion < 1) ok = addNickKeys(db, error);
    if (ok && fromVersion < 2) ok = addProjectNumberIndex(db, error);
    if (ok && fromVersion < 3) ok = addPriceKeys(db, error);
    if (ok && fromVersion < 4) ok = addRateStamps(db, error);
    if (ok && fromVersion < 5) ok = addLoginFailures(db, error);
    if (ok && fromVersion < 6) ok = addListKeys(db, error);
    if (ok && fromVersion < 7) ok = addOffersIndex(db, error);
    if (ok && fromVersion < 8) ok = addDocumentKeys(db, error);
    if (ok && fromVersion < 9) ok = addWorkshop(db, error);
    if (ok && fromVersion < 10) ok = addReceipts(db, error);
    if (ok && fromVersion < 11) ok = addPriceHistory(db, error);
    if (ok && fromVersion < 12) ok = addNumbering(db, error);
    if (ok && fromVersion < 13) ok = addReconcileDate(db, error);
    if (ok && fromVersion < 14) ok = addBoardFormats(db, error);
    if (ok && fromVersion < 15) ok = addCutLists(db, error);
    if (ok && fromVersion < 16) ok = addReceived(db, error);
    if (ok && fromVersion < 17) ok = addCostSums(db, error);
    if (ok && fromVersion < 18) ok = addMaterialTotals(db, error);
    ok = ok && stamp(db, error);
    if (ok && db.commit()) return true;
    if (ok && error) *error = db.lastError().text();
    db.rollback();
    return false;
}

bool Schema::insertInitialRows(QSqlDatabase& db, const QString& wallpaperPath, const QString& adminPassword,
                               QString* error) {
    const QStringList documents = {QStringLiteral("CÉDULA DE CIUDADANÍA"), QStringLiteral("NIT"),
                                   QStringLiteral("CÉDULA DE EXTRANJERÍA"), QStringLiteral("PASAPORTE"),
                                   QStringLiteral("TARJETA DE IDENTIDAD")};
    for (int i = 0; i < documents.size(); ++i)
        if (!run(db, QStringLiteral("INSERT INTO TC_Document (Id, Description) VALUES (?, ?)"), {i, documents[i]}, error))
            return false;

    // ADM, OPE and CON see fewer menus; the last role sees every menu.
    const QList<QPair<QString, QString>> roles = {{QStringLiteral("ADMINISTRADOR"), QStringLiteral("ADM")},
                                                  {QStringLiteral("OPERARIO DE VENTAS"), QStringLiteral("OPE")},
                                                  {QStringLiteral("CONSULTA"), QStringLiteral("CON")},
                                                  {QStringLiteral("GERENTE"), QStringLiteral("GER")}};
    for (int i = 0; i < roles.size(); ++i)
        if (!run(db, QStringLiteral("INSERT INTO TC_Rolls (Id, Description, Alias) VALUES (?, ?, ?)"),
                 {i, roles[i].first, roles[i].second}, error))
            return false;

    int measureId = 0;
    const QList<Supply> list = supplies();
    for (int i = 0; i < list.size(); ++i) {
        if (!run(db, QStringLiteral("INSERT INTO TC_Inputs (Id, Description) VALUES (?, ?)"),
                 {i, QString::fromUtf8(list[i].name)}, error))
            return false;
        for (const QString& m : list[i].measures) {
            if (!run(db, QStringLiteral("INSERT INTO TC_Measure (Id, Description, Id_TC_Inputs) VALUES (?, ?, ?)"),
                     {measureId, m, i}, error))
                return false;
            const BoardMeasure board = boardOf(m, i);
            if (board.length > 0 &&
                !run(db,
                     QStringLiteral("INSERT INTO Board_Format (Id_TC_Measure, Length, Width, Thickness, Grain) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {measureId, board.length, board.width, board.thickness, board.grain ? 1 : 0}, error))
                return false;
            ++measureId;
        }
    }

    if (!run(db, QStringLiteral("INSERT INTO Config (Id, WallPaper, Head, Foot) VALUES (1, ?, ?, ?)"),
             {wallpaperPath, QStringLiteral("CARPINTERÍA Y EBANISTERÍA VELMORA"),
              QStringLiteral("Gracias por su confianza")},
             error))
        return false;
    if (!run(db,
             QStringLiteral("INSERT INTO Workshop (Id, Name, City, Foot, ShowMaterials) VALUES (1, ?, ?, ?, 1)"),
             {QStringLiteral("CARPINTERÍA Y EBANISTERÍA VELMORA"), QStringLiteral("Bogotá D.C."),
              QStringLiteral("Gracias por su confianza")},
             error))
        return false;
    if (!run(db, QStringLiteral("INSERT INTO TC_OperatingValues (Id, IVA, Winner, Labor) VALUES (1, 19, 0.5, 0.25)"),
             {}, error))
        return false;

    const QString hashed = PasswordHash::hash(adminPassword);
    if (hashed.isEmpty()) {
        if (error) *error = QStringLiteral("No se pudo proteger la contraseña del primer usuario.");
        return false;
    }
    return run(db,
               QStringLiteral("INSERT INTO Users (Id_TC_Rolls, Name, Documents, Nick, Phone, Password, CreateDate, "
                              "NickKey) VALUES (3, 'ADMINISTRADOR DEL SISTEMA', '1000000001', ?, '6010000000', ?, ?, ?)"),
               {firstUserNick(), hashed, QDate::currentDate().toString(Qt::ISODate), NickKey::of(firstUserNick())},
               error);
}
