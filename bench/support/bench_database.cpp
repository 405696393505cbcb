#include "bench_database.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <cstring>

#include "c_connections.h"
#include "c_general_procedures.h"
#include "database_setup.h"

BenchDatabase::BenchDatabase(int argc, char* argv[], int defaultRuns) : m_runs(defaultRuns) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--db") == 0 && i + 1 < argc)
            m_source = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
        else if (argv[i][0] != '-')
            m_runs = qMax(3, QString::fromLocal8Bit(argv[i]).toInt());
    }
}

QString BenchDatabase::path() const { return C_Connections::databasePath(); }

bool BenchDatabase::prepare(bool demo, const Fill& fill) {
    C_Connections::setProgramFolder(m_dir.path());
    if (given()) {
        if (!QFile::copy(m_source, path())) {
            std::fprintf(stderr, "cannot copy %s into %s\n", qPrintable(m_source), qPrintable(path()));
            return false;
        }
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        return true;
    }
    QString password = BenchDatabase::password(), error;
    if (!DatabaseSetup::create(path(), demo, &password, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    return !fill || fill(path());
}

QList<QVariantList> BenchDatabase::rows(const QString& sql) const {
    QList<QVariantList> out;
    const QString name = QStringLiteral("bench-query");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path());
        if (db.open()) {
            QSqlQuery q(db);
            if (!q.exec(sql)) std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            while (q.next()) {
                QVariantList row;
                for (int f = 0; f < q.record().count(); ++f) row << q.value(f);
                out << row;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

QVariant BenchDatabase::value(const QString& sql) const {
    const QList<QVariantList> r = rows(sql);
    return r.isEmpty() ? QVariant() : r.first().value(0);
}

void BenchDatabase::describe() const {
    std::printf("database %s: %lld clients, %lld providers, %lld price entries, %lld documents\n",
                given() ? qPrintable(QFileInfo(m_source).fileName()) : "made by the benchmark",
                C_General_Procedures::Q_Combo(QStringLiteral("Client")),
                C_General_Procedures::Q_Combo(QStringLiteral("Provider")),
                C_General_Procedures::Q_Combo(QStringLiteral("Suppliers_List_Prices")),
                C_General_Procedures::Q_Combo(QStringLiteral("Project")));
    std::fflush(stdout);
}

bool BenchDatabase::run(QSqlQuery& q, const QVariantList& binds) {
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (!q.exec()) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}
