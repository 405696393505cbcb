/*
 * Holds the leading entries followed by those read so far, and asks the reader for more as the
 * view scrolls. reload() starts again from the first page and fetchMore() appends the next, both
 * through readPage(), which also settles m_complete. m_folded runs parallel to m_entries, so
 * whatever changes the entries must resize it too.
 */
#include "paged_list.h"

#include "folded_text.h"

PagedList::PagedList(QObject* parent) : QAbstractListModel(parent) {}

void PagedList::setReader(Reader reader, Finder finder) {
    m_reader = std::move(reader);
    m_finder = std::move(finder);
}

void PagedList::setLeading(const QVector<Entry>& leading) {
    beginResetModel();
    // Takes off the old leading entries only: with 1 leading and 100 read, setting 2 new ones
    // leaves 102.
    m_entries.remove(0, qMin(m_leading.size(), m_entries.size()));
    m_leading = leading;
    m_entries = m_leading + m_entries;
    m_folded.clear();
    m_folded.resize(m_entries.size());
    endResetModel();
}

QVector<PagedList::Entry> PagedList::readPage() {
    if (!m_reader) {
        m_complete = true;
        return {};
    }
    // Leading entries do not come from the reader, so with nothing else held it starts from the
    // first.
    const Entry* after = m_entries.size() > m_leading.size() ? &m_entries.constLast() : nullptr;
    // One more than a page tells whether anything follows it.
    QVector<Entry> page = m_reader(m_holding, after, m_pageSize + 1);
    // With pages of 100, 101 are asked for: getting 101 keeps 100 and leaves more to read, getting
    // 100 or fewer ends the list.
    m_complete = page.size() <= m_pageSize;
    if (!m_complete) page.resize(m_pageSize);
    return page;
}

void PagedList::reload(const QString& holding) {
    beginResetModel();
    m_holding = holding;
    // Must come before readPage(), which would otherwise continue after the old last entry.
    m_entries = m_leading;
    m_entries += readPage();
    m_folded.clear();
    m_folded.resize(m_entries.size());
    endResetModel();
}

void PagedList::hold(const QString& holding) {
    // Also reads again when the last read brought nothing, even for the same text.
    if (holding != m_holding || m_entries.size() == m_leading.size()) reload(holding);
}

QString PagedList::entryEqualTo(const QString& text) const {
    if (text.trimmed().isEmpty()) return QString();
    const QString key = FoldedText::of(text);
    // Entries already held are tried first; the finder is asked only when none matches.
    for (const Entry& e : m_entries)
        if (FoldedText::of(e.text) == key) return e.text;
    return m_finder ? m_finder(text) : QString();
}

int PagedList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_entries.size()); }

QVariant PagedList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size()) return QVariant();
    const Entry& e = m_entries.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole) return e.text;
    if (role == Qt::UserRole) return e.key;
    if (role == foldedRole()) {
        QString& folded = m_folded[index.row()];
        // A null string marks a text not folded yet.
        if (folded.isNull()) folded = FoldedText::of(e.text);
        return folded;
    }
    return QVariant();
}

bool PagedList::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && !m_complete; }

void PagedList::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || m_complete) return;
    const QVector<Entry> page = readPage();
    if (page.isEmpty()) return;
    const int first = int(m_entries.size());
    beginInsertRows(QModelIndex(), first, first + int(page.size()) - 1);
    m_entries += page;
    m_folded.resize(m_entries.size());
    endInsertRows();
}
