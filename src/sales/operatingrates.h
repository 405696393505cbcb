#pragma once

#include <QWidget>
#include <memory>

#include "project_totals.h"

class QLineEdit;

namespace Ui {
class OperatingRates;
}

// The operating rates every quotation and invoice is computed with: VAT in
// percent and the labour and profit factors applied to the materials value.
// Shows who changed them last and the earlier changes; a change is stored
// with its author and date.
class OperatingRates : public QWidget {
    Q_OBJECT
public:
    explicit OperatingRates(QWidget* parent = nullptr);
    ~OperatingRates() override;

    // The highest rates taken: a VAT above 100 % or a factor above 10 is a
    // slip of the keyboard, not a rate.
    static constexpr double maxIva() { return 100; }
    static constexpr double maxFactor() { return 10; }

    // Reads the three boxes; false after the refusal (naming the field) was
    // shown in a box and on the general line, with the focus in that field.
    bool ValidateCampos(ProjectTotals::Rates* rates);
    // Stores the boxes' rates as the new ones.
    void Update();

private:
    void load();
    void showHistory();
    bool readRate(QLineEdit* box, const QString& field, double max, double* value);
    void refuse(QLineEdit* box, const QString& text);

    std::unique_ptr<Ui::OperatingRates> ui;
    ProjectTotals::Rates m_stored;  // as last read
    bool m_haveRates = false;
};
