#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtGlobal>
#include <memory>

class ClientSearch;
class SalePrinting;

namespace Ui {
class Sale_Easy;
}

// A quick sale: one amount and a description for a client, stored as a
// project of type "Venta" (settled at once) with one placeholder line.
class Sale_Easy : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString GType_operation READ GType_operation WRITE setGType_operation)
public:
    explicit Sale_Easy(QWidget* parent = nullptr);
    ~Sale_Easy() override;

    QString GType_operation() const { return m_typeOperation; }
    void setGType_operation(const QString& type) { m_typeOperation = type; }

    // 1 when the client, the description or the amount is missing (painted
    // dark red), else 0. Check 1: a client chosen.
    int ValidateCampos(int verificar);
    // Stores the sale; the outcome goes to the general line. Its receipt can
    // then be printed or written as a PDF.
    void G_Venta();
    // True from a stored sale until its amount or description changes or a
    // client is searched again: meanwhile "VENTA" is disabled, so a second
    // press does not store the same sale again.
    bool isSaved() const { return m_saved; }

protected:
    // A sale typed and not stored is not lost without asking.
    void closeEvent(QCloseEvent* event) override;

private:
    // Enter, Esc, the Alt letters, and Tab through the controls in reading order.
    void prepareKeyboard();
    // The description and amount, as one text, to tell them from the sale last stored.
    QString saleText() const;
    bool hasUnsavedWork() const;
    void BtnSearch_Click();
    void BtnCreate_Click();
    void TxtValue_Change();
    void setSaved(bool saved);
    void saleChanged() { setSaved(false); }

    std::unique_ptr<Ui::Sale_Easy> ui;
    ClientSearch* m_clients = nullptr;
    SalePrinting* m_printing = nullptr;  // BtnPrint and BtnPdf, for the sale last stored
    QStringList m_client;                // name, document, address, phone of the client found
    QString m_typeOperation;
    qint64 m_clientId = 0;  // the client the last "BUSCAR" loaded
    qint64 m_amount = 0;    // TxtValue as a whole number
    QDate m_openDate;
    bool m_saved = false;
    QString m_storedSale;   // saleText() at the last successful save
};
