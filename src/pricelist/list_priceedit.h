#pragma once

#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class List_PriceEdit;
}

// Changes the description and price of a price entry found through its
// provider, supply, measure and description.
class List_PriceEdit : public QWidget {
    Q_OBJECT
public:
    explicit List_PriceEdit(QWidget* parent = nullptr);
    ~List_PriceEdit() override;

    // 1 when something is missing (its help label shows), else 0. With
    // verificar 1 the description and value boxes count too.
    int ValidateCampos(int verificar);
    void clear();

private:
    void load();
    void leaveMeasure();
    void search();
    void update();
    // The found entry's price changes beside its value.
    void showHistory();

    std::unique_ptr<Ui::List_PriceEdit> ui;
    // The entry found by the last "BUSCAR" (Suppliers_List_Prices.Id).
    QString G_Id_Provider;
    int m_gridHeight = 0;  // as designed, before any growth
};
