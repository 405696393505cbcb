// The payments screen at workshop scale: 5,000 open invoices, the first ones
// of 200 lines each. Measures opening the screen (the invoice grid filled,
// widened and coloured), choosing an invoice of 200 lines and closing one
// whose 200 lines were all entered.
//
// Run: build-dir/bench/bench_payments [runs]

#include <QApplication>
#include <QElapsedTimer>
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

#include "c_connections.h"
#include "c_project.h"
#include "current_user.h"
#include "database.h"
#include "database_setup.h"
#include "flex_grid.h"
#include "message_service.h"
#include "paymentscredits.h"

namespace {

const int kInvoices = 5000;
const int kClients = 500;
const int kLines = 200;
const int kShortLines = 3;

// Boxes are counted, never shown.
class SilentMessages : public MessageService {
public:
    Answer ask(const QString& text, const QString&, Icon, Buttons) override {
        ++count;
        last = text;
        return Ok;
    }
    int count = 0;
    QString last;
};

bool run(QSqlQuery& q, const QVariantList& binds) {
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (!q.exec()) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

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
            ok = run(client, {QStringLiteral("CLIENTE %1").arg(c, 5, 10, QLatin1Char('0')), 10000000 + c});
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
            ok = run(project, {number, 1 + number % kClients, QStringLiteral("COCINA INTEGRAL %1").arg(number),
                               1500000 + number, 900000 + number});
            const qint64 key = project.lastInsertId().toLongLong();
            const int lines = number <= longInvoices ? kLines : kShortLines;
            for (int l = 0; ok && l < lines; ++l)
                ok = run(line, {key, QStringLiteral("TABLERO MDF CRUDO REFERENCIA %1").arg(l, 3, 10, QLatin1Char('0')),
                                10000 + l, 20000 + 2 * l});
        }
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
    return ok;
}

double medianMs(std::vector<qint64> ns) {
    std::sort(ns.begin(), ns.end());
    const size_t n = ns.size();
    const double mid = n % 2 ? double(ns[n / 2]) : (ns[n / 2 - 1] + ns[n / 2]) / 2.0;
    return mid / 1e6;
}

void report(const char* what, const std::vector<qint64>& ns, double goalMs) {
    const double median = medianMs(ns);
    const auto [lo, hi] = std::minmax_element(ns.begin(), ns.end());
    std::printf("%-52s median %7.2f ms  (min %.2f, max %.2f, %zu runs)  goal <= %.0f ms: %s\n", what, median,
                *lo / 1e6, *hi / 1e6, ns.size(), goalMs, median <= goalMs ? "met" : "NOT MET");
}

template <class T>
T* control(QWidget* screen, const char* name) {
    return screen->findChild<T*>(QLatin1String(name));
}

// The row of the invoice grid that lists that number; 0 when none does.
int invoiceRow(FlexGrid* invoices, int number) {
    const QString text = QString::number(number);
    for (int r = 1; r < invoices->Rows(); ++r)
        if (invoices->TextMatrix(r, 0) == text) return r;
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(3, QString::fromLocal8Bit(argv[1]).toInt()) : 21;

    SilentMessages messages;
    MessageService::install(&messages);
    QTemporaryDir dir;
    C_Connections::setProgramFolder(dir.path());
    QString password = QStringLiteral("Clave-Banco-1");
    QString error;
    if (!DatabaseSetup::create(C_Connections::databasePath(), false, &password, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // One long invoice for each closing and one more to choose.
    if (!populate(C_Connections::databasePath(), runs + 1)) return 1;
    CurrentUser::setNick(QStringLiteral("ADMIN"));
    std::printf("database: %lld open invoices\n", C_Project::Q_Charge_GProject());

    // Opening the screen: the invoice grid read, filled, widened and coloured.
    {
        std::vector<qint64> ns;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            auto screen = std::make_unique<PaymentsCredits>();
            ns.push_back(t.nsecsElapsed());
            if (control<FlexGrid>(screen.get(), "GridList_Project")->Rows() != kInvoices + 1) {
                std::fprintf(stderr, "invoice grid not filled: %s\n", qPrintable(messages.last));
                return 1;
            }
        }
        report("opening the screen, 5,000 open invoices", ns, 300);
    }

    PaymentsCredits screen;
    screen.show();
    auto* invoices = control<FlexGrid>(&screen, "GridList_Project");
    auto* detail = control<FlexGrid>(&screen, "GridList_Detail");

    // Choosing an invoice of 200 lines, two invoices taken in turn.
    {
        std::vector<qint64> ns;
        for (int i = 0; i < runs; ++i) {
            const int row = invoiceRow(invoices, runs + 1 - i % 2);
            QElapsedTimer t;
            t.start();
            emit invoices->cellClicked(row, 3);
            ns.push_back(t.nsecsElapsed());
            if (detail->Rows() != kLines + 1) {
                std::fprintf(stderr, "detail grid holds %d rows\n", detail->Rows());
                return 1;
            }
        }
        report("choosing an invoice of 200 lines", ns, 100);
    }

    // Closing an invoice whose 200 lines were entered; the list is read again.
    {
        auto* real = control<QLineEdit>(&screen, "TxtReal");
        auto* fact = control<QLineEdit>(&screen, "TxtFactPro");
        auto* enter = control<QPushButton>(&screen, "BtnIn");
        auto* finish = control<QPushButton>(&screen, "BtnCreate");
        auto* general = control<QLabel>(&screen, "LblhelpGeneral");
        std::vector<qint64> ns;
        for (int i = 1; i <= runs; ++i) {
            emit invoices->cellClicked(invoiceRow(invoices, i), 3);
            for (int r = 1; r < detail->Rows(); ++r) {
                emit detail->cellClicked(r, 5);
                fact->setText(QString::number(7000 + r));
                real->setText(QString::number(19000 + 3 * r));
                enter->click();
            }
            QElapsedTimer t;
            t.start();
            finish->click();
            ns.push_back(t.nsecsElapsed());
            if (!general->text().contains(QStringLiteral("exito")) || invoiceRow(invoices, i) != 0) {
                std::fprintf(stderr, "invoice %d not closed: %s %s\n", i, qPrintable(general->text()),
                             qPrintable(messages.last));
                return 1;
            }
        }
        report("closing an invoice of 200 lines", ns, 20);
    }
    return 0;
}
