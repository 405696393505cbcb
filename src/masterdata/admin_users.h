#pragma once

#include "masterdata_screen.h"

class QAbstractButton;
class QComboBox;
class QLabel;

// The users who log in: create them, or modify one found by name or alias.
// Passwords are stored hashed and never shown again.
class Admin_Users : public MasterDataScreen {
    Q_OBJECT
public:
    explicit Admin_Users(QWidget* parent = nullptr);

    // 1 when the input is incomplete, else 0. validar 1 checks the seven
    // fields, 2 the search value; anything else accepts.
    int ValidateCampos(int validar);
    void Insert();
    void Update();

    // The role a modification writes: read by a search, replaced by the
    // role list's entry whenever the list loses the focus. -1 while unknown.
    qint64 G_IdRolls = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    void Form_Load();
    void firstOptionClicked() override;  // OpNick
    void OpName_Click() override;
    void BtnSearch_Click() override;
    void BtnCreate_Click() override;
    void enterMode() override;
    // Clears the failed logins of the user the search loaded, so that the
    // next login need not wait (the modify mode's "DESBLOQUEAR").
    void BtnUnlock_Click();

private:
    bool isCreating() const;
    void checkPasswords();
    // Refuses, with a box and the general line, a nick that a user other
    // than exceptId already has.
    bool nickTaken(qint64 exceptId);

    QLineEdit* m_nick = nullptr;
    QComboBox* m_roll = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_password2 = nullptr;
    QAbstractButton* m_unlock = nullptr;
    // The stored nick of the user the last search loaded.
    QString m_loadedNick;
};
