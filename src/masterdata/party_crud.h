#pragma once

#include <QString>
#include <QStringList>

#include "masterdata_screen.h"
#include "party_store.h"
#include "row_table.h"

class FlexGrid;
class PartySearchList;
class QComboBox;
class QLabel;
class QPlainTextEdit;

// The client and provider screens: create, modify or delete one record of
// the register, found by document number or by name. The two differ only in
// their table, data class, texts and heights, given by the Setup.
class PartyCrud : public MasterDataScreen {
    Q_OBJECT
public:
    // 1 when the input is incomplete or wrong, else 0. verificar 1 checks the
    // fields; anything else only the search value.
    int ValidateCampos(int verificar);
    void Insert();
    void Update();
    void Delete();
    void InsertGrid();
    void clear();
    void block();

    // The document type id of the record the last search loaded; what a
    // modification writes as the type.
    QString G_IdDocument;

protected:
    struct Setup {
        PartyStore::Kind kind;
        QString table;  // "Client" or "Provider"
        QString createCaption, modifyCaption, deleteCaption;
        QString searchMissing, actionMissing;
        QString duplicatePrefix;  // "el Cliente  "
        QString recordNoun;       // "el cliente", in the delete question
        QString pluralNoun;       // "clientes", when a name is held by several
        QString created, modified, deleted;
        QStringList headings;
        int loadHeight;  // twips
        int gridHeight;  // twips, once the grid has a row
        RowTable (*search)(const QString& kind, const QString& text);
        QString (*add)(const QString& Name, const QString& IdDocument, const QString& Documents,
                       const QString& StreetAddress, const QString& Phone, const QString& Email,
                       const QString& Observations, qint64 Id_User);
        QString (*update)(qint64 id, const QString& Name, const QString& IdDocument, const QString& Documents,
                          const QString& StreetAddress, const QString& Phone, const QString& Email,
                          const QString& Observations, qint64 Id_User);
        QString (*remove)(const QString& id);
    };

    PartyCrud(const Setup& setup, QWidget* parent);
    // The load procedure; runs once the form is set up.
    void Form_Load();

    void firstOptionClicked() override;  // Opdoc
    void OpName_Click() override;
    void BtnSearch_Click() override;
    void BtnCreate_Click() override;
    void enterMode() override;

private:
    QList<QWidget*> fields() const;
    // The grid row (from 1) of a record created here; 0 when it has none.
    int gridRowOf(qint64 id) const;
    void writeGridRow(int row);
    void finishGrid();
    QString searchKind() const;
    // The search list, sized, listing document numbers or names.
    void showSearchList(int widthTwips, bool byName);
    // The id of the record the search list names; 0 after the not-found warning.
    qint64 chosenId() const;
    // A name typed in full or in part, whatever its letter case and accents:
    // when one entry of the list holds it the list chooses that entry and
    // the search goes on (true); when several do, they are offered in the
    // list and the line asks to pick one (false).
    bool chooseByPartOfName();

    Setup m_setup;
    QComboBox* m_typeDocument = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_email = nullptr;
    QPlainTextEdit* m_observations = nullptr;
    QLabel* m_helpName = nullptr;
    QLabel* m_helpDoc = nullptr;
    QLabel* m_helpPhone = nullptr;
    QLabel* m_helpEmail = nullptr;
    FlexGrid* m_grid = nullptr;
    PartySearchList* m_parties = nullptr;
    // Set by ValidateCampos: the e-mail was the only thing refused.
    bool m_onlyEmailRefused = false;
    // The keys of the records the grid lists, in its row order.
    QList<qint64> m_gridIds;
};
