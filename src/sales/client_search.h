#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

#include "row_table.h"

class PartySearchList;
class QAbstractButton;
class QComboBox;
class QLabel;

// The client search the sales screens share: the list of document numbers
// or names, its rebuilding after "CREAR CLIENTE", and "BUSCAR" itself.
class ClientSearch : public QObject {
    Q_OBJECT
public:
    ClientSearch(QComboBox* list, QAbstractButton* byDocument, QAbstractButton* byName,
                 QAbstractButton* createClient, QObject* parent);

    // "Name" when the list holds names, else "Doc".
    QString kind() const;
    // 1 while a client created from the screen may be missing from the list.
    int Crear_client() const { return m_createClient; }
    void reset() { m_createClient = 0; }

    // The client the list names, field 0 being the name (see
    // C_CRUD_client::Charge_List_Client), and its key in *id. With nothing
    // chosen: the warning box and "Para poder generar la <type> Debe almenos
    // seleccionar un cliente por favor!" on line; an empty table either way
    // when there is no such client.
    RowTable find(QLabel* line, const QString& typeOperation, qint64* id) const;

    void Opdoc_Click();
    void OpName_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(int widthTwips, bool byName);
    void BtnCreateClient_Click();

    QComboBox* m_list;
    QAbstractButton* m_byName;
    PartySearchList* m_clients;
    int m_createClient = 0;
};
