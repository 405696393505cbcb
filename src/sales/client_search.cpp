#include "client_search.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLabel>

#include "c_crud_client.h"
#include "c_general_procedures.h"
#include "message_service.h"
#include "party_search_list.h"
#include "screen_opening.h"
#include "screen_support.h"
#include "twips.h"

ClientSearch::ClientSearch(QComboBox* list, QAbstractButton* byDocument, QAbstractButton* byName,
                           QAbstractButton* createClient, QObject* parent)
    : QObject(parent), m_list(list), m_byName(byName) {
    connect(byDocument, &QAbstractButton::clicked, this, &ClientSearch::Opdoc_Click);
    connect(byName, &QAbstractButton::clicked, this, &ClientSearch::OpName_Click);
    connect(createClient, &QAbstractButton::clicked, this, &ClientSearch::BtnCreateClient_Click);
    list->installEventFilter(this);
    // With thousands of clients, what is typed narrows a list of the entries
    // that hold it anywhere (a surname, part of a document number), whatever
    // its letter case and accents; the list itself is read as it is scrolled.
    m_clients = new PartySearchList(list, PartyStore::Clients);
}

QString ClientSearch::kind() const {
    return m_byName->isChecked() ? QStringLiteral("Name") : QStringLiteral("Doc");
}

void ClientSearch::fill(int widthTwips, bool byName) {
    m_createClient = 0;
    m_list->setFixedWidth(Twips::toPixelsX(widthTwips, m_list));
    m_clients->fill(byName);
}

void ClientSearch::Opdoc_Click() { fill(2500, false); }

void ClientSearch::OpName_Click() { fill(5865, true); }

bool ClientSearch::eventFilter(QObject* watched, QEvent* event) {
    // Back from creating a client: the list is rebuilt so that it is listed too.
    if (watched == m_list && event->type() == QEvent::FocusIn && m_createClient == 1) {
        if (m_byName->isChecked()) OpName_Click();
        else Opdoc_Click();
    }
    return QObject::eventFilter(watched, event);
}

void ClientSearch::BtnCreateClient_Click() {
    m_createClient = 1;
    ScreenOpening::open(QStringLiteral("ClientCreate"));
}

RowTable ClientSearch::find(QLabel* line, const QString& typeOperation, qint64* id) const {
    if (ScreenSupport::isNothingChosen(m_list)) {
        MessageService::show(QStringLiteral("no se ha seleccionado Cliente!!!"), QStringLiteral("Información!"),
                             MessageService::Exclamation);
        ScreenSupport::showFailure(line, QStringLiteral("Para poder generar la ") + typeOperation +
                                             QStringLiteral(" Debe almenos seleccionar un cliente por favor!"));
        return RowTable();
    }
    const RowTable client = C_CRUD_client::Charge_List_Client(kind(), m_list->currentText());
    if (!client.isEmpty() && id)
        *id = C_General_Procedures::Recover_Id(kind(), QStringLiteral("Client"), m_list->currentText());
    return client;
}
