#pragma once

#include <QDate>
#include <QVector>
#include <QWidget>
#include <memory>

#include "c_costreport.h"
#include "cost_sheet.h"
#include "cost_sheets.h"

class CostTable;
class QChart;
class QBarCategoryAxis;
class QBarSet;
class QValueAxis;
class OpenFolderButton;

namespace Ui {
class CostReport;
}

// "Costos reales": what reconciled invoices were invoiced at and really cost
// in a period, for every client or one: per job, per material (with how much
// of each difference the prices' changes since the document account for)
// and per provider, the boards' sheets the cut lists computed against those
// bought, the monthly difference and the materials that ran over most, and
// the four tables exported to one workbook.
class CostReport : public QWidget {
    Q_OBJECT
public:
    explicit CostReport(QWidget* parent = nullptr);
    ~CostReport() override;

    // Reads and shows the report for the dates and client chosen. False, with
    // nothing changed and the reason on the general line, when the period
    // ends before it starts.
    bool Consult();
    // Writes the four tables as shown to a workbook; the outcome goes to the
    // general line.
    bool Export();

    C_CostReport::Filter filter() const;
    const QVector<CostSheets::Month>& months() const { return m_months; }
    // The materials in the overrun chart, largest first: "supply · measure"
    // and the overrun (bought minus invoiced).
    const QVector<QPair<QString, qint64>>& topOverruns() const { return m_top; }
    // Of each of those overruns, the part the prices' changes account for
    // (the rest of the bar is the remainder); same order.
    const QVector<qint64>& topPriceOverruns() const { return m_topPrice; }

    static int chartedMaterials() { return 7; }

private:
    void fillClients();
    // Fills the tables of the last consultation not filled yet: the one of
    // the tab shown, or all of them.
    void fillTables(bool all);
    void makeCharts();
    void drawMonths();
    void drawMaterials(const CostSheet& materials);

    std::unique_ptr<Ui::CostReport> ui;
    OpenFolderButton* m_openFolder = nullptr;
    C_CostReport::Filter m_consulted;  // of the tables shown
    CostSheet m_materials;
    bool m_materialsDue = false;
    bool m_providersDue = false;
    bool m_sheetsDue = false;
    QVector<CostSheets::Month> m_months;
    QVector<QPair<QString, qint64>> m_top;
    QVector<qint64> m_topPrice;
    // The charts' parts each consultation refills.
    QBarSet* m_over = nullptr;
    QBarSet* m_saved = nullptr;
    QBarCategoryAxis* m_monthAxis = nullptr;
    QValueAxis* m_monthAmounts = nullptr;
    QBarSet* m_overruns = nullptr;       // the rest of each overrun
    QBarSet* m_priceOverruns = nullptr;  // the part by the prices' changes
    QBarCategoryAxis* m_materialAxis = nullptr;
    QValueAxis* m_materialAmounts = nullptr;
    // The two charts, made by makeCharts() and shown in their views.
    QChart* m_monthsChart = nullptr;
    QChart* m_materialsChart = nullptr;
};
