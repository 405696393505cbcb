#pragma once

#include <QObject>
#include <QString>

#include "party_store.h"

class PagedList;
class QComboBox;

// The search list of clients or providers (CbnSearch) over thousands of
// records: the list reads its entries, document numbers or names, a page at
// a time as it is scrolled, and what is typed is completed from the database
// (the entries holding it anywhere, letter case and accents aside). Neither
// opening a screen nor choosing the kind of search reads every record.
// Shared by the client and provider screens and the sales screens.
class PartySearchList : public QObject {
    Q_OBJECT
public:
    // Lives as long as the list; the list takes its entries from it.
    PartySearchList(QComboBox* list, PartyStore::Kind kind);

    // The document numbers, or the names, from the first page, with nothing
    // chosen ("Seleccione..." shown).
    void fill(bool byName);
    bool byName() const { return m_byName; }

    // The entries that hold text (letter case and accents aside): how many,
    // and the first of them (empty when none does).
    qint64 countHolding(const QString& text) const;
    QString firstHolding(const QString& text) const;
    // True when text is an entry, exactly as stored.
    bool isEntry(const QString& text) const;
    // Shows entry in the list, chosen when it is among the entries read.
    void choose(const QString& entry);

    // Entries read per page.
    static int pageSize() { return 100; }

private:
    QComboBox* m_list;
    PartyStore::Kind m_kind;
    bool m_byName = false;
    PagedList* m_entries;
    PagedList* m_matches;
};
