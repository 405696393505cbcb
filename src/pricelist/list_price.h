#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class List_Price;
}

// Creates price entries: provider, supply and measure from cascading lists,
// a description and a value; lists the entries created since it opened.
class List_Price : public QWidget {
    Q_OBJECT
public:
    explicit List_Price(QWidget* parent = nullptr);
    ~List_Price() override;

    // 1 when a field is missing (its help label shows), 0 when all are filled.
    int ValidateCampos();
    void Insert();
    void InsertGrid();
    void clear();

private:
    void load();
    void create();
    bool isDuplicate();

    std::unique_ptr<Ui::List_Price> ui;
};
