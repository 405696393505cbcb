#include <QDateEdit>
#include <QtTest>

#include "c_project.h"
#include "c_stalequotations.h"
#include "cost_figures.h"
#include "documents.h"
#include "paged_grid.h"
#include "formats.h"
#include "screen_opening.h"
#include "screen_test.h"
#include "stalequotations.h"

using namespace ScreenTest;

namespace {

const QDate kToday = QDate::currentDate();

// The demo's MDF board at 100,000 and hinge at 20,000 when these quotations
// were made; then the board rose to 110,000 and the hinge fell to 18,000.
//   #1 ten days ago:     2 boards, and 5,000 of a line of no offer  -> listed
//   #2 twelve days ago:  3 hinges                                   -> a fall: not listed
//   #3 fifteen days ago: 1 board, invoiced since                    -> not listed
//   #4 twenty days ago:  1 board, invoiced by an invoice annulled    -> listed
//   #5 thirty days ago:  1 board and 10 hinges: 10,000 up, 20,000 down -> not listed
//   #6 thirteen months ago: 1 board                                 -> outside the last twelve months
// Documents opens a quotation chosen from the list.
struct Fixture : ScreenFixture<StaleQuotations> {
    qint64 board = 0;
    qint64 hinge = 0;
    QHash<int, qint64> keys;  // quotation number -> Project.Id
    std::unique_ptr<Documents> documents;

    Fixture() {
        board = db.scalar("SELECT Id FROM Suppliers_List_Prices WHERE Description = 'MDF CRUDO 15 MM'").toLongLong();
        hinge = db.scalar("SELECT Id FROM Suppliers_List_Prices WHERE Description = "
                          "'BISAGRA CAZOLETA RECTA CIERRE LENTO'")
                    .toLongLong();
        keys[1] = quotation(1, 10, {line(board, 2, 100000), line(0, 1, 5000)});
        keys[2] = quotation(2, 12, {line(hinge, 3, 20000)});
        keys[3] = quotation(3, 15, {line(board, 1, 100000)});
        keys[4] = quotation(4, 20, {line(board, 1, 100000)});
        keys[5] = quotation(5, 30, {line(board, 1, 100000), line(hinge, 10, 20000)});
        keys[6] = quotation(6, 396, {line(board, 1, 100000)});
        invoice(1, keys[3]);
        invoice(2, keys[4]);
        db.exec("UPDATE Project SET State_Project = 'Anulada' WHERE CampoType_Operator = 'Factura' AND "
                "Id_Operator = 2");
        db.exec("UPDATE Suppliers_List_Prices SET Price = 110000 WHERE Id = ?", {board});
        db.exec("UPDATE Suppliers_List_Prices SET Price = 18000 WHERE Id = ?", {hinge});
        ScreenOpening::setHandler([this](const QString& command) -> QWidget* {
            if (command != QLatin1String("Documents")) return nullptr;
            documents = std::make_unique<Documents>();
            return documents.get();
        });
    }
    ~Fixture() { ScreenOpening::setHandler(nullptr); }

    static C_Project::Line line(qint64 price, double quantity, double unit) {
        return C_Project::Line{QStringLiteral("MATERIAL"), QStringLiteral("UNIDAD"), quantity, unit,
                               qRound64(quantity * unit), price};
    }
    qint64 store(const QString& type, int number, int daysAgo, const QList<C_Project::Line>& lines,
                 qint64 quotationKey = 0) {
        C_Project::Document d;
        d.CampoType_Operator = type;
        d.Id_Operator = number;
        d.Id_Client = db.scalar("SELECT min(Id) FROM Client").toLongLong();
        d.CreateDate = Formats::isoDate(kToday.addDays(-daysAgo));
        d.Id_User = 1;
        d.Id_Quotation = quotationKey;
        d.lines = lines;
        return C_Project::Store_Project(d);
    }
    qint64 quotation(int number, int daysAgo, const QList<C_Project::Line>& lines) {
        return store(C_Project::quotation(), number, daysAgo, lines);
    }
    void invoice(int number, qint64 quotationKey) {
        store(C_Project::invoice(), number, 5, {line(board, 1, 100000)}, quotationKey);
    }
    PagedGrid* list() const { return child<PagedGrid>(QStringLiteral("GridList_Quotations")); }
    QStringList row(int r) const {
        QStringList cells;
        for (int c = 0; c < list()->Cols(); ++c) cells << list()->TextMatrix(r, c);
        return cells;
    }
    void clickCell(int row, int col) {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->cellRect(row, col).center());
    }
};

QString percent(double p) { return CostFigures::percentText(true, p); }

}  // namespace

class tst_StaleQuotations : public QObject {
    Q_OBJECT
private slots:
    // Which open quotations rose in all, with what they were quoted at and
    // come to now; newest first.
    void whichAreListed() {
        Fixture f;
        const QVector<C_StaleQuotations::Quotation> last = C_StaleQuotations::Quotations(kToday.addYears(-1), kToday);
        QStringList found;
        for (const C_StaleQuotations::Quotation& q : last)
            found << QStringLiteral("#%1 %2 %3 %4").arg(q.Id_Operator).arg(q.then()).arg(q.now()).arg(q.difference());
        QCOMPARE(found, (QStringList{"#1 205000 225000 20000", "#4 100000 110000 10000"}));
        QCOMPARE(last.first().Id_Project, f.keys[1]);
        QCOMPARE(last.first().CreateDate.left(10), Formats::isoDate(kToday.addDays(-10)));

        // Further back, the older one too; a narrower period, only what it holds.
        QCOMPARE(C_StaleQuotations::Quotations(kToday.addMonths(-14), kToday).size(), 3);
        const QVector<C_StaleQuotations::Quotation> one =
            C_StaleQuotations::Quotations(kToday.addDays(-20), kToday.addDays(-20));
        QCOMPARE(one.size(), 1);
        QCOMPARE(one.first().Id_Operator, 4);

        // Invoiced at last (#1): no longer listed. Prices back where they were: none.
        f.invoice(3, f.keys[1]);
        QCOMPARE(C_StaleQuotations::Quotations(kToday.addYears(-1), kToday).size(), 1);
        f.db.exec("UPDATE Suppliers_List_Prices SET Price = 100000 WHERE Id = ?", {f.board});
        QVERIFY(C_StaleQuotations::Quotations(kToday.addYears(-1), kToday).isEmpty());
        QCOMPARE(f.messages.count(), 0);
    }

    // The screen: the rows as the user reads them, the sum on the general
    // line, a row opening its quotation in "Documentos", a wider period, and
    // a period that ends before it starts.
    void theScreen() {
        Fixture f;
        StaleQuotations* s = f.make();
        s->show();
        QCOMPARE(f.row(0), (QStringList{"Cotización", "Fecha", "Cliente", "Materiales cotizados", "Materiales hoy",
                                        "Diferencia", "Diferencia %", "Acción"}));
        QCOMPARE(f.list()->Rows(), 3);
        const QString client = f.db.scalar("SELECT Name FROM Client WHERE Id = (SELECT min(Id) FROM Client)").toString();
        QCOMPARE(f.row(1), (QStringList{"1", Formats::shortDate(kToday.addDays(-10)), client, Formats::money(205000),
                                        Formats::money(225000), Formats::money(20000),
                                        percent(20000.0 / 205000 * 100), "VER"}));
        QCOMPARE(f.row(2).mid(3, 4), (QStringList{Formats::money(100000), Formats::money(110000),
                                                  Formats::money(10000), percent(10.0)}));
        QCOMPARE(f.generalColor(), Palette::DarkRed);
        QVERIFY2(general(s).startsWith(QStringLiteral("2 cotizaciones abiertas del %1 al %2")
                                           .arg(Formats::shortDate(kToday.addMonths(-12).addDays(1)),
                                                Formats::shortDate(kToday))),
                 qPrintable(general(s)));
        QVERIFY(general(s).contains(QStringLiteral("$ %1 más").arg(Formats::money(30000))));

        f.clickCell(2, StaleQuotations::ColAction);
        QVERIFY(f.documents);
        QCOMPARE(f.documents->shownDocument().Id_Project, f.keys[4]);
        QVERIFY(f.documents->shownDocument().isQuotation());

        f.child<QDateEdit>("DtpFrom")->setDate(kToday.addMonths(-14));
        f.click("BtnSearch");
        QCOMPARE(f.list()->Rows(), 4);
        QCOMPARE(f.list()->TextMatrix(3, StaleQuotations::ColNumber), QStringLiteral("6"));

        f.child<QDateEdit>("DtpFrom")->setDate(kToday.addDays(1));
        QVERIFY(!s->Consult());
        QVERIFY(general(s).contains(QStringLiteral("posterior")));
        QCOMPARE(f.list()->Rows(), 4);

        // Nothing out of date: said in green.
        f.db.exec("UPDATE Suppliers_List_Prices SET Price = 100000 WHERE Id = ?", {f.board});
        f.child<QDateEdit>("DtpFrom")->setDate(kToday.addMonths(-14));
        f.click("BtnSearch");
        QCOMPARE(f.list()->Rows(), 1);
        QCOMPARE(f.generalColor(), Palette::DarkGreen);
        QVERIFY(general(s).startsWith(QStringLiteral("Ninguna cotización abierta")));
        QCOMPARE(f.messages.count(), 0);
    }
};

QTEST_MAIN(tst_StaleQuotations)
#include "tst_stalequotations.moc"
