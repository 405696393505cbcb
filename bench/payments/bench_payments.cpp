// The payments screen at workshop scale: 5,000 open invoices, the first ones
// of 200 lines each. Measures opening the screen (the first page of the
// invoice grid read, widened and coloured), choosing an invoice of 200 lines
// and closing one whose 200 lines were all entered. The grid is scrolled down
// to the invoices chosen before the clock starts, as the user scrolls to them.
//
// Run: build-dir/bench/bench_payments [runs] [--db FILE]
// With --db the invoices chosen and closed are the open ones with the most lines.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_database.h"
#include "bench_measure.h"
#include "bench_report.h"
#include "bench_widgets.h"
#include "c_project.h"
#include "current_user.h"
#include "database.h"
#include "flex_grid.h"
#include "paged_grid.h"
#include "row_pages.h"
#include "paymentscredits.h"
#include "silent_messages.h"

namespace {

using BenchWidgets::control;

const int kInvoices = 5000;
const int kClients = 500;
const int kLines = 200;
const int kShortLines = 3;

// Invoices 1 to longInvoices have 200 lines, the others three.
bool populate(const QString& path, int longInvoices) {
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-fill"));
        DbError error;
        if (!Database::openFile(db, path, false, &error)) return false;
        db.transaction();
        QSqlQuery client(db), project(db), line(db);
        client.prepare(QStringLiteral(
            "INSERT INTO Client (Name, IdDocument, Documents, StreetAddress, Phone, Email, Observations, Id_User, "
            "CreateDate) VALUES (?, 0, ?, 'CALLE 1', '6010000000', '', '', 1, '2026-01-01')"));
        for (int c = 1; ok && c <= kClients; ++c)
            ok = BenchDatabase::run(client, {QStringLiteral("CLIENTE %1").arg(c, 5, 10, QLatin1Char('0')), 10000000 + c});
        project.prepare(QStringLiteral(
            "INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, Description, "
            "CreateDate, TimeOfManufacture, VR_Inputs, VR_Labor, VR_Winner, VR_Subtotal, VR_Iva, VR_Total, "
            "VR_Abono, VR_Saldo, Id_User) VALUES ('Factura', 'inicial', ?, ?, ?, '2026-01-01', 15, 0, 0, 0, 0, 0, "
            "?, 0, ?, 1)"));
        line.prepare(QStringLiteral(
            "INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, VR_Unit, VR_Total) "
            "VALUES (?, 'Factura', ?, '15 MM 1.83 X 2.44 M', 2, ?, ?)"));
        // Numbers stored out of order, as the list must sort them.
        for (int i = 0; ok && i < kInvoices; ++i) {
            const int number = kInvoices - i;
            ok = BenchDatabase::run(project, {number, 1 + number % kClients, QStringLiteral("COCINA INTEGRAL %1").arg(number),
                               1500000 + number, 900000 + number});
            const qint64 key = project.lastInsertId().toLongLong();
            const int lines = number <= longInvoices ? kLines : kShortLines;
            for (int l = 0; ok && l < lines; ++l)
                ok = BenchDatabase::run(line, {key, QStringLiteral("TABLERO MDF CRUDO REFERENCIA %1").arg(l, 3, 10, QLatin1Char('0')),
                                10000 + l, 20000 + 2 * l});
        }
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
    return ok;
}

// The row of the invoice grid that lists that number, the grid scrolled down
// to it; 0 when none does.
int invoiceRow(PagedGrid* invoices, int number) { return BenchWidgets::pagedRow(invoices, 0, QString::number(number)); }

// The row of the invoice grid that lists that number among the rows read; 0 when none does.
int listedRow(PagedGrid* invoices, int number) {
    const QString text = QString::number(number);
    for (int r = 1; r < invoices->Rows(); ++r)
        if (invoices->TextMatrix(r, 0) == text) return r;
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchDatabase database(argc, argv, 21);
    const int runs = database.runs();

    SilentMessages messages;
    // One long invoice for each closing and one more to choose.
    if (!database.prepare(false, [runs](const QString& path) { return populate(path, runs + 1); })) return 1;
    database.describe();
    CurrentUser::setNick(QStringLiteral("ADMIN"));
    const qint64 open = C_Project::Q_Charge_GProject();
    // The open invoices with the most lines, largest first.
    QList<QPair<int, int>> longest;  // number, lines
    for (const QVariantList& row : database.rows(
             QStringLiteral("SELECT p.Id_Operator, count(*) AS n FROM Project p JOIN Project_Detail d "
                            "ON d.Id_Project = p.Id WHERE p.CampoType_Operator = 'Factura' AND "
                            "p.State_Project = 'inicial' GROUP BY p.Id ORDER BY n DESC, p.Id_Operator LIMIT %1")
                 .arg(runs + 1)))
        longest << qMakePair(row.value(0).toInt(), row.value(1).toInt());
    if (longest.size() < runs + 1) {
        std::fprintf(stderr, "%lld open invoices: fewer than %d\n", open, runs + 1);
        return 1;
    }
    BenchReport::note(QStringLiteral("%1 open invoices; the ones chosen and closed have %2 to %3 lines")
                          .arg(open)
                          .arg(longest.last().second)
                          .arg(longest.first().second));

    // Opening the screen: the first page of the invoice grid read, widened and coloured.
    {
        std::vector<double> ms, cpu;
        for (int i = 0; i < runs; ++i) {
            BenchMeasure t;
            t.start();
            auto screen = std::make_unique<PaymentsCredits>();
            ms.push_back(t.wallMs());
            cpu.push_back(t.cpuMs());
            const auto* grid = control<PagedGrid>(screen.get(), "GridList_Project");
            if (grid->Rows() != qMin<qint64>(open, grid->pages()->pageSize()) + 1) {
                std::fprintf(stderr, "invoice grid not filled: %s\n", qPrintable(messages.last));
                return 1;
            }
        }
        BenchReport::times(QStringLiteral("payments: opening the screen (first page of the open invoices)"), ms, 50,
                           cpu);
    }

    PaymentsCredits screen;
    screen.show();
    auto* invoices = control<PagedGrid>(&screen, "GridList_Project");
    auto* detail = control<FlexGrid>(&screen, "GridList_Detail");

    // Choosing an invoice of 200 lines, two invoices taken in turn.
    {
        std::vector<double> ms, cpu;
        for (int i = 0; i < runs; ++i) {
            const QPair<int, int> chosen = longest.at(runs - i % 2);
            const int row = invoiceRow(invoices, chosen.first);
            BenchMeasure t;
            t.start();
            BenchWidgets::clickCell(invoices, row, 3);
            ms.push_back(t.wallMs());
            cpu.push_back(t.cpuMs());
            if (detail->Rows() != chosen.second + 1) {
                std::fprintf(stderr, "detail grid holds %d rows\n", detail->Rows());
                return 1;
            }
        }
        BenchReport::times(QStringLiteral("payments: choosing an invoice of 200 lines"), ms, 100, cpu);
    }

    // Closing an invoice whose 200 lines were entered; its row leaves the list.
    {
        auto* real = control<QLineEdit>(&screen, "TxtReal");
        auto* fact = control<QLineEdit>(&screen, "TxtFactPro");
        auto* enter = control<QPushButton>(&screen, "BtnIn");
        auto* finish = control<QPushButton>(&screen, "BtnCreate");
        auto* general = control<QLabel>(&screen, "LblhelpGeneral");
        std::vector<double> ms, cpu;
        for (int i = 0; i < runs; ++i) {
            const int number = longest.at(i).first;
            BenchWidgets::clickCell(invoices, invoiceRow(invoices, number), 3);
            for (int r = 1; r < detail->Rows(); ++r) {
                emit detail->cellClicked(r, 5);
                fact->setText(QString::number(7000 + r));
                real->setText(QString::number(19000 + 3 * r));
                enter->click();
            }
            BenchMeasure t;
            t.start();
            finish->click();
            ms.push_back(t.wallMs());
            cpu.push_back(t.cpuMs());
            if (!general->text().contains(QStringLiteral("exito")) || listedRow(invoices, number) != 0) {
                std::fprintf(stderr, "invoice %d not closed: %s %s\n", number, qPrintable(general->text()),
                             qPrintable(messages.last));
                return 1;
            }
        }
        BenchReport::note(QStringLiteral("invoice rows read when closing: %1").arg(invoices->Rows() - 1));
        BenchReport::times(QStringLiteral("payments: closing an invoice of 200 lines"), ms, 8, cpu);
    }
    Database::closeAll();
    return 0;
}
