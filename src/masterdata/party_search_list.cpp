/*
 * Feeds one combo box from the database through two paged models: one lists the entries in key
 * order for the list itself, the other those holding the typed text for its completer. The readers
 * of both look at the same name-or-number flag when they run, so fill() sets it before it reloads
 * either model.
 */
#include "party_search_list.h"

#include <QComboBox>

#include "list_completion.h"
#include "paged_list.h"
#include "screen_support.h"

namespace {

// The key travels with the text because the next page is asked for by the last key read, not by a
// row offset.
QVector<PagedList::Entry> entriesOf(const RowTable& rows) {
    QVector<PagedList::Entry> out;
    out.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) out.append({rows.value(0, r).toLongLong(), rows.text(1, r)});
    return out;
}

}  // namespace

PartySearchList::PartySearchList(QComboBox* list, PartyStore::Kind kind)
    : QObject(list), m_list(list), m_kind(kind), m_entries(new PagedList(list)), m_matches(new PagedList) {
    m_entries->setPageSize(pageSize());
    m_entries->setReader(
        [this](const QString&, const PagedList::Entry* after, int limit) {
            // With no entry read before, the page starts after key 0, below the first positive
            // key.
            return entriesOf(PartyStore::entries(m_kind, m_byName, QString(), after ? after->key : 0, limit));
        },
        [this](const QString& text) { return PartyStore::entryEqualTo(m_kind, m_byName, text); });
    m_matches->setPageSize(pageSize());
    m_matches->setReader([this](const QString& holding, const PagedList::Entry* after, int limit) {
        // Nothing typed offers nothing.
        if (holding.trimmed().isEmpty()) return QVector<PagedList::Entry>();
        return entriesOf(PartyStore::entries(m_kind, m_byName, holding, after ? after->key : 0, limit));
    });
    // The model first: an editable list hands its model to the completer it has.
    list->setModel(m_entries);
    ListCompletion::attach(list, m_matches);
}

void PartySearchList::fill(bool byName) {
    m_byName = byName;
    // What was typed for the other kind of entries is read afresh.
    m_matches->reload();
    m_entries->reload();
    ScreenSupport::resetList(m_list);
}

qint64 PartySearchList::countHolding(const QString& text) const {
    return PartyStore::countHolding(m_kind, m_byName, text);
}

QString PartySearchList::firstHolding(const QString& text) const {
    return PartyStore::entries(m_kind, m_byName, text, 0, 1).text(1, 0);
}

bool PartySearchList::isEntry(const QString& text) const {
    // The comparison makes the match exact: a stored "Ana" can answer for "ana", but "ana" is not
    // itself an entry.
    return !text.isEmpty() && m_entries->entryEqualTo(text) == text;
}

void PartySearchList::choose(const QString& entry) { ScreenSupport::showEntry(m_list, entry); }
