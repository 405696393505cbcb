#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QVector>
#include <functional>

// The rows of a long grid kept in the database, read a page at a time as the
// view reaches them: opening the grid reads one page however many rows there
// are. As in FlexGrid, row 0 is the heading row, so data rows count from 1.
// Colours belong to columns and to action words, not to cells, so rows read
// later or moved up by a removal show them without any cell being written.
// The SQL stays in the data class that gives the reader.
class RowPages : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Row {
        QStringList texts;  // the cells as shown, from column 0
        QVariant key;       // what the reader needs to read on after this row
    };
    // At most limit rows following after (from the first when it is null).
    using Reader = std::function<QVector<Row>(const Row* after, int limit)>;

    explicit RowPages(QObject* parent = nullptr);

    void setHeadings(const QStringList& headings);
    void setReader(Reader reader) { m_reader = std::move(reader); }
    void setPageSize(int rows) { m_pageSize = qMax(1, rows); }
    int pageSize() const { return m_pageSize; }
    // The first page again.
    void reload();
    // True once every row has been read.
    bool complete() const { return m_complete; }

    // Every data row of column col shows text (an action word such as "BUSCAR").
    void setFixedText(int col, const QString& text);
    // The background of column col's data rows; -1 for none.
    void setColumnBackColor(int col, qint32 color);
    // No column keeps a background of its own.
    void clearColumnBackColors();
    // Cells of column col that hold text exactly: that text colour, centred.
    void setTextStyle(int col, qint32 color, const QString& text);
    // Every cell of column col, the heading's too, aligned so (left and
    // centred vertically when not set).
    void setColumnAlignment(int col, Qt::Alignment alignment);

    QString text(int row, int col) const;
    QVariant key(int row) const;
    // Takes data row row out; the rows below move up. False when there is no such row.
    bool removeDataRow(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct TextStyle {
        qint32 color;
        QString text;
    };
    QVector<Row> readPage();

    Reader m_reader;
    QStringList m_headings;
    QVector<Row> m_rows;  // the data rows; row r of the grid is m_rows[r - 1]
    QHash<int, QString> m_fixed;
    QHash<int, qint32> m_columnBack;
    QHash<int, TextStyle> m_textStyles;
    QHash<int, int> m_alignments;
    int m_pageSize = 100;
    bool m_complete = true;
};
