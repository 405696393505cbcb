#include "database_setup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

#include "database.h"
#include "demo_data.h"
#include "schema.h"
#include "password_hash.h"

bool DatabaseSetup::create(const QString& path, bool demo, QString* adminPassword, QString* error) {
    if (QFileInfo::exists(path)) {
        if (error) *error = QStringLiteral("La base de datos %1 ya existe; no se sobrescribe.").arg(path);
        return false;
    }
    QString password = adminPassword ? *adminPassword : QString();
    if (password.isEmpty()) password = PasswordHash::randomPassword();

    const QString name = QStringLiteral("velmora-setup");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        DbError openError;
        if (!Database::openFile(db, path, true, &openError)) {
            if (error) *error = openError.description;
        } else {
            const QString wallpaper =
                QDir::toNativeSeparators(QFileInfo(path).absolutePath() + QLatin1Char('/') + wallpaperFileName());
            ok = db.transaction() && Schema::create(db, error) &&
                 Schema::insertInitialRows(db, wallpaper, password, error) &&
                 (!demo || DemoData::insert(db, password, error)) && db.commit();
            if (!ok) db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok) {
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(path + QLatin1String(suffix));
        return false;
    }
    if (adminPassword) *adminPassword = password;
    return true;
}
