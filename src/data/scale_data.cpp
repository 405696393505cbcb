/*
 * Fills a database with the made-up work of a carpentry workshop, its size given by a scale in
 * years. volumesFor turns the scale into row counts and insert writes the rows parents first:
 * users, clients and providers, supplies with their measures, price entries, then documents with
 * their receipts and lines, and at last the sums kept for closed invoices. Names, amounts and
 * dates come from a generator seeded by the caller, later payments from a second one, so a draw
 * added, removed or moved changes the rows after it. A failed insertion ends the work and its text
 * goes to the caller.
 */
#include "scale_data.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <vector>

#include "cost_sums.h"
#include "folded_text.h"
#include "nick_key.h"
#include "password_hash.h"
#include "schema.h"
#include "sql_dialect.h"

namespace {

// splitmix64: the same numbers from the same seed on every platform, which
// the standard library's distributions do not promise.
class Random {
public:
    explicit Random(quint64 seed) : m_state(seed) {}
    // The state only moves on by a fixed odd step, wrapping at 64 bits, and the mixing works on a
    // copy of it. An odd step takes the state through all 2^64 values before one comes back, so no
    // seed, 0 included, gets stuck.
    quint64 next() {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    qint64 below(qint64 n) { return n <= 1 ? 0 : qint64(next() % quint64(n)); }
    // lo .. hi, both included
    qint64 between(qint64 lo, qint64 hi) { return lo + below(hi - lo + 1); }
    // One draw from 0 to 99: chance(80) is true for 0 to 79, chance(0) never and chance(100)
    // always. The draw is spent whatever the answer.
    bool chance(int percent) { return below(100) < percent; }
    // The list must not be empty, as below(0) gives 0 and at(0) would read past the end. A list of
    // one item spends no draw. The result refers into the list, which has to outlive it.
    template <class T>
    const T& pick(const QList<T>& list) { return list.at(int(below(list.size()))); }

private:
    // All the generator remembers. Helpers take a Random by reference for this reason: a copy
    // would give the same numbers again and leave the caller's where it was.
    quint64 m_state;
};

// At least 1, so that a tiny scale leaves no table without rows: 30 a year at scale 0.01 is 0.3,
// which rounds to 0 and is raised to 1.
qint64 scaled(double perYear, double scale) { return std::max<qint64>(1, std::llround(perYear * scale)); }

// Rounds to the nearest whole number, halves to the even neighbour, as the
// sales screens do.
qint64 whole(double value) { return qint64(std::nearbyint(value)); }

// The word lists are picked from by index, the remainder of a draw by the list's length. Adding,
// removing or reordering words therefore gives other rows for the same seed, even where the number
// of draws stays equal.
const QStringList kMenFirst = {
    QStringLiteral("JOSÉ"),    QStringLiteral("LUIS"),    QStringLiteral("CARLOS"),  QStringLiteral("JUAN"),
    QStringLiteral("ANDRÉS"),  QStringLiteral("JORGE"),   QStringLiteral("HERNÁN"),  QStringLiteral("RAMÓN"),
    QStringLiteral("IVÁN"),    QStringLiteral("JOAQUÍN"), QStringLiteral("SEBASTIÁN"), QStringLiteral("NICOLÁS"),
    QStringLiteral("MARTÍN"),  QStringLiteral("FERNANDO"), QStringLiteral("ÓSCAR"),  QStringLiteral("ESTEBAN"),
    QStringLiteral("EDGAR"),   QStringLiteral("DIEGO"),   QStringLiteral("RAÚL"),    QStringLiteral("MAURICIO"),
};
const QStringList kMenSecond = {QStringLiteral("ALBERTO"), QStringLiteral("ANTONIO"), QStringLiteral("ENRIQUE"),
                                QStringLiteral("FELIPE"),  QStringLiteral("EDUARDO"), QStringLiteral("DAVID"),
                                QStringLiteral("JOSÉ"),    QStringLiteral("ÁNGEL")};
const QStringList kWomenFirst = {
    QStringLiteral("MARÍA"),   QStringLiteral("ANA"),      QStringLiteral("LUCÍA"),   QStringLiteral("SOFÍA"),
    QStringLiteral("VALENTINA"), QStringLiteral("CAMILA"), QStringLiteral("DANIELA"), QStringLiteral("PATRICIA"),
    QStringLiteral("MÓNICA"),  QStringLiteral("ÁNGELA"),   QStringLiteral("BEATRIZ"), QStringLiteral("INÉS"),
    QStringLiteral("ROCÍO"),   QStringLiteral("NOEMÍ"),    QStringLiteral("GLORIA"),  QStringLiteral("PILAR"),
    QStringLiteral("CLARA"),   QStringLiteral("ESPERANZA"), QStringLiteral("XIMENA"), QStringLiteral("MARTHA"),
};
const QStringList kWomenSecond = {QStringLiteral("FERNANDA"), QStringLiteral("ISABEL"), QStringLiteral("ALEJANDRA"),
                                  QStringLiteral("DEL CARMEN"), QStringLiteral("ELENA"), QStringLiteral("JOSÉ"),
                                  QStringLiteral("LUCÍA"), QStringLiteral("DEL PILAR")};
const QStringList kSurnames = {
    QStringLiteral("GÓMEZ"),     QStringLiteral("RODRÍGUEZ"), QStringLiteral("PATIÑO"),   QStringLiteral("MUÑOZ"),
    QStringLiteral("LÓPEZ"),     QStringLiteral("MARTÍNEZ"),  QStringLiteral("GARCÍA"),   QStringLiteral("PEÑA"),
    QStringLiteral("SUÁREZ"),    QStringLiteral("RAMÍREZ"),   QStringLiteral("HERNÁNDEZ"), QStringLiteral("ÁLVAREZ"),
    QStringLiteral("CASTAÑO"),   QStringLiteral("ORDÓÑEZ"),   QStringLiteral("BELTRÁN"),  QStringLiteral("ROJAS"),
    QStringLiteral("IBÁÑEZ"),    QStringLiteral("NÚÑEZ"),     QStringLiteral("QUIÑONES"), QStringLiteral("VARGAS"),
    QStringLiteral("DÍAZ"),      QStringLiteral("PÉREZ"),     QStringLiteral("SÁNCHEZ"),  QStringLiteral("CARREÑO"),
    QStringLiteral("TORRES"),    QStringLiteral("JIMÉNEZ"),   QStringLiteral("CORTÉS"),   QStringLiteral("MONTAÑO"),
    QStringLiteral("AGUDELO"),   QStringLiteral("ACUÑA"),     QStringLiteral("O'BRIEN"),  QStringLiteral("VILLAMIZAR"),
    QStringLiteral("ARIZA"),     QStringLiteral("BOLAÑOS"),   QStringLiteral("CÁRDENAS"), QStringLiteral("ZÚÑIGA"),
};
const QStringList kCompanyWords = {
    QStringLiteral("CONSTRUCTORA"), QStringLiteral("INVERSIONES"), QStringLiteral("HOTEL"),
    QStringLiteral("RESTAURANTE"), QStringLiteral("INMOBILIARIA"), QStringLiteral("COLEGIO"),
    QStringLiteral("CLÍNICA"), QStringLiteral("OFICINAS"), QStringLiteral("PANADERÍA"), QStringLiteral("DISEÑOS"),
};
const QStringList kCompanyNames = {
    QStringLiteral("EL ROBLE"), QStringLiteral("LA MONTAÑA"), QStringLiteral("SANTA LUCÍA"),
    QStringLiteral("LOS ALMENDROS"), QStringLiteral("CASA O'NEIL"), QStringLiteral("ANDINA"),
    QStringLiteral("DEL VALLE"), QStringLiteral("SAN JOSÉ"), QStringLiteral("LA ESPAÑOLA"),
    QStringLiteral("PIÑA & ASOCIADOS"), QStringLiteral("EL CAFETAL"), QStringLiteral("NUEVO MILENIO"),
    QStringLiteral("LA ARAUCARIA"), QStringLiteral("LOS PINOS"), QStringLiteral("MONTERREY"),
};
const QStringList kCompanyForms = {QStringLiteral("S.A.S."), QStringLiteral("LTDA"), QStringLiteral("S.A."),
                                   QStringLiteral("& CÍA.")};
const QStringList kProviderWords = {
    QStringLiteral("MADERAS"), QStringLiteral("FERRETERÍA"), QStringLiteral("DEPÓSITO"),
    QStringLiteral("HERRAJES"), QStringLiteral("TABLEROS"), QStringLiteral("PINTURAS"),
    QStringLiteral("DISTRIBUIDORA"), QStringLiteral("ASERRÍO"), QStringLiteral("VIDRIOS"),
    QStringLiteral("COMERCIALIZADORA"),
};
const QStringList kCities = {
    QStringLiteral("DE BOGOTÁ"), QStringLiteral("DE MEDELLÍN"), QStringLiteral("DE CALI"), QStringLiteral("DE PEREIRA"),
    QStringLiteral("DE IBAGUÉ"), QStringLiteral("DE POPAYÁN"), QStringLiteral("DE CÚCUTA"), QStringLiteral("DE TUNJA"),
    QStringLiteral("DE NEIVA"), QStringLiteral("DE MONTERÍA"), QStringLiteral("DEL NORTE"), QStringLiteral("DEL SUR"),
    QStringLiteral("DE ENGATIVÁ"), QStringLiteral("DE FUSAGASUGÁ"), QStringLiteral("DE ZIPAQUIRÁ"), QStringLiteral("DE CHÍA"),
};
const QStringList kStreets = {QStringLiteral("CALLE"), QStringLiteral("CARRERA"), QStringLiteral("DIAGONAL"),
                              QStringLiteral("TRANSVERSAL"), QStringLiteral("AVENIDA CALLE"),
                              QStringLiteral("AVENIDA CARRERA")};
// Empty entries are weights: two of the seven are empty, so about two addresses in seven carry no
// note. The others begin with a space because addressOf joins them straight to the house number.
const QStringList kAddressNotes = {QString(), QString(), QStringLiteral(" APTO 502"), QStringLiteral(" BODEGA 3"),
                                   QStringLiteral(" SUR"), QStringLiteral(" LOCAL 2"), QStringLiteral(" PISO 4")};
const QStringList kClientNotes = {
    QString(), QString(), QString(), QStringLiteral("PAGO A 30 DÍAS"), QStringLiteral("CLIENTE FRECUENTE"),
    QStringLiteral("LLAMAR ANTES DE ENTREGAR"), QStringLiteral("ENTREGA EN OBRA, PORTERÍA 2"),
};
const QStringList kProviderNotes = {QString(), QStringLiteral("ENTREGA EN 24 HORAS"),
                                    QStringLiteral("DESCUENTO POR VOLUMEN"), QStringLiteral("SOLO CONTADO"),
                                    QStringLiteral("CRÉDITO A 60 DÍAS")};

// The supplies beyond the initial ones: kinds, what tells them apart, and
// the measures they are sold in (each supply gets 3 to 8 of its group's).
struct SupplyGroup {
    // insert joins each kind to each qualifier, so the two lists multiply. measures needs at least
    // three entries, since a supply takes three or more of them out of its own copy of the list.
    QStringList kinds, qualifiers, measures;
};
// The groups give 80, 120, 48 and 60 names, 308 in all, before insert has to repeat one with a lot
// number. The position of a group is kept beside each name to find its measures again.
const QList<SupplyGroup> kSupplyGroups = {
    {{QStringLiteral("TABLERO RH"), QStringLiteral("CHAPILLA"), QStringLiteral("ENCHAPE"), QStringLiteral("MOLDURA"),
      QStringLiteral("LISTÓN"), QStringLiteral("TABLA"), QStringLiteral("TABLERO ALISTONADO"),
      QStringLiteral("PISO LAMINADO")},
     {QStringLiteral("ROBLE"), QStringLiteral("CEDRO"), QStringLiteral("NOGAL"), QStringLiteral("WENGUÉ"),
      QStringLiteral("CEREZO"), QStringLiteral("PINO"), QStringLiteral("FLORMORADO"), QStringLiteral("SAPÁN"),
      QStringLiteral("ABARCO"), QStringLiteral("TECA")},
     {QStringLiteral("4 MM 1.22 X 2.44 M"), QStringLiteral("6 MM 1.83 X 2.44 M"), QStringLiteral("12 MM 1.83 X 2.44 M"),
      QStringLiteral("15 MM 2.15 X 2.44 M"), QStringLiteral("1/2\" X 3 M"), QStringLiteral("3/4\" X 3 M"),
      QStringLiteral("1\" X 2\" X 3 M"), QStringLiteral("2\" X 4\" X 3 M"), QStringLiteral("METRO LINEAL"),
      QStringLiteral("METRO CUADRADO")}},
    {{QStringLiteral("CERRADURA"), QStringLiteral("MANIJA"), QStringLiteral("PISTÓN"), QStringLiteral("RIEL"),
      QStringLiteral("SOPORTE ENTREPAÑO"), QStringLiteral("PATA NIVELADORA"), QStringLiteral("ESCUADRA METÁLICA"),
      QStringLiteral("TUERCA"), QStringLiteral("ARANDELA"), QStringLiteral("PUNTILLA"), QStringLiteral("GRAPA"),
      QStringLiteral("CHAZO PLÁSTICO"), QStringLiteral("TARUGO"), QStringLiteral("BISAGRA VAIVÉN"),
      QStringLiteral("CANDADO")},
     {QStringLiteral("ACERO INOXIDABLE"), QStringLiteral("GALVANIZADO"), QStringLiteral("NIQUELADO"),
      QStringLiteral("BRONCE"), QStringLiteral("NEGRO"), QStringLiteral("TIPO A"), QStringLiteral("TIPO B"),
      QStringLiteral("REFORZADO")},
     {QStringLiteral("UNIDAD"), QStringLiteral("PAR"), QStringLiteral("PAQUETE 10 UND"), QStringLiteral("CAJA 100 UND"),
      QStringLiteral("30 CM"), QStringLiteral("45 CM"), QStringLiteral("60 CM"), QStringLiteral("Ø 6 MM"),
      QStringLiteral("Ø 8 MM"), QStringLiteral("1/4\""), QStringLiteral("3/8\""), QStringLiteral("LIBRA")}},
    {{QStringLiteral("TINTE"), QStringLiteral("BARNIZ"), QStringLiteral("THINNER"), QStringLiteral("MASILLA"),
      QStringLiteral("PINTURA"), QStringLiteral("IMPERMEABILIZANTE"), QStringLiteral("LACA NITRO"),
      QStringLiteral("SELLADOR CATALIZADO")},
     {QStringLiteral("BASE AGUA"), QStringLiteral("BASE ACEITE"), QStringLiteral("POLIURETANO"),
      QStringLiteral("MATE"), QStringLiteral("BRILLANTE"), QStringLiteral("SEMIMATE")},
     {QStringLiteral("OCTAVO DE GALÓN"), QStringLiteral("CUARTO DE GALÓN"), QStringLiteral("GALÓN"),
      QStringLiteral("CUÑETE 5 GALONES"), QStringLiteral("KILO"), QStringLiteral("LITRO")}},
    {{QStringLiteral("BROCA"), QStringLiteral("DISCO DE CORTE"), QStringLiteral("FRESA"), QStringLiteral("CINTA DE ENMASCARAR"),
      QStringLiteral("VIDRIO"), QStringLiteral("ESPEJO"), QStringLiteral("PERFIL ALUMINIO"), QStringLiteral("ESPÁTULA"),
      QStringLiteral("BROCHA"), QStringLiteral("RODILLO")},
     {QStringLiteral("PARA MADERA"), QStringLiteral("PARA METAL"), QStringLiteral("PROFESIONAL"),
      QStringLiteral("ECONÓMICO"), QStringLiteral("CLARO"), QStringLiteral("BRONCE")},
     {QStringLiteral("UNIDAD"), QStringLiteral("JUEGO"), QStringLiteral("1/8\""), QStringLiteral("1/4\""),
      QStringLiteral("3/4\" X 50 M"), QStringLiteral("4 MM METRO CUADRADO"), QStringLiteral("6 M")}},
};
// Finishes by what a supply is: boards, edges and veneers come in colours,
// hardware in metals, finishes in tones; other supplies carry none.
const QStringList kColours = {QStringLiteral("BLANCO"), QStringLiteral("ROBLE MIEL"), QStringLiteral("CENIZA"),
                              QStringLiteral("NATURAL"), QStringLiteral("GRIS HUMO"), QStringLiteral("ALMENDRA"),
                              QStringLiteral("ÉBANO"), QStringLiteral("WENGUÉ")};
const QStringList kMetals = {QStringLiteral("NÍQUEL"), QStringLiteral("CROMADO"), QStringLiteral("NEGRO MATE"),
                             QStringLiteral("BRONCE VIEJO"), QStringLiteral("ACERO")};
const QStringList kTones = {QStringLiteral("TRANSPARENTE"), QStringLiteral("CAOBA"), QStringLiteral("NOGAL"),
                            QStringLiteral("BLANCO"), QStringLiteral("MIEL")};

// The start of the supply's name decides, boards before hardware before finishes: "TABLERO RH
// ROBLE" gets a colour, "TABLA ROBLE" matches no entry and gets the empty list. Each list returned
// lives as long as the program, so the reference stays valid; the caller must test for an empty
// one before picking.
const QStringList& finishesFor(const QString& supply) {
    static const QStringList none;
    static const QStringList boards = {QStringLiteral("TABLERO"), QStringLiteral("TRIPLEX"), QStringLiteral("CANTO"),
                                       QStringLiteral("CHAPILLA"), QStringLiteral("ENCHAPE"), QStringLiteral("PISO")};
    static const QStringList hardware = {QStringLiteral("BISAGRA"), QStringLiteral("HALADERA"),
                                         QStringLiteral("MANIJA"), QStringLiteral("CERRADURA"),
                                         QStringLiteral("CORREDERA"), QStringLiteral("RIEL"), QStringLiteral("PISTÓN")};
    static const QStringList finishes = {QStringLiteral("LACA"), QStringLiteral("TINTE"), QStringLiteral("PINTURA"),
                                         QStringLiteral("BARNIZ"), QStringLiteral("SELLADOR")};
    for (const QString& k : boards)
        if (supply.startsWith(k)) return kColours;
    for (const QString& k : hardware)
        if (supply.startsWith(k)) return kMetals;
    for (const QString& k : finishes)
        if (supply.startsWith(k)) return kTones;
    return none;
}

const QStringList kOrigins = {QStringLiteral("NACIONAL"), QStringLiteral("IMPORTADO"), QStringLiteral("PREMIUM"),
                              QStringLiteral("ECONÓMICO"), QStringLiteral("LÍNEA HOGAR"),
                              QStringLiteral("LÍNEA PROFESIONAL")};
const QStringList kJobs = {
    QStringLiteral("COCINA INTEGRAL EN MDF CON PUERTAS LACADAS"),
    QStringLiteral("CLÓSET DE 2.40 M CON PUERTAS CORREDIZAS"),
    QStringLiteral("PUERTA EN CEDRO 0.90 X 2.10 M"),
    QStringLiteral("MUEBLE DE BAÑO CON LAVAMANOS EMPOTRADO"),
    QStringLiteral("BIBLIOTECA EN ROBLE, 5 ENTREPAÑOS"),
    QStringLiteral("ESCRITORIO EN L PARA OFICINA"),
    QStringLiteral("CENTRO DE ENTRETENIMIENTO CON REPISAS DE 3/4\""),
    QStringLiteral("CAMA DOBLE CON CABECERO TAPIZADO"),
    QStringLiteral("MESA DE COMEDOR PARA 6 PUESTOS"),
    QStringLiteral("DIVISIÓN DE OFICINA EN VIDRIO Y ALUMINIO"),
    QStringLiteral("ESCALERA EN MADERA CON PASAMANOS"),
    QStringLiteral("REPISAS FLOTANTES EN NOGAL"),
    QStringLiteral("ZAPATERO CON PUERTAS ABATIBLES"),
    QStringLiteral("MUEBLE TV DE 1.80 M \"ESTILO NÓRDICO\""),
};
const QStringList kJobPlaces = {QString(), QStringLiteral(" - APARTAMENTO 502"), QStringLiteral(" - CASA CAMPESTRE"),
                                QStringLiteral(" - LOCAL COMERCIAL"), QStringLiteral(" - HABITACIÓN PRINCIPAL"),
                                QStringLiteral(" - SEGUNDO PISO")};
const QStringList kQuickSales = {
    QStringLiteral("AJUSTE DE BISAGRAS Y CAMBIO DE HALADERAS"), QStringLiteral("CORTE DE TABLERO A MEDIDA"),
    QStringLiteral("REPARACIÓN DE CAJÓN"), QStringLiteral("VENTA DE RETAL DE MDF"),
    QStringLiteral("LACADO DE PUERTA"), QStringLiteral("INSTALACIÓN DE CERRADURA"),
    QStringLiteral("ENCHAPADO DE CANTO, 12 M"), QStringLiteral("CEPILLADO DE TABLAS"),
};

// Runs the statements of insert and turns a failure into a text for the caller. It holds the
// connection by reference and the error text by pointer, so both must outlive it; the pointer may
// be null, and then only the false result tells.
class Inserter {
public:
    Inserter(QSqlDatabase& db, QString* error) : m_db(db), m_error(error) {}

    // The query is made anew on this connection: one declared without a database, as insert
    // declares its own, belongs to the default connection.
    bool prepare(QSqlQuery& q, const QString& sql) {
        q = QSqlQuery(m_db);
        if (q.prepare(sql)) return true;
        return fail(q);
    }
    // Values go to the placeholders by position, so the list must follow the column order of the
    // prepared statement and hold one value for each placeholder.
    bool run(QSqlQuery& q, const QVariantList& binds) {
        for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
        if (q.exec()) return true;
        return fail(q);
    }
    // Returns the first cell of the first row, or -1 when the query fails or gives no row. The
    // callers test for a negative value, which works because their queries use coalesce on keys
    // that are not negative.
    qint64 number(const QString& sql) {
        QSqlQuery q(m_db);
        if (!q.exec(sql) || !q.next()) {
            fail(q);
            return -1;
        }
        return q.value(0).toLongLong();
    }

private:
    bool fail(const QSqlQuery& q) {
        if (m_error) *m_error = q.lastError().text() + QStringLiteral(" [") + q.lastQuery() + QLatin1Char(']');
        return false;
    }
    QSqlDatabase& m_db;
    QString* m_error;
};

// What personOrCompany draws for a client or a user; for a user insert takes only the name and the
// phone.
struct Party {
    QString name, document, address, phone, email, notes;
    // 0 for a person, 1 for a company, written as it is to IdDocument.
    int kind = 0;
};

// The name is decomposed so that accents fall away as separate marks and only plain letters are
// left; a space becomes a dot unless one stands there already. "PIÑA & ASOCIADOS" gives
// "PINA.ASOCIADOS": the "&" is dropped and the second space adds nothing. The result is cut to 24
// characters and followed by a number from 0 to 99, so two people may share an address.
QString emailOf(const QString& name, Random& r) {
    QString user;
    for (const QChar c : name.normalized(QString::NormalizationForm_D))
        if (c.isLetter() && c.unicode() < 128) user += c;
        else if (c == QLatin1Char(' ') && !user.endsWith(QLatin1Char('.'))) user += QLatin1Char('.');
    static const QStringList hosts = {QStringLiteral("CORREO.COM"), QStringLiteral("MAIL.COM.CO"),
                                      QStringLiteral("EMPRESA.NET")};
    return user.left(24) + QString::number(r.below(100)) + QLatin1Char('@') + r.pick(hosts);
}

QString addressOf(Random& r) {
    return QStringLiteral("%1 %2 # %3-%4%5")
        .arg(r.pick(kStreets))
        .arg(r.between(1, 170))
        .arg(r.between(1, 99))
        .arg(r.between(1, 99), 2, 10, QLatin1Char('0'))
        .arg(r.pick(kAddressNotes));
}

// The index gives each party of a series a range of document numbers for itself, so no two persons
// and no two companies of a series share one: person 3 gets 10000123 to 10000163, company 3 gets
// 800000021 to 800000027. Callers must therefore count the index up and not repeat it.
Party personOrCompany(Random& r, qint64 index) {
    Party p;
    if (r.chance(80)) {
        p.kind = 0;
        const bool man = r.chance(50);
        p.name = r.pick(man ? kMenFirst : kWomenFirst) +
                 (r.chance(50) ? QLatin1Char(' ') + r.pick(man ? kMenSecond : kWomenSecond) : QString()) +
                 QLatin1Char(' ') + r.pick(kSurnames) + QLatin1Char(' ') + r.pick(kSurnames);
        p.document = QString::number(10000000 + index * 41 + r.below(41));
        p.phone = QStringLiteral("3%1").arg(r.between(100000000, 509999999));
    } else {
        p.kind = 1;
        p.name = r.pick(kCompanyWords) + QLatin1Char(' ') + r.pick(kCompanyNames) + QLatin1Char(' ') +
                 r.pick(kCompanyForms);
        p.document = QString::number(800000000 + index * 7 + r.below(7));
        p.phone = QStringLiteral("60%1").arg(r.between(10000000, 89999999));
    }
    p.address = addressOf(r);
    p.email = r.chance(70) ? emailOf(p.name, r) : QString();
    p.notes = r.pick(kClientNotes);
    return p;
}

// What a document line copies from a price entry. insert keeps one for each entry it writes, so
// choosing lines needs no query.
struct Entry {
    qint64 id;
    qint64 measure;
    QString description;
    QString measureText;
    qint64 price;
};

}  // namespace

// Scale 1 gives 2000 clients, 200 providers, 5000 price entries and 3000 documents: 1800 invoices,
// 810 quotations and 390 sales, with 25000 lines. Scale 0.01 gives 20 clients, 2 providers, 50
// price entries and 30 documents (18, 8 and 4) with 250 lines. The lower bounds keep insert's
// draws and shuffles from meeting an empty list.
ScaleData::Volumes ScaleData::volumesFor(double scale) {
    Volumes v;
    v.clients = scaled(2000, scale);
    v.providers = std::max<qint64>(2, scaled(200, scale));
    // The whole number of supplies, those already in the table included. The 13 is the same as in
    // insert, where a share of the price entries goes to the first 13.
    v.supplies = std::max<qint64>(13, scaled(30, scale));
    v.priceEntries = std::max<qint64>(v.providers, scaled(5000, scale));
    const qint64 projects = std::max<qint64>(10, scaled(3000, scale));
    v.invoices = projects * 60 / 100;
    v.quotations = projects * 27 / 100;
    // Sales take what the two divisions leave, so the three always add up to projects.
    v.sales = projects - v.invoices - v.quotations;
    v.openInvoices = std::min(v.invoices, scaled(500, scale));
    // At least two lines for each document, so the spare lines insert shares out are not negative.
    v.lines = std::max(projects * 2, scaled(25000, scale));
    // Large jobs and one large catalogue, the same at every scale once there
    // is room for them: what the screens show for one of them does not grow
    // with the years.
    v.longLines = 200;
    // Large jobs are open invoices and may take up to a fifth of the lines: at scale 1, 25000 / 5
    // / 200 is 25 of them, at scale 0.01, 250 / 5 / 200 is 0.
    v.longInvoices = std::min<qint64>({25, v.openInvoices, v.lines / 5 / v.longLines});
    v.bigOffers = std::min<qint64>(200, v.priceEntries / 5);
    v.users = 4;
    return v;
}

// Starts no transaction: on false, rows already written remain unless the caller rolls them back.
// Supply keys must run from 0 without gaps, because a supply's key is also its index in the
// vectors below.
bool ScaleData::insert(QSqlDatabase& db, double scale, quint64 seed, const QString& password, QString* error) {
    const Volumes v = volumesFor(scale);
    Random r(seed);
    Inserter in(db, error);
    const QDate last = lastDay();
    // At least 30 days, so that a small scale still spreads its rows. At scale 1 there are 365:
    // offset 0 is first, 364 days before last, and offset 364 is last itself.
    const qint64 days = std::max<qint64>(30, std::llround(365.25 * scale));
    const QDate first = last.addDays(-days + 1);
    auto dayText = [&](qint64 offset) { return first.addDays(offset).toString(Qt::ISODate); };

    // Users: the staff of the workshop, each with a password hash of its own.
    const qint64 firstUser = in.number(QStringLiteral("SELECT coalesce(max(Id), 0) FROM Users"));
    if (firstUser < 0) return false;
    QSqlQuery user;
    if (!in.prepare(user, QStringLiteral("INSERT INTO Users (Id, Id_TC_Rolls, Name, Documents, Nick, Phone, Password, "
                                         "CreateDate, NickKey) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        return false;
    const QStringList nicks = {QStringLiteral("VENTAS1"), QStringLiteral("VENTAS2"), QStringLiteral("CAJA"),
                               QStringLiteral("GERENCIA")};
    const int roles[] = {1, 1, 2, 3};
    // The user with the highest key already in the table is the first author. Providers and price
    // entries are put down to that one, clients and documents to any of the list, new users
    // included.
    std::vector<qint64> users = {firstUser};
    for (qint64 i = 0; i < v.users; ++i) {
        const QString hashed = PasswordHash::hash(password);
        // Stopping here matters: PasswordHash::verify refuses an empty hash, so a user stored with
        // one could not log in.
        if (hashed.isEmpty()) {
            if (error) *error = QStringLiteral("No se pudo proteger la contraseña de los usuarios.");
            return false;
        }
        const qint64 id = firstUser + 1 + i;
        const QString nick = nicks.at(int(i % nicks.size())) + (i >= nicks.size() ? QString::number(i) : QString());
        const Party p = personOrCompany(r, i);
        if (!in.run(user, {id, roles[i % 4], p.name, QString::number(1020000000 + i), nick, p.phone, hashed,
                           dayText(0), NickKey::of(nick)}))
            return false;
        users.push_back(id);
    }

    // Clients and providers, with explicit keys after any rows already there.
    const QString partySql = QStringLiteral(
        "INSERT INTO %1 (Id, Name, IdDocument, Documents, StreetAddress, Phone, Email, Observations, %2, CreateDate, "
        "NameKey) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Keys run on from here without gaps, which lets a document name a client as firstClient plus
    // a draw below v.clients.
    const qint64 firstClient = in.number(QStringLiteral("SELECT coalesce(max(Id), 0) + 1 FROM Client"));
    const qint64 firstProvider = in.number(QStringLiteral("SELECT coalesce(max(Id), 0) + 1 FROM Provider"));
    if (firstClient < 0 || firstProvider < 0) return false;
    QSqlQuery client, provider;
    if (!in.prepare(client, partySql.arg(QStringLiteral("Client"), QStringLiteral("Id_user"))) ||
        !in.prepare(provider, partySql.arg(QStringLiteral("Provider"), QStringLiteral("Id_User"))))
        return false;
    for (qint64 i = 0; i < v.clients; ++i) {
        const Party p = personOrCompany(r, i);
        // Creation days are spread evenly in key order; multiplying before dividing keeps the
        // integer division from giving 0: client 1000 of 2000 over 365 days gets offset 182.
        if (!in.run(client, {firstClient + i, p.name, p.kind, p.document, p.address, p.phone, p.email, p.notes,
                             users[size_t(r.below(qint64(users.size())))], dayText(i * days / v.clients),
                             FoldedText::of(p.name)}))
            return false;
    }
    // Provider names differ from each other: the price screens find a
    // provider by its name.
    QStringList providerNames;
    for (const QString& w : kProviderWords)
        for (const QString& n : kCompanyNames)
            for (const QString& c : kCities) providerNames << w + QLatin1Char(' ') + n + QLatin1Char(' ') + c;
    // A Fisher-Yates shuffle: each position from the end down swaps with one at or below it. All
    // 2400 combinations are built first and then taken in turn, so no name comes twice before they
    // run out; provider 2400, counted from 0, is the first with " 2" added.
    for (int i = providerNames.size() - 1; i > 0; --i) providerNames.swapItemsAt(i, int(r.below(i + 1)));
    for (qint64 i = 0; i < v.providers; ++i) {
        const qint64 round = i / providerNames.size();
        const QString name = providerNames.at(int(i % providerNames.size())) +
                             (round > 0 ? QStringLiteral(" %1").arg(round + 1) : QString()) + QLatin1Char(' ') +
                             r.pick(kCompanyForms);
        const QString document = QString::number(860000000 + i * 11 + r.below(11));
        if (!in.run(provider, {firstProvider + i, name, 1, document, addressOf(r),
                               QStringLiteral("60%1").arg(r.between(10000000, 89999999)),
                               r.chance(80) ? emailOf(name, r) : QString(), r.pick(kProviderNotes), users[0],
                               dayText(i * days / v.providers / 2), FoldedText::of(name)}))
            return false;
    }

    // Supplies beyond the initial ones, 3 to 8 measures each.
    const qint64 nextSupply = in.number(QStringLiteral("SELECT coalesce(max(Id), -1) + 1 FROM TC_Inputs"));
    // Supply and measure keys start at 0 in an empty table, hence the -1, while the other tables
    // start at 1.
    qint64 nextMeasure = in.number(QStringLiteral("SELECT coalesce(max(Id), -1) + 1 FROM TC_Measure"));
    if (nextSupply < 0 || nextMeasure < 0) return false;
    QSqlQuery supply, measure;
    if (!in.prepare(supply, QStringLiteral("INSERT INTO TC_Inputs (Id, Description) VALUES (?, ?)")) ||
        !in.prepare(measure, QStringLiteral("INSERT INTO TC_Measure (Id, Description, Id_TC_Inputs) VALUES (?, ?, ?)")))
        return false;
    QList<QPair<QString, int>> names;  // name, group
    for (int g = 0; g < kSupplyGroups.size(); ++g)
        for (const QString& kind : kSupplyGroups[g].kinds)
            for (const QString& q : kSupplyGroups[g].qualifiers) names.append({kind + QLatin1Char(' ') + q, g});
    for (int i = names.size() - 1; i > 0; --i) names.swapItemsAt(i, int(r.below(i + 1)));
    for (qint64 s = nextSupply; s < v.supplies; ++s) {
        const qint64 at = s - nextSupply;
        const QPair<QString, int>& n = names.at(int(at % names.size()));
        // The names start over once used up and then carry a lot number: with 308 names, at 308
        // gives the first one again with "LOTE 2".
        const QString name =
            at < names.size() ? n.first : QStringLiteral("%1 LOTE %2").arg(n.first).arg(at / names.size() + 1);
        if (!in.run(supply, {s, name})) return false;
        // A copy of the group's measures, from which each one drawn is taken out, so a supply does
        // not get the same measure twice.
        QStringList pool = kSupplyGroups[n.second].measures;
        const qint64 count = r.between(3, std::min<qint64>(8, pool.size()));
        for (qint64 m = 0; m < count; ++m) {
            const int pick = int(r.below(pool.size()));
            if (!in.run(measure, {nextMeasure++, pool.takeAt(pick), s})) return false;
        }
    }

    // The measures of every supply, in key order.
    std::vector<std::vector<std::pair<qint64, QString>>> measures(size_t(v.supplies));
    {
        // Read back from the table and not gathered in the loop above, because the supplies that
        // were there before have measures too.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT Id, Description, Id_TC_Inputs FROM TC_Measure ORDER BY Id"))) {
            if (error) *error = q.lastError().text();
            return false;
        }
        while (q.next()) {
            const qint64 s = q.value(2).toLongLong();
            if (s >= 0 && s < v.supplies) measures[size_t(s)].push_back({q.value(0).toLongLong(), q.value(1).toString()});
        }
    }
    QStringList supplyNames;
    {
        QSqlQuery q(db);
        // Ordering by key makes the position in the list equal to the key, as long as the keys
        // have no gap.
        if (!q.exec(QStringLiteral("SELECT Description FROM TC_Inputs ORDER BY Id"))) {
            if (error) *error = q.lastError().text();
            return false;
        }
        while (q.next()) supplyNames << q.value(0).toString();
    }

    // Price entries. The first provider carries a large catalogue of one
    // supply and measure; the supplies every job needs (the initial ones) are
    // offered most.
    const qint64 firstEntry = in.number(QStringLiteral("SELECT coalesce(max(Id), 0) + 1 FROM Suppliers_List_Prices"));
    if (firstEntry < 0) return false;
    QSqlQuery entry;
    if (!in.prepare(entry, QStringLiteral("INSERT INTO Suppliers_List_Prices (Id, Id_TC_Inputs, Id_TC_Measure, "
                                          "Id_Provider, Description, Price, Id_User, CreateDate) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")))
        return false;
    std::vector<qint64> basePrice(size_t(v.supplies));
    // One base price for each supply, 2000 to 250000 in whole hundreds; its offers vary around it,
    // so they stay comparable.
    for (auto& p : basePrice) p = r.between(20, 2500) * 100;
    std::vector<Entry> entries;
    entries.reserve(size_t(v.priceEntries));
    const qint64 bigProvider = firstProvider, bigSupply = std::min<qint64>(1, v.supplies - 1);
    for (qint64 i = 0; i < v.priceEntries; ++i) {
        qint64 s, p;
        if (i < v.bigOffers) {
            s = bigSupply;
            p = bigProvider;
        } else {
            // The first 13 also take part in the draw over all supplies, so with 30 supplies they
            // get about 40 + 60 * 13 / 30 = 66 percent of the entries.
            s = r.chance(40) ? r.below(std::min<qint64>(13, v.supplies)) : r.below(v.supplies);
            // A few large distributors offer a good part of the list.
            p = firstProvider + (r.chance(20) ? r.below(std::max<qint64>(1, v.providers / 20)) : r.below(v.providers));
        }
        // ms must not be empty: back() and the index would both be undefined.
        const auto& ms = measures[size_t(s)];
        const auto& m = i < v.bigOffers ? ms.back() : ms[size_t(r.below(qint64(ms.size())))];
        const QString supplyName = supplyNames.value(int(s));
        const QStringList& finishes = finishesFor(supplyName);
        // The reference ends in the entry's own key, so no two descriptions are equal even when
        // all the other words are.
        QStringList words = {supplyName};
        if (!finishes.isEmpty()) words << r.pick(finishes);
        words << m.second << r.pick(kOrigins) << QStringLiteral("REF. %1").arg(firstEntry + i);
        const QString description = words.join(QLatin1Char(' '));
        // The base price times 0.70 to 1.30, rounded to hundreds: 12300 with a draw of 15 gives
        // 10455, then 104.55 hundreds, then 10500.
        const qint64 price = std::max<qint64>(100, whole(basePrice[size_t(s)] * (0.7 + r.below(61) / 100.0) / 100.0) * 100);
        const qint64 id = firstEntry + i;
        if (!in.run(entry, {id, s, m.first, p, description, double(price), users[0],
                            dayText(r.below(days))}))
            return false;
        entries.push_back({id, m.first, description, m.second, price});
    }

    // Documents, oldest first: each type numbered 1, 2, 3 ... by date.
    enum Kind { Quotation, Invoice, Sale };
    // One element for each document, in order of date. Filling in the exact counts and then
    // shuffling mixes the types without changing how many there are of each.
    std::vector<Kind> kinds;
    kinds.insert(kinds.end(), size_t(v.invoices), Invoice);
    kinds.insert(kinds.end(), size_t(v.quotations), Quotation);
    kinds.insert(kinds.end(), size_t(v.sales), Sale);
    // kinds is not empty, as volumesFor gives at least ten documents; with none, size() - 1 would
    // wrap round to a huge number.
    for (size_t i = kinds.size() - 1; i > 0; --i) std::swap(kinds[i], kinds[size_t(r.below(qint64(i) + 1))]);

    // The open invoices are among the most recent ones; a few of them are large jobs.
    std::vector<char> open(size_t(v.invoices), 0), longJob(size_t(v.invoices), 0);
    {
        // Half as many again as the open invoices: at scale 1 the last 750 of 1800, of which 500
        // stay open and 250 are closed, so open and closed ones are mixed near the end.
        const qint64 window = std::min(v.invoices, v.openInvoices + v.openInvoices / 2);
        std::vector<qint64> recent;
        for (qint64 k = v.invoices - window; k < v.invoices; ++k) recent.push_back(k);
        for (size_t i = recent.size() - 1; i > 0; --i) std::swap(recent[i], recent[size_t(r.below(qint64(i) + 1))]);
        for (qint64 k = 0; k < v.openInvoices; ++k) open[size_t(recent[size_t(k)])] = 1;
        // Taken from the front of the same shuffled list, and longInvoices is at most
        // openInvoices, so each large job is open.
        for (qint64 k = 0; k < v.longInvoices; ++k) longJob[size_t(recent[size_t(k)])] = 1;
    }

    // Lines per document: quick sales one, large jobs longLines, the rest
    // shared out so that the total is exact.
    std::vector<qint64> lineCount(kinds.size(), 1);
    {
        // Each document starts with one line, so spare is what remains: at scale 1, 25000 - 3000 =
        // 22000. The 25 large jobs take 199 more each, and the other 17025 fall one by one on the
        // 2585 remaining invoices and quotations.
        qint64 invoice = 0, spare = v.lines - qint64(kinds.size());
        std::vector<size_t> shared;
        for (size_t d = 0; d < kinds.size(); ++d) {
            if (kinds[d] == Invoice && longJob[size_t(invoice)]) {
                lineCount[d] = v.longLines;
                spare -= v.longLines - 1;
            } else if (kinds[d] != Sale) {
                shared.push_back(d);
            }
            // Counted after use, because longJob is indexed by the order among invoices and not
            // among documents.
            if (kinds[d] == Invoice) ++invoice;
        }
        for (; spare > 0 && !shared.empty(); --spare) ++lineCount[shared[size_t(r.below(qint64(shared.size())))]];
    }

    // These stand when the row is missing or cannot be read, which is not treated as a failure.
    // iva is a percentage; the two factors multiply the materials.
    double iva = 19, labourFactor = 0.5, profitFactor = 0.25;
    {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT IVA, Winner, Labor FROM TC_OperatingValues WHERE Id = 1")) && q.next()) {
            iva = q.value(0).toDouble();
            labourFactor = q.value(1).toDouble();
            profitFactor = q.value(2).toDouble();
        }
    }

    const qint64 firstProject = in.number(QStringLiteral("SELECT coalesce(max(Id), 0) + 1 FROM Project"));
    qint64 nextLine = in.number(QStringLiteral("SELECT coalesce(max(id), 0) + 1 FROM Project_Detail"));
    if (firstProject < 0 || nextLine < 0) return false;
    qint64 numbers[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const QString type = k == Quotation ? QStringLiteral("Cotización") : k == Invoice ? QStringLiteral("Factura")
                                                                                        : QStringLiteral("Venta");
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT coalesce(max(Id_Operator), 0) FROM Project WHERE CampoType_Operator = ?"));
        q.addBindValue(type);
        if (!q.exec() || !q.next()) {
            if (error) *error = q.lastError().text();
            return false;
        }
        numbers[k] = q.value(0).toLongLong();
    }
    // Payments after the deposit come from a generator of their own, so that
    // every other row stays what the same seed always gave.
    Random pay(seed ^ 0x52454349424F53ULL);
    const QStringList methods = {QStringLiteral("efectivo"), QStringLiteral("transferencia"),
                                 QStringLiteral("tarjeta"), QStringLiteral("cheque")};
    qint64 receiptNumber = 0;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT coalesce(max(Id_Operator), 0) FROM Receipt")) || !q.next()) {
            if (error) *error = q.lastError().text();
            return false;
        }
        receiptNumber = q.value(0).toLongLong();
    }
    QSqlQuery project, line, receipt;
    if (!in.prepare(receipt, QStringLiteral("INSERT INTO Receipt (Id_Operator, Id_Project, Id_Client, CreateDate, "
                                            "Amount, Method, Reference, Id_User) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")))
        return false;
    // Each statement is prepared once and run for each row, which spares the engine parsing it
    // thousands of times. The bind lists further down follow these column orders.
    if (!in.prepare(project, QStringLiteral("INSERT INTO Project (Id, CampoType_Operator, State_Project, Id_Operator, "
                                            "Id_Client, Description, CreateDate, TimeOfManufacture, VR_Inputs, "
                                            "VR_Labor, VR_Winner, VR_Subtotal, VR_Iva, VR_Total, VR_Abono, VR_Saldo, "
                                            "Id_User, Reconcile_Date, VR_Received) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")) ||
        !in.prepare(line, QStringLiteral("INSERT INTO Project_Detail (id, Id_Project, CampoType, Description, Measure, "
                                         "Quantity, VR_Unit, VR_Total, NumberProviderFact, Vr_FactProvider, "
                                         "Winner_Loser, Id_Price) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        return false;

    qint64 invoiceIndex = 0;
    QVariantList binds;
    std::vector<std::pair<qint64, qint64>> picked;  // price entry, quantity
    for (size_t d = 0; d < kinds.size(); ++d) {
        const Kind kind = kinds[d];
        const bool isOpen = kind == Invoice && open[size_t(invoiceIndex)];
        if (kind == Invoice) ++invoiceIndex;
        const QString type = kind == Quotation ? QStringLiteral("Cotización")
                             : kind == Invoice ? QStringLiteral("Factura")
                                               : QStringLiteral("Venta");
        // "Cancelado" stands here for a closed invoice and for every quick sale; only "inicial" is
        // still open.
        const QString state = kind == Quotation ? QStringLiteral("N/A")
                              : isOpen          ? QStringLiteral("inicial")
                                                : QStringLiteral("Cancelado");
        const qint64 key = firstProject + qint64(d);
        const qint64 client = firstClient + r.below(v.clients);
        const qint64 author = users[size_t(r.below(qint64(users.size())))];
        // Does not go back as d grows, so the numbers given to each type follow the dates: at
        // scale 1, document 1500 of 3000 gets offset 182.
        const QString date = dayText(qint64(d) * days / qint64(kinds.size()));

        // The lines first: the document's amounts are their sum. Each line
        // keeps the key of the price entry it was chosen from.
        picked.clear();
        qint64 materials = 0;
        if (kind != Sale) {
            for (qint64 l = 0; l < lineCount[d]; ++l) {
                const qint64 e = r.below(qint64(entries.size()));
                const qint64 quantity = r.chance(70) ? r.between(1, 4) : r.between(5, 30);
                picked.push_back({e, quantity});
                materials += entries[size_t(e)].price * quantity;
            }
        }
        qint64 labour = 0, profit = 0, subtotal = 0, vat = 0, total = 0, deposit = 0, balance = 0, daysToMake = 0;
        QString description;
        if (kind == Sale) {
            total = r.between(5, 400) * 1000;
            description = r.pick(kQuickSales);
        } else {
            // Each amount is rounded before it is added, so the sums hold exactly. With the
            // default factors, materials of 100000 give 50000 labour, 25000 profit, 175000
            // subtotal, 33250 tax at 19 percent and a total of 208250.
            labour = whole(double(materials) * labourFactor);
            profit = whole(double(materials) * profitFactor);
            subtotal = materials + labour + profit;
            if (r.chance(85)) vat = whole(double(subtotal) * iva / 100.0);
            total = subtotal + vat;
            daysToMake = r.between(3, 45);
            description = r.pick(kJobs) + r.pick(kJobPlaces);
            if (kind == Invoice) {
                // Half the total in about seven invoices of ten, else two to eight tenths. The
                // balance is the difference, so an odd total loses nothing: 208251 gives 104126,
                // rounded to even, and 104125.
                deposit = r.chance(70) ? whole(double(total) / 2.0) : total * r.between(2, 8) / 10;
                balance = total - deposit;
            }
        }
        const qint64 number = ++numbers[kind];
        // A closed invoice was reconciled once the job was made.
        const QVariant reconciled =
            kind == Invoice && !isOpen
                ? QVariant(dayText(std::min<qint64>(qint64(d) * days / qint64(kinds.size()) + daysToMake, days)))
                : QVariant(QMetaType::fromType<QString>());
        // What the client paid after the deposit, kept on the invoice as
        // its receipts are.
        struct Payment {
            // day is an offset from first, turned into a date only when the receipt is written.
            // reference is null for cash.
            qint64 day, amount;
            QString method;
            QVariant reference;
        };
        std::vector<Payment> payments;
        qint64 received = 0;
        if (kind == Invoice && balance > 0) {
            // Most clients pay the rest in one to three parts after delivery;
            // a few pay in part or not at all. Payments not yet due by the
            // last day are not there: the newest invoices owe.
            const qint64 roll = pay.below(100);
            // Out of a hundred, 35 are set to pay in one part, 45 in two, 12 in three, 5 pay a
            // third of the balance once (the -1) and 3 pay nothing.
            const int parts = roll < 35 ? 1 : roll < 80 ? 2 : roll < 92 ? 3 : roll < 97 ? -1 : 0;
            const qint64 dayOffset = qint64(d) * days / qint64(kinds.size());
            // The first payment falls on the day the job is made at the earliest, and each next
            // one 0 to 20 days after the one before.
            qint64 paidOffset = dayOffset + daysToMake;
            qint64 left = balance;
            const int count = parts < 0 ? 1 : parts;
            for (int k = 0; k < count; ++k) {
                paidOffset += pay.between(0, 20);
                // The last part is what is left, so the parts add up to the balance: 100000 in
                // three is 33333, 33333 and 33334.
                const qint64 amount = parts < 0 ? balance / 3 : k + 1 == count ? left : balance / count;
                // Leaving the loop drops the later parts too, since their days cannot be earlier.
                // A balance too small to divide gives an amount of 0 and no receipt.
                if (paidOffset > days || amount <= 0) break;
                left -= amount;
                received += amount;
                const QString method = methods.at(int(pay.below(methods.size())));
                const QVariant reference = method == QLatin1String("efectivo")
                                               ? QVariant(QMetaType::fromType<QString>())
                                               : QVariant(QStringLiteral("REF-%1").arg(pay.between(10000, 999999)));
                payments.push_back({paidOffset, amount, method, reference});
            }
        }
        // The document goes in before its receipts and lines, which carry its key. The balance
        // written is the one after the deposit; later payments are only in received, which is the
        // sum of the receipts below.
        if (!in.run(project, {key, type, state, number, client, description, date, daysToMake, materials, labour,
                              profit, subtotal, vat, total, deposit, balance, author, reconciled, received}))
            return false;

        for (const Payment& p : payments)
            if (!in.run(receipt, {++receiptNumber, key, client, dayText(p.day), p.amount, p.method, p.reference,
                                  author}))
                return false;
        // A sale has one line of placeholders, already counted in lineCount, so the number of
        // lines written stays as planned.
        if (kind == Sale) {
            if (!in.run(line, {nextLine++, key, type, QStringLiteral("N/A"), QStringLiteral("N/A"), 0, 0, 0,
                               QVariant(), QVariant(), QVariant(), QVariant()}))
                return false;
            continue;
        }
        for (const auto& [e, quantity] : picked) {
            const Entry& en = entries[size_t(e)];
            const qint64 lineTotal = en.price * quantity;
            binds = {nextLine++, key, type, en.description, en.measureText, double(quantity), double(en.price),
                     double(lineTotal), QVariant(), QVariant(), QVariant(), en.id};
            // An invoiced line of 40000 gets a real cost from 34000 to 46000, 85 to 115 percent;
            // the last value is invoiced minus real, so 46000 gives -6000, a loss. On lines of
            // other documents these three values stay null.
            if (kind == Invoice && !isOpen) {
                // Reconciled: what the provider really charged, a little above
                // or below what was invoiced.
                const qint64 real = whole(double(lineTotal) * (0.85 + r.below(31) / 100.0));
                binds[8] = QStringLiteral("FV-%1").arg(r.between(1000, 99999));
                binds[9] = double(real);
                binds[10] = double(lineTotal - real);
            }
            if (!in.run(line, binds)) return false;
        }
    }
    // The closed invoices' sums, as each would have kept them on closing.
    if (!CostSums::rebuild(db, error)) return false;
    // A server plans on what it knows of its tables' rows: told at once, as
    // its own cleaner would tell it a minute later, so that the first work
    // on a generated database is planned as on one in use.
    if (SqlDialect::of(db) == DatabaseSettings::PostgreSQL)
        for (const auto& table : Schema::layout(Schema::version()))
            if (QSqlQuery q(db); !q.exec(QStringLiteral("ANALYZE ") + table.first)) {
                // A failure here makes the whole of insert fail, although its rows are written.
                if (error)
                    *error = q.lastError().text() + QStringLiteral(" [ANALYZE ") + table.first + QLatin1Char(']');
                return false;
            }
    return true;
}
