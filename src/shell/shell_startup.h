#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "database_setup.h"

class QApplication;
class frmLogin;

// What the program does between creating the application object and
// entering its event loop. The start-up benchmark runs the same steps.
class ShellStartup {
public:
    // The first user's password given in VELMORA_ADMIN_PASSWORD, taken out of
    // the process environment (its text overwritten as well), so that the
    // running program does not keep it readable. Call before any thread starts.
    static QString takeAdminPassword();

    // Application name and the Spanish texts of Qt's own dialogs and menus.
    static void setUpApplication(QApplication& app);
    // The login window, filled and shown, and the day's backup of the
    // database started beside it (its DailyBackup, a child of the window,
    // named "dailyBackup") when none was made today. Cancelling the login
    // ends the application; so does closing the main window, the last one
    // left. A copy still running when the window goes is finished first.
    static std::unique_ptr<frmLogin> showLogin();

    // Creates the database the settings name (the file in the data folder,
    // or the server's empty database) with *password for ADMIN (a new one
    // chosen when empty). The demo gets a year of reconciled work unless
    // fill gives other rows, and a provider's price list to try the import
    // on in the data folder. *notes: what was made, one line each.
    static bool createDatabase(bool demo, QString* password, QString* error, QStringList* notes,
                               const DatabaseSetup::Fill& fill = {});
    // Before the login of a program whose data folder holds no database
    // file yet: NewDatabaseDialog, which may create one.
    static void offerNewDatabase();
};
