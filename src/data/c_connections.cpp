/*
 * Tells the rest of the program which folders it works in and which database it opens. One folder
 * kept in this file, when not empty, stands in for both the data folder and the template folder.
 * Both connection strings ask the current DatabaseSettings first: with a server they are the same
 * text, otherwise each names the file in the data folder under its own provider.
 */
#include "c_connections.h"

#include <QCoreApplication>
#include <QDir>

#include "data_folder.h"
#include "database_settings.h"

namespace {
QString g_folder;
}

QString C_Connections::dataFolder() { return g_folder.isEmpty() ? DataFolder::current().folder : g_folder; }

QString C_Connections::templateFolder() {
    return g_folder.isEmpty() ? DataFolder::resourceFolder(QCoreApplication::applicationDirPath()) : g_folder;
}

// An empty folder hands both answers back to DataFolder.
void C_Connections::setProgramFolder(const QString& folder) {
    g_folder = folder;
    // The settings file lies in the data folder.
    DatabaseSettings::reload();
}

QString C_Connections::databasePath() {
    return QDir::toNativeSeparators(dataFolder()) + QDir::separator() + databaseFileName();
}

namespace {

// The server's database named as the connection strings name the file.
QString serverString(const DatabaseSettings& s) {
    // A port of 0 or less leaves "Port=" with nothing after it.
    return QStringLiteral("Provider=PostgreSQL;Data Source=%1;Host=%2;Port=%3;User ID=%4")
        .arg(s.database, s.host, s.port > 0 ? QString::number(s.port) : QString(), s.user);
}

}  // namespace

QString C_Connections::StringConnect_Access_consult() {
    const DatabaseSettings& s = DatabaseSettings::current();
    if (s.server()) return serverString(s);
    return QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source =") + databasePath();
}

QString C_Connections::StringConnect_Access() {
    const DatabaseSettings& s = DatabaseSettings::current();
    if (s.server()) return serverString(s);
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + databasePath() +
           QStringLiteral(";Persist Security Info=False;Jet OLEDB:Database Password=");
}
