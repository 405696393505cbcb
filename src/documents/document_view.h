#pragma once

#include <QWidget>
#include <memory>

#include "c_documents.h"

class FlexGrid;

namespace Ui {
class DocumentView;
}

// One stored document, read-only: its heading, client, description, lines
// (with each line's real cost for a reconciled invoice), totals, deposit,
// balance and delivery date, the quotation it was made from or the invoices
// made from it, and who annulled it, when and why.
class DocumentView : public QWidget {
    Q_OBJECT
public:
    explicit DocumentView(QWidget* parent = nullptr);
    ~DocumentView() override;

    // Columns of the lines grid; the last three only for lines with a real cost.
    enum LineColumn {
        ColDescription = 0,
        ColMeasure,
        ColQuantity,
        ColUnit,
        ColTotal,
        ColProviderFact,
        ColRealCost,
        ColDifference,
    };

    void showDocument(const C_Documents::StoredDocument& d);
    void clear();
    const C_Documents::StoredDocument& document() const { return m_document; }
    FlexGrid* lines() const;

    // "FACTURA N° 12", as the heading and the messages name a document.
    static QString title(const QString& type, qint64 number);

private:
    void fillLines();

    std::unique_ptr<Ui::DocumentView> ui;
    C_Documents::StoredDocument m_document;
};
