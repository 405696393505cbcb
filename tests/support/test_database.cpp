#include "test_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include "c_connections.h"
#include "database.h"
#include "database_setup.h"
#include "schema.h"

namespace {

// Building a database hashes its users' passwords, which takes most of a
// test case's time: each test program builds each kind once and every test
// database starts as a copy of it.
QString templateFile(bool demo) {
    static QTemporaryDir folder;
    static QString made[2];
    QString& path = made[demo ? 1 : 0];
    if (path.isEmpty()) {
        if (!folder.isValid()) qFatal("test database: no temporary folder");
        const QString file = folder.filePath(demo ? QStringLiteral("demo.mdb") : QStringLiteral("plain.mdb"));
        QString password = TestDatabase::adminPassword();
        QString error;
        if (!DatabaseSetup::create(file, demo, &password, &error)) qFatal("test database: %s", qPrintable(error));
        path = file;
    }
    return path;
}

}  // namespace

TestDatabase::TestDatabase(bool demo) {
    Database::closeAll();
    C_Connections::setProgramFolder(m_dir.path());
    const QString source = templateFile(demo);
    // A database left in write-ahead mode may keep rows in its -wal file.
    for (const char* suffix : {"", "-wal"}) {
        const QString from = source + QLatin1String(suffix);
        if (QFileInfo::exists(from) && !QFile::copy(from, path() + QLatin1String(suffix)))
            qFatal("test database: cannot copy %s", qPrintable(from));
    }
    // The configuration names the wallpaper beside the database, as setup does.
    exec(QStringLiteral("UPDATE Config SET WallPaper = ? WHERE Id = 1"),
         {QDir::toNativeSeparators(QFileInfo(path()).absolutePath() + QLatin1Char('/') +
                                   DatabaseSetup::wallpaperFileName())});
    Database::closeAll();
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

void TestDatabase::writeLookAlike(const QString& path) {
    const QString name = QStringLiteral("look-alike");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) qFatal("look-alike: cannot open %s", qPrintable(path));
        QSqlQuery q(db);
        QStringList statements{QStringLiteral("PRAGMA journal_mode=DELETE")};
        for (const QString& table : Schema::tableNames())
            statements << QStringLiteral("CREATE TABLE %1 (Id INTEGER PRIMARY KEY, Data TEXT)").arg(table)
                       << QStringLiteral("INSERT INTO %1 (Data) VALUES ('ajeno')").arg(table);
        for (const QString& sql : statements)
            if (!q.exec(sql)) qFatal("look-alike: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
