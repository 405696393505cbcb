#include "stalequotations.h"

#include <QDateEdit>
#include <QLocale>
#include <QPushButton>

#include "c_general_procedures.h"
#include "colors.h"
#include "cost_figures.h"
#include "documents.h"
#include "flex_grid.h"
#include "formats.h"
#include "screen_opening.h"
#include "screen_support.h"
#include "ui_stalequotations.h"

namespace {

const QString kAction = QStringLiteral("VER");

QString pesos(qint64 v) { return v == 0 ? QStringLiteral("0") : Formats::money(v); }

}  // namespace

StaleQuotations::StaleQuotations(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::StaleQuotations>()) {
    ui->setupUi(this);
    setFixedSize(size());
    ScreenSupport::styleGeneralLine(ui->LblhelpGeneral);
    ui->LblhelpGeneral->hide();

    FlexGrid* grid = ui->GridList_Quotations;
    const QStringList headings = {QStringLiteral("Cotización"),         QStringLiteral("Fecha"),
                                  QStringLiteral("Cliente"),            QStringLiteral("Materiales cotizados"),
                                  QStringLiteral("Materiales hoy"),     QStringLiteral("Diferencia"),
                                  QStringLiteral("Diferencia %"),       QStringLiteral("Acción")};
    grid->setRows(1);
    grid->setCols(headings.size());
    for (int c = 0; c < headings.size(); ++c) grid->setTextMatrix(0, c, headings[c]);
    for (int c = ColThen; c <= ColPercent; ++c) grid->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);

    // The last twelve months, today included, as the cost report.
    const QDate today = QDate::currentDate();
    for (QDateEdit* box : {ui->DtpFrom, ui->DtpTo}) box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ui->DtpFrom->setDate(today.addMonths(-12).addDays(1));
    ui->DtpTo->setDate(today);

    connect(grid, &FlexGrid::cellClickedAt, this, [this](int row, int) { openQuotation(row); });
    connect(ui->BtnSearch, &QAbstractButton::clicked, this, &StaleQuotations::Consult);
    connect(ui->BtnExit, &QAbstractButton::clicked, this, [this] { ScreenSupport::closeScreen(this); });
    ScreenSupport::prepareButtons(this);
    Consult();
}

StaleQuotations::~StaleQuotations() = default;

bool StaleQuotations::Consult() {
    const QDate from = ui->DtpFrom->date();
    const QDate to = ui->DtpTo->date();
    if (from > to) {
        ScreenSupport::showFailure(ui->LblhelpGeneral,
                                   QStringLiteral("La fecha \"Desde\" es posterior a la fecha \"Hasta\": "
                                                  "corrija el periodo. No se consultó nada."));
        return false;
    }
    m_rows = C_StaleQuotations::Quotations(from, to);

    FlexGrid* grid = ui->GridList_Quotations;
    grid->setRedraw(false);
    grid->setRows(int(m_rows.size()) + 1);
    qint64 difference = 0;
    for (int r = 0; r < m_rows.size(); ++r) {
        const C_StaleQuotations::Quotation& q = m_rows.at(r);
        const int row = r + 1;
        double percent = 0;
        const bool known = q.differencePercent(&percent);
        grid->setTextMatrix(row, ColNumber, QString::number(q.Id_Operator));
        grid->setTextMatrix(row, ColDate, Formats::shortDateFromIso(q.CreateDate.left(10)));
        grid->setTextMatrix(row, ColClient, q.clientName);
        grid->setTextMatrix(row, ColThen, pesos(q.then()));
        grid->setTextMatrix(row, ColNow, pesos(q.now()));
        grid->setTextMatrix(row, ColDifference, pesos(q.difference()));
        grid->setTextMatrix(row, ColPercent, CostFigures::percentText(known, percent));
        grid->setTextMatrix(row, ColAction, kAction);
        difference += q.difference();
    }
    C_General_Procedures::fitColumnsInFrame(grid);
    C_General_Procedures::pvSetColors(grid, Palette::BandBase, Palette::BandStripe);
    C_General_Procedures::pvSetColorsColumns(grid, ColAction, Palette::ButtonBack);
    C_General_Procedures::PaintText(grid, ColAction, Palette::ButtonText, kAction);
    grid->setRedraw(true);

    const QString period = QStringLiteral("del %1 al %2").arg(Formats::shortDate(from), Formats::shortDate(to));
    if (m_rows.isEmpty()) {
        ScreenSupport::showSuccess(ui->LblhelpGeneral,
                                   QStringLiteral("Ninguna cotización abierta %1 subió de precio.").arg(period));
    } else {
        ScreenSupport::showFailure(
            ui->LblhelpGeneral,
            QStringLiteral("%1 %2 %3 con precios desactualizados: hoy cuestan $ %4 más. Cotice de nuevo antes de "
                           "facturar.")
                .arg(QLocale().toString(m_rows.size()),
                     m_rows.size() == 1 ? QStringLiteral("cotización abierta") : QStringLiteral("cotizaciones abiertas"),
                     period, pesos(difference)));
    }
    return true;
}

void StaleQuotations::openQuotation(int row) {
    if (row < 1 || row > m_rows.size()) return;
    auto* documents = qobject_cast<Documents*>(ScreenOpening::open(QStringLiteral("Documents")));
    if (!documents) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, QStringLiteral("No se pudo abrir \"Documentos\"."));
        return;
    }
    documents->showDocument(m_rows.at(row - 1).Id_Project);
}
