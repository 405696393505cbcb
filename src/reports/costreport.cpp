#include "costreport.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalStackedBarSeries>
#include <QLocale>
#include <QStackedBarSeries>
#include <QValueAxis>

#include "colors.h"
#include "cost_table.h"
#include "cost_workbook.h"
#include "formats.h"
#include "open_folder_button.h"
#include "paged_list.h"
#include "screen_support.h"
#include "ui_costreport.h"

namespace {

const QString kAllClients = QStringLiteral("Todos los clientes");
const QColor kOverrun(178, 34, 34);   // firebrick: cost more than invoiced
const QColor kSaving(46, 125, 50);    // green: cost less
const QColor kPriceRise(230, 126, 34); // orange: the part the prices' changes account for

// A short axis label: month and year, "03/26".
QString monthLabel(const QString& isoMonth) {
    const QDate first = QDate::fromString(isoMonth + QStringLiteral("-01"), Qt::ISODate);
    return first.isValid() ? first.toString(QStringLiteral("MM/yy")) : isoMonth;
}

QString shortened(const QString& text, int length) {
    return text.size() <= length ? text : text.left(length - 1) + QChar(0x2026);
}

QChart* newChart(const QString& title) {
    auto* chart = new QChart();
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

// The value axis counts thousands, so its labels stay short.
QValueAxis* thousandsAxis() {
    auto* axis = new QValueAxis();
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setTitleText(QStringLiteral("miles"));
    return axis;
}

void setThousandsRange(QValueAxis* axis, qreal low, qreal high) {
    axis->setRange(qMin<qreal>(0, low) / 1000, (high > 0 ? high : 1) / 1000);
    axis->applyNiceNumbers();
}

QBarSet* coloredSet(const QString& name, const QColor& color) {
    auto* set = new QBarSet(name);
    set->setColor(color);
    set->setBorderColor(color);
    return set;
}

void refill(QBarSet* set, const QList<qreal>& values) {
    set->remove(0, set->count());
    set->append(values);
}

}  // namespace

CostReport::CostReport(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::CostReport>()) {
    ui->setupUi(this);
    setFixedSize(size());
    ScreenSupport::styleGeneralLine(ui->LblhelpGeneral);
    ui->LblhelpGeneral->hide();
    m_openFolder = new OpenFolderButton(ui->LblhelpGeneral, this);
    const QRect line = ui->LblhelpGeneral->geometry();
    m_openFolder->setGeometry(line.right() + 8, line.y(), width() - line.right() - 18, line.height());
    for (QChartView* view : {ui->ChartMonths, ui->ChartMaterials}) view->setRenderHint(QPainter::Antialiasing);
    makeCharts();

    // The last twelve months, today included.
    const QDate today = QDate::currentDate();
    for (QDateEdit* box : {ui->DtpFrom, ui->DtpTo}) box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ui->DtpFrom->setDate(today.addMonths(-12).addDays(1));
    ui->DtpTo->setDate(today);
    fillClients();

    connect(ui->TabTables, &QTabWidget::currentChanged, this, [this] { fillTables(false); });
    connect(ui->BtnSearch, &QAbstractButton::clicked, this, &CostReport::Consult);
    connect(ui->BtnExport, &QAbstractButton::clicked, this, &CostReport::Export);
    connect(ui->BtnExit, &QAbstractButton::clicked, this, [this] { ScreenSupport::closeScreen(this); });
    ScreenSupport::prepareButtons(this);
    Consult();
    // Shown once filled: a chart in its view lays its axes out again at every
    // range and category the first consultation sets.
    ui->ChartMonths->setChart(m_monthsChart);
    ui->ChartMaterials->setChart(m_materialsChart);
}

CostReport::~CostReport() = default;

void CostReport::fillClients() {
    // Thousands of clients: the list reads them a page at a time as it is
    // scrolled, "Todos los clientes" (key 0) always first.
    auto* clients = new PagedList(ui->CbnClient);
    clients->setReader([](const QString&, const PagedList::Entry* after, int limit) {
        const RowTable rows = C_CostReport::Clients(after ? after->text : QString(), after ? after->key : 0, limit);
        QVector<PagedList::Entry> page;
        page.reserve(rows.rowCount());
        for (int r = 0; r < rows.rowCount(); ++r) page.append({rows.value(0, r).toLongLong(), rows.text(1, r)});
        return page;
    });
    clients->setLeading({{0, kAllClients}});
    clients->reload();
    ui->CbnClient->setModel(clients);
    ui->CbnClient->setCurrentIndex(0);
}

C_CostReport::Filter CostReport::filter() const {
    C_CostReport::Filter f;
    f.from = Formats::isoDate(ui->DtpFrom->date());
    f.to = Formats::isoDate(ui->DtpTo->date());
    f.client = ui->CbnClient->currentData().toLongLong();
    return f;
}

bool CostReport::Consult() {
    m_openFolder->setFile(QString());
    if (ui->DtpFrom->date() > ui->DtpTo->date()) {
        ScreenSupport::showFailure(ui->LblhelpGeneral,
                                   QStringLiteral("La fecha \"Desde\" es posterior a la fecha \"Hasta\": "
                                                  "corrija el periodo. No se consultó nada."));
        return false;
    }
    const C_CostReport::Filter f = filter();
    const RowTable jobs = C_CostReport::Jobs(f);
    // The materials come summed per supply and measure; the providers are
    // read only when their table is shown (or exported).
    m_consulted = f;
    m_materials = CostSheets::materials(C_CostReport::Offers(f, C_CostReport::PerMaterial));
    ui->GridList_Jobs->setSheet(CostSheets::jobs(jobs));
    // The tables under the other tabs are filled when they are shown (or exported).
    m_materialsDue = m_providersDue = m_sheetsDue = true;
    fillTables(false);
    m_months = CostSheets::months(jobs);
    drawMonths();
    drawMaterials(m_materials);

    const QString period = QStringLiteral("del %1 al %2").arg(Formats::shortDate(ui->DtpFrom->date()),
                                                              Formats::shortDate(ui->DtpTo->date()));
    if (jobs.isEmpty()) {
        ScreenSupport::showFailure(ui->LblhelpGeneral,
                                   QStringLiteral("No hay facturas conciliadas %1.").arg(period));
    } else {
        ScreenSupport::showSuccess(ui->LblhelpGeneral, QStringLiteral("%1 %2 conciliadas %3.")
                                                           .arg(QLocale().toString(jobs.rowCount()),
                                                                jobs.rowCount() == 1 ? QStringLiteral("factura")
                                                                                     : QStringLiteral("facturas"),
                                                                period));
    }
    return true;
}

void CostReport::makeCharts() {
    // Made once; each consultation refills their bars and labels rather than
    // building the charts again.
    m_over = coloredSet(QStringLiteral("Sobrecosto"), kOverrun);
    m_saved = coloredSet(QStringLiteral("Ahorro"), kSaving);
    auto* monthly = new QStackedBarSeries();
    monthly->append(m_over);
    monthly->append(m_saved);
    QChart* months = newChart(QStringLiteral("Diferencia mensual (facturado - comprado)"));
    months->addSeries(monthly);
    m_monthAxis = new QBarCategoryAxis();
    m_monthAxis->setTruncateLabels(false);
    months->addAxis(m_monthAxis, Qt::AlignBottom);
    monthly->attachAxis(m_monthAxis);
    m_monthAmounts = thousandsAxis();
    months->addAxis(m_monthAmounts, Qt::AlignLeft);
    monthly->attachAxis(m_monthAmounts);
    m_monthsChart = months;

    // Each material's overrun in its two parts, side by side in one bar: a
    // part below zero (a price that fell, say) is drawn to the left.
    m_priceOverruns = coloredSet(QStringLiteral("Por precios"), kPriceRise);
    m_overruns = coloredSet(QStringLiteral("Por lo demás"), kOverrun);
    auto* overruns = new QHorizontalStackedBarSeries();
    overruns->append(m_priceOverruns);
    overruns->append(m_overruns);
    QChart* materials = newChart(QStringLiteral("Materiales con mayor sobrecosto"));
    materials->addSeries(overruns);
    m_materialAxis = new QBarCategoryAxis();
    m_materialAxis->setTruncateLabels(false);
    QFont small = m_materialAxis->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_materialAxis->setLabelsFont(small);
    materials->addAxis(m_materialAxis, Qt::AlignLeft);
    overruns->attachAxis(m_materialAxis);
    m_materialAmounts = thousandsAxis();
    materials->addAxis(m_materialAmounts, Qt::AlignBottom);
    overruns->attachAxis(m_materialAmounts);
    m_materialsChart = materials;
}

void CostReport::drawMonths() {
    QList<qreal> over, saved;
    QStringList labels;
    qint64 low = 0;
    qint64 high = 0;
    for (const CostSheets::Month& m : m_months) {
        // The difference as the payments screen gives it: below zero is an overrun.
        const qint64 difference = m.figures.difference();
        over << qreal(qMin<qint64>(difference, 0)) / 1000;
        saved << qreal(qMax<qint64>(difference, 0)) / 1000;
        low = qMin(low, difference);
        high = qMax(high, difference);
        labels << monthLabel(m.month);
    }
    refill(m_over, over);
    refill(m_saved, saved);
    m_monthAxis->setCategories(labels);
    setThousandsRange(m_monthAmounts, qreal(low), qreal(high));
}

void CostReport::drawMaterials(const CostSheet& materials) {
    // The rows come largest overrun first; the difference (column 5) and
    // its part by the prices' changes (column 7) are below zero for an
    // overrun.
    m_top.clear();
    m_topPrice.clear();
    for (const QVariantList& row : materials.rows) {
        const qint64 overrun = -row.value(5).toLongLong();
        if (overrun <= 0 || m_top.size() >= chartedMaterials()) break;
        const QString measure = row.value(1).toString();
        m_top.append({measure.isEmpty() ? row.value(0).toString()
                                        : row.value(0).toString() + QStringLiteral(" · ") + measure,
                      overrun});
        m_topPrice.append(-row.value(7).toLongLong());
    }
    QList<qreal> byPrice, byRest;
    QStringList labels;
    qint64 low = 0;
    qint64 high = 0;
    // Bars are drawn from the bottom up: the largest goes last, on top.
    for (int i = m_top.size() - 1; i >= 0; --i) {
        const qint64 price = m_topPrice[i];
        const qint64 rest = m_top[i].second - price;
        byPrice << qreal(price) / 1000;
        byRest << qreal(rest) / 1000;
        labels << shortened(m_top[i].first, 32);
        // Stacked, the parts above zero add up on the right, those below on the left.
        high = qMax(high, qMax<qint64>(price, 0) + qMax<qint64>(rest, 0));
        low = qMin(low, qMin<qint64>(price, 0) + qMin<qint64>(rest, 0));
    }
    refill(m_priceOverruns, byPrice);
    refill(m_overruns, byRest);
    m_materialAxis->setCategories(labels);
    setThousandsRange(m_materialAmounts, qreal(low), qreal(high));
}

void CostReport::fillTables(bool all) {
    const QWidget* shown = ui->TabTables->currentWidget();
    if (m_materialsDue && (all || shown == ui->TabMaterials)) {
        ui->GridList_Materials->setSheet(m_materials);
        m_materialsDue = false;
    }
    if (m_providersDue && (all || shown == ui->TabProviders)) {
        ui->GridList_Providers->setSheet(
            CostSheets::providers(C_CostReport::Offers(m_consulted, C_CostReport::PerProvider)));
        m_providersDue = false;
    }
    if (m_sheetsDue && (all || shown == ui->TabSheets)) {
        ui->GridList_Sheets->setSheet(CostSheets::cutSheets(C_CostReport::CutSheets(m_consulted)));
        m_sheetsDue = false;
    }
}

bool CostReport::Export() {
    m_openFolder->setFile(QString());
    fillTables(true);
    const QVector<CostSheet> sheets = {ui->GridList_Jobs->sheet(), ui->GridList_Materials->sheet(),
                                       ui->GridList_Providers->sheet(), ui->GridList_Sheets->sheet()};
    if (sheets.first().rows.isEmpty()) {
        ScreenSupport::showFailure(ui->LblhelpGeneral,
                                   QStringLiteral("No hay facturas conciliadas que exportar: consulte otro periodo."));
        return false;
    }
    const ExportResult result =
        CostWorkbook::write(ui->DtpFrom->date(), ui->DtpTo->date(), ui->CbnClient->currentText(), sheets);
    if (!result.ok) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, result.message);
        return false;
    }
    ScreenSupport::showSuccess(ui->LblhelpGeneral, result.message);
    m_openFolder->setFile(result.path);
    return true;
}
