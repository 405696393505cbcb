#pragma once

#include <QDialog>

namespace Ui {
class NewDatabaseDialog;
}

// Offered at start when the data folder holds no database yet (the first
// start of an installed program): creates an empty one, with the
// administrator's password chosen here, or the demo. Accepted once the
// database is made; "SALIR" leaves without creating anything.
class NewDatabaseDialog : public QDialog {
    Q_OBJECT

public:
    explicit NewDatabaseDialog(QWidget* parent = nullptr);
    ~NewDatabaseDialog() override;

    // Shortest password accepted for the new administrator.
    static constexpr int kShortestPassword = 8;

private slots:
    void create();

private:
    Ui::NewDatabaseDialog* ui;
};
