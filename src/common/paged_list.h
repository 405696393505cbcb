#pragma once

#include <QAbstractListModel>
#include <QVector>
#include <functional>

// The entries of a long list kept in the database, read a page at a time: a
// list or a completion pop-up that shows them reads the first page when it is
// filled and each further page only when it is scrolled to, so that filling
// it costs the same for a hundred entries as for twenty thousand. Holding a
// text, only the entries that hold it (letter case and accents aside) are
// read. The SQL stays in the data class that gives the reader.
class PagedList : public QAbstractListModel {
    Q_OBJECT
public:
    struct Entry {
        qint64 key = 0;
        QString text;
    };
    // At most limit entries following after (from the first when after is
    // null) that hold the text holding (every entry when it is empty), in
    // the list's order.
    using Reader = std::function<QVector<Entry>(const QString& holding, const Entry* after, int limit)>;
    // The entry whose text is text, letter case and accents aside; an empty
    // text when there is none.
    using Finder = std::function<QString(const QString& text)>;

    // Each entry's text without accents and letter case (FoldedText), which
    // a completion matches typed texts against; Qt::UserRole is its key.
    static int foldedRole() { return Qt::UserRole + 64; }

    explicit PagedList(QObject* parent = nullptr);

    void setReader(Reader reader, Finder finder = {});
    // Entries shown before those read, always (a "Todos" choice).
    void setLeading(const QVector<Entry>& leading);
    void setPageSize(int entries) { m_pageSize = qMax(1, entries); }
    int pageSize() const { return m_pageSize; }

    // The first page again, of the entries holding holding.
    void reload(const QString& holding = QString());
    // Reloads only when the text held changes.
    void hold(const QString& holding);
    const QString& holding() const { return m_holding; }
    // True once every entry has been read.
    bool complete() const { return m_complete; }

    QString entryEqualTo(const QString& text) const;
    const Entry& entry(int row) const { return m_entries.at(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    // The next page after the entries held; sets m_complete.
    QVector<Entry> readPage();

    Reader m_reader;
    Finder m_finder;
    QVector<Entry> m_leading;
    QVector<Entry> m_entries;
    QString m_holding;
    int m_pageSize = 100;
    bool m_complete = true;
    // Folded texts, made once per entry as the completion asks for them.
    mutable QVector<QString> m_folded;
};
