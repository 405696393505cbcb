#pragma once

#include "printed_document.h"

#include <QWidget>
#include <memory>

#include "c_documents.h"

class AnnulDialog;

namespace Ui {
class Documents;
}

// "Documentos": every stored quotation, invoice and quick sale, newest first,
// narrowed as the user types by number, client, type, state and dates, read a
// page at a time. One click (or Enter) shows a document read-only; from there
// a quotation is invoiced and an invoice or quick sale annulled, by the roles
// that may. Every role may look.
class Documents : public QWidget {
    Q_OBJECT
public:
    explicit Documents(QWidget* parent = nullptr);
    ~Documents() override;

    enum ListColumn {
        ColType = 0,
        ColNumber,
        ColDate,
        ColClient,
        ColTotal,
        ColDeposit,
        ColBalance,
        ColState,
        ColAuthor,
        ColAction,
    };

    // The filter as the controls set it.
    C_Documents::Filter filter() const;
    // The document on view; found() is false while none is.
    const C_Documents::StoredDocument& shownDocument() const;
    // Shows the stored document with that key, as a click on its row does.
    void showDocument(qint64 Id_Project);

signals:
    // The print and PDF buttons (BtnPrint, BtnPdf) ask for the document on
    // view, shownDocument(); whoever prints enables them and answers.
    void printRequested();
    void pdfRequested();

private:
    void prepareFilters();
    void reloadList();
    void chooseRow(int row);
    void updateActions();
    void invoiceQuotation();
    // "DESPIECE": the cut list stored with the document on view, read-only.
    void showCutList();
    void annulDocument();
    void annulWith(const QString& reason);
    void refuse(const QString& text);
    // The document on view as it is printed, with the workshop's heading.
    PrintedDocument printedDocument() const;
    void printShown();
    void writeShownPdf();

    std::unique_ptr<Ui::Documents> ui;
    QString m_role;                // the signed-in user's role alias
    C_Documents::Filter m_filter;  // the filter the rows read so far were read with
};
