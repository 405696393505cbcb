#pragma once

#include <QVector>
#include <QWidget>
#include <memory>

#include "c_stalequotations.h"

namespace Ui {
class StaleQuotations;
}

// "Cotizaciones con precios desactualizados": the open quotations of a period
// whose materials cost more today than when they were quoted, with what they
// were quoted at, what they come to now and the difference, so the workshop
// can quote again before invoicing. A row opens its quotation in
// "Documentos", from where it is invoiced at today's prices.
class StaleQuotations : public QWidget {
    Q_OBJECT
public:
    explicit StaleQuotations(QWidget* parent = nullptr);
    ~StaleQuotations() override;

    enum Column { ColNumber = 0, ColDate, ColClient, ColThen, ColNow, ColDifference, ColPercent, ColAction };

    // Reads and shows the quotations of the dates chosen; false, with nothing
    // changed and the reason on the general line, when the period ends
    // before it starts.
    bool Consult();
    const QVector<C_StaleQuotations::Quotation>& quotations() const { return m_rows; }

private:
    // Opens the quotation of grid row row in "Documentos".
    void openQuotation(int row);

    std::unique_ptr<Ui::StaleQuotations> ui;
    QVector<C_StaleQuotations::Quotation> m_rows;
};
