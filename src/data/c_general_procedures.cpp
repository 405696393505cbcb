/*
 * Builds the short SELECT statements behind lookups, counts and identifier searches and hands them
 * to DataAccess with a connection string. A table name cannot be a bound value, so it is written
 * into the SQL text, and each method given one passes it through isKnownTable before any statement
 * runs. A refused name or mode is reported and gives 0 or an empty table. What the user typed
 * travels only as bound values. FillList puts two of these reads together to fill a list.
 */
#include "c_general_procedures.h"

#include <QComboBox>
#include <QStringList>

#include "c_connections.h"
#include "data_access.h"
#include "database.h"
#include "error_reports.h"

namespace {

const QString kNotFoundLookup = QStringLiteral("El cliente ingresado NO existe!!!");
const QString kNotFoundCount = QStringLiteral("El recibo ingresado NO existe!!!");
const QString kNotFoundId = QStringLiteral("No se encontro id seleccionado!!!");
const QString kNotFoundConfig = QStringLiteral("la configuración inicial no esta!!!");

// A statement the program cannot build: reported as the engine would report
// an empty statement.
void reportBadStatement(const QString& what) {
    // No engine has seen the statement yet, so the error is put together by hand. The text in
    // brackets names what was refused: table Client with mode "Foo" shows as "Client/Foo".
    DbError e;
    e.kind = DbError::Other;
    e.number = 21;  // SQLITE_MISUSE
    e.description = QStringLiteral("consulta no válida (%1)").arg(what);
    ErrorReports::readError(e, QString());
}

// A number typed for a numeric column: a text that is none is bound as a key
// no row has, so that it finds nothing on either engine (the server would
// refuse to compare a number with such a text).
QVariant wholeOrNone(const QString& text) {
    // " 12 " gives 12, while "12a", an empty text or a number too large for 64 bits gives -1.
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : qint64(-1);
}

// The column each lookup mode shows.
QString modeColumn(const QString& mode) {
    // Modes are matched letter for letter. The empty result for any other mode is what the caller
    // tests before it builds its statement.
    if (mode == QLatin1String("Charge")) return QStringLiteral("Description");
    if (mode == QLatin1String("Add_Doc")) return QStringLiteral("Documents");
    if (mode == QLatin1String("Add_Name")) return QStringLiteral("Name");
    if (mode == QLatin1String("User")) return QStringLiteral("Nick");
    return QString();
}

}  // namespace

bool C_General_Procedures::isKnownTable(const QString& t) {
    static const QStringList known = {
        QStringLiteral("Client"),      QStringLiteral("Provider"),   QStringLiteral("Users"),
        QStringLiteral("TC_Document"), QStringLiteral("TC_Rolls"),   QStringLiteral("TC_Inputs"),
        QStringLiteral("TC_Measure"),  QStringLiteral("Suppliers_List_Prices"),
        QStringLiteral("Project"),     QStringLiteral("Project_Detail"), QStringLiteral("Config"),
        QStringLiteral("TC_OperatingValues")};
    // Letter case is ignored, so "client" passes too and goes into the statement as it was
    // written.
    return known.contains(t, Qt::CaseInsensitive);
}

RowTable C_General_Procedures::Datos_Charge(const QString& TABLA, const QString& MODE) {
    return TRAER_ARRAY_Datos_Charge(TABLA, MODE, C_Connections::StringConnect_Access_consult());
}

RowTable C_General_Procedures::TRAER_ARRAY_Datos_Charge(const QString& TABLA, const QString& MODE,
                                                        const QString& STRINGDECONECCION) {
    const QString column = modeColumn(MODE);
    // Both names become part of the SQL text, so both are settled before it is built.
    if (column.isEmpty() || !isKnownTable(TABLA)) {
        reportBadStatement(TABLA + QLatin1Char('/') + MODE);
        return RowTable();
    }
    // Key order: lookup positions are the identifiers of the lookup tables.
    const QString sql = QStringLiteral("SELECT %1.Id, %1.%2 FROM %1 ORDER BY %1.Id").arg(TABLA, column);
    return DataAccess::readTable(STRINGDECONECCION, sql, {}, kNotFoundLookup, ErrorReports::SilentTimeout);
}

// A 0 can mean an empty table as well as a refused name.
qint64 C_General_Procedures::Q_Combo(const QString& TABLA) {
    if (!isKnownTable(TABLA)) {
        reportBadStatement(TABLA);
        return 0;
    }
    return DataAccess::readNumber(C_Connections::StringConnect_Access_consult(),
                                  QStringLiteral("select count(id) from %1").arg(TABLA), {}, kNotFoundCount,
                                  ErrorReports::SilentTimeout);
}

qint64 C_General_Procedures::Recover_Id(const QString& op_Search, const QString& TABLA,
                                        const QString& DateSearch) {
    QString sql;
    QVariantList binds;
    if (!isKnownTable(TABLA)) {
        reportBadStatement(TABLA);
        return 0;
    }
    // This search compares a number and looks only at rows of type 'Factura'; the others compare a
    // text column.
    if (op_Search == QLatin1String("project")) {
        sql = QStringLiteral("select %1.id from %1 where %1.Id_Operator = ? and %1.CampoType_Operator = 'Factura' "
                             "order by %1.id")
                  .arg(TABLA);
        binds << wholeOrNone(DateSearch);
    } else {
        QString column;
        // These words are not the lookup modes: "Doc" here reads the column that "Add_Doc" reads
        // there. Any other word leaves column empty and is refused below.
        if (op_Search == QLatin1String("Name")) column = QStringLiteral("Name");
        else if (op_Search == QLatin1String("Doc")) column = QStringLiteral("Documents");
        else if (op_Search == QLatin1String("User")) column = QStringLiteral("Nick");
        if (column.isEmpty()) {
            reportBadStatement(op_Search);
            return 0;
        }
        // Several rows may match when case is ignored; the order puts the lowest id first.
        sql = QStringLiteral("select %1.id from %1 where %2 order by %1.id")
                  .arg(TABLA, DataAccess::equalsIgnoringCase(TABLA + QLatin1Char('.') + column));
        // The condition from equalsIgnoringCase and these values belong together: change one and
        // the other must still supply a value for each of its marks.
        binds = DataAccess::caseVariants(DateSearch);
    }
    return DataAccess::readNumber(C_Connections::StringConnect_Access_consult(), sql, binds, kNotFoundId);
}

RowTable C_General_Procedures::Recover_Holder(const QString& TABLA, const QString& Documents) {
    if (!isKnownTable(TABLA)) {
        reportBadStatement(TABLA);
        return RowTable();
    }
    // The plain comparison (the column ignores letter case) lets the engine
    // use its index; the binary one keeps the match exact.
    const QString sql = QStringLiteral("SELECT %1.Name FROM %1 WHERE %1.Documents = ? AND %1.Documents = ?%2 "
                                       "ORDER BY %1.Id LIMIT 1")
                            .arg(TABLA, DataAccess::exactly());
    // The number is given twice because the statement has two marks for it, one for each
    // comparison.
    return DataAccess::readRows(C_Connections::StringConnect_Access_consult(), sql, {Documents, Documents},
                                kNotFoundLookup);
}

qint64 C_General_Procedures::Recover_Id_Detail(const QString& TABLA, const QString& DateSearch,
                                               const QString& IdInput) {
    if (!isKnownTable(TABLA)) {
        reportBadStatement(TABLA);
        return 0;
    }
    const QString sql =
        QStringLiteral("select %1.id from %1 where %2 and %1.Id_TC_Inputs = ? order by %1.id")
            .arg(TABLA, DataAccess::equalsIgnoringCase(TABLA + QStringLiteral(".Description")));
    // Values are bound by position: the description's come first because its condition stands
    // before the supply's in the statement.
    return DataAccess::readNumber(C_Connections::StringConnect_Access_consult(), sql,
                                  DataAccess::caseVariants(DateSearch) << wholeOrNone(IdInput), kNotFoundId);
}

RowTable C_General_Procedures::Config() {
    return DataAccess::readTable(C_Connections::StringConnect_Access(),
                                 QStringLiteral(" SELECT Config.WallPaper, Config.Head, Config.Foot "
                                                " FROM Config  WHERE (((Config.Id)=1));"),
                                 {}, kNotFoundConfig);
}

QString C_General_Procedures::configuredWallpaper() {
    RowTable row;
    DbError error;
    // Goes to Database directly and keeps the error to itself, so a failed read ends as an empty
    // path.
    if (!Database::select(C_Connections::StringConnect_Access(),
                          QStringLiteral("SELECT Config.WallPaper FROM Config WHERE Config.Id = 1"), {}, &row, &error))
        return QString();
    return row.text(0, 0);
}

void C_General_Procedures::FillList(QComboBox* list, const QString& TABLA, const QString& MODE) {
    const RowTable rows = Datos_Charge(TABLA, MODE);
    const qint64 count = Q_Combo(TABLA);
    QStringList items;
    // Rows and count come from two separate reads, and the table may change between them. The
    // smaller one bounds the loop: 5 counted but 4 read gives 4 items, and a failed read that
    // leaves no rows adds none.
    const qint64 n = qMin<qint64>(count, rows.rowCount());
    items.reserve(int(n));
    // text takes the field first and then the row, so item r shows the text of row r. Items
    // already in the list stay, as addItems appends.
    for (qint64 r = 0; r < n; ++r) items << rows.text(1, int(r));
    // One insertion: adding thousands of clients one by one is slow.
    list->addItems(items);
}
