#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// A provider's price list read from a file, compared with the entries the
// provider has, and stored in one go: new entries, changed prices (each
// with its history row), and the supplies and measures the user chose to
// create. The column mapping is kept per provider.
class C_Price_Import {
public:
    // The headings of the file's columns that hold each field.
    struct Mapping {
        QString supply, measure, description, price;
        bool isEmpty() const {
            return supply.isEmpty() && measure.isEmpty() && description.isEmpty() && price.isEmpty();
        }
    };

    enum State { New, Changed, Unchanged, NotUnderstood };

    struct Line {
        int fileRow = 0;  // 1 = the headings
        QString supply, measure, description, priceText;
        State state = NotUnderstood;
        QString reason;  // why a line is not understood
        double price = 0;
        double oldPrice = 0;
        qint64 supplyId = -1, measureId = -1, entryId = -1;
        // Unknown supply or measure: the line is stored only when create is set.
        bool unknownSupply = false, unknownMeasure = false;
        bool create = false;
        bool creatable() const { return unknownSupply || unknownMeasure; }
    };

    struct Preview {
        QList<Line> lines;
        int counts[4] = {0, 0, 0, 0};  // by State
        QString error;                 // a missing column: no lines then
    };

    // The mapping stored for the provider; empty when it has none.
    static Mapping Mapping_Provider(qint64 provider);
    // Headings that a list usually gives each field, for a provider without
    // a stored mapping: the first heading holding "insumo"/"material"/
    // "artículo", "medida"/"unidad"/"presentación", "descrip"/"referencia"/
    // "producto", "precio"/"valor".
    static Mapping Guess(const QStringList& headings);

    // Each row beneath the headings (rows[0]) against the provider's
    // entries. Only reads.
    static Preview Build(qint64 provider, const QList<QStringList>& rows, const Mapping& mapping);

    // Stores the preview's new and changed lines, and the creatable ones
    // marked create, with the user and today's date, and the mapping, all
    // in one transaction: "OK", or an empty text after the report and
    // nothing stored.
    static QString Apply(qint64 provider, const Preview& preview, const Mapping& mapping, qint64 Id_User);
};
