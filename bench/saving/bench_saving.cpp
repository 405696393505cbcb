// Saving an invoice of 200 lines: the project store (one transaction on the
// open connection) against the same rows written one statement per
// connection, each committed on its own (on the file). Then four terminals
// (processes) saving invoices at the same moment: every save's time, the
// slowest, and how many invoices the four store a second.
//
// Run: build-dir/bench/bench_saving [runs] [--db FILE]
// With --db the invoices are stored after that file's documents.

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_database.h"
#include "bench_measure.h"
#include "bench_report.h"
#include "c_connections.h"
#include "c_project.h"
#include "database.h"
#include "silent_messages.h"

namespace {

const int kLines = 200;

C_Project::Document invoice(qint64 number) {
    C_Project::Document d;
    d.CampoType_Operator = C_Project::invoice();
    d.Id_Operator = number;
    d.Id_Client = 1;
    d.Description = QStringLiteral("COCINA INTEGRAL");
    d.CreateDate = QStringLiteral("2026-12-13");
    d.VR_Total = 200 * 98000;
    d.Id_User = 1;
    for (int i = 0; i < kLines; ++i)
        d.lines << C_Project::Line{QStringLiteral("MDF CRUDO 15 MM"), QStringLiteral("15 MM 1.83 X 2.44 M"), 1,
                                   98000, 98000};
    return d;
}

// One connection opened, used for one statement and closed.
bool oneStatement(const QString& path, const QString& sql, const QVariantList& binds, QVariant* value = nullptr) {
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-one"));
        DbError error;
        if (Database::openFile(db, path, false, &error)) {
            QSqlQuery q(db);
            q.prepare(sql);
            for (const QVariant& v : binds) q.addBindValue(v);
            ok = q.exec();
            if (!ok) std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            if (ok && value && q.next()) *value = q.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-one"));
    return ok;
}

bool statementByStatement(const QString& path, const C_Project::Document& d) {
    if (!oneStatement(path,
                      QStringLiteral("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, "
                                     "Description, CreateDate, VR_Total, Id_User) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {d.CampoType_Operator, C_Project::stateFor(d.CampoType_Operator), d.Id_Operator, d.Id_Client,
                       d.Description, d.CreateDate, d.VR_Total, d.Id_User}))
        return false;
    QVariant key;
    if (!oneStatement(path, QStringLiteral("SELECT max(Id) FROM Project WHERE CampoType_Operator = ?"),
                      {d.CampoType_Operator}, &key))
        return false;
    for (const C_Project::Line& l : d.lines)
        if (!oneStatement(path,
                          QStringLiteral("INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, "
                                         "Quantity, VR_Unit, VR_Total) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {key, d.CampoType_Operator, l.Description, l.Measure, l.Quantity, l.VR_Unit, l.VR_Total}))
            return false;
    return true;
}

const int kTerminals = 4;

// One terminal of the four: waits for the word to start (a line on its
// input), saves count invoices as the invoice screen does (the number shown
// is the count of invoices plus one; the store takes the next free one) and
// prints each save's time in ms, a line each.
int terminal(const QString& folder, int count) {
    SilentMessages messages(true);
    C_Connections::setProgramFolder(folder);
    DbError error;
    if (!Database::connect(C_Connections::StringConnect_Access(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin)) return 1;
    for (int i = 0; i < count; ++i) {
        const C_Project::Document d = invoice(C_Project::Q_Project(C_Project::invoice()) + 1);
        BenchMeasure t;
        t.start();
        if (C_Project::Store_Project(d) <= 0) return 1;
        std::printf("%.3f\n", t.wallMs());
    }
    std::fflush(stdout);
    Database::closeAll();
    return 0;
}

// The four terminals at once, each saving count invoices: every save's time,
// and the invoices stored a second over the whole run.
bool terminalsAtOnce(const QString& folder, int count, std::vector<double>* saves, double* perSecond) {
    QList<QProcess*> terminals;
    for (int i = 0; i < kTerminals; ++i) {
        auto* p = new QProcess;
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--terminal"), folder, QString::number(count)});
        terminals << p;
    }
    bool ok = true;
    for (QProcess* p : terminals)
        while (ok && !p->canReadLine()) ok = p->waitForReadyRead(60000);
    for (QProcess* p : terminals) p->readLine();
    BenchMeasure all;
    all.start();
    for (QProcess* p : terminals) p->write("go\n");
    for (QProcess* p : terminals) {
        ok = p->waitForFinished(600000) && p->exitCode() == 0 && ok;
        for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
            if (!line.isEmpty()) saves->push_back(line.toDouble());
        if (p->exitCode() != 0) std::fprintf(stderr, "%s", p->readAllStandardError().constData());
        delete p;
    }
    *perSecond = saves->size() * 1000.0 / all.wallMs();
    return ok && int(saves->size()) == kTerminals * count;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--terminal") == 0)
        return terminal(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt());
    BenchDatabase database(argc, argv, 21);
    const int runs = database.runs();
    SilentMessages messages(true);
    if (!database.prepare(true)) return 1;
    database.describe();
    const QString path = database.path();

    std::vector<double> store, apart, storeCpu, apartCpu;
    qint64 number =
        database.value(QStringLiteral("SELECT coalesce(max(Id_Operator), 0) + 1 FROM Project "
                                      "WHERE CampoType_Operator = 'Factura'"))
            .toLongLong();
    for (int r = 0; r < runs; ++r) {
        const C_Project::Document d = invoice(number++);
        BenchMeasure t;
        t.start();
        if (C_Project::Store_Project(d) <= 0) return 1;
        store.push_back(t.wallMs());
        storeCpu.push_back(t.cpuMs());
    }
    // The naive way opens the file once per statement; a server's
    // connection is not the program's to open that way.
    if (!BenchDatabase::onServer())
        for (int r = 0; r < runs; ++r) {
            const C_Project::Document d = invoice(number++);
            BenchMeasure t;
            t.start();
            if (!statementByStatement(path, d)) return 1;
            apart.push_back(t.wallMs());
            apartCpu.push_back(t.cpuMs());
        }
    BenchReport::times(QStringLiteral("saving: invoice of 200 lines, one transaction"), store,
                       BenchDatabase::onServer() ? 20 : 10, storeCpu);
    if (!BenchDatabase::onServer()) {
        BenchReport::times(QStringLiteral("saving: same rows, one statement per connection"), apart, 0, apartCpu);
        BenchReport::ratio(QStringLiteral("saving: ratio against one statement per connection"),
                           BenchMeasure::median(apart) / BenchMeasure::median(store), 40);
    }
    Database::closeAll();

    std::vector<double> saves;
    double perSecond = 0;
    if (!terminalsAtOnce(database.folder(), runs, &saves, &perSecond)) {
        std::fprintf(stderr, "the four terminals did not all save their invoices\n");
        return 1;
    }
    BenchReport::times(QStringLiteral("saving: four terminals at once, each invoice of 200 lines"), saves, 0);
    BenchReport::times(QStringLiteral("saving: four terminals at once, the slowest save"),
                       {*std::max_element(saves.begin(), saves.end())}, 0);
    BenchReport::figure(QStringLiteral("saving: four terminals at once, invoices stored"), perSecond,
                        QStringLiteral("invoices/s"));
    return 0;
}
