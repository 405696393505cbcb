/*
 * Fills a new database with sample data in three stages that build on one another: users, clients,
 * providers and offers; then past prices for those offers; then a year of invoices, receipts and
 * quotations priced from that history. The stages share nothing in memory: the later ones read
 * back through SQL what the earlier ones wrote. None of them opens or ends a transaction, so a
 * false return leaves rows behind for the caller to roll back. Quantities and costs come from a
 * fixed number sequence. Apart from this, one function returns a provider's price file as bytes.
 */
#include "demo_data.h"

#include <QDate>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <iterator>

#include "cost_sums.h"
#include "folded_text.h"
#include "nick_key.h"
#include "password_hash.h"
#include "schema.h"

namespace {

// Values are bound by position, so binds must follow the order of the placeholders in sql. The
// query object dies here: a caller that needs the new row's id prepares its own query instead.
bool run(QSqlDatabase& db, const QString& sql, const QVariantList& binds, QString* error) {
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& v : binds) q.addBindValue(v);
    if (!q.exec()) {
        if (error) *error = q.lastError().text();
        return false;
    }
    return true;
}

// A row for Client or Provider. The texts are UTF-8 literals, which is why they pass through
// fromUtf8 before they are bound.
struct Party {
    const char* name;
    // Goes into IdDocument: 0 for the individuals and 1 for the businesses in the lists below.
    int kind;
    const char* document;
    const char* address;
    const char* phone;
    const char* email;
    const char* notes;
};

// Clients and providers share their columns; table is one of the two literals.
bool insertParty(QSqlDatabase& db, const QString& table, const Party& p, const QString& today, QString* error) {
    // A table name cannot be a bound value, so it is spliced into the statement; the rest is
    // bound, which lets a name carry an apostrophe. NameKey is derived from Name here and has to
    // be written along with it.
    return run(db,
               QStringLiteral("INSERT INTO %1 (Name, IdDocument, Documents, StreetAddress, Phone, Email, "
                              "Observations, Id_user, CreateDate, NameKey) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?)")
                   .arg(table),
               {QString::fromUtf8(p.name), p.kind, QString::fromUtf8(p.document), QString::fromUtf8(p.address),
                QString::fromUtf8(p.phone), QString::fromUtf8(p.email), QString::fromUtf8(p.notes), today,
                FoldedText::of(QString::fromUtf8(p.name))},
               error);
}

// One line of a provider's price list. The supply and the measure's text together must match a
// TC_Measure row that is already there.
struct Offer {
    int provider;  // 1-based, in the order of the providers below
    int supply;
    const char* measure;
    const char* description;
    double price;
};

}  // namespace

// Needs the initial rows in place: the measures the offers refer to and the Workshop row with Id
// 1, which is updated, not inserted. The three users get the same password as the first one.
// Providers go in before offers, since an offer names its provider by id.
bool DemoData::insert(QSqlDatabase& db, const QString& password, QString* error) {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Values for the first five columns of the INSERT below, in its order; the fourth is the nick,
    // which the loop reads again by position to make its key.
    const QList<QVariantList> users = {
        {1, QStringLiteral("LAURA MARCELA GÓMEZ"), QStringLiteral("52123456"), QStringLiteral("VENDEDOR"),
         QStringLiteral("3104567890")},
        {2, QStringLiteral("JORGE ENRIQUE PATIÑO"), QStringLiteral("79876543"), QStringLiteral("CONSULTA"),
         QStringLiteral("3159876543")},
        {0, QStringLiteral("ANDRÉS FELIPE ROJAS"), QStringLiteral("1020304050"), QStringLiteral("ANDRÉS"),
         QStringLiteral("3001234567")},
    };
    for (const QVariantList& u : users) {
        // Each password is hashed on its own, so every user gets a salt of its own.
        const QString hashed = PasswordHash::hash(password);
        // An empty hash means hashing failed; going on would store a user without a usable
        // password.
        if (hashed.isEmpty()) {
            if (error) *error = QStringLiteral("No se pudo proteger la contraseña de los usuarios de ejemplo.");
            return false;
        }
        // The five values of the list and the three computed here make up the eight placeholders.
        if (!run(db,
                 QStringLiteral("INSERT INTO Users (Id_TC_Rolls, Name, Documents, Nick, Phone, Password, CreateDate, "
                                "NickKey) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 u + QVariantList{hashed, today, NickKey::of(u.at(3).toString())}, error))
            return false;
    }

    // Their order matters later: the invoices read the clients back by Id and go round them in
    // turn.
    const Party clients[] = {
        {"CARLOS ALBERTO RUIZ", 0, "80123456", "CALLE 45 # 12-30", "3112223344", "CARLOS.RUIZ@CORREO.COM",
         "COCINA INTEGRAL APARTAMENTO 502"},
        {"MARÍA FERNANDA LÓPEZ", 0, "52987654", "CARRERA 7 # 82-15", "3205556677", "MFLOPEZ@CORREO.COM", ""},
        {"CONSTRUCTORA EL ROBLE S.A.S.", 1, "900123456", "AV. BOYACÁ # 64-20 BODEGA 3", "6014445566",
         "COMPRAS@ELROBLE.COM.CO", "PAGO A 30 DÍAS"},
        {"HOTEL CASA O'NEIL", 1, "901555222", "CALLE 10 # 3-45", "6017778899", "ADMIN@CASAONEIL.COM",
         "CLOSETS PARA 12 HABITACIONES"},
        {"PEDRO ANTONIO SUÁREZ", 0, "1032456789", "DIAGONAL 23 SUR # 5-10", "3013334455", "", ""},
    };
    for (const Party& c : clients)
        if (!insertParty(db, QStringLiteral("Client"), c, today, error)) return false;

    // An offer's provider number is written straight into Id_Provider, so these rows must receive
    // ids 1 to 4 in this order. That holds while the table is empty beforehand; a provider
    // inserted in the middle would shift the offers of those after it.
    const Party providers[] = {
        {"MADERAS Y TABLEROS DEL CENTRO", 1, "860001234", "CALLE 13 # 68-40", "6014123456",
         "VENTAS@MADETABLEROS.COM", "ENTREGA EN 24 HORAS"},
        {"FERRETERÍA LA ESCUADRA", 1, "830045678", "CARRERA 30 # 9-12", "6013217654", "PEDIDOS@LAESCUADRA.COM",
         ""},
        {"PINTURAS Y LACAS ANDINAS", 1, "800987321", "AUTOPISTA SUR # 60-15", "6017123987",
         "CONTACTO@LACASANDINAS.COM", "DESCUENTO POR GALÓN"},
        {"HERRAJES IMPORTADOS LTDA", 1, "900765432", "CALLE 80 # 24-50", "6016549870", "INFO@HERRAJES.NET", ""},
    };
    for (const Party& p : providers)
        if (!insertParty(db, QStringLiteral("Provider"), p, today, error)) return false;

    // The order decides which offer the fixed sequence picks and which percentages its past prices
    // get, so moving a line changes the sample year. Some goods appear under two providers at
    // different prices, such as the straight 35 mm hinge at 6500 and 7900.
    const Offer offers[] = {
        {1, 0, "15 MM 1.83 X 2.44 M", "MDF CRUDO 15 MM", 98000},
        {1, 0, "18 MM 1.83 X 2.44 M", "MDF CRUDO 18 MM", 112000},
        {1, 0, "9 MM 1.83 X 2.44 M", "MDF CRUDO 9 MM", 68500},
        {1, 1, "15 MM 1.83 X 2.44 M", "MELAMINA BLANCA 15 MM", 135000},
        {1, 1, "18 MM 1.83 X 2.44 M", "MELAMINA BLANCA 18 MM", 152000},
        {1, 1, "18 MM 1.83 X 2.44 M", "MELAMINA ROBLE MIEL 18 MM", 168000},
        {1, 2, "15 MM 1.22 X 2.44 M", "TRIPLEX PINO 15 MM", 89000},
        {1, 3, "TABLA 1\" X 10\" X 3 M", "TABLA PINO CEPILLADA 1\" X 10\"", 42000},
        {1, 3, "LISTÓN 2\" X 2\" X 3 M", "LISTÓN PINO INMUNIZADO", 14500},
        {2, 0, "15 MM 1.83 X 2.44 M", "MDF 15 MM NACIONAL", 95500},
        {2, 4, "CAZOLETA 35 MM RECTA", "BISAGRA CAZOLETA RECTA CIERRE LENTO", 6500},
        {2, 4, "CAZOLETA 35 MM CURVA", "BISAGRA CAZOLETA CURVA", 4200},
        {2, 5, "CAJA 100 UND 6 X 1\"", "TORNILLO DRYWALL 6 X 1\"", 9800},
        {2, 5, "CAJA 100 UND 8 X 1 1/2\"", "TORNILLO AGLOMERADO 8 X 1 1/2\"", 12500},
        {2, 6, "GALÓN", "PEGANTE PVA CARPINTERO", 38000},
        {2, 12, "PLIEGO GRANO 120", "LIJA AGUA 120", 2300},
        {3, 7, "GALÓN", "LACA CATALIZADA TRANSPARENTE", 96000},
        {3, 7, "CUARTO DE GALÓN", "LACA CATALIZADA TRANSPARENTE", 27500},
        {3, 8, "GALÓN", "SELLADOR NITRO", 64000},
        {3, 6, "GALÓN", "PEGANTE DE CONTACTO", 52000},
        {4, 4, "CAZOLETA 35 MM RECTA", "BISAGRA CAZOLETA RECTA IMPORTADA", 7900},
        {4, 10, "TELESCÓPICA 45 CM PAR", "CORREDERA TELESCÓPICA 45 CM", 24000},
        {4, 10, "TELESCÓPICA 50 CM PAR", "CORREDERA TELESCÓPICA 50 CM", 26500},
        {4, 11, "UNIDAD", "HALADERA ALUMINIO 128 MM", 5600},
        {4, 9, "ROLLO 22 MM X 100 M", "CANTO PVC BLANCO 22 MM", 58000},
    };
    for (const Offer& o : offers) {
        QSqlQuery m(db);
        // The measure's text alone is not enough: "GALÓN" is used for supplies 6, 7 and 8, and the
        // board sizes for both 0 and 1.
        m.prepare(QStringLiteral("SELECT Id FROM TC_Measure WHERE Id_TC_Inputs = ? AND Description = ?"));
        m.addBindValue(o.supply);
        m.addBindValue(QString::fromUtf8(o.measure));
        // No match stops the whole insertion, so a measure mistyped in the list above shows at
        // once instead of leaving an offer out.
        if (!m.exec() || !m.next()) {
            if (error) *error = QStringLiteral("Medida de ejemplo desconocida: %1").arg(QString::fromUtf8(o.measure));
            return false;
        }
        if (!run(db,
                 QStringLiteral("INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, Id_Provider, "
                                "Description, Price, Id_User, CreateDate) VALUES (?, ?, ?, ?, ?, 1, ?)"),
                 {o.supply, m.value(0), o.provider, QString::fromUtf8(o.description), o.price, today}, error))
            return false;
    }
    // The heading and foot the printed documents carry.
    return run(db,
               QStringLiteral("UPDATE Workshop SET Name = ?, Nit = ?, StreetAddress = ?, Phone = ?, Email = ?, "
                              "City = ?, Foot = ? WHERE Id = 1"),
               {QStringLiteral("CARPINTERÍA Y EBANISTERÍA VELMORA"), QStringLiteral("900.482.317-5"),
                QStringLiteral("CL 68 SUR # 24-37, BARRIO VENECIA"), QStringLiteral("(601) 714 2290 - 310 552 8814"),
                QStringLiteral("ventas@velmora.com.co"), QStringLiteral("Bogotá D.C."),
                QStringLiteral("Gracias por su confianza. Garantía de un año en herrajes y ensambles.")},
               error);
}

namespace {

// A small fixed sequence, so that every demo database holds the same year.
class Dice {
public:
    // The unsigned product wraps at 64 bits, which C++ defines, so the sequence is the same on
    // every platform. The low bits of such a generator repeat quickly; the shift keeps the upper
    // 31. The result runs from 0 to n - 1, and n must be above zero.
    int below(int n) {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((m_state >> 33) % quint64(n));
    }

private:
    // The starting point of the sequence: another value, or one more draw anywhere, changes the
    // figures drawn after it.
    quint64 m_state = 20261213;
};

// Picked by position modulo the length of the list, so adding a job changes which document gets
// which description.
const char* const kJobs[] = {
    "COCINA INTEGRAL EN MELAMINA BLANCA",  "CLOSET ALCOBA PRINCIPAL CON CAJONERA", "MUEBLE DE BAÑO LACADO",
    "PUERTAS INTERIORES EN MDF",           "BIBLIOTECA EN PINO PARA ESTUDIO",     "ESCRITORIO Y REPISAS OFICINA",
    "CENTRO DE ENTRETENIMIENTO SALA",      "CLOSETS HABITACIONES HOTEL",          "MUEBLE DE RECEPCIÓN",
};

// How far the real cost of a supply tends to run from its price on the day
// of the reconciliation, in percent (waste, another provider): melamine and
// lacquer run over, MDF, plywood and hardware under.
int bias(int supply) {
    // The keys are the supply ids used in the offers. The caller adds a spread of -6 to 6 points:
    // melamine ends between 2 and 14 percent over, MDF between 11 under and 1 over.
    switch (supply) {
        case 1: return 8;    // melamine board
        case 7: return 10;   // lacquer
        case 6: return 3;    // glue
        case 0: return -5;   // MDF
        case 2: return -4;   // plywood
        case 4: return -6;   // hinges
        case 10: return -3;  // drawer slides
        default: return 0;
    }
}

// A document's figures from its materials at the sample operating rates:
// labour 0.5, profit 0.25, VAT 19 %.
struct SampleTotals {
    // Members are initialised in this order, whatever the order of the constructor's list, and
    // each figure uses those before it; moving one would read a value not yet set.
    qint64 labour, profit, subtotal, iva, total;
    // Each share is rounded to whole pesos before it is added, so the stored parts sum exactly to
    // the total. Materials of 100000 give labour 50000, profit 25000, subtotal 175000, VAT 33250
    // and total 208250.
    explicit SampleTotals(qint64 materials)
        : labour(qRound64(materials * 0.5)),
          profit(qRound64(materials * 0.25)),
          subtotal(materials + labour + profit),
          iva(qRound64(subtotal * 0.19)),
          total(subtotal + iva) {}
};

}  // namespace

// Run it after insertPriceHistory: without past prices the documents would take today's. Invoices,
// receipts and quotations are numbered from 1 without looking at what the tables hold, so it
// expects them empty.
bool DemoData::insertReconciledYear(QSqlDatabase& db, const QDate& today, QString* error) {
    QList<qint64> clients;
    {
        // The inner block ends the query before the first write. The fixed order by Id keeps the
        // choice of client the same from one database to the next.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT Id FROM Client ORDER BY Id"))) {
            if (error) *error = q.lastError().text();
            return false;
        }
        while (q.next()) clients << q.value(0).toLongLong();
    }
    struct Entry {
        qint64 id;
        int supply;
        QString description;
        QString measure;
        qint64 price;
    };
    // The document lines below keep pointers into this list, so it must not grow or be reordered
    // once it is filled.
    QList<Entry> entries;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT Suppliers_List_Prices.Id, Suppliers_List_Prices.Id_TC_Inputs, "
                                   "Suppliers_List_Prices.Description, TC_Measure.Description, "
                                   "Suppliers_List_Prices.Price FROM Suppliers_List_Prices INNER JOIN TC_Measure ON "
                                   "TC_Measure.Id = Suppliers_List_Prices.Id_TC_Measure ORDER BY "
                                   "Suppliers_List_Prices.Id"))) {
            if (error) *error = q.lastError().text();
            return false;
        }
        while (q.next())
            entries.append({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(),
                            qRound64(q.value(4).toDouble())});
    }
    // Both counts are used as divisors below, in picking a client and in drawing an entry, so
    // neither list may be empty.
    if (clients.isEmpty() || entries.isEmpty()) {
        if (error) *error = QStringLiteral("Faltan los clientes o los precios de ejemplo.");
        return false;
    }
    // Each entry's changes, oldest first: its price on a day is the one its
    // first change after the day replaced, or today's.
    QHash<qint64, QList<QPair<QString, qint64>>> changes;
    {
        QSqlQuery q(db);
        // A row with no earlier price cannot tell what held before it, so it is left out. Sorting
        // by date is needed because insertPriceHistory writes the newest change first; Id settles
        // changes of the same day.
        if (!q.exec(QStringLiteral("SELECT Id_Price, CreateDate, Price_Before FROM Price_History "
                                   "WHERE Price_Before IS NOT NULL ORDER BY Id_Price, CreateDate, Id"))) {
            if (error) *error = q.lastError().text();
            return false;
        }
        while (q.next())
            changes[q.value(0).toLongLong()].append({q.value(1).toString(), qRound64(q.value(2).toDouble())});
    }
    // ISO dates compare correctly as text. The comparison is strict, so a change already counts on
    // its own day. With 98000 today and changes 11, 7 and 1 months ago that replaced 84600, 88000
    // and 93300, a document of eight months ago takes 88000, the price replaced by the change of
    // seven months ago.
    const auto priceOn = [&changes](const Entry& e, const QDate& day) {
        const QString iso = day.toString(Qt::ISODate);
        for (const auto& change : changes.value(e.id))
            if (change.first > iso) return change.second;
        return e.price;
    };

    Dice dice;
    const int invoices = 36;  // three a month
    qint64 providerInvoice = 20400;
    qint64 receiptNumber = 0;
    // The receipt number modulo 4 picks the method, and the reference further down is given when
    // that remainder is 1, the place of "transferencia". Reordering or extending the list would
    // put transfer references on other methods.
    const QStringList methods = {QStringLiteral("efectivo"), QStringLiteral("transferencia"),
                                 QStringLiteral("tarjeta"), QStringLiteral("cheque")};
    for (int i = 0; i < invoices; ++i) {
        // Ten days apart, from 358 days ago to 8 days ago for the last one.
        const QDate date = today.addDays(-358 + i * 10);
        // The last two, 18 and 8 days old, stay unreconciled: no reconciliation date, and no
        // provider cost on their lines.
        const bool open = i >= invoices - 2;
        const qint64 number = i + 1;
        struct Line {
            const Entry* entry;
            qint64 quantity;
        };
        QList<Line> lines;
        const int count = 2 + dice.below(4);
        // Braces evaluate their items left to right, so the entry is drawn before the quantity;
        // plain call arguments would leave that order to the compiler. Two to five lines of one to
        // six units; the same entry may come up twice.
        for (int l = 0; l < count; ++l) lines.append({&entries[dice.below(int(entries.size()))], 1 + dice.below(6)});
        qint64 materials = 0;
        for (const Line& l : lines) materials += l.quantity * priceOn(*l.entry, date);
        const SampleTotals t(materials);
        // Integer division drops the odd peso and the balance takes it: 208251 splits into 104125
        // and 104126.
        const qint64 deposit = t.total / 2;
        // From 10 to 29 days. The newest closed invoice is 28 days old, so the longest time would
        // end tomorrow; hence the limit to today just below.
        const int daysToMake = 10 + dice.below(20);
        // Reconciled once the job is made, never after today.
        const QDate reconciled = qMin(date.addDays(daysToMake), today);

        // Not sent through run, because the id of the new row is read from this same query
        // afterwards.
        QSqlQuery p(db);
        p.prepare(QStringLiteral("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, "
                                 "Description, CreateDate, TimeOfManufacture, VR_Inputs, VR_Labor, VR_Winner, "
                                 "VR_Subtotal, VR_Iva, VR_Total, VR_Abono, VR_Saldo, Id_User, Reconcile_Date) VALUES "
                                 "('Factura', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)"));
        // Fifteen values for the fifteen placeholders; the document type and the user are written
        // in the statement. The null of QString type stores NULL as the date of an open invoice.
        for (const QVariant& v :
             QVariantList{open ? QStringLiteral("inicial") : QStringLiteral("Cancelado"), number,
                          clients[i % clients.size()], QString::fromUtf8(kJobs[i % std::size(kJobs)]),
                          date.toString(Qt::ISODate), daysToMake, materials, t.labour, t.profit,
                          t.subtotal, t.iva, t.total, deposit, t.total - deposit,
                          open ? QVariant(QMetaType::fromType<QString>()) : QVariant(reconciled.toString(Qt::ISODate))})
            p.addBindValue(v);
        if (!p.exec()) {
            if (error) *error = p.lastError().text();
            return false;
        }
        const qint64 project = p.lastInsertId().toLongLong();
        for (const Line& l : lines) {
            // The same price and day as in the materials sum above, so the lines add up to
            // VR_Inputs.
            const qint64 unit = priceOn(*l.entry, date);
            const qint64 invoiced = l.quantity * unit;
            // These three stay null for an open invoice and reach the table as NULL, which is
            // different from a cost of zero.
            QVariant real;
            QVariant difference;
            QVariant providerNumber;
            if (!open) {
                const int percent = bias(l.entry->supply) + dice.below(13) - 6;
                // The price is that of the reconciliation day, so a rise since the invoice adds to
                // the cost. The product stays an integer until the division, so it is rounded
                // once: 2 boards at 135000 and 8 percent over cost 291600.
                const qint64 cost = qRound64(l.quantity * priceOn(*l.entry, reconciled) * (100 + percent) / 100.0);
                real = cost;
                // Positive when the supply cost less than was invoiced. Invoiced at 270000 and
                // bought at 291600, it is -21600.
                difference = invoiced - cost;
                providerNumber = QString::number(providerInvoice++);
            }
            if (!run(db,
                     QStringLiteral("INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, "
                                    "Quantity, VR_Unit, VR_Total, NumberProviderFact, Vr_FactProvider, Winner_Loser, "
                                    "Id_Price) VALUES (?, 'Factura', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {project, l.entry->description, l.entry->measure, l.quantity, unit, invoiced,
                      providerNumber, real, difference, l.entry->id},
                     error))
                return false;
        }
        // What the client paid after the deposit, by a fixed pattern (the
        // dice stay as they were, so the invoices do not change): most paid
        // the rest at delivery, some in two parts, some in part, some
        // nothing yet (the older of those overdue).
        const qint64 balance = t.total - deposit;
        QList<QPair<int, qint64>> payments;  // days after the invoice, amount
        // With a balance of 104125, remainder 1 pays 52062 and then 52063, the second part taking
        // the odd peso; 3 pays 34708 once; 5 pays nothing; 0, 2 and 4 pay it whole after 15 days.
        switch (i % 6) {
            case 1:
                payments = {{15, balance / 2}, {40, balance - balance / 2}};
                break;
            case 3:
                payments = {{20, balance / 3}};
                break;
            case 5:
                break;
            default:
                payments = {{15, balance}};
        }
        for (const auto& [days, amount] : payments) {
            const QDate paid = date.addDays(days);
            // Keeps receipts out of the future. With the present spacing the latest falls three
            // days ago, so this matters when the dates or the pattern change.
            if (paid > today) continue;
            // Counted after the check above, so a skipped payment leaves no gap in the numbers.
            ++receiptNumber;
            if (!run(db,
                     QStringLiteral("INSERT INTO Receipt (Id_Operator, Id_Project, Id_Client, CreateDate, Amount, "
                                    "Method, Reference, Id_User) VALUES (?, ?, ?, ?, ?, ?, ?, 1)"),
                     {receiptNumber, project, clients[i % clients.size()], paid.toString(Qt::ISODate), amount,
                      methods[int(receiptNumber % methods.size())],
                      receiptNumber % 4 == 1 ? QVariant(QStringLiteral("TRF-%1").arg(5000 + receiptNumber))
                                             : QVariant(QMetaType::fromType<QString>())},
                     error))
                return false;
        }
    }

    // Each invoice keeps what its receipts add up to.
    if (!Schema::recountReceived(db, error)) return false;

    // A quotation a month, the last one three weeks ago, none invoiced yet:
    // what "Documentos" finds and turns into an invoice. Those made before a
    // price rise are listed as out of date.
    const int quotations = 12;
    // Quotations have their own numbering from 1; the document type tells quotation 1 from invoice
    // 1.
    for (int i = 0; i < quotations; ++i) {
        // From 351 days ago to 21 days ago. The latest price changes are between one month and one
        // month and eight days old, so the last quotation has today's prices and the one before
        // it, 51 days old, still has the earlier ones.
        const QDate date = today.addDays(-21 - (quotations - 1 - i) * 30);
        const int count = 2 + dice.below(4);
        QList<QPair<const Entry*, qint64>> lines;
        for (int l = 0; l < count; ++l) lines.append({&entries[dice.below(int(entries.size()))], 1 + dice.below(6)});
        qint64 materials = 0;
        for (const auto& l : lines) materials += l.second * priceOn(*l.first, date);
        const SampleTotals t(materials);
        QSqlQuery p(db);
        p.prepare(QStringLiteral("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, "
                                 "Description, CreateDate, TimeOfManufacture, VR_Inputs, VR_Labor, VR_Winner, "
                                 "VR_Subtotal, VR_Iva, VR_Total, VR_Abono, VR_Saldo, Id_User) VALUES "
                                 "('Cotización', 'N/A', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 1)"));
        // The steps of 7 and 5 mix clients and jobs differently from the invoices. Five clients
        // come up as fourth, first, third, fifth, second, and the nine jobs are all used before
        // one repeats.
        for (const QVariant& v : QVariantList{i + 1, clients[(i * 7 + 3) % clients.size()],
                                              QString::fromUtf8(kJobs[(i * 5 + 2) % std::size(kJobs)]),
                                              date.toString(Qt::ISODate), 10 + dice.below(20), materials,
                                              t.labour, t.profit, t.subtotal, t.iva, t.total})
            p.addBindValue(v);
        if (!p.exec()) {
            if (error) *error = p.lastError().text();
            return false;
        }
        const qint64 project = p.lastInsertId().toLongLong();
        // No provider cost is written for these lines, as nothing has been bought for a quotation.
        for (const auto& l : lines)
            if (!run(db,
                     QStringLiteral("INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, "
                                    "Quantity, VR_Unit, VR_Total, Id_Price) VALUES (?, 'Cotización', ?, ?, ?, ?, ?, "
                                    "?)"),
                     {project, l.first->description, l.first->measure, l.second, priceOn(*l.first, date),
                      l.second * priceOn(*l.first, date), l.first->id},
                     error))
                return false;
    }
    // The closed invoices' sums, as each kept them on closing.
    return CostSums::rebuild(db, error);
}

// Adds three past changes for each listed price and leaves the current price as it is. It must
// follow the insertion of the offers; with an empty list it writes nothing and still succeeds.
bool DemoData::insertPriceHistory(QSqlDatabase& db, const QDate& today, QString* error) {
    QList<QPair<qint64, double>> entries;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT Id, Price FROM Suppliers_List_Prices ORDER BY Id"))) {
            if (error) *error = q.lastError().text();
            return false;
        }
        while (q.next()) entries.append({q.value(0).toLongLong(), q.value(1).toDouble()});
    }
    // Rises of a few percent, rounded to hundreds of pesos as providers
    // price; worked backwards from today's price, typed by the first user.
    const int monthsAgo[] = {11, 7, 1};
    // Rotated by the entry's position, so neighbouring entries do not rise by the same percentage
    // on the same occasion.
    const int percent[] = {4, 6, 5};
    for (int e = 0; e < entries.size(); ++e) {
        double after = entries[e].second;
        // From the newest change to the oldest, because only today's price is known: the price
        // before one change is the price after the previous one.
        for (int step = 2; step >= 0; --step) {
            // Undoes the rise, then rounds to the nearest hundred. For the first entry at 98000:
            // 98000 / 1.05 gives 93300, 93300 / 1.06 gives 88000 and 88000 / 1.04 gives 84600. The
            // rounding makes the real rise differ slightly from the percentage.
            const double before = std::round(after / (1 + percent[(step + e) % 3] / 100.0) / 100.0) * 100.0;
            // The position modulo 9 spreads one round of changes over nine days instead of dating
            // the whole list alike.
            const QString when = today.addMonths(-monthsAgo[step]).addDays(-(e % 9)).toString(Qt::ISODate);
            if (!run(db,
                     QStringLiteral("INSERT INTO Price_History (Id_Price, Price_Before, Price, Id_User, CreateDate) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {entries[e].first, before, after, 1, when}, error))
                return false;
            after = before;
        }
    }
    return true;
}

// A semicolon-separated text with CRLF line ends. Points mark thousands and a comma the decimals,
// so "179.750,50" is 179750.5. One price is in quotes, one is a word instead of a number, and inch
// marks stand unescaped inside plain fields, so a reader has to cope with each of these. Some
// prices equal those of the sample offers, others are higher, and some articles are new.
QByteArray DemoData::providerPriceList() {
    // Headings as the provider writes them; the mapping is chosen once.
    const QString text = QStringLiteral(
        "Código;Artículo;Presentación;Referencia;Precio unitario\r\n"
        "1001;TABLERO MDF;15 MM 1.83 X 2.44 M;MDF CRUDO 15 MM;\"104.500\"\r\n"
        "1002;TABLERO MDF;18 MM 1.83 X 2.44 M;MDF CRUDO 18 MM;119.900\r\n"
        "1003;TABLERO MDF;9 MM 1.83 X 2.44 M;MDF CRUDO 9 MM;68.500\r\n"
        "1004;TABLERO MDF;3 MM 1.83 X 2.44 M;MDF CRUDO 3 MM;31.800\r\n"
        "2001;TABLERO AGLOMERADO MELAMÍNICO;15 MM 1.83 X 2.44 M;MELAMINA BLANCA 15 MM;135.000\r\n"
        "2002;TABLERO AGLOMERADO MELAMÍNICO;18 MM 1.83 X 2.44 M;MELAMINA BLANCA 18 MM;161.200\r\n"
        "2003;TABLERO AGLOMERADO MELAMÍNICO;18 MM 1.83 X 2.44 M;MELAMINA ROBLE MIEL 18 MM;179.750,50\r\n"
        "2004;TABLERO AGLOMERADO MELAMÍNICO;18 MM 2.15 X 2.44 M;MELAMINA WENGUÉ 18 MM;198.000\r\n"
        "3001;TRIPLEX;15 MM 1.22 X 2.44 M;TRIPLEX PINO 15 MM;92.600\r\n"
        "4001;MADERA PINO;TABLA 1\" X 10\" X 3 M;TABLA PINO CEPILLADA 1\" X 10\";42.000\r\n"
        "4002;MADERA PINO;LISTÓN 2\" X 2\" X 3 M;LISTÓN PINO INMUNIZADO;15.200\r\n"
        "5001;CHAPILLA;ROLLO 0.6 MM X 50 M;CHAPILLA ROBLE NATURAL;245.000\r\n"
        "5002;TRIPLEX;4 MM 1.22 X 2.44 M;TRIPLEX PINO 4 MM;consultar\r\n");
    // One byte per character, so it must be decoded as Latin-1, not UTF-8. The accented letters
    // used here exist in that set; a character outside it would be lost.
    return text.toLatin1();
}
