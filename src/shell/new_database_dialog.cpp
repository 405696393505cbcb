/*
 * Checks the two password fields, hands the chosen password and the demo option to
 * ShellStartup::createDatabase, and closes as accepted only if that succeeds. Each refusal shows
 * its reason in lblProblem and leaves the dialog open for another try.
 */
#include "new_database_dialog.h"

#include <QApplication>
#include <QDir>

#include "c_connections.h"
#include "shell_startup.h"
#include "ui_new_database_dialog.h"

NewDatabaseDialog::NewDatabaseDialog(QWidget* parent) : QDialog(parent), ui(new Ui::NewDatabaseDialog) {
    ui->setupUi(this);
    ui->lblIntro->setText(QStringLiteral("Todavía no hay base de datos en la carpeta de datos %1. ¿Crea una ahora?")
                              .arg(QDir::toNativeSeparators(C_Connections::dataFolder())));
    ui->lblProblem->hide();
    connect(ui->cmdCreate, &QPushButton::clicked, this, &NewDatabaseDialog::create);
    connect(ui->cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    ui->txtPassword->setFocus();
}

NewDatabaseDialog::~NewDatabaseDialog() { delete ui; }

void NewDatabaseDialog::create() {
    // Returns nothing, so create() can leave with "return refuse(...)". A null focus leaves the
    // keyboard focus where it is.
    const auto refuse = [this](const QString& text, QWidget* focus) {
        ui->lblProblem->setText(text);
        ui->lblProblem->show();
        if (focus) focus->setFocus();
    };
    const QString password = ui->txtPassword->text();
    // The text is taken untrimmed, so spaces count: 7 characters are refused, 8 go on to the
    // comparison.
    if (password.size() < kShortestPassword)
        return refuse(QStringLiteral("La contraseña del usuario ADMIN debe tener al menos %1 caracteres.")
                          .arg(kShortestPassword),
                      ui->txtPassword);
    if (ui->txtConfirm->text() != password)
        return refuse(QStringLiteral("Las dos contraseñas no son iguales: escríbala de nuevo en «Repita la "
                                     "contraseña»."),
                      ui->txtConfirm);
    QString chosen = password;
    QString error;
    QStringList notes;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool made = ShellStartup::createDatabase(ui->optDemo->isChecked(), &chosen, &error, &notes);
    // Override cursors stack, so this one is taken off before either outcome, or the wait cursor
    // would stay over the refusal.
    QApplication::restoreOverrideCursor();
    if (!made) return refuse(error, nullptr);
    accept();
}
