#include "database_setup.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "c_connections.h"
#include "data_folder.h"
#include "database.h"
#include "database_file.h"
#include "database_settings.h"
#include "demo_data.h"
#include "password_hash.h"
#include "schema.h"
#include "server_database.h"
#include "sql_dialect.h"

namespace {

QString systemError(const QString& what, const QString& path) {
    return QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
}

QString existsText(const QString& path) {
    return QStringLiteral("La base de datos %1 ya existe; no se sobrescribe.").arg(path);
}

void removeWithWorkFiles(const QString& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(path + QLatin1String(suffix));
}

// Gives the finished file its name in one step, never over a file that
// appeared there in the meantime.
bool moveIntoPlace(const QString& from, const QString& to, QString* error) {
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
        // A file system without that kind of rename: a second name, then the
        // temporary one goes.
        if (::link(source.constData(), target.constData()) == 0) {
            ::unlink(source.constData());
            return true;
        }
    }
    if (error) *error = errno == EEXIST ? existsText(to) : systemError(QStringLiteral("No se pudo crear"), to);
    return false;
}

// The tables, the first rows, the demo's and fill's rows, in one
// transaction on an open, empty database; keys drawn from counters continue
// after the rows written with theirs.
bool fillNew(QSqlDatabase& db, const QString& wallpaper, bool demo, const QString& password,
             const DatabaseSetup::Fill& fill, QString* error) {
    bool ok = db.transaction() && Schema::create(db, error) &&
              Schema::insertInitialRows(db, wallpaper, password, error) &&
              (!demo || DemoData::insert(db, password, error)) && (!fill || fill(db, password, error));
    if (ok) {
        QSqlQuery q(db);
        for (const QString& sql : SqlDialect::keyCounterStatements(SqlDialect::of(db), Schema::keyTables()))
            if (!q.exec(sql)) {
                if (error) *error = q.lastError().text();
                ok = false;
                break;
            }
    }
    ok = ok && db.commit();
    if (!ok) db.rollback();
    return ok;
}

}  // namespace

bool DatabaseSetup::createConfigured(bool demo, QString* adminPassword, QString* error, const Fill& fill,
                                     QString* place) {
    const DatabaseSettings& settings = DatabaseSettings::current();
    if (!settings.problem.isEmpty()) {
        if (error) *error = settings.problem;
        return false;
    }
    if (place) *place = settings.place();
    if (!settings.server())
        return DataFolder::ensure(C_Connections::dataFolder(), error) &&
               create(C_Connections::databasePath(), demo, adminPassword, error, fill);

    QString password = adminPassword ? *adminPassword : QString();
    if (password.isEmpty()) password = PasswordHash::randomPassword();
    const QString name = QStringLiteral("velmora-setup");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        DbError openError;
        bool empty = false;
        QString text;
        if (!ServerDatabase::open(db, settings, 5000, &openError)) {
            if (error) *error = openError.description;
        } else if (!ServerDatabase::isEmpty(db, &empty, &text)) {
            if (error) *error = text;
        } else if (!empty) {
            // An administrator's database is used only while it holds nothing:
            // another program's tables are never mixed with these.
            if (error)
                *error = QStringLiteral("La base de datos %1 ya tiene tablas; no se sobrescribe. Para una base de "
                                        "datos nueva, pida a quien administra el servidor una vacía.")
                             .arg(settings.place());
        } else {
            const QString wallpaper = QDir::toNativeSeparators(C_Connections::templateFolder() + QLatin1Char('/') +
                                                               wallpaperFileName());
            // Built in one transaction: a creation cut short leaves the
            // database as empty as it was.
            ok = fillNew(db, wallpaper, demo, password, fill, error);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (ok && adminPassword) *adminPassword = password;
    return ok;
}

bool DatabaseSetup::create(const QString& path, bool demo, QString* adminPassword, QString* error) {
    return create(path, demo, adminPassword, error, Fill());
}

bool DatabaseSetup::create(const QString& path, bool demo, QString* adminPassword, QString* error,
                           const Fill& fill) {
    if (QFileInfo::exists(path)) {
        if (error) *error = existsText(path);
        return false;
    }
    QString password = adminPassword ? *adminPassword : QString();
    if (password.isEmpty()) password = PasswordHash::randomPassword();

    // The new database is built under a temporary name and takes its own
    // name only when complete: a creation cut short at any moment leaves
    // either no database or a whole one. Its owner alone may read it; the
    // engine gives its working files the same permissions.
    DatabaseFile::removeStaleTemporaries(path);
    const QString building = DatabaseFile::temporaryName(path);
    const int fd = ::open(QFile::encodeName(building).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = systemError(QStringLiteral("No se pudo crear"), building);
        return false;
    }
    ::close(fd);

    const QString name = QStringLiteral("velmora-setup");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        DbError openError;
        if (!Database::openFile(db, building, false, &openError)) {
            if (error) *error = openError.description;
        } else {
            const QString wallpaper =
                QDir::toNativeSeparators(C_Connections::templateFolder() + QLatin1Char('/') + wallpaperFileName());
            ok = fillNew(db, wallpaper, demo, password, fill, error);
            db.close();  // the last connection folds its working files into the file
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (ok && !DatabaseFile::sync(building, false)) {
        if (error) *error = systemError(QStringLiteral("No se pudo guardar"), building);
        ok = false;
    }
    ok = ok && moveIntoPlace(building, path, error);
    if (!ok) {
        removeWithWorkFiles(building);
        return false;
    }
    DatabaseFile::sync(QFileInfo(path).absolutePath(), true);
    if (adminPassword) *adminPassword = password;
    return true;
}

DatabaseSetup::Fill DatabaseSetup::reconciledYear() {
    return [](QSqlDatabase& db, const QString&, QString* error) {
        // The history first: each document takes the prices of its day.
        return DemoData::insertPriceHistory(db, QDate::currentDate(), error) &&
               DemoData::insertReconciledYear(db, QDate::currentDate(), error);
    };
}

bool DatabaseSetup::copy(const QString& source, const QString& target, QString* error) {
    if (!QFileInfo(source).isFile()) {
        if (error) *error = QStringLiteral("No se encuentra el archivo de la base de datos '%1'.").arg(source);
        return false;
    }
    if (QFileInfo::exists(target)) {
        if (error) *error = existsText(target);
        return false;
    }
    const QString name = QStringLiteral("velmora-copy");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        if (Database::openReadOnly(db, source, false)) {
            // One read transaction: the copy is the database as of one moment.
            QSqlQuery q(db);
            q.prepare(SqlDialect::fileSnapshotInto());
            q.addBindValue(QFileInfo(target).absoluteFilePath());
            ok = q.exec();
            if (!ok && error) *error = q.lastError().text();
            q.finish();
        } else if (error) {
            *error = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok) removeWithWorkFiles(target);
    return ok;
}
