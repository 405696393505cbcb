/*
 * Lists the clients who owe, split by the age of the debt, and shows one chosen client's statement
 * for a range of dates. reloadAging fills m_debts, and the aging grid takes its rows from that
 * list by index, so the list has to be in place before the grid reloads. A click leads through
 * chooseClient to reloadStatement, which also runs when either date changes and leaves its result
 * in m_statement. Both exports write m_statement as it stands, without reading the account again.
 */
#include "cartera.h"

#include <QDateEdit>
#include <QPushButton>

#include "c_connections.h"
#include "c_general_procedures.h"
#include "c_workshop.h"
#include "colors.h"
#include "flex_grid.h"
#include "formats.h"
#include "paged_grid.h"
#include "row_pages.h"
#include "screen_support.h"
#include "statement_print.h"
#include "statement_workbook.h"
#include "ui_cartera.h"

namespace {

// Zero is written here as a plain 0 and does not reach Formats::money.
QString pesos(qint64 v) { return v == 0 ? QStringLiteral("0") : Formats::money(v); }

// The texts follow the order of AgingColumn and of the headings set in the constructor, from the
// name in column 0 to the total in column 7; a column added to one has to be added to the others.
QStringList agingTexts(const C_Cartera::ClientDebt& d) {
    return {d.name,          d.document,      QString::number(d.invoices), pesos(d.upTo30), pesos(d.upTo60),
            pesos(d.upTo90), pesos(d.over90), pesos(d.total())};
}

}  // namespace

Cartera::Cartera(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::Cartera>()) {
    ui->setupUi(this);
    setFixedSize(size());
    ScreenSupport::styleGeneralLine(ui->LblhelpGeneral);
    ui->LblhelpGeneral->hide();
    // The clients who owe are summed at once (the totals need them all), but
    // the grid shows them a page at a time as it is scrolled, so opening the
    // screen lays out one page however many clients owe.
    RowPages* aging = ui->GridAging->pages();
    aging->setHeadings({QStringLiteral("Cliente"), QStringLiteral("Documento"), QStringLiteral("Facturas"),
                        QStringLiteral("0 a 30 días"), QStringLiteral("31 a 60 días"),
                        QStringLiteral("61 a 90 días"), QStringLiteral("Más de 90 días"), QStringLiteral("Total")});
    // A row's key is its index in m_debts, so a page starts one past the last key shown: after key
    // 49 it begins at 50, and with no row before it at 0. Past the end of the list the page comes
    // back empty. The keys fit just the list they were read from, so a new m_debts needs the pages
    // reloaded.
    aging->setReader([this](const RowPages::Row* after, int limit) {
        QVector<RowPages::Row> page;
        for (int i = after ? after->key.toInt() + 1 : 0; i < m_debts.size() && page.size() < limit; ++i)
            page << RowPages::Row{agingTexts(m_debts.at(i)), i};
        return page;
    });
    ui->GridStatement->setHeadings({QStringLiteral("Fecha"), QStringLiteral("Documento"),
                                    QStringLiteral("Detalle"), QStringLiteral("Cargo"),
                                    QStringLiteral("Abono"), QStringLiteral("Saldo")});
    for (int c = ColInvoices; c <= ColTotal; ++c) aging->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    for (int c = StCharge; c <= StBalance; ++c)
        ui->GridStatement->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);

    const QDate today = QDate::currentDate();
    for (QDateEdit* box : {ui->DtFrom, ui->DtTo}) box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The dates are set before dateChanged is connected, so filling them does not run
    // reloadStatement; the call at the end of the constructor does, once both are in place.
    ui->DtFrom->setDate(today.addYears(-1));
    ui->DtTo->setDate(today);
    for (QDateEdit* box : {ui->DtFrom, ui->DtTo})
        connect(box, &QDateEdit::dateChanged, this, &Cartera::reloadStatement);
    // Grid row 0 holds the headings, so row 1 stands for m_debts.at(0); the range check drops
    // clicks on the headings.
    connect(ui->GridAging, &PagedGrid::cellClickedAt, this, [this](int row, int) {
        if (row >= 1 && row <= m_debts.size()) chooseClient(m_debts.at(row - 1).Id_Client);
    });
    // Clients read as the grid is scrolled may need wider columns.
    connect(ui->GridAging, &PagedGrid::rowsRead, this,
            [this](int first) { C_General_Procedures::fitColumnsInFrame(ui->GridAging, 400, first); });
    connect(ui->BtnPdf, &QPushButton::clicked, this, &Cartera::writePdf);
    connect(ui->BtnExcel, &QPushButton::clicked, this, &Cartera::writeWorkbook);
    connect(ui->BtnExit, &QPushButton::clicked, this, [this] { ScreenSupport::closeScreen(this); });
    ScreenSupport::prepareButtons(this);

    reloadAging();
    reloadStatement();
}

// Defined here because unique_ptr needs the complete Ui::Cartera to delete it, and the header just
// declares that class.
Cartera::~Cartera() = default;

void Cartera::reloadAging() {
    const QDate today = QDate::currentDate();
    ui->LblAsOf->setText(QStringLiteral("Cartera al %1").arg(Formats::shortDate(today)));
    // Must come before the pages reload, which takes its rows from m_debts.
    m_debts = C_Cartera::Aging(today);
    PagedGrid* grid = ui->GridAging;
    grid->setRedraw(false);
    grid->pages()->reload();
    // Summed over the whole list, not over the rows the grid has read so far.
    C_Cartera::ClientDebt sum;
    for (const C_Cartera::ClientDebt& d : m_debts) {
        sum.invoices += d.invoices;
        sum.upTo30 += d.upTo30;
        sum.upTo60 += d.upTo60;
        sum.upTo90 += d.upTo90;
        sum.over90 += d.over90;
    }
    C_General_Procedures::fitColumnsInFrame(grid);
    C_General_Procedures::pvSetColors(grid, Palette::BandBase, Palette::BandStripe);
    grid->setRedraw(true);
    // Two lines: the amounts of ten years' debts do not fit beside the counts.
    ui->LblTotals->setText(QStringLiteral("TOTAL: %1 clientes, %2 facturas\n0 a 30: $ %3 · 31 a 60: $ %4 · "
                                          "61 a 90: $ %5 · más de 90: $ %6 · total: $ %7")
                               .arg(m_debts.size())
                               .arg(sum.invoices)
                               .arg(pesos(sum.upTo30), pesos(sum.upTo60), pesos(sum.upTo90),
                                    pesos(sum.over90), pesos(sum.total())));
}

void Cartera::chooseClient(qint64 Id_Client) {
    m_client = Id_Client;
    reloadStatement();
}

void Cartera::reloadStatement() {
    FlexGrid* grid = ui->GridStatement;
    grid->setRows(1);
    // Empty, the grid still shows its headings whole.
    C_General_Procedures::fitColumnsInFrame(grid);
    // Emptied before the early returns below, so that the statement of an earlier client or period
    // does not stay behind when no client is chosen or the dates are crossed.
    m_statement = C_Cartera::Statement();
    const bool chosen = m_client > 0;
    ui->BtnPdf->setEnabled(chosen);
    ui->BtnExcel->setEnabled(chosen);
    if (!chosen) return;
    // Equal dates pass, as a period of one day.
    if (ui->DtFrom->date() > ui->DtTo->date()) {
        ScreenSupport::showFailure(ui->LblhelpGeneral,
                                   QStringLiteral("La fecha inicial es posterior a la final."));
        ui->BtnPdf->setEnabled(false);
        ui->BtnExcel->setEnabled(false);
        return;
    }
    ui->LblhelpGeneral->hide();
    m_statement = C_Cartera::Client_Statement(m_client, ui->DtFrom->date(), ui->DtTo->date());
    const C_Cartera::Statement& s = m_statement;
    ui->LblClient->setText(QStringLiteral("Estado de cuenta: %1 · debe $ %2").arg(s.clientName, pesos(s.closing())));
    grid->setRedraw(false);
    // Row 0 is the headings and row 1 the opening balance, so line r goes in row r + 2: three
    // lines take five rows, the last of them row 4.
    grid->setRows(int(s.lines.size()) + 2);
    grid->setTextMatrix(1, StDetail, QStringLiteral("SALDO ANTERIOR"));
    grid->setTextMatrix(1, StBalance, pesos(s.opening));
    for (int r = 0; r < s.lines.size(); ++r) {
        const C_Cartera::StatementLine& l = s.lines.at(r);
        const int row = r + 2;
        grid->setTextMatrix(row, StDate, Formats::shortDateFromIso(l.date));
        grid->setTextMatrix(row, StDocument, l.document);
        grid->setTextMatrix(row, StDetail, l.detail);
        // A zero charge or credit is left blank, while a zero balance is written as 0.
        grid->setTextMatrix(row, StCharge, l.charge ? pesos(l.charge) : QString());
        grid->setTextMatrix(row, StCredit, l.credit ? pesos(l.credit) : QString());
        grid->setTextMatrix(row, StBalance, pesos(l.balance));
    }
    C_General_Procedures::fitColumnsInFrame(grid);
    grid->setRedraw(true);
}

void Cartera::writePdf() {
    if (m_client <= 0) return;
    const ExportResult r = StatementPrint::writePdf(m_statement, C_Workshop::Heading(), C_Connections::dataFolder());
    if (r.ok)
        ScreenSupport::showSuccess(ui->LblhelpGeneral, r.message);
    else
        ScreenSupport::showFailure(ui->LblhelpGeneral, r.message);
}

void Cartera::writeWorkbook() {
    if (m_client <= 0) return;
    const ExportResult r = StatementWorkbook::write(m_statement, C_Connections::templateFolder(),
                                                    C_Connections::dataFolder());
    if (r.ok)
        ScreenSupport::showSuccess(ui->LblhelpGeneral, r.message);
    else
        ScreenSupport::showFailure(ui->LblhelpGeneral, r.message);
}
