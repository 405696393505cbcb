/*
 * Lists the quotations read for a period in a paged grid and adds up how much more they cost
 * today. Consult() replaces m_rows and then reloads the grid, whose reader formats pages out of
 * m_rows on demand. Each grid row's key is its index in m_rows, and openQuotation() uses it to get
 * from a click back to the quotation. So m_rows has to be in place before the grid reloads, and
 * its order must not change while those rows are shown.
 */
#include "stalequotations.h"

#include <QDateEdit>
#include <QLocale>
#include <QPushButton>

#include "c_general_procedures.h"
#include "colors.h"
#include "cost_figures.h"
#include "documents.h"
#include "formats.h"
#include "paged_grid.h"
#include "row_pages.h"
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

    // Ten years may hold thousands: the grid formats a page of the rows
    // read at a time, as it is scrolled; each row's key is its place.
    PagedGrid* grid = ui->GridList_Quotations;
    RowPages* pages = grid->pages();
    pages->setHeadings({QStringLiteral("Cotización"), QStringLiteral("Fecha"), QStringLiteral("Cliente"),
                        QStringLiteral("Materiales cotizados"), QStringLiteral("Materiales hoy"),
                        QStringLiteral("Diferencia"), QStringLiteral("Diferencia %"), QStringLiteral("Acción")});
    pages->setFixedText(ColAction, kAction);
    // The reader continues after the last row already read, or starts at 0 when there is none.
    // With a limit of 50 the first page holds indexes 0 to 49, and the row with key 49 makes the
    // next page start at 50.
    pages->setReader([this](const RowPages::Row* after, int limit) {
        QVector<RowPages::Row> page;
        const int first = after ? after->key.toInt() + 1 : 0;
        for (int i = first; i < m_rows.size() && i < first + limit; ++i) {
            const C_StaleQuotations::Quotation& q = m_rows.at(i);
            // When no percentage can be given, percent stays 0 and known tells percentText() that
            // this 0 is not a result.
            double percent = 0;
            const bool known = q.differencePercent(&percent);
            page.append({{QString::number(q.Id_Operator), Formats::shortDateFromIso(q.CreateDate.left(10)),
                          q.clientName, pesos(q.then()), pesos(q.now()), pesos(q.difference()),
                          CostFigures::percentText(known, percent), QString()},
                         i});
        }
        return page;
    });
    grid->setKeyboardColumn(ColAction);
    connect(grid, &PagedGrid::rowsRead, this,
            [this](int first) { C_General_Procedures::fitColumnsInFrame(ui->GridList_Quotations, 400, first); });

    // The last twelve months, today included, as the cost report.
    const QDate today = QDate::currentDate();
    for (QDateEdit* box : {ui->DtpFrom, ui->DtpTo}) box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Both ends count, hence the added day: on 15 March 2024 the period starts on 16 March 2023.
    // On 29 February 2024, addMonths() gives 28 February 2023 and the start is 1 March.
    ui->DtpFrom->setDate(today.addMonths(-12).addDays(1));
    ui->DtpTo->setDate(today);

    connect(grid, &PagedGrid::cellClickedAt, this, [this](int row, int) { openQuotation(row); });
    connect(ui->BtnSearch, &QAbstractButton::clicked, this, &StaleQuotations::Consult);
    connect(ui->BtnExit, &QAbstractButton::clicked, this, [this] { ScreenSupport::closeScreen(this); });
    ScreenSupport::prepareButtons(this);
    // Runs last because it needs the dates, the headings and the reader set above.
    Consult();
}

StaleQuotations::~StaleQuotations() = default;

bool StaleQuotations::Consult() {
    const QDate from = ui->DtpFrom->date();
    const QDate to = ui->DtpTo->date();
    // Equal dates pass and make a period of one day.
    if (from > to) {
        ScreenSupport::showFailure(ui->LblhelpGeneral,
                                   QStringLiteral("La fecha \"Desde\" es posterior a la fecha \"Hasta\": "
                                                  "corrija el periodo. No se consultó nada."));
        return false;
    }
    m_rows = C_StaleQuotations::Quotations(from, to);

    qint64 difference = 0;
    // The sum covers every row read, not just the pages the grid has formatted.
    for (const C_StaleQuotations::Quotation& q : m_rows) difference += q.difference();
    C_General_Procedures::reloadWithAction(ui->GridList_Quotations, ColAction, kAction);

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
    // Row 0 is refused, so data rows count from 1; the key is then checked against m_rows too.
    if (row < 1 || row >= ui->GridList_Quotations->Rows()) return;
    const int at = ui->GridList_Quotations->pages()->key(row).toInt();
    if (at < 0 || at >= m_rows.size()) return;
    auto* documents = qobject_cast<Documents*>(ScreenOpening::open(QStringLiteral("Documents")));
    if (!documents) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, QStringLiteral("No se pudo abrir \"Documentos\"."));
        return;
    }
    // The screen is opened by the project's key, not by the Id_Operator number shown in the first
    // column.
    documents->showDocument(m_rows.at(at).Id_Project);
}
