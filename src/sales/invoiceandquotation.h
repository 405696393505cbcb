#pragma once

#include <QDate>
#include <QString>
#include <QVector>
#include <QWidget>
#include <QtGlobal>
#include <memory>

#include "c_project.h"
#include "cost_figures.h"
#include "cut_list_record.h"
#include "document_sheet.h"
#include "export_result.h"
#include "project_totals.h"

class FlexGrid;
class OpenFolderButton;
class ClientSearch;
class SalePrinting;

namespace Ui {
class InvoiceAndQuotation;
}

// The screen on which the workshop prepares a quotation or an invoice for one
// client: the client from the register, material lines from the providers'
// offers, and the totals, deposit and balance they give. The mode is the
// document type in GType_operation ("Cotización" or "Factura"), set by the
// command that opens the screen.
class InvoiceAndQuotation : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString GType_operation READ GType_operation WRITE setGType_operation)
public:
    explicit InvoiceAndQuotation(QWidget* parent = nullptr);
    ~InvoiceAndQuotation() override;

    QString GType_operation() const { return m_typeOperation; }
    void setGType_operation(const QString& type);

    // The client loaded by the last "BUSCAR".
    QString GName() const { return m_name; }
    // The totals as last computed (all 0 before the first line).
    const ProjectTotals& totals() const { return m_totals; }
    // The row the next material line goes into (1 before the first line).
    qint64 Count_GOperative() const { return m_nextRow; }

    // Disables the found client's fields.
    void block();
    // 1 when a required value is missing, else 0. Check 1: a client chosen.
    // Check 2: the fields a document needs in the current mode, painted dark
    // red when missing.
    int ValidateCampos(int verificar);
    // Adds Value to the materials value (or, while a line is deleted, takes
    // it as the new materials value), recomputes and shows every total, the
    // balance included, and empties the quantity. False, with nothing
    // changed, when the rates are missing or a figure would not fit.
    bool Sum_Values(qint64 Value);
    // The balance: minuendo minus Operator.
    static qint64 Rest_Sald(qint64 minuendo, qint64 Operator);

    // The document the screen shows, as the project store takes it: the
    // amounts as computed and the lines that were not deleted. The client's
    // and the user's identifiers are left to the caller.
    C_Project::Document document() const;
    // The real material cost the lines can be expected to have, each line's
    // total scaled by what its supply and measure really cost before.
    qint64 expectedRealCost() const;

    // What the workbooks show, gathered from the screen; once saved, the
    // deposit is the one stored.
    DocumentSheet sheet() const;

    // True from a successful save until the document changes (a line added
    // or deleted, the description, days, deposit or VAT answer, another
    // client searched, another document type): meanwhile BtnCreate is
    // disabled, so one document is never stored twice by a second press.
    bool isSaved() const { return m_saved; }

    // A stored quotation to be invoiced, as the documents screen hands it
    // over: its client, description, days, VAT answer and lines, each line at
    // the price chosen for it; offerGone marks a line whose offer has left
    // the price list (it keeps its quoted price). supply and measure are
    // those of the line's offer, for its cost history (-1 when gone).
    struct CopiedLine {
        C_Project::Line line;
        int supply = -1;
        qint64 measure = -1;
        bool offerGone = false;
    };
    struct CopiedQuotation {
        qint64 Id_Quotation = 0;
        qint64 number = 0;
        qint64 Id_Client = 0;
        QString clientDocument;
        QString Description;
        qint64 TimeOfManufacture = 0;
        bool withIva = false;
        QList<CopiedLine> lines;
        CutListRecord cutList;  // the cut list stored with the quotation; empty for none
    };
    // Fills the screen, in invoice mode, with the quotation: the client as
    // "BUSCAR" finds it, the description, days and VAT answer, and its lines
    // in place of any shown (lines not yet stored are replaced only when the
    // user says so). The invoice, once saved, keeps the quotation's key.
    // False, with nothing taken, when the user keeps the lines shown or the
    // client cannot be found.
    bool takeQuotation(const CopiedQuotation& quotation);
    // The quotation the document on screen was made from; 0 for none.
    qint64 quotationKey() const { return m_quotationKey; }
    // The text colour of the lines whose offer has left the price list.
    static qint32 goneOfferColor();

    // One material line from an offer of supply and measure, added as a click
    // on an offer adds it: the line's total computed from its quantity and
    // unit price, the totals first (a line they cannot count is not added).
    // False, with nothing added, when no client was found or the totals
    // refuse the line.
    bool addOfferLine(const C_Project::Line& line, int supply, qint64 measure);
    // The cut list the lines were priced from ("Despiece"), stored with the
    // document; empty for none.
    void setCutList(const CutListRecord& list);
    const CutListRecord& cutList() const { return m_cutList; }
    // The document and client, as a cut list's plan is headed: "Cotización
    // N° 12 CLIENT NAME".
    QString jobTitle() const;

    // Store the document (with its lines, in one transaction) and write its
    // workbooks; the outcome goes to the general line.
    void G_Cotizacion();
    void G_Factura();
    void export_cotizacion();
    void export_factura();
    void export_CCobro();

protected:
    // Lines not yet stored are not lost without asking.
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void BtnSearch_Click();
    void CbnImputs_LostFocus();
    void CbnMeasure_LostFocus();
    void GridList_Input_Click(int row);
    void GridList_Operative_Click(int row);
    void TxtCast_Change();
    void TxtDaysEnd_Change();
    void vatAnswerChanged();
    void BtnCreate_Click();
    // "DESPIECE": the cut-list screen, working for this document.
    void openCutList();
    // A line already totalled into the grid; false when the totals refuse it.
    bool addLine(const C_Project::Line& line, const CostFigures& history);
    // The shared part of G_Cotizacion and G_Factura; false after the failure
    // line was shown.
    bool storeDocument();

    // Recomputes and shows the totals for materials value N.
    bool showTotals(qint64 N);
    // The rates the totals were computed with, under the lines.
    void showRates(const ProjectTotals::Rates& rates);
    // The saved state and what leaves it.
    void watchChanges();
    void setSaved(bool saved);
    void documentChanged() { setSaved(false); }
    void showBalance();
    // One material line into the lines grid at row m_nextRow, with the
    // offer it came from and that offer's cost history; the caller widens,
    // colours and totals.
    void appendLine(const C_Project::Line& line, const CostFigures& history);
    // Banded rows and the dark action column with its white word.
    void styleGrid(FlexGrid* grid, const QString& action);

    // Enter, Esc, the Alt letters, and Tab through every control in reading
    // order, the grids' action cells included.
    void prepareKeyboard();
    // The offer grid follows a choice made from the supply and measure lists
    // at once, by mouse or by keyboard.
    void followListChoices();
    // The supply and measure the lists name, as one text; empty unless both
    // name one of their entries.
    QString chosenMaterial() const;
    // The offer grid back to its heading row: it shows no supply and measure.
    void clearOffers();
    // True when the offer grid shows the offers of the lists' supply and
    // measure; otherwise it is refilled or emptied now and the answer is false.
    bool offersFollowLists();
    // The lines shown, as one text, to tell them from the lines last stored.
    QString linesText() const;
    bool hasUnsavedWork() const;

    std::unique_ptr<Ui::InvoiceAndQuotation> ui;
    QString m_typeOperation;
    bool m_saved = false;
    ClientSearch* m_clients = nullptr;  // the list, its kinds and Crear_client
    SalePrinting* m_printing = nullptr; // BtnPrint and BtnPdf, for the document last saved
    C_Project::Document m_stored;       // the document last saved, as stored
    qint64 m_nextRow = 1;     // Count_GOperative
    QString m_name;           // GName
    ProjectTotals m_totals;   // GValueNeto ... GVAbono
    int m_switchDelete = 0;   // GSwitch_Delete
    qint64 m_clientId = 0;    // the client the last "BUSCAR" loaded
    QDate m_openDate;         // the day the screen was opened
    OpenFolderButton* m_openFolder = nullptr;
    QVector<ExportResult> m_results;  // workbooks of the last save
    // The price entry behind each offer row and each line row, by grid row.
    QVector<qint64> m_offerPrices;
    QVector<qint64> m_linePrices;
    // The cost history of the offers shown, read when first asked for (a
    // line added, a tip shown), and of each line's offer.
    const CostFigures& offerHistory();
    CostFigures m_offerHistory;
    bool m_offerHistoryRead = true;  // nothing listed yet
    int m_offerSupply = -1;
    qint64 m_offerMeasure = -1;
    QVector<CostFigures> m_lineHistory;
    int m_measuresOf = -1;   // the supply whose measures the measure list holds
    QString m_offersFor;     // chosenMaterial() when the offer grid was filled
    QString m_storedLines;   // linesText() at the last successful save
    qint64 m_quotationKey = 0;  // the stored quotation the lines were taken from
    CutListRecord m_cutList;    // setCutList
    int m_copies = 0;           // quotations taken, so that a late history finds its own lines
};
