#pragma once

#include <QWidget>
#include <memory>

#include "c_cartera.h"

namespace Ui {
class Cartera;
}

// "Cartera": every client that owes, with its debt by the age of its
// invoices and the totals, the largest debt first; for the client chosen,
// its statement over a period, saved as PDF or as a workbook. Every role
// may look.
class Cartera : public QWidget {
    Q_OBJECT
public:
    explicit Cartera(QWidget* parent = nullptr);
    ~Cartera() override;

    enum AgingColumn { ColClient = 0, ColDocument, ColInvoices, Col30, Col60, Col90, ColOver90, ColTotal };
    enum StatementColumn { StDate = 0, StDocument, StDetail, StCharge, StCredit, StBalance };

    // Chooses the client with that key, as a click on its row does.
    void chooseClient(qint64 Id_Client);
    const C_Cartera::Statement& statement() const { return m_statement; }

private:
    void reloadAging();
    void reloadStatement();
    void writePdf();
    void writeWorkbook();

    std::unique_ptr<Ui::Cartera> ui;
    QList<C_Cartera::ClientDebt> m_debts;
    qint64 m_client = 0;
    C_Cartera::Statement m_statement;
};
