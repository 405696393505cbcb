/*
 * A table model that holds the rows read so far and puts a heading row above them. reload() and
 * fetchMore() both get their rows from readPage(), which hands the last held row to the reader as
 * the place to go on from and settles m_complete. Colours, fixed texts and alignments are kept per
 * column and looked up when data() is asked, so their setters only store a value and tell the view
 * to repaint. Installing a reader or a page size reads nothing; rows arrive after a reload().
 */
#include "row_pages.h"

#include <QBrush>
#include <QFont>

#include "colors.h"

namespace {

QFont boldFont() {
    QFont f;
    f.setBold(true);
    return f;
}

}  // namespace

RowPages::RowPages(QObject* parent) : QAbstractTableModel(parent) {}

void RowPages::setHeadings(const QStringList& headings) {
    beginResetModel();
    m_headings = headings;
    endResetModel();
}

QVector<RowPages::Row> RowPages::readPage() {
    if (!m_reader) {
        // Without a reader the table counts as fully read, so views stop asking for more.
        m_complete = true;
        return {};
    }
    // One more than a page tells whether anything follows it.
    QVector<Row> page = m_reader(m_rows.isEmpty() ? nullptr : &m_rows.constLast(), m_pageSize + 1);
    // With a page size of 100 the reader is asked for 101 rows. If 101 come, the last is dropped
    // and read again as the first of the next page, because that page starts after row 100; with
    // 100 or fewer the end is reached.
    m_complete = page.size() <= m_pageSize;
    if (!m_complete) page.resize(m_pageSize);
    return page;
}

void RowPages::reload() {
    beginResetModel();
    // Must come before readPage(), which starts from the first row only when m_rows is empty.
    m_rows.clear();
    m_rows = readPage();
    endResetModel();
}

void RowPages::setFixedText(int col, const QString& text) {
    m_fixed.insert(col, text);
    // Data rows are 1 to m_rows.size(); with none held there is no row 1 to announce.
    if (!m_rows.isEmpty()) emit dataChanged(index(1, col), index(int(m_rows.size()), col));
}

void RowPages::setColumnBackColor(int col, qint32 color) {
    if (color < 0) m_columnBack.remove(col);
    else m_columnBack.insert(col, color);
    if (!m_rows.isEmpty()) emit dataChanged(index(1, col), index(int(m_rows.size()), col), {Qt::BackgroundRole});
}

void RowPages::clearColumnBackColors() {
    m_columnBack.clear();
    if (!m_rows.isEmpty())
        emit dataChanged(index(1, 0), index(int(m_rows.size()), columnCount() - 1), {Qt::BackgroundRole});
}

void RowPages::setTextStyle(int col, qint32 color, const QString& text) {
    m_textStyles.insert(col, {color, text});
    // No role list here, since a style changes both the text colour and the alignment.
    if (!m_rows.isEmpty()) emit dataChanged(index(1, col), index(int(m_rows.size()), col));
}

void RowPages::setColumnAlignment(int col, Qt::Alignment alignment) {
    m_alignments.insert(col, int(alignment));
    // The range starts at the heading row, which exists even with no data rows, so no emptiness
    // check is needed.
    emit dataChanged(index(0, col), index(int(m_rows.size()), col), {Qt::TextAlignmentRole});
    emit headerDataChanged(Qt::Horizontal, col, col);
}

QString RowPages::text(int row, int col) const {
    if (col < 0 || col >= m_headings.size()) return QString();
    if (row == 0) return m_headings.at(col);
    if (row < 1 || row > m_rows.size()) return QString();
    // A fixed text hides what the reader gave for that column.
    const auto fixed = m_fixed.constFind(col);
    if (fixed != m_fixed.constEnd()) return *fixed;
    // value() gives an empty text when the row holds fewer cells than there are headings.
    return m_rows.at(row - 1).texts.value(col);
}

QVariant RowPages::key(int row) const {
    return row >= 1 && row <= m_rows.size() ? m_rows.at(row - 1).key : QVariant();
}

bool RowPages::removeDataRow(int row) {
    if (row < 1 || row > m_rows.size()) return false;
    beginRemoveRows(QModelIndex(), row, row);
    // Grid row 3 is m_rows[2]. Removing the last held row also makes the next page start after the
    // row above it.
    m_rows.removeAt(row - 1);
    endRemoveRows();
    return true;
}

int RowPages::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()) + 1; }

int RowPages::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_headings.size()); }

QVariant RowPages::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    const int row = index.row();
    const int col = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return text(row, col);
        case Qt::FontRole:
            return row == 0 ? QVariant(boldFont()) : QVariant();
        case Qt::BackgroundRole: {
            if (row == 0) return QVariant();
            const auto back = m_columnBack.constFind(col);
            return back == m_columnBack.constEnd() ? QVariant() : QVariant(QBrush(colorFromValue(*back)));
        }
        case Qt::ForegroundRole:
        case Qt::TextAlignmentRole: {
            const auto style = m_textStyles.constFind(col);
            // The comparison uses the text as shown, fixed text included. The heading is left out,
            // so a heading equal to the action word keeps its normal look.
            const bool styled = row >= 1 && style != m_textStyles.constEnd() && text(row, col) == style->text;
            if (role == Qt::ForegroundRole) return styled ? QVariant(QBrush(colorFromValue(style->color))) : QVariant();
            return styled ? int(Qt::AlignCenter) : m_alignments.value(col, int(Qt::AlignLeft | Qt::AlignVCenter));
        }
        default:
            return QVariant();
    }
}

QVariant RowPages::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
        case Qt::DisplayRole:
            return m_headings.value(section);
        case Qt::FontRole:
            return boldFont();
        case Qt::TextAlignmentRole:
            return m_alignments.value(section, int(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return QVariant();
    }
}

bool RowPages::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && !m_complete; }

void RowPages::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || m_complete) return;
    const QVector<Row> page = readPage();
    // An empty page must not reach beginInsertRows, whose last row would come before its first;
    // readPage() has already marked the table complete.
    if (page.isEmpty()) return;
    // With 100 data rows held, grid rows 0 to 100 exist and the new ones start at 101.
    const int first = int(m_rows.size()) + 1;
    beginInsertRows(QModelIndex(), first, first + int(page.size()) - 1);
    m_rows += page;
    endInsertRows();
}
