#include "c_connections.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString g_folder;
}

QString C_Connections::programFolder() {
    return g_folder.isEmpty() ? QCoreApplication::applicationDirPath() : g_folder;
}

void C_Connections::setProgramFolder(const QString& folder) { g_folder = folder; }

QString C_Connections::databasePath() {
    return QDir::toNativeSeparators(programFolder()) + QDir::separator() + databaseFileName();
}

QString C_Connections::StringConnect_Access_consult() {
    return QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source =") + databasePath();
}

QString C_Connections::StringConnect_Access() {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + databasePath() +
           QStringLiteral(";Persist Security Info=False;Jet OLEDB:Database Password=");
}
