// Saving an invoice of 200 lines: the project store (one transaction on the
// open connection) against the same rows written one statement per
// connection, each committed on its own.
//
// Run: build-dir/bench/bench_saving [runs]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "c_connections.h"
#include "c_project.h"
#include "database.h"
#include "database_setup.h"
#include "message_service.h"

namespace {

const int kLines = 200;

class SilentMessages : public MessageService {
public:
    Answer ask(const QString& text, const QString&, Icon, Buttons) override {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
        return Ok;
    }
};

double medianMs(std::vector<qint64> ns) {
    std::sort(ns.begin(), ns.end());
    const size_t n = ns.size();
    const double mid = n % 2 ? double(ns[n / 2]) : (ns[n / 2 - 1] + ns[n / 2]) / 2.0;
    return mid / 1e6;
}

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

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(3, QString::fromLocal8Bit(argv[1]).toInt()) : 21;
    SilentMessages messages;
    MessageService::install(&messages);
    QTemporaryDir dir;
    C_Connections::setProgramFolder(dir.path());
    QString password = QStringLiteral("Clave-Banco-1");
    QString error;
    if (!DatabaseSetup::create(C_Connections::databasePath(), true, &password, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString path = C_Connections::databasePath();

    std::vector<qint64> store, apart;
    QElapsedTimer t;
    qint64 number = 1;
    for (int r = 0; r < runs; ++r) {
        const C_Project::Document d = invoice(number++);
        t.start();
        if (C_Project::Store_Project(d) <= 0) return 1;
        store.push_back(t.nsecsElapsed());
    }
    for (int r = 0; r < runs; ++r) {
        const C_Project::Document d = invoice(number++);
        t.start();
        if (!statementByStatement(path, d)) return 1;
        apart.push_back(t.nsecsElapsed());
    }
    const double a = medianMs(store);
    const double b = medianMs(apart);
    std::printf("invoice of %d lines, one transaction (Store_Project)    median %8.2f ms  goal <= 10 ms: %s\n", kLines,
                a, a <= 10 ? "met" : "NOT MET");
    std::printf("same rows, one statement per connection, no transaction median %8.2f ms\n", b);
    std::printf("ratio %.1fx  goal >= 40x: %s  (%d runs each)\n", b / a, b / a >= 40 ? "met" : "NOT MET", runs);
    return 0;
}
