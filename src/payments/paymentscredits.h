#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;

namespace Ui {
class PaymentsCredits;
}

// Reconciles an open invoice: lists the invoices still "inicial", shows the
// lines of the one chosen, takes the provider's invoice number and the real
// cost of each line, and finally stores the reconciliation and closes the
// invoice.
class PaymentsCredits : public QWidget {
    Q_OBJECT
public:
    explicit PaymentsCredits(QWidget* parent = nullptr);
    ~PaymentsCredits() override;

    // Grid columns of the detail grid.
    enum DetailColumn {
        ColMaterial = 0,
        ColTotal = 4,
        ColAction = 5,
        ColProviderFact = 6,
        ColRealCost = 7,
        ColDifference = 8,
    };

protected:
    // Entries not yet stored are not lost without asking.
    void closeEvent(QCloseEvent* event) override;

private:
    // Enter, Esc, the Alt letters, and the grids' action cells by keyboard.
    void prepareKeyboard();
    bool hasUnsavedWork() const;
    void load();
    void loadInvoices();
    void chooseInvoice(int row);
    void chooseLine(int row);
    void enterLine();
    void finishProject();
    // The detail panel without an invoice to work on: nothing left to enter
    // or close until another invoice is chosen.
    void closeDetail();
    // Takes a closed invoice out of the invoice grid.
    void removeInvoice(const QString& number);
    void clearEntryBoxes();
    void updateTotals();
    void setEntryEnabled(bool on);

    std::unique_ptr<Ui::PaymentsCredits> ui;

    // Lines of the invoice on show entered since it was chosen; a line entered
    // again counts once.
    qint32 CountItems = 0;
    // Detail row of the line chosen last; 0 while none is chosen.
    qint32 G_PosDetail = 0;
    // Project key of the invoice on show; 0 while none is.
    qint64 G_IdProject = 0;
};
