#pragma once

#include <QWidget>
#include <memory>

#include "c_receipts.h"

namespace Ui {
class Receipts;
}

// "Recibos de caja": the invoices that still owe, found by number or client;
// for the one chosen, a payment recorded (date, amount, method, reference)
// and its receipts, each printed, saved as PDF or annulled. The query role
// only looks; the sales operator records but does not annul.
class Receipts : public QWidget {
    Q_OBJECT
public:
    explicit Receipts(QWidget* parent = nullptr);
    ~Receipts() override;

    enum InvoiceColumn {
        ColNumber = 0,
        ColDate,
        ColClient,
        ColTotal,
        ColDeposit,
        ColReceived,
        ColBalance
    };
    enum ReceiptColumn { RcNumber = 0, RcDate, RcAmount, RcMethod, RcReference, RcAuthor, RcState };

    // The invoice chosen (0 for none) and its figures as last read.
    const C_Receipts::InvoiceBalance& chosenInvoice() const { return m_invoice; }
    // Chooses the invoice with that key, as a click on its row does.
    void chooseInvoice(qint64 Id_Project);

private:
    void reloadInvoices();
    void showInvoice();
    void recordPayment();
    // The key of the receipt whose row is selected; 0 for none.
    qint64 selectedReceipt() const;
    void printReceipt();
    void writeReceiptPdf();
    void annulReceipt();
    void annulWith(qint64 Id_Receipt, const QString& reason);
    void refuse(const QString& text);
    void updateActions();

    std::unique_ptr<Ui::Receipts> ui;
    QString m_role;
    C_Receipts::InvoiceBalance m_invoice;
    QList<qint64> m_invoiceKeys;  // row r + 1 of GridInvoices
    QList<qint64> m_receiptKeys;  // row r + 1 of GridReceipts
};
