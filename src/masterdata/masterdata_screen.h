#pragma once

#include <QString>
#include <QWidget>
#include <QtGlobal>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;

// What the client, provider and user screens share: a search panel with two
// option buttons and a search list, a body panel, help labels, the general
// message line, the action button whose caption is the mode, and "SALIR".
// A screen sets up its form, then calls bindControls(); every control is
// found by its objectName.
class MasterDataScreen : public QWidget {
    Q_OBJECT
public:
    // The mode: the caption of BtnCreate, set by whoever opens the screen.
    QString mode() const;

public slots:
    // Runs after an opening command has set the mode: the lines of the
    // previous mode go, and the screen prepares its fields for the new one.
    void modeApplied();

protected:
    explicit MasterDataScreen(QWidget* parent);

    // firstOption is the option button beside OpName ("Opdoc" or "OpNick");
    // searchPanel the panel that holds them ("FrmClient" or "FrmUser").
    void bindControls(const char* firstOption, const char* searchPanel);

    // The screen's height in twips; while the search panel is hidden the
    // controls below it move up into its room and the screen is that much
    // shorter, so creating starts at the top.
    void setHeightTwips(int twips);

    template <class T>
    T* control(const char* name) const {
        T* found = findChild<T*>(QLatin1String(name));
        Q_ASSERT_X(found, "MasterDataScreen::control", name);
        return found;
    }

    // Empties the search list, sizes it and fills it with field 1 of
    // Datos_Charge(table, listMode); it then shows "Seleccione..." again.
    void fillSearchList(int widthTwips, const QString& table, const QString& listMode);
    // After a write: the search list is filled again for the chosen search
    // option, so it offers what is stored now.
    void refreshSearchList();
    // LblEditCrud is shown while the search list has nothing chosen.
    bool searchValueMissing();
    bool searchByName() const;

    // Hides every help label (LblEditCrud included) and the general line.
    void hideHelp();
    static void showWhen(QWidget* widget, bool shown);

    void showFailure(const QString& text);
    void showSuccess(const QString& text);

    // True when TxtDocument, as typed, equals a document number stored in
    // table; holder then receives the name of the record that has it.
    bool documentAlreadyStored(const QString& table, QString* holder = nullptr) const;
    // The logged-in user's id, the author of a write; -1 (and the refusal on
    // the general line) when the nick names no user.
    qint64 authorId();

    virtual void firstOptionClicked() = 0;
    virtual void OpName_Click() = 0;
    virtual void BtnSearch_Click() = 0;
    virtual void BtnCreate_Click() = 0;
    // What a screen itself does on a new mode, after the lines are hidden.
    virtual void enterMode() {}

    QComboBox* m_search = nullptr;
    QAbstractButton* m_firstOption = nullptr;
    QAbstractButton* m_opName = nullptr;
    QAbstractButton* m_create = nullptr;
    QWidget* m_body = nullptr;
    QLabel* m_editCrud = nullptr;
    QLabel* m_general = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_document = nullptr;
    QLineEdit* m_phone = nullptr;

private:
    void styleLabels();
    void placeBelowSearchPanel();

    QWidget* m_searchPanel = nullptr;
    int m_panelRoom = 0;
    int m_heightTwips = 0;
    // The controls below the search panel, with their designed tops.
    QList<QPair<QWidget*, int>> m_below;
};
