// The cost report and the offers' cost history on ten years of work: 25,000
// invoices of ten lines (250,000 lines), closed and reconciled but for the
// last 50. Measures opening the report for the last twelve months (the
// screen made, its two sums read, its tables filled and its charts drawn),
// changing the period to another twelve months, and the cost history the
// quotation screen shows in an offer's tooltip.
//
// Run: build-dir/bench/bench_costs [runs] [[--db] database]
// With a database file (for instance the one `velmora --init-db --scale 10`
// makes), that file is measured instead of the generated one; it is opened
// as the program opens it, and is brought up to date if older. A path to a
// VELMORA_2003.mdb that does not exist yet keeps the generated fixture there.

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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
#include "c_costreport.h"
#include "c_project.h"
#include "cost_figures.h"
#include "cost_table.h"
#include "costreport.h"
#include "current_user.h"
#include "database.h"
#include "database_setup.h"
#include "message_service.h"

namespace {

const int kYears = 10;
const int kInvoices = 25000;
const int kLinesPerInvoice = 10;
const int kClients = 2000;
const int kProviders = 40;
const int kOpen = 50;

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

// Ten years up to today, invoices spread evenly; every measure of every
// supply offered by ten of the providers.
bool populate(const QString& path) {
    bool ok = true;
    const QString name = QStringLiteral("bench-fill");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        DbError error;
        if (!Database::openFile(db, path, false, &error)) return false;
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
            "INSERT INTO Client (Name, IdDocument, Documents, StreetAddress, Phone, Email, Observations, Id_User, "
            "CreateDate) VALUES (?, 0, ?, 'CALLE 1', '6010000000', '', '', 1, '2016-01-01')"));
        for (int c = 1; ok && c <= kClients; ++c)
            ok = run(q, {QStringLiteral("CLIENTE %1").arg(c, 5, 10, QLatin1Char('0')), 10000000 + c});
        q.prepare(QStringLiteral(
            "INSERT INTO Provider (Name, IdDocument, Documents, StreetAddress, Phone, Email, Observations, Id_User, "
            "CreateDate) VALUES (?, 1, ?, 'CALLE 2', '6010000000', '', '', 1, '2016-01-01')"));
        for (int p = 1; ok && p <= kProviders; ++p)
            ok = run(q, {QStringLiteral("PROVEEDOR %1").arg(p, 3, 10, QLatin1Char('0')), 900000000 + p});
        ok = ok && q.exec(QStringLiteral(
                       "INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, Id_Provider, Description, "
                       "Price, Id_User, CreateDate) SELECT TC_Measure.Id_TC_Inputs, TC_Measure.Id, Provider.Id, "
                       "'ARTICULO ' || TC_Measure.Id || '-' || Provider.Id, 1000 + 37 * TC_Measure.Id + Provider.Id, "
                       "1, '2016-01-01' FROM TC_Measure, Provider WHERE Provider.Id % 4 = TC_Measure.Id % 4"));
        std::vector<std::pair<qint64, qint64>> entries;  // id, price
        QSqlQuery e(db);
        ok = ok && e.exec(QStringLiteral("SELECT Id, Price FROM Suppliers_List_Prices ORDER BY Id"));
        while (ok && e.next()) entries.push_back({e.value(0).toLongLong(), qRound64(e.value(1).toDouble())});
        ok = ok && !entries.empty();

        QSqlQuery project(db), line(db);
        project.prepare(QStringLiteral(
            "INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, Description, "
            "CreateDate, TimeOfManufacture, VR_Inputs, VR_Labor, VR_Winner, VR_Subtotal, VR_Iva, VR_Total, "
            "VR_Abono, VR_Saldo, Id_User) VALUES ('Factura', ?, ?, ?, 'COCINA', ?, 15, 0, 0, 0, 0, 0, 0, 0, 0, 1)"));
        line.prepare(QStringLiteral(
            "INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, VR_Unit, VR_Total, "
            "NumberProviderFact, Vr_FactProvider, Winner_Loser, Id_Price) "
            "VALUES (?, 'Factura', 'ARTICULO', 'MEDIDA', ?, ?, ?, ?, ?, ?, ?)"));
        const QDate first = QDate::currentDate().addYears(-kYears);
        const qint64 days = first.daysTo(QDate::currentDate());
        quint64 seed = 7;
        auto next = [&seed](int n) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            return int((seed >> 33) % quint64(n));
        };
        for (int i = 0; ok && i < kInvoices; ++i) {
            const bool open = i >= kInvoices - kOpen;
            const QDate date = first.addDays(days * i / kInvoices + 1);
            ok = run(project, {open ? QStringLiteral("inicial") : QStringLiteral("Cancelado"), i + 1,
                               1 + i % kClients, date.toString(Qt::ISODate)});
            const qint64 key = project.lastInsertId().toLongLong();
            for (int l = 0; ok && l < kLinesPerInvoice; ++l) {
                const auto& entry = entries[size_t(next(int(entries.size())))];
                const qint64 quantity = 1 + next(8);
                const qint64 total = quantity * entry.second;
                const double real = open ? 0 : total * (90 + next(25)) / 100.0;
                ok = run(line, {key, quantity, entry.second, total,
                                open ? QVariant() : QVariant(QString::number(50000 + i)),
                                open ? QVariant() : QVariant(real), open ? QVariant() : QVariant(total - real),
                                entry.first});
            }
        }
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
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

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 21;
    QString given;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--db")) continue;  // the file follows
        bool number = false;
        const int n = arg.toInt(&number);
        if (number) runs = qMax(3, n);
        else given = arg;
    }

    SilentMessages messages;
    MessageService::install(&messages);
    QTemporaryDir dir;
    // A database path that names no file yet: the fixture is made there and kept.
    const bool keep = !given.isEmpty() && !QFileInfo::exists(given) &&
                      QFileInfo(given).fileName() == C_Connections::databaseFileName();
    if (keep) {
        C_Connections::setProgramFolder(QFileInfo(given).absolutePath());
        given.clear();
    }
    if (!given.isEmpty()) {
        const QFileInfo file(given);
        if (!file.isFile()) {
            std::fprintf(stderr, "No existe la base de datos %s\n", qPrintable(given));
            return 1;
        }
        // The program finds its database by name in its folder.
        if (file.fileName() == C_Connections::databaseFileName()) {
            C_Connections::setProgramFolder(file.absolutePath());
        } else {
            C_Connections::setProgramFolder(dir.path());
            if (!QFile::copy(file.absoluteFilePath(), C_Connections::databasePath())) return 1;
        }
    } else {
        if (!keep) C_Connections::setProgramFolder(dir.path());
        QString password = QStringLiteral("Clave-Banco-1");
        QString error;
        if (!DatabaseSetup::create(C_Connections::databasePath(), false, &password, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        QElapsedTimer fill;
        fill.start();
        if (!populate(C_Connections::databasePath())) return 1;
        std::printf("generated in %.1f s\n", fill.elapsed() / 1000.0);
    }
    CurrentUser::setNick(QStringLiteral("ADMIN"));

    // The engine's statistics and caches as a program that has run a while.
    {
        CostReport warm;
        std::printf("database: %s; last twelve months: %d jobs\n", qPrintable(C_Connections::databasePath()),
                    warm.findChild<CostTable*>(QStringLiteral("GridList_Jobs"))->rows() - 1);
    }

    // Where the time goes: the engine's two sums alone.
    {
        const QDate today = QDate::currentDate();
        const C_CostReport::Filter year{today.addMonths(-12).addDays(1).toString(Qt::ISODate),
                                        today.toString(Qt::ISODate), 0};
        const std::pair<const char*, RowTable (*)(const C_CostReport::Filter&)> sums[] = {
            {"  of which the sums per job", C_CostReport::Jobs},
            {"  of which the sums per price entry", C_CostReport::Offers}};
        for (const auto& sum : sums) {
            std::vector<qint64> ns;
            for (int i = 0; i < runs; ++i) {
                QElapsedTimer t;
                t.start();
                sum.second(year);
                ns.push_back(t.nsecsElapsed());
            }
            std::printf("%-52s median %7.2f ms\n", sum.first, medianMs(ns));
        }
    }

    {
        std::vector<qint64> ns;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            auto screen = std::make_unique<CostReport>();
            ns.push_back(t.nsecsElapsed());
        }
        report("opening the report, last twelve months", ns, 300);
    }

    {
        CostReport screen;
        auto* from = screen.findChild<QDateEdit*>(QStringLiteral("DtpFrom"));
        auto* to = screen.findChild<QDateEdit*>(QStringLiteral("DtpTo"));
        auto* consult = screen.findChild<QPushButton*>(QStringLiteral("BtnSearch"));
        std::vector<qint64> ns;
        const QDate today = QDate::currentDate();
        for (int i = 0; i < runs; ++i) {
            // Twelve months ending i + 1 months ago, a different period each time.
            const QDate end = today.addMonths(-(i % 96) - 1);
            QElapsedTimer t;
            t.start();
            from->setDate(end.addMonths(-12).addDays(1));
            to->setDate(end);
            consult->click();
            ns.push_back(t.nsecsElapsed());
        }
        report("changing the period to another twelve months", ns, 200);
    }

    {
        std::vector<std::pair<qint64, qint64>> offers;
        QSqlQuery q(Database::connection());
        q.exec(QStringLiteral("SELECT DISTINCT Id_TC_Inputs, Id_TC_Measure FROM Suppliers_List_Prices"));
        while (q.next()) offers.push_back({q.value(0).toLongLong(), q.value(1).toLongLong()});
        if (offers.empty()) {
            std::fprintf(stderr, "no price entries\n");
            return 1;
        }
        std::vector<qint64> ns;
        qint64 lines = 0;
        for (int i = 0; i < runs * 5; ++i) {
            const auto& offer = offers[size_t(i) % offers.size()];
            QElapsedTimer t;
            t.start();
            const RowTable history = C_Project::Cost_History(offer.first, offer.second);
            const CostFigures f{history.value(0, 0).toLongLong(), history.value(1, 0).toLongLong(),
                                history.value(2, 0).toLongLong()};
            const QString tip = f.historyText();
            ns.push_back(t.nsecsElapsed());
            lines += f.lines;
        }
        std::printf("cost history: %lld lines per offer on average\n", lines / qint64(ns.size()));
        report("an offer's cost history (tooltip)", ns, 5);
    }
    if (messages.count) std::printf("message boxes: %d, last: %s\n", messages.count, qPrintable(messages.last));
    return 0;
}
