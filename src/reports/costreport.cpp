#include "costreport.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QLocale>
#include <QStackedBarSeries>
#include <QValueAxis>

#include "colors.h"
#include "cost_table.h"
#include "cost_workbook.h"
#include "formats.h"
#include "open_folder_button.h"
#include "screen_support.h"
#include "ui_costreport.h"

namespace {

const QString kAllClients = QStringLiteral("Todos los clientes");
const QColor kOverrun(178, 34, 34);   // firebrick: cost more than invoiced
const QColor kSaving(46, 125, 50);    // green: cost less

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
QValueAxis* thousandsAxis(qreal low, qreal high) {
    auto* axis = new QValueAxis();
    axis->setRange(qMin<qreal>(0, low) / 1000, (high > 0 ? high : 1) / 1000);
    axis->applyNiceNumbers();
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setTitleText(QStringLiteral("miles"));
    return axis;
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

    // The last twelve months, today included.
    const QDate today = QDate::currentDate();
    for (QDateEdit* box : {ui->DtpFrom, ui->DtpTo}) box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ui->DtpFrom->setDate(today.addMonths(-12).addDays(1));
    ui->DtpTo->setDate(today);
    fillClients();

    connect(ui->BtnSearch, &QAbstractButton::clicked, this, &CostReport::Consult);
    connect(ui->BtnExport, &QAbstractButton::clicked, this, &CostReport::Export);
    connect(ui->BtnExit, &QAbstractButton::clicked, this, [this] { ScreenSupport::closeScreen(this); });
    ScreenSupport::prepareButtons(this);
    Consult();
}

CostReport::~CostReport() = default;

void CostReport::fillClients() {
    ui->CbnClient->clear();
    ui->CbnClient->addItem(kAllClients, qint64(0));
    const RowTable clients = C_CostReport::Clients();
    for (int r = 0; r < clients.rowCount(); ++r)
        ui->CbnClient->addItem(clients.text(1, r), clients.value(0, r).toLongLong());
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
    const RowTable offers = C_CostReport::Offers(f);
    const CostSheet materials = CostSheets::materials(offers);
    ui->GridList_Jobs->setSheet(CostSheets::jobs(jobs));
    ui->GridList_Materials->setSheet(materials);
    ui->GridList_Providers->setSheet(CostSheets::providers(offers));
    m_months = CostSheets::months(jobs);
    drawMonths();
    drawMaterials(materials);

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

void CostReport::drawMonths() {
    auto* over = new QBarSet(QStringLiteral("Sobrecosto"));
    auto* saved = new QBarSet(QStringLiteral("Ahorro"));
    over->setColor(kOverrun);
    over->setBorderColor(kOverrun);
    saved->setColor(kSaving);
    saved->setBorderColor(kSaving);
    QStringList labels;
    qint64 low = 0;
    qint64 high = 0;
    for (const CostSheets::Month& m : m_months) {
        // The difference as the payments screen gives it: below zero is an overrun.
        const qint64 difference = m.figures.difference();
        *over << qreal(qMin<qint64>(difference, 0)) / 1000;
        *saved << qreal(qMax<qint64>(difference, 0)) / 1000;
        low = qMin(low, difference);
        high = qMax(high, difference);
        labels << monthLabel(m.month);
    }
    auto* series = new QStackedBarSeries();
    series->append(over);
    series->append(saved);
    QChart* chart = newChart(QStringLiteral("Diferencia mensual (facturado - comprado)"));
    chart->addSeries(series);
    auto* months = new QBarCategoryAxis();
    months->setTruncateLabels(false);
    months->append(labels);
    chart->addAxis(months, Qt::AlignBottom);
    series->attachAxis(months);
    QValueAxis* amounts = thousandsAxis(qreal(low), qreal(high));
    chart->addAxis(amounts, Qt::AlignLeft);
    series->attachAxis(amounts);
    QChart* old = ui->ChartMonths->chart();
    ui->ChartMonths->setChart(chart);
    delete old;
}

void CostReport::drawMaterials(const CostSheet& materials) {
    // The rows come largest overrun first; the difference (column 5) is
    // below zero for an overrun.
    m_top.clear();
    for (const QVariantList& row : materials.rows) {
        const qint64 overrun = -row.value(5).toLongLong();
        if (overrun <= 0 || m_top.size() >= chartedMaterials()) break;
        const QString measure = row.value(1).toString();
        m_top.append({measure.isEmpty() ? row.value(0).toString()
                                        : row.value(0).toString() + QStringLiteral(" · ") + measure,
                      overrun});
    }
    auto* set = new QBarSet(QStringLiteral("Sobrecosto"));
    set->setColor(kOverrun);
    set->setBorderColor(kOverrun);
    QStringList labels;
    qint64 high = 0;
    // Bars are drawn from the bottom up: the largest goes last, on top.
    for (int i = m_top.size() - 1; i >= 0; --i) {
        *set << qreal(m_top[i].second) / 1000;
        labels << shortened(m_top[i].first, 32);
        high = qMax(high, m_top[i].second);
    }
    auto* series = new QHorizontalBarSeries();
    series->append(set);
    QChart* chart = newChart(QStringLiteral("Materiales con mayor sobrecosto"));
    chart->legend()->hide();
    chart->addSeries(series);
    auto* names = new QBarCategoryAxis();
    names->setTruncateLabels(false);
    QFont small = names->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    names->setLabelsFont(small);
    names->append(labels);
    chart->addAxis(names, Qt::AlignLeft);
    series->attachAxis(names);
    QValueAxis* amounts = thousandsAxis(0, qreal(high));
    chart->addAxis(amounts, Qt::AlignBottom);
    series->attachAxis(amounts);
    QChart* old = ui->ChartMaterials->chart();
    ui->ChartMaterials->setChart(chart);
    delete old;
}

bool CostReport::Export() {
    m_openFolder->setFile(QString());
    const QVector<CostSheet> sheets = {ui->GridList_Jobs->sheet(), ui->GridList_Materials->sheet(),
                                       ui->GridList_Providers->sheet()};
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
