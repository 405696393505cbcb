/*
 * Fills throwaway databases through ScaleData::insert and checks the result with SQL: row counts,
 * document numbers, states, amounts, texts and dates, and whether a seed gives the same rows
 * again. ScaledDatabase creates and fills its database in the constructor, then keeps one named Qt
 * connection open, which scalar(), count() and digest() read through. A test has to look at ok()
 * before it trusts any figure. The volumes test needs no database and compares
 * ScaleData::volumesFor with fixed numbers. On a server the same checks run against PostgreSQL,
 * otherwise against an SQLite file.
 */
#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include "database_setup.h"
#include "scale_data.h"
#include "test_database.h"

namespace {

// A database filled at a scale, in its own folder, with a connection to read it.
class ScaledDatabase {
public:
    ScaledDatabase(double scale, quint64 seed) {
        // Qt connection names are shared by the whole process, and adding a name already in use
        // replaces the earlier connection. The counter gives each instance its own, as
        // theSeedDecidesTheRows holds three open at once.
        m_name = QStringLiteral("scaled-%1").arg(++s_count);
        const QString path = m_dir.filePath(QStringLiteral("VELMORA_2003.mdb"));
        QString password = QStringLiteral("Clave-Prueba-1"), error;
        // The callback's signature has no place for scale and seed, so the lambda carries them. It
        // captures them by reference and must therefore not be called after the constructor
        // returns.
        const DatabaseSetup::Fill fill = [&](QSqlDatabase& db, const QString& pw, QString* e) {
            return ScaleData::insert(db, scale, seed, pw, e);
        };
        if (TestDatabase::onServer()) {
            // A database of its own on the server, made as --init-db makes one.
            m_server = TestDatabase::emptyServerDatabase();
            // No database name is passed here: the configured database is filled, so
            // emptyServerDatabase() has to come first.
            m_ok = DatabaseSetup::createConfigured(false, &password, &error, fill, nullptr);
        } else {
            m_ok = DatabaseSetup::create(path, false, &password, &error, fill);
        }
        if (!m_ok) qWarning() << error;
        // m_server stays empty when a file is used, so it also serves as the flag that picks the
        // driver, the database name and, in the destructor, whether there is anything to drop.
        QSqlDatabase db = QSqlDatabase::addDatabase(m_server.isEmpty() ? QStringLiteral("QSQLITE")
                                                                       : QStringLiteral("QPSQL"),
                                                    m_name);
        db.setDatabaseName(m_server.isEmpty() ? path : m_server);
        m_ok = m_ok && db.open();
    }
    ~ScaledDatabase() {
        // The handle returned by database() is gone at the end of this statement, so none is alive
        // when removeDatabase() runs; Qt warns about a connection still in use otherwise. Closing
        // also comes before the drop because a plain DROP DATABASE fails while a session is
        // connected.
        QSqlDatabase::database(m_name).close();
        QSqlDatabase::removeDatabase(m_name);
        if (!m_server.isEmpty()) TestDatabase::dropServerDatabase(m_server);
    }
    bool ok() const { return m_ok; }

    // Gives the first column of the first row, or an invalid QVariant when the statement fails or
    // returns no row.
    QVariant scalar(const QString& sql) const {
        QSqlQuery q(QSqlDatabase::database(m_name));
        if (!q.exec(sql) || !q.next()) return QVariant();
        return q.value(0);
    }
    qint64 count(const QString& sql) const { return scalar(sql).toLongLong(); }
    // Every row of the statement, as one digest.
    QByteArray digest(const QString& sql) const {
        QSqlQuery q(QSqlDatabase::database(m_name));
        // Has to be set before exec(). The rows are read once and in order, so the query need not
        // cache those already passed.
        q.setForwardOnly(true);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // An empty array marks a failed statement; one that merely finds no rows still gives a
        // full 32-byte digest.
        if (!q.exec(sql)) return QByteArray();
        // The separator after each field keeps the limits between fields in the digest: without
        // it, "ab", "c" and "a", "bc" would hash alike. Row order counts too, which is why the
        // statements in kContents have an ORDER BY.
        while (q.next())
            for (int f = 0; f < q.record().count(); ++f) hash.addData(q.value(f).toString().toUtf8() + '\x1f');
        return hash.result();
    }

private:
    static inline int s_count = 0;
    // The folder is deleted when this member is destroyed, which happens after the destructor's
    // body has closed the connection to the file inside it.
    QTemporaryDir m_dir;
    QString m_name;
    QString m_server;
    bool m_ok = false;
};

// What a generated database holds apart from the password hashes, whose
// salts differ on every run.
const QStringList kContents = {
    QStringLiteral("SELECT Id, Id_TC_Rolls, Name, Documents, Nick, Phone, CreateDate FROM Users ORDER BY Id"),
    QStringLiteral("SELECT * FROM Client ORDER BY Id"),
    QStringLiteral("SELECT * FROM Provider ORDER BY Id"),
    QStringLiteral("SELECT * FROM TC_Inputs ORDER BY Id"),
    QStringLiteral("SELECT * FROM TC_Measure ORDER BY Id"),
    QStringLiteral("SELECT * FROM Suppliers_List_Prices ORDER BY Id"),
    QStringLiteral("SELECT * FROM Project ORDER BY Id"),
    QStringLiteral("SELECT * FROM Project_Detail ORDER BY id"),
};

}  // namespace

// The scale data: volumes proportional to the years, the same rows for the
// same seed, and rows a workshop could have written through the screens.
class TstScaleData : public QObject {
    Q_OBJECT

private slots:
    void volumesFollowTheYears_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QList<qint64>>("expected");  // clients, providers, supplies, entries,
                                                      // documents, lines, open invoices
        QTest::newRow("ten years") << 10.0 << QList<qint64>{20000, 2000, 300, 50000, 30000, 250000, 5000};
        QTest::newRow("one year") << 1.0 << QList<qint64>{2000, 200, 30, 5000, 3000, 25000, 500};
        QTest::newRow("half a year") << 0.5 << QList<qint64>{1000, 100, 15, 2500, 1500, 12500, 250};
        // A twelfth of the yearly figures, rounded to the nearest: 2000 / 12 = 166.7 gives 167
        // clients and 25000 / 12 = 2083.3 gives 2083 lines. Supplies would come to 30 / 12 = 2.5
        // but do not go below 13.
        QTest::newRow("a month, initial supplies only")
            << 1.0 / 12 << QList<qint64>{167, 17, 13, 417, 250, 2083, 42};
    }
    void volumesFollowTheYears() {
        QFETCH(double, scale);
        QFETCH(QList<qint64>, expected);
        const ScaleData::Volumes v = ScaleData::volumesFor(scale);
        // The extra parentheses keep the commas of the braced list from being taken as separators
        // of macro arguments.
        QCOMPARE((QList<qint64>{v.clients, v.providers, v.supplies, v.priceEntries,
                                v.invoices + v.quotations + v.sales, v.lines, v.openInvoices}),
                 expected);
    }

    void generatedRowsAreConsistent() {
        const double scale = 1.0;
        ScaledDatabase db(scale, ScaleData::defaultSeed());
        QVERIFY(db.ok());
        const ScaleData::Volumes v = ScaleData::volumesFor(scale);

        QCOMPARE(db.count("SELECT count(*) FROM Client"), v.clients);
        QCOMPARE(db.count("SELECT count(*) FROM Provider"), v.providers);
        QCOMPARE(db.count("SELECT count(*) FROM TC_Inputs"), v.supplies);
        QCOMPARE(db.count("SELECT count(*) FROM Suppliers_List_Prices"), v.priceEntries);
        QCOMPARE(db.count("SELECT count(*) FROM Project"), v.invoices + v.quotations + v.sales);
        QCOMPARE(db.count("SELECT count(*) FROM Project_Detail"), v.lines);
        QCOMPARE(db.count("SELECT count(*) FROM Users"), v.users + 1);
        if (!TestDatabase::onServer()) {  // the server checks every reference as it is written
            QCOMPARE(db.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
            // SQLite enforces foreign keys only on connections that switch them on, so broken
            // references are looked for afterwards.
            QCOMPARE(db.count("SELECT count(*) FROM pragma_foreign_key_check"), 0);
        }

        // The price screens find a provider by its name.
        QCOMPARE(db.count("SELECT count(*) - count(DISTINCT Name) FROM Provider"), 0);
        // Lookup keys stay list positions; new supplies have 3 to 8 measures.
        QCOMPARE(db.count("SELECT max(Id) + 1 - count(*) FROM TC_Inputs"), 0);
        // Supplies 0 to 12 are the 13 initial ones, so the generated ones begin at key 13. The
        // check above wants keys from 0 without a gap: 30 supplies end at key 29.
        QCOMPARE(db.count("SELECT count(*) FROM (SELECT Id_TC_Inputs, count(*) AS n FROM TC_Measure "
                          "WHERE Id_TC_Inputs >= 13 GROUP BY Id_TC_Inputs HAVING count(*) < 3 OR count(*) > 8) AS few"),
                 0);
        // Every price entry's measure belongs to its supply.
        QCOMPARE(db.count("SELECT count(*) FROM Suppliers_List_Prices p JOIN TC_Measure m ON m.Id = p.Id_TC_Measure "
                          "WHERE m.Id_TC_Inputs <> p.Id_TC_Inputs"),
                 0);

        // Numbers per type: 1 .. count, none repeated; states per type.
        for (const char* type : {"Cotización", "Factura", "Venta"}) {
            const QString where = QStringLiteral(" FROM Project WHERE CampoType_Operator = '%1'")
                                      .arg(QString::fromUtf8(type));
            const qint64 n = db.count("SELECT count(*)" + where);
            // With no rows, min and max would be NULL and say nothing about the numbering, so the
            // test stops here and names the type.
            QVERIFY2(n > 0, type);
            // Together the three checks leave only one possibility: with n = 3, three different
            // numbers, the lowest 1 and the highest 3, must be 1, 2 and 3.
            QCOMPARE(db.count("SELECT count(DISTINCT Id_Operator)" + where), n);
            QCOMPARE(db.count("SELECT min(Id_Operator)" + where), 1);
            QCOMPARE(db.count("SELECT max(Id_Operator)" + where), n);
        }
        QCOMPARE(db.count("SELECT count(*) FROM Project WHERE CampoType_Operator = 'Cotización' AND State_Project <> 'N/A'"), 0);
        // A quick sale has the same state as a closed invoice, so the checks on closed invoices
        // below filter by type as well as by state.
        QCOMPARE(db.count("SELECT count(*) FROM Project WHERE CampoType_Operator = 'Venta' AND State_Project <> 'Cancelado'"), 0);
        QCOMPARE(db.count("SELECT count(*) FROM Project WHERE CampoType_Operator = 'Factura' AND State_Project = 'inicial'"),
                 v.openInvoices);
        QCOMPARE(db.count("SELECT count(*) FROM Project WHERE CampoType_Operator = 'Factura' AND State_Project = 'Cancelado'"),
                 v.invoices - v.openInvoices);
        // Lines carry their document's type.
        QCOMPARE(db.count("SELECT count(*) FROM Project_Detail d JOIN Project p ON p.Id = d.Id_Project "
                          "WHERE d.CampoType <> p.CampoType_Operator"),
                 0);

        // Open invoices and quotations: no line reconciled. Closed invoices:
        // every line reconciled, the difference being invoiced minus real.
        QCOMPARE(db.count("SELECT count(*) FROM Project_Detail d JOIN Project p ON p.Id = d.Id_Project "
                          "WHERE p.State_Project IN ('inicial', 'N/A') AND (d.NumberProviderFact IS NOT NULL "
                          "OR d.Vr_FactProvider IS NOT NULL OR d.Winner_Loser IS NOT NULL)"),
                 0);
        // Comparing with NULL gives NULL, and WHERE drops such a row. The IS NOT NULL inside the
        // NOT makes a missing Winner_Loser count as an error. With VR_Total 1000 and
        // Vr_FactProvider 900 the difference must be 100.
        QCOMPARE(db.count("SELECT count(*) FROM Project_Detail d JOIN Project p ON p.Id = d.Id_Project "
                          "WHERE p.CampoType_Operator = 'Factura' AND p.State_Project = 'Cancelado' "
                          "AND (d.NumberProviderFact IS NULL OR NOT (d.Winner_Loser IS NOT NULL AND "
                          "d.Winner_Loser = d.VR_Total - d.Vr_FactProvider))"),
                 0);
        QCOMPARE(db.count("SELECT count(*) FROM (SELECT p.Id FROM Project p JOIN Project_Detail d ON p.Id = d.Id_Project "
                          "WHERE p.State_Project = 'inicial' GROUP BY p.Id HAVING count(*) = 200) AS longest"),
                 v.longInvoices);

        // Amounts: materials are the sum of the lines, and the totals add up.
        QCOMPARE(db.count("SELECT count(*) FROM Project p WHERE p.CampoType_Operator <> 'Venta' AND p.VR_Inputs <> "
                          "(SELECT sum(d.VR_Total) FROM Project_Detail d WHERE d.Id_Project = p.Id)"),
                 0);
        // AND binds tighter than OR, so the balance is checked for invoices only. Example: inputs
        // 700, labor 200 and winner 100 give a subtotal of 1000; with 190 of IVA the total is
        // 1190, and 300 paid leaves a balance of 890.
        QCOMPARE(db.count("SELECT count(*) FROM Project WHERE CampoType_Operator <> 'Venta' AND "
                          "(VR_Subtotal <> VR_Inputs + VR_Labor + VR_Winner OR VR_Total <> VR_Subtotal + VR_Iva "
                          "OR CampoType_Operator = 'Factura' AND VR_Saldo <> VR_Total - VR_Abono)"),
                 0);
        QCOMPARE(db.count("SELECT count(*) FROM Project WHERE CampoType_Operator = 'Factura' AND VR_Abono <= 0"), 0);
        // With no negative amounts, the sum of the three is 0 only if each one is. A sale thus has
        // a total but no materials, which is why the two sums above leave sales out.
        QCOMPARE(db.count("SELECT count(*) FROM Project WHERE CampoType_Operator = 'Venta' AND (VR_Total <= 0 "
                          "OR VR_Inputs + VR_Abono + VR_Saldo <> 0)"),
                 0);
        // Each material line keeps the price entry it was chosen from, with
        // that entry's description, measure and price; a quick sale's has none.
        QCOMPARE(db.count("SELECT count(*) FROM Project_Detail d WHERE d.CampoType <> 'Venta' AND NOT EXISTS "
                          "(SELECT 1 FROM Suppliers_List_Prices p JOIN TC_Measure m ON m.Id = p.Id_TC_Measure "
                          "WHERE p.Id = d.Id_Price AND p.Description = d.Description AND m.Description = d.Measure "
                          "AND p.Price = d.VR_Unit)"),
                 0);
        QCOMPARE(db.count("SELECT count(*) FROM Project_Detail WHERE CampoType = 'Venta' AND Id_Price IS NOT NULL"), 0);

        // Texts look like the workshop's: accents, Ñ and inch marks.
        QVERIFY(db.count("SELECT count(*) FROM Client WHERE Name LIKE '%Ñ%'") > 0);
        // SQLite's LIKE ignores case for ASCII letters only by default, so these accented letters
        // have to be capitals, as on PostgreSQL.
        QVERIFY(db.count("SELECT count(*) FROM Client WHERE Name LIKE '%É%' OR Name LIKE '%Í%'") > 0);
        QVERIFY(db.count("SELECT count(*) FROM Suppliers_List_Prices WHERE Description LIKE '%\"%'") > 0);
        // Dates run up to the last day, documents oldest first.
        QCOMPARE(db.scalar("SELECT max(CreateDate) FROM Project").toString(),
                 ScaleData::lastDay().toString(Qt::ISODate));
        // Pairs each document with the one that has the next key. In ISO form a later date is also
        // the greater text.
        QCOMPARE(db.count("SELECT count(*) FROM Project a JOIN Project b ON b.Id = a.Id + 1 "
                          "WHERE b.CreateDate < a.CreateDate"),
                 0);
    }

    void theSeedDecidesTheRows() {
        ScaledDatabase first(0.3, 7), again(0.3, 7), other(0.3, 8);
        QVERIFY(first.ok() && again.ok() && other.ok());
        bool anyDifferent = false;
        // Equal seeds must agree on every table. For another seed one differing table is enough,
        // since some may hold the same rows whatever the seed.
        for (const QString& sql : kContents) {
            QCOMPARE(first.digest(sql), again.digest(sql));
            anyDifferent = anyDifferent || first.digest(sql) != other.digest(sql);
        }
        QVERIFY(anyDifferent);
    }
};

QTEST_GUILESS_MAIN(TstScaleData)
#include "tst_scale_data.moc"
