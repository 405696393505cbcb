/*
 * Reads the first sheet of a zipped workbook held in memory into rows of text. Package opens the
 * archive and parses single parts; findParts follows the workbook's relationships to the sheet and
 * the shared strings. The shared strings must be loaded before the sheet, because its cells refer
 * to them by index. readFirstSheet then walks rows and cells in ascending order and fills gaps
 * with empty entries, so list positions match sheet positions.
 */
#include "xlsx_reader.h"

#include <zip.h>

#include <QDir>
#include <pugixml.hpp>

#include "cell_address.h"
#include "formats.h"
#include "xlsx_xml.h"

using namespace XlsxXml;

namespace {

// Parts larger than this are no price list; a hostile package may claim any size.
const zip_uint64_t kLargestPart = 64 * 1024 * 1024;

// Owns the libzip handle for one archive; copying is barred because two owners would discard it
// twice.
class Package {
public:
    // The 0 tells libzip not to free the buffer. It reads straight from the caller's bytes, so
    // these must outlive the Package.
    explicit Package(const QByteArray& bytes) {
        zip_error_t e;
        zip_error_init(&e);
        zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &e);
        m_archive = source ? zip_open_from_source(source, ZIP_RDONLY, &e) : nullptr;
        // Opening takes over the source only when it succeeds; after a failure it is still ours to
        // free.
        if (!m_archive && source) zip_source_free(source);
        zip_error_fini(&e);
    }
    ~Package() {
        // zip_discard closes the archive without writing anything back.
        if (m_archive) zip_discard(m_archive);
    }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    bool isOpen() const { return m_archive != nullptr; }
    bool has(const QString& part) const {
        return m_archive && zip_name_locate(m_archive, part.toUtf8().constData(), 0) >= 0;
    }
    // Gives false for a part that is absent, states no size, is larger than kLargestPart, comes
    // out short or is not well-formed XML. The size is checked before the buffer is allocated, so
    // a huge claim costs no memory.
    bool readXml(const QString& part, pugi::xml_document* doc) const {
        if (!m_archive) return false;
        const QByteArray name = part.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(m_archive, name.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            st.size > kLargestPart)
            return false;
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen(m_archive, name.constData(), 0);
        if (!f) return false;
        const zip_int64_t got = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        if (got != zip_int64_t(st.size)) return false;
        // load_buffer keeps its own copy, so data may go out of scope. parse_ws_pcdata keeps text
        // made only of spaces, which a cell may hold.
        return doc->load_buffer(data.constData(), size_t(data.size()), pugi::parse_default | pugi::parse_ws_pcdata);
    }

private:
    zip_t* m_archive = nullptr;
};

// Makes a relationship target into an archive name, which has no leading slash: from xl,
// worksheets/sheet1.xml gives xl/worksheets/sheet1.xml, and /xl/sharedStrings.xml gives
// xl/sharedStrings.xml. Steps above the root are dropped.
QString resolvePart(const QString& fromFolder, const QString& target) {
    QString path = target.startsWith(u'/') ? target.mid(1) : fromFolder + u'/' + target;
    path = QDir::cleanPath(path);
    while (path.startsWith(QLatin1String("../"))) path = path.mid(3);
    return path;
}

// The text of a string item: its plain text, or its runs' texts joined.
QString itemText(pugi::xml_node item) {
    // Only elements named r are joined, so phonetic hints, which stand in rPh elements, stay out
    // of the text.
    if (pugi::xml_node t = childElement(item, "t")) return QString::fromUtf8(t.text().get());
    QString out;
    for (pugi::xml_node r = item.first_child(); r; r = r.next_sibling())
        if (isElement(r, "r"))
            if (pugi::xml_node t = childElement(r, "t")) out += QString::fromUtf8(t.text().get());
    return out;
}

// The relationship targets of the workbook, by id, and the shared strings' part.
struct WorkbookParts {
    QString firstSheet;
    QString sharedStrings;
};

bool findParts(const Package& package, WorkbookParts* parts) {
    pugi::xml_document workbook, rels;
    const QString workbookPart = QStringLiteral("xl/workbook.xml");
    if (!package.readXml(workbookPart, &workbook)) return false;
    pugi::xml_node sheets = childElement(workbook.document_element(), "sheets");
    pugi::xml_node sheet = sheets ? childElement(sheets, "sheet") : pugi::xml_node();
    // Looked up by local name because the attribute is namespaced, usually as r:id, and the prefix
    // may differ. It is the key into the relationships below.
    const QString sheetId = sheet ? QString::fromUtf8(attributeByLocalName(sheet, "id").value()) : QString();
    // Missing or unreadable relationships are no failure in themselves; the usual part names are
    // tried afterwards.
    if (package.readXml(QStringLiteral("xl/_rels/workbook.xml.rels"), &rels)) {
        for (pugi::xml_node r = rels.document_element().first_child(); r; r = r.next_sibling()) {
            if (!isElement(r, "Relationship")) continue;
            const QString target = resolvePart(QStringLiteral("xl"), QString::fromUtf8(r.attribute("Target").value()));
            if (QString::fromUtf8(r.attribute("Id").value()) == sheetId) parts->firstSheet = target;
            // Only the end of the type is compared, since the address before it differs between
            // the strict and transitional forms of the format.
            if (QString::fromUtf8(r.attribute("Type").value()).endsWith(QLatin1String("/sharedStrings")))
                parts->sharedStrings = target;
        }
    }
    // Packages written without relationships still name their parts the usual way.
    if (parts->firstSheet.isEmpty() && package.has(QStringLiteral("xl/worksheets/sheet1.xml")))
        parts->firstSheet = QStringLiteral("xl/worksheets/sheet1.xml");
    if (parts->sharedStrings.isEmpty() && package.has(QStringLiteral("xl/sharedStrings.xml")))
        parts->sharedStrings = QStringLiteral("xl/sharedStrings.xml");
    return !parts->firstSheet.isEmpty();
}

}  // namespace

bool XlsxReader::readFirstSheet(const QByteArray& bytes, int maxRows, QList<QStringList>* rows, QString* why) {
    rows->clear();
    Package package(bytes);
    if (!package.isOpen()) {
        *why = QStringLiteral("no es un libro .xlsx (el paquete no se puede abrir)");
        return false;
    }
    WorkbookParts parts;
    if (!findParts(package, &parts)) {
        *why = QStringLiteral("no es un libro .xlsx (no tiene hojas)");
        return false;
    }
    QStringList shared;
    // Having no shared strings part is valid: the sheet may hold only numbers and inline strings.
    if (!parts.sharedStrings.isEmpty()) {
        pugi::xml_document doc;
        if (!package.readXml(parts.sharedStrings, &doc)) {
            *why = QStringLiteral("sus textos no se pueden leer");
            return false;
        }
        // Cells refer to items by position, so an empty item must still add an entry or later
        // indexes would shift.
        for (pugi::xml_node si = doc.document_element().first_child(); si; si = si.next_sibling())
            if (isElement(si, "si")) shared << itemText(si);
    }
    pugi::xml_document sheet;
    if (!package.readXml(parts.firstSheet, &sheet)) {
        *why = QStringLiteral("su primera hoja no se puede leer");
        return false;
    }
    pugi::xml_node data = childElement(sheet.document_element(), "sheetData");
    for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
        if (!isElement(row, "row")) continue;
        // A row without a number follows the one before it. After row 1, a row numbered 4 first
        // adds two empty rows, so that it lands at index 3.
        const int number = row.attribute("r").as_int(rows->size() + 1);
        if (number <= rows->size()) continue;  // rows out of order are no sheet a program writes
        while (rows->size() < number - 1 && rows->size() <= maxRows) rows->append(QStringList());
        // The filling above stops at maxRows + 1 entries, so a row numbered 1000000 cannot make
        // the list grow without bound.
        if (rows->size() > maxRows) return true;
        QStringList cells;
        for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
            if (!isElement(c, "c")) continue;
            const CellAddress address = CellAddress::parse(QString::fromUtf8(c.attribute("r").value()));
            const int column = address.isValid() ? address.column() : cells.size() + 1;
            // A cell at or before a column already filled is skipped. Otherwise gaps are filled
            // below: with only A read, a cell in D adds two empty texts before its own.
            if (column < cells.size() + 1) continue;
            const QString type = QString::fromUtf8(c.attribute("t").value());
            const QString value = QString::fromUtf8(childElement(c, "v").text().get());
            QString text;
            if (type == QLatin1String("s")) {
                bool ok = false;
                // An index that is no number or lies outside the list gives an empty text rather
                // than failing the sheet.
                const int index = value.toInt(&ok);
                text = ok && index >= 0 && index < shared.size() ? shared[index] : QString();
            } else if (type == QLatin1String("inlineStr")) {
                text = itemText(childElement(c, "is"));
            } else if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("b")) {
                // Formula strings, error codes and booleans stay as stored, so a true cell reads
                // 1.
                text = value;
            } else {
                bool ok = false;
                const double number = value.toDouble(&ok);
                text = ok ? Formats::number(number) : value;
            }
            while (cells.size() < column - 1) cells << QString();
            cells << text;
        }
        rows->append(cells);
        // One row beyond maxRows is kept on purpose, as the sign that the sheet is longer.
        if (rows->size() > maxRows) return true;
    }
    return true;
}
