#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

#include "login_throttle.h"

class MenuBrasko;
class QTimer;

namespace Ui {
class frmLogin;
}

// The login window: the first window of the run. A valid nick and password
// open the main window with the user's nick and role in its status bar and
// the role's menus hidden; Cancel ends the application.
class frmLogin : public QDialog {
    Q_OBJECT

public:
    explicit frmLogin(QWidget* parent = nullptr);
    ~frmLogin() override;

    // 1 when the nick is still "Seleccione..." or the password is empty, else 0.
    int ValidateCampos() const;

    // Role procedures: hide whole top-level menus of the main window.
    void Desabilita_Admin();
    void Desabilita_Oper();
    void Desabilita_Consul();

    // What a verified login does: loads and shows the main window, writes the
    // stored nick and the role alias into its status bar, hides the role's
    // menus and hides this window.
    void enterMainWindow(const QString& nick, const QString& alias);

    // The clock of the wait after repeated failures (tests give their own).
    void setThrottleClock(const LoginThrottle::Clock& clock);

    // The wait after repeated failures, shown as it is now: "Aceptar" stays
    // disabled and lblWait counts the seconds down until it is over. The
    // window's timer calls it while a wait lasts.
    void refreshWait();

    // The main window opened by the login; nullptr until then.
    MenuBrasko* mainWindow() const { return m_main.get(); }
    // The database was found usable when the window loaded.
    bool databaseReady() const { return m_databaseReady; }

signals:
    // Once, when the window has been painted for the first time: work that
    // can wait for the user starts then, not before the window is up.
    void firstPainted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void Form_Load();
    void hideMenus(const QStringList& names);
    void attemptFailed(const QString& nick);

    Ui::frmLogin* ui;
    std::unique_ptr<MenuBrasko> m_main;
    bool m_databaseReady = false;
    bool m_painted = false;
    LoginThrottle m_throttle;
    QTimer* m_waitTimer = nullptr;
};
