/*
 * Turns the rows of a provider's price file into a judged preview, then writes the accepted part
 * to the database. A mapping, stored or guessed from the headings, ties four fields to columns.
 * Build looks up supply, measure and entry in turn and gives each line a state and the ids it
 * found. Apply relies on those ids and states, so it needs a preview built for the same provider.
 * Both compare names through one folded key.
 */
#include "c_price_import.h"

#include <QHash>
#include <QtMath>

#include "c_connections.h"
#include "cost_sums.h"
#include "c_list_price.h"
#include "data_access.h"
#include "folded_text.h"
#include "formats.h"

namespace {

const QString kNotFound = QStringLiteral("El proveedor NO existe!!!");
// Each field with its article, for the messages.
const QStringList kFieldNames = {QStringLiteral("del insumo"), QStringLiteral("de la medida"),
                                 QStringLiteral("de la descripción"), QStringLiteral("del precio")};
const QStringList kFieldWords = {QStringLiteral("insumo"), QStringLiteral("medida"), QStringLiteral("descripción"),
                                 QStringLiteral("precio")};

// White space is trimmed and inner runs shrink to one space before folding, so " Tubo   PVC" and
// "Tubo PVC" share a key.
QString key(const QString& text) { return FoldedText::of(text.simplified()); }

// The measure's or entry's key under its supply or measure, from a folded text.
QString pairKey(qint64 id, const QString& folded) { return QString::number(id) + QLatin1Char('|') + folded; }

bool samePrice(double a, double b) { return qAbs(a - b) < 0.005; }

// The leftmost of several equal headings wins. An empty name gives -1 at once, since it would
// otherwise match a column with a blank heading.
int columnOf(const QStringList& headings, const QString& name) {
    if (name.isEmpty()) return -1;
    const QString wanted = key(name);
    for (int c = 0; c < headings.size(); ++c)
        if (key(headings[c]) == wanted) return c;
    return -1;
}

// A row may be shorter than the headings; its absent cells read as empty, which Build reports as a
// missing field.
QString cell(const QStringList& row, int column) { return column < row.size() ? row[column].simplified() : QString(); }

}  // namespace

C_Price_Import::Mapping C_Price_Import::Mapping_Provider(qint64 provider) {
    const RowTable rows = DataAccess::readRows(
        C_Connections::StringConnect_Access_consult(),
        QStringLiteral("SELECT Col_Supply, Col_Measure, Col_Description, Col_Price FROM Import_Mapping "
                       "WHERE Id_Provider = ?"),
        {provider}, kNotFound);
    if (rows.isEmpty()) return {};
    return {rows.text(0, 0), rows.text(1, 0), rows.text(2, 0), rows.text(3, 0)};
}

// File order decides, not the order of the words. The four searches are independent, so one
// heading can serve two fields: a leading "Precio unidad" is taken for both measure and price.
C_Price_Import::Mapping C_Price_Import::Guess(const QStringList& headings) {
    const auto first = [&](const QStringList& words) {
        for (const QString& h : headings) {
            const QString k = key(h);
            for (const QString& w : words)
                if (k.contains(key(w))) return h;
        }
        return QString();
    };
    return {first({"insumo", "material", "artículo"}), first({"medida", "unidad", "presentación"}),
            first({"descrip", "referencia", "producto"}), first({"precio", "valor"})};
}

// Loads the stored names into hash tables first and judges the rows against those, so three
// queries are enough whatever the length of the file.
C_Price_Import::Preview C_Price_Import::Build(qint64 provider, const QList<QStringList>& rows,
                                              const Mapping& mapping) {
    Preview preview;
    if (rows.isEmpty()) return preview;
    const QStringList& headings = rows.first();
    const QStringList names = {mapping.supply, mapping.measure, mapping.description, mapping.price};
    int columns[4];
    // Stops at the first field without a column. A field left unchosen and a chosen heading that
    // this file lacks, as when a stored mapping meets renamed headings, give different messages.
    for (int f = 0; f < 4; ++f) {
        columns[f] = columnOf(headings, names[f]);
        if (names[f].isEmpty()) {
            preview.error = QStringLiteral("Escoja la columna %1.").arg(kFieldNames[f]);
            return preview;
        }
        if (columns[f] < 0) {
            preview.error = QStringLiteral("Falta la columna \"%1\" (%2) en el archivo.").arg(names[f], kFieldWords[f]);
            return preview;
        }
    }

    const QString connection = C_Connections::StringConnect_Access_consult();
    // Measures are keyed under their supply's id and entries under their measure's id, so the same
    // measure name under supplies 3 and 8 stays apart as "3|..." and "8|...".
    QHash<QString, qint64> supplies, measures;
    struct Entry {
        qint64 id;
        double price;
    };
    QHash<QString, Entry> entries;
    const RowTable s = DataAccess::readRows(connection, QStringLiteral("SELECT Id, Description FROM TC_Inputs"), {},
                                            kNotFound);
    for (int r = 0; r < s.rowCount(); ++r) supplies.insert(key(s.text(1, r)), s.value(0, r).toLongLong());
    const RowTable m = DataAccess::readRows(
        connection, QStringLiteral("SELECT Id, Description, Id_TC_Inputs FROM TC_Measure"), {}, kNotFound);
    for (int r = 0; r < m.rowCount(); ++r)
        measures.insert(pairKey(m.value(2, r).toLongLong(), key(m.text(1, r))), m.value(0, r).toLongLong());
    // The provider's entries, the oldest kept where two share supply,
    // measure and description.
    const RowTable e = DataAccess::readRows(
        connection,
        QStringLiteral("SELECT Id, Id_TC_Measure, Description, Price FROM Suppliers_List_Prices "
                       "WHERE Id_Provider = ? ORDER BY Id DESC"),
        {provider}, kNotFound);
    // insert() replaces the value of an equal key, so with ids arriving from high to low the
    // lowest remains: of twins 90 and 41, entry 41 is the one compared and updated.
    for (int r = 0; r < e.rowCount(); ++r)
        entries.insert(pairKey(e.value(1, r).toLongLong(), key(e.text(2, r))),
                       {e.value(0, r).toLongLong(), e.value(3, r).toDouble()});

    QHash<QString, int> seen;  // supply, measure and description → file row
    preview.lines.reserve(rows.size() - 1);
    for (int r = 1; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        bool blank = true;
        for (const QString& c : row) blank = blank && c.trimmed().isEmpty();
        // Blank rows enter neither the lines nor the counts, yet fileRow still follows r, so
        // rows[4] is reported as row 5 even after a skipped one.
        if (blank) continue;
        Line line;
        line.fileRow = r + 1;
        line.supply = cell(row, columns[0]).toUpper();
        line.measure = cell(row, columns[1]).toUpper();
        line.description = cell(row, columns[2]).toUpper();
        line.priceText = cell(row, columns[3]);
        const auto refuse = [&](const QString& reason) {
            line.state = NotUnderstood;
            line.reason = reason;
        };
        // Each text folded once: a list has thousands of rows.
        const QString supplyKey = key(line.supply), measureKey = key(line.measure),
                      descriptionKey = key(line.description);
        const QString dupKey = supplyKey + u'|' + measureKey + u'|' + descriptionKey;
        if (line.supply.isEmpty()) refuse(QStringLiteral("Falta el insumo"));
        else if (line.measure.isEmpty()) refuse(QStringLiteral("Falta la medida"));
        else if (line.description.isEmpty()) refuse(QStringLiteral("Falta la descripción"));
        else if (line.priceText.isEmpty()) refuse(QStringLiteral("Falta el precio"));
        else if (!Formats::parseNumber(line.priceText, &line.price))
            refuse(QStringLiteral("El precio \"%1\" no es un número").arg(line.priceText));
        else if (line.price <= 0) refuse(QStringLiteral("El precio debe ser mayor que cero"));
        else if (seen.contains(dupKey))
            refuse(QStringLiteral("Fila repetida (igual a la fila %1)").arg(seen.value(dupKey)));
        else {
            // Recorded only after the texts and the price have passed, so a row with a bad price
            // does not block a later good one. It precedes the supply lookup, so a repeat of an
            // unknown supply's row is refused as a repeat and cannot be created twice.
            seen.insert(dupKey, line.fileRow);
            const auto supply = supplies.constFind(supplyKey);
            if (supply == supplies.constEnd()) {
                // Without a supply id no measure can be looked up, so both count as unknown and
                // Apply creates both if the user agrees.
                line.unknownSupply = line.unknownMeasure = true;
                refuse(QStringLiteral("Insumo desconocido"));
            } else {
                line.supplyId = *supply;
                const auto measure = measures.constFind(pairKey(line.supplyId, measureKey));
                if (measure == measures.constEnd()) {
                    // supplyId stays set, and Apply puts the new measure under that existing
                    // supply.
                    line.unknownMeasure = true;
                    refuse(QStringLiteral("Medida desconocida"));
                } else {
                    line.measureId = *measure;
                    const auto entry = entries.constFind(pairKey(line.measureId, descriptionKey));
                    if (entry == entries.constEnd()) {
                        line.state = New;
                    } else {
                        line.entryId = entry->id;
                        line.oldPrice = entry->price;
                        line.state = samePrice(entry->price, line.price) ? Unchanged : Changed;
                    }
                }
            }
        }
        ++preview.counts[line.state];
        preview.lines.append(std::move(line));
    }
    return preview;
}

// A failed write ends the lambda at once and undoes the lines before it too. The date is taken
// once, so rows written across midnight still carry the same day.
QString C_Price_Import::Apply(qint64 provider, const Preview& preview, const Mapping& mapping, qint64 Id_User) {
    const QString connection = C_Connections::StringConnect_Access();
    const QString today = Formats::todayIso();
    const QString insertEntry = QStringLiteral(
        "INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, Id_Provider, Description, Price, Id_User, "
        "CreateDate) VALUES (?, ?, ?, ?, ?, ?, ?)");
    const QString updatePrice =
        QStringLiteral("UPDATE Suppliers_List_Prices SET Price = ?, Id_User = ?, CreateDate = ? WHERE Id = ?");
    const QString history = C_List_Price::historyFromEntry();
    return DataAccess::transaction(connection, [&] {
        const auto write = [&](const QString& sql, const QVariantList& binds, DataAccess::RowRule rule) {
            return DataAccess::write(connection, sql, binds, kNotFound, rule) == DataAccess::ok();
        };
        // Supplies and measures keep their ids in key order, one past the
        // largest, as the lists that show them expect.
        qint64 nextSupply = DataAccess::readNumber(
            connection, QStringLiteral("SELECT COALESCE(MAX(Id), -1) + 1 FROM TC_Inputs"), {}, kNotFound);
        // On an empty table MAX is null, so the first id is -1 + 1 = 0; a largest id of 57 gives
        // 58.
        qint64 nextMeasure = DataAccess::readNumber(
            connection, QStringLiteral("SELECT COALESCE(MAX(Id), -1) + 1 FROM TC_Measure"), {}, kNotFound);
        // Rows created so far in this run, by key, so that lines naming the same new supply share
        // it: "ARENA" in two new measures makes one supply row and two measure rows.
        QHash<QString, qint64> madeSupplies, madeMeasures;
        for (const Line& line : preview.lines) {
            qint64 supply = line.supplyId, measure = line.measureId;
            if (line.state == NotUnderstood) {
                // A line refused for an empty field, a bad price or a repeat has no unknown flag,
                // so setting create on it has no effect.
                if (!line.creatable() || !line.create) continue;
                if (line.unknownSupply) {
                    const QString k = key(line.supply);
                    if (!madeSupplies.contains(k)) {
                        if (!write(QStringLiteral("INSERT INTO TC_Inputs (Id, Description) VALUES (?, ?)"),
                                   {nextSupply, line.supply}, DataAccess::AtLeastOneRow))
                            return false;
                        madeSupplies.insert(k, nextSupply++);
                    }
                    supply = madeSupplies.value(k);
                }
                const QString mk = pairKey(supply, key(line.measure));
                if (!madeMeasures.contains(mk)) {
                    if (!write(QStringLiteral("INSERT INTO TC_Measure (Id, Description, Id_TC_Inputs) VALUES (?, ?, ?)"),
                               {nextMeasure, line.measure, supply}, DataAccess::AtLeastOneRow))
                        return false;
                    madeMeasures.insert(mk, nextMeasure++);
                }
                measure = madeMeasures.value(mk);
            } else if (line.state == Unchanged) {
                continue;
            }
            if (line.state == Changed) {
                // History goes first because it reads the old price from the entry; after the
                // update it would find the new price and write no row. It may rightly write none,
                // but the update must hit a row, so an entry deleted since the preview fails the
                // import.
                if (!write(history, {line.price, Id_User, today, line.entryId, line.price}, DataAccess::AnyRows) ||
                    !write(updatePrice, {line.price, Id_User, today, line.entryId}, DataAccess::AtLeastOneRow))
                    return false;
            } else if (!write(insertEntry, {supply, measure, provider, line.description, line.price, Id_User, today},
                              DataAccess::AtLeastOneRow)) {
                return false;
            }
        }
        // Replaces the provider's mapping; the delete may find nothing on a first import. The
        // refresh comes last, so it runs with the new prices already written in the same
        // transaction.
        return write(QStringLiteral("DELETE FROM Import_Mapping WHERE Id_Provider = ?"), {provider},
                     DataAccess::AnyRows) &&
               write(QStringLiteral("INSERT INTO Import_Mapping (Id_Provider, Col_Supply, Col_Measure, "
                                    "Col_Description, Col_Price, Id_User, CreateDate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {provider, mapping.supply, mapping.measure, mapping.description, mapping.price, Id_User, today},
                     DataAccess::AtLeastOneRow) &&
               CostSums::refreshClosedOn(connection, today);
    });
}
