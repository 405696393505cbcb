#include "test_database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include "c_connections.h"
#include "database.h"
#include "database_setup.h"

TestDatabase::TestDatabase(bool demo) {
    Database::closeAll();
    C_Connections::setProgramFolder(m_dir.path());
    QString password = adminPassword();
    QString error;
    if (!DatabaseSetup::create(path(), demo, &password, &error)) qFatal("test database: %s", qPrintable(error));
}

TestDatabase::~TestDatabase() {
    Database::closeAll();
    C_Connections::setProgramFolder(QString());
}

QString TestDatabase::path() const { return C_Connections::databasePath(); }

RowTable TestDatabase::query(const QString& sql, const QVariantList& binds) const {
    DbError error;
    RowTable out;
    if (!Database::select(C_Connections::StringConnect_Access(), sql, binds, &out, &error))
        qFatal("test query failed: %s: %s", qPrintable(sql), qPrintable(error.description));
    return out;
}

QVariant TestDatabase::scalar(const QString& sql, const QVariantList& binds) const {
    return query(sql, binds).value(0, 0);
}

void TestDatabase::exec(const QString& sql, const QVariantList& binds) const {
    DbError error;
    if (!Database::exec(C_Connections::StringConnect_Access(), sql, binds, nullptr, &error))
        qFatal("test statement failed: %s: %s", qPrintable(sql), qPrintable(error.description));
}
