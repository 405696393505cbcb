/*
 * Edits cells of one worksheet in its parsed XML, leaving alone what it does not need to touch.
 * load checks the document and finds sheetData; the setters parse an address, get or create the
 * cell through Impl::cell and Impl::row, clear its old content and write the new value. Rows and
 * cells must stay in ascending order, and both lookups repair missing or repeated numbers on their
 * way. xml() turns the tree back into bytes and drops cached formula results as it does so.
 */
#include "xlsx_sheet.h"

#include <QLocale>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

#include "cell_address.h"
#include "xlsx_xml.h"

using namespace XlsxXml;

// worksheet and sheetData are handles into doc, so they are valid only as long as doc lives and is
// not reloaded.
struct XlsxSheet::Impl {
    QString name;
    QString part;
    pugi::xml_document doc;
    pugi::xml_node worksheet;
    pugi::xml_node sheetData;
    std::string prefix;  // the namespace prefix the sheet's elements carry, with its colon
    bool date1904 = false;
    bool changed = false;

    // New elements must carry the sheet's own prefix: with the prefix x: a row is written as
    // x:row. Without it they would fall outside the sheet's namespace.
    std::string tag(const char* local) const { return prefix + local; }

    pugi::xml_node row(int index);
    pugi::xml_node cell(const CellAddress& address);
    int defaultStyle(pugi::xml_node row, int column) const;
    void widenDimension(const CellAddress& address);
    static void clearValue(pugi::xml_node cell);
    // The value element of a cell, placed before its extLst, if any.
    static pugi::xml_node addValue(pugi::xml_node cell, const std::string& tag) {
        const pugi::xml_node ext = childElement(cell, "extLst");
        return ext ? cell.insert_child_before(tag.c_str(), ext) : cell.append_child(tag.c_str());
    }
};

namespace {

// Characters XML 1.0 cannot carry are left out rather than making the sheet
// unreadable.
QString xmlSafe(const QString& text) {
    // Works on UTF-16 units, so a character stored as a surrogate pair passes through with both
    // halves. Tab, line feed and carriage return are the control characters kept.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
            continue;
        out.append(c);
    }
    return out;
}

int intAttribute(pugi::xml_node node, const char* name, int fallback) {
    const pugi::xml_attribute a = node.attribute(name);
    return a ? a.as_int(fallback) : fallback;
}

}  // namespace

// Rows in sheetData stand in ascending order; a row without a number follows
// the one before it. Every row passed on the way gets its number written, so
// an inserted row cannot shift the rows after it.
pugi::xml_node XlsxSheet::Impl::row(int index) {
    // Finds the row or inserts it in order. With rows numbered 1, none and 5, asking for 3 numbers
    // the second one 2 and puts the new row before 5.
    int previous = 0;
    for (pugi::xml_node r = sheetData.first_child(); r; r = r.next_sibling()) {
        if (!isElement(r, "row")) continue;
        int current = intAttribute(r, "r", 0);
        // Catches a missing number, read as 0, as well as a repeated or falling one.
        if (current <= previous) {
            current = previous + 1;
            setAttribute(r, "r", QByteArray::number(current).constData());
        }
        if (current == index) return r;
        if (current > index) {
            pugi::xml_node added = sheetData.insert_child_before(tag("row").c_str(), r);
            added.append_attribute("r") = index;
            return added;
        }
        previous = current;
    }
    pugi::xml_node added = sheetData.append_child(tag("row").c_str());
    added.append_attribute("r") = index;
    return added;
}

// The style a new cell takes: its row's when the row has one, else its
// column's, else the default.
int XlsxSheet::Impl::defaultStyle(pugi::xml_node row, int column) const {
    // A row's s attribute applies to its empty cells only when customFormat is set.
    if (row.attribute("customFormat").as_bool() && row.attribute("s"))
        return row.attribute("s").as_int();
    for (pugi::xml_node cols = worksheet.first_child(); cols; cols = cols.next_sibling()) {
        if (!isElement(cols, "cols")) continue;
        for (pugi::xml_node col = cols.first_child(); col; col = col.next_sibling()) {
            // min and max are both included and count from 1: min 2 and max 4 cover columns B to
            // D.
            if (isElement(col, "col") && column >= col.attribute("min").as_int() &&
                column <= col.attribute("max").as_int())
                return col.attribute("style").as_int(0);
        }
    }
    return 0;
}

// Returns the cell at the address, creating it in column order when absent. A cell that exists
// keeps its style, while a new one gets it from defaultStyle. The caller must pass a valid
// address.
pugi::xml_node XlsxSheet::Impl::cell(const CellAddress& address) {
    pugi::xml_node r = row(address.row());
    const QByteArray wanted = address.toString().toLatin1();
    int previous = 0;
    pugi::xml_node before;
    for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
        if (!isElement(c, "c")) {
            // Only extLst may follow the cells.
            before = c;
            break;
        }
        CellAddress at = CellAddress::parse(QString::fromLatin1(c.attribute("r").value()));
        // An address that does not parse or names another row counts as 0 and is rewritten below
        // from its position: after A1 in row 1, such a cell becomes B1.
        int column = at.isValid() && at.row() == address.row() ? at.column() : 0;
        if (column <= previous) {
            column = previous + 1;
            setAttribute(c, "r",
                         CellAddress(address.row(), column).toString().toLatin1().constData());
        }
        if (column == address.column()) return c;
        if (column > address.column()) {
            before = c;
            break;
        }
        previous = column;
    }
    pugi::xml_node added =
        before ? r.insert_child_before(tag("c").c_str(), before) : r.append_child(tag("c").c_str());
    added.append_attribute("r") = wanted.constData();
    const int style = defaultStyle(r, address.column());
    // Style 0 is the default, so it need not be written.
    if (style != 0) added.append_attribute("s") = style;

    // The row's span of columns is only a hint, but it must cover its cells.
    if (pugi::xml_attribute spans = r.attribute("spans")) {
        // A span of 2:5 becomes 2:7 when a cell is added in column 7. An attribute listing several
        // spans splits into more than two pieces and is left as it is.
        const QList<QByteArray> ends = QByteArray(spans.value()).split(':');
        if (ends.size() == 2) {
            const int from = qMin(ends[0].toInt(), address.column());
            const int to = qMax(ends[1].toInt(), address.column());
            spans = QByteArray::number(from).append(':').append(QByteArray::number(to)).constData();
        }
    }
    widenDimension(address);
    return added;
}

// Stretches the sheet's stated used range to take in a new cell: B2:D10 with E1 added becomes
// B1:E10. A single address counts as both ends. A missing or unreadable range is left alone.
void XlsxSheet::Impl::widenDimension(const CellAddress& address) {
    pugi::xml_node dimension = childElement(worksheet, "dimension");
    if (!dimension) return;
    const QStringList ends = QString::fromUtf8(dimension.attribute("ref").value()).split(u':');
    const CellAddress first = CellAddress::parse(ends.value(0));
    const CellAddress last = ends.size() > 1 ? CellAddress::parse(ends[1]) : first;
    if (!first.isValid() || !last.isValid()) return;
    const CellAddress from(qMin(first.row(), address.row()),
                           qMin(first.column(), address.column()));
    const CellAddress to(qMax(last.row(), address.row()), qMax(last.column(), address.column()));
    const QString ref = from.toString() + u':' + to.toString();
    setAttribute(dimension, "ref", ref.toLatin1().constData());
}

void XlsxSheet::Impl::clearValue(pugi::xml_node cell) {
    for (pugi::xml_node c = cell.first_child(); c;) {
        // Fetched before the removal, since a removed node no longer leads to its sibling.
        const pugi::xml_node next = c.next_sibling();
        if (isElement(c, "f") || isElement(c, "v") || isElement(c, "is")) cell.remove_child(c);
        c = next;
    }
    // Without t a cell is numeric, which setNumber relies on. cm and vm point to metadata that
    // belonged to the old content.
    cell.remove_attribute("t");
    cell.remove_attribute("cm");
    cell.remove_attribute("vm");
}

XlsxSheet::XlsxSheet(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
XlsxSheet::~XlsxSheet() = default;

QString XlsxSheet::name() const {
    return d->name;
}

// The text is stored inside the cell, so the workbook's shared strings need no change. A formula
// in the cell is replaced. False, with nothing changed, for a bad address.
bool XlsxSheet::setText(const QString& address, const QString& text) {
    const CellAddress a = CellAddress::parse(address);
    if (!a.isValid()) return false;
    pugi::xml_node c = d->cell(a);
    Impl::clearValue(c);
    // Set only after clearValue, which would remove it again.
    c.append_attribute("t") = "inlineStr";
    const QString safe = xmlSafe(text);
    pugi::xml_node t = Impl::addValue(c, d->tag("is")).append_child(d->tag("t").c_str());
    // Without this mark a reader may drop spaces at the ends of the text.
    if (!safe.isEmpty() && (safe.front().isSpace() || safe.back().isSpace()))
        t.append_attribute("xml:space") = "preserve";
    t.text().set(safe.toUtf8().constData());
    d->changed = true;
    return true;
}

bool XlsxSheet::setNumber(const QString& address, double value) {
    const CellAddress a = CellAddress::parse(address);
    // Infinity and NaN have no form in a sheet. They are refused before the cell lookup, so a
    // refused call does not leave an empty cell behind.
    if (!a.isValid() || !std::isfinite(value)) return false;
    pugi::xml_node c = d->cell(a);
    Impl::clearValue(c);
    // The fewest digits that read back as the same double, with a decimal point in any locale: 0.1
    // is written as 0.1.
    const QByteArray digits = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    Impl::addValue(c, d->tag("v")).text().set(digits.constData());
    d->changed = true;
    return true;
}

bool XlsxSheet::setDate(const QString& address, const QDate& date) {
    if (!date.isValid()) return false;
    // Day 0 of the 1900 system stands at 1899-12-30 because that system counts
    // a 29 February 1900 that never was; before March 1900 its numbers differ.
    const QDate base = d->date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // 2024-01-01 gives 45292 in the 1900 system and 43830 in the 1904 one. The cell shows as a
    // date only if its style has a date format, which is not set here.
    const qint64 serial = base.daysTo(date);
    // 61 is 1 March 1900, the first day on which this count and the 1900 system agree; earlier
    // dates are refused.
    if (serial < (d->date1904 ? 0 : 61)) return false;
    return setNumber(address, double(serial));
}

bool XlsxSheet::setBlank(const QString& address) {
    const CellAddress a = CellAddress::parse(address);
    if (!a.isValid()) return false;
    // The cell is created when absent, so blanking an empty address still adds a styled cell.
    Impl::clearValue(d->cell(a));
    d->changed = true;
    return true;
}

bool XlsxSheet::set(const WorkbookCell& cell) {
    switch (cell.kind) {
        case WorkbookCell::Text:
            return setText(cell.address, cell.text);
        case WorkbookCell::Number:
            return setNumber(cell.address, cell.number);
        case WorkbookCell::Date:
            return setDate(cell.address, cell.date);
        case WorkbookCell::Blank:
            break;
    }
    return setBlank(cell.address);
}

std::unique_ptr<XlsxSheet> XlsxSheet::load(const QString& name, const QString& part,
                                           const QByteArray& xml, bool date1904) {
    auto impl = std::make_unique<Impl>();
    // The declaration is kept as a node so that xml() can write it back. Text of spaces alone is
    // kept where it is an element's only child, as in a cell holding one space; indentation
    // between elements is dropped.
    const pugi::xml_parse_result parsed = impl->doc.load_buffer(
        xml.constData(), size_t(xml.size()),
        pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single);
    if (!parsed) return nullptr;
    impl->worksheet = impl->doc.document_element();
    if (!isElement(impl->worksheet, "worksheet")) return nullptr;
    impl->prefix = prefixOf(impl->worksheet);
    // Required, because every setter reaches its cell through sheetData.
    impl->sheetData = childElement(impl->worksheet, "sheetData");
    if (!impl->sheetData) return nullptr;
    impl->name = name;
    impl->part = part;
    impl->date1904 = date1904;
    return std::unique_ptr<XlsxSheet>(new XlsxSheet(std::move(impl)));
}

QString XlsxSheet::part() const {
    return d->part;
}

bool XlsxSheet::changed() const {
    return d->changed;
}

namespace {
struct ByteWriter : pugi::xml_writer {
    QByteArray out;
    void write(const void* data, size_t size) override {
        out.append(static_cast<const char*>(data), qsizetype(size));
    }
};
}  // namespace

// Though const, this changes the tree: each formula cell loses its stored result, which may no
// longer fit the edited cells. Until a spreadsheet program calculates and saves the book, code
// that reads cached values, as XlsxReader does, finds those cells empty.
QByteArray XlsxSheet::xml() const {
    for (pugi::xml_node r = d->sheetData.first_child(); r; r = r.next_sibling()) {
        for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
            if (!isElement(c, "c") || !childElement(c, "f")) continue;
            while (pugi::xml_node v = childElement(c, "v")) c.remove_child(v);
        }
    }
    ByteWriter writer;
    // format_no_declaration only stops pugixml from adding a declaration of its own; one read by
    // load is still written.
    d->doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.out;
}
