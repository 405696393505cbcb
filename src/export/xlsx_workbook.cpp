/*
 * Opens a template package in memory, hands out its worksheets for editing, and builds a new
 * package from the template's bytes plus the edited parts. Opening finds the workbook part through
 * the package's relations and parses it; sheet() then follows the workbook's own relations to a
 * worksheet and keeps it loaded. Saving starts again from the untouched template bytes, so one
 * open workbook can be edited and saved several times under different paths. Error and detail are
 * shared by these calls, which need a successful open first.
 */
#include "xlsx_workbook.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <pugixml.hpp>
#include <vector>

#include "new_file.h"
#include "xlsx_sheet.h"
#include "xlsx_xml.h"

using namespace XlsxXml;

namespace {

// Compared with the uncompressed size an entry declares, before readPart allocates that much.
const zip_uint64_t kLargestPart = 64 * 1024 * 1024;
// The declaration is kept as a node so that saving writes it back. Whitespace-only text survives
// where it is its element's sole child, as in a text element holding one space; the default flags
// would drop it.
const unsigned kParseFlags =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

// Package part names carry no leading slash; a target relative to a part
// is resolved against that part's folder, ".." included.
QString resolvePart(const QString& fromFolder, const QString& target) {
    QString path = target.startsWith(u'/') ? target.mid(1) : fromFolder + u'/' + target;
    // Folder "xl/worksheets" and target "../drawings/drawing1.xml" become
    // "xl/drawings/drawing1.xml". Any "../" still in front after cleaning climbs above the package
    // root and is dropped.
    path = QDir::cleanPath(path);
    while (path.startsWith(QLatin1String("../"))) path = path.mid(3);
    // An empty folder puts a slash in front: "" and "xl/workbook.xml" give "/xl/workbook.xml", a
    // name no lookup in the zip would match.
    if (path.startsWith(u'/')) path = path.mid(1);
    return path;
}

// "xl/workbook.xml" gives "xl". A part at the root gives an empty folder, which resolvePart
// accepts.
QString folderOf(const QString& part) {
    const int slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". Without a slash the index is -1, so the
// folder half is empty and the whole name goes into the second half.
QString relationsOf(const QString& part) {
    const int slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QLatin1String("_rels/") + part.mid(slash + 1) +
           QLatin1String(".rels");
}

// The target of the relationship that the predicate picks in a .rels part.
template <class Pick>
QString relationTarget(const pugi::xml_document& rels, Pick pick) {
    // The first match wins. No match and a missing Target both give an empty string, which callers
    // treat as not found.
    for (pugi::xml_node r = rels.document_element().first_child(); r; r = r.next_sibling())
        if (isElement(r, "Relationship") && pick(r))
            return QString::fromUtf8(r.attribute("Target").value());
    return QString();
}

// pugixml delivers a document in several chunks, so each write appends.
struct ByteWriter : pugi::xml_writer {
    QByteArray out;
    void write(const void* data, size_t size) override {
        out.append(static_cast<const char*>(data), qsizetype(size));
    }
};

// calcPr stands after these elements of the workbook and before the rest.
bool comesAfterCalcPr(pugi::xml_node node) {
    static const char* const later[] = {"oleSize",        "customWorkbookViews", "pivotCaches",
                                        "smartTagPr",     "smartTagTypes",       "webPublishing",
                                        "fileRecoveryPr", "webPublishObjects",   "extLst"};
    for (const char* name : later)
        if (isElement(node, name)) return true;
    return false;
}

}  // namespace

struct XlsxWorkbook::Impl {
    QString templatePath;
    // libzip reads straight from this buffer without copying it. The archive must therefore be
    // closed before the buffer is reassigned or destroyed.
    QByteArray templateBytes;  // the whole package, read once
    zip_t* archive = nullptr;  // read-only view of templateBytes
    QString workbookPart;
    pugi::xml_document workbook;
    pugi::xml_document workbookRels;
    bool date1904 = false;
    // Held by pointer, so the addresses sheet() returned stay good when the vector grows. Opening
    // another package destroys them.
    std::vector<std::unique_ptr<XlsxSheet>> sheets;
    Error error = Error::None;
    QString detail;

    // Returns false so that callers can fail and return in one statement. Leaving out the reason
    // clears the detail of an earlier failure.
    bool fail(Error e, const QString& why = QString()) {
        error = e;
        detail = why;
        return false;
    }

    bool readPart(const QString& name, QByteArray* data) const {
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        // The size field means something only when its valid bit is set.
        if (zip_stat(archive, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return false;
        // A damaged package may claim any size; no part of a real one comes near.
        if (st.size > kLargestPart) return false;
        zip_file_t* f = zip_fopen(archive, n.constData(), 0);
        if (!f) return false;
        data->resize(qsizetype(st.size));
        const zip_int64_t got = zip_fread(f, data->data(), st.size);
        zip_fclose(f);
        // A short read and the -1 of a failed one are both refused; on false the contents of data
        // are not to be used.
        return got == zip_int64_t(st.size);
    }

    bool readXml(const QString& name, pugi::xml_document* doc) const {
        QByteArray data;
        // load_buffer parses a copy of its own, so the local bytes may go when this returns.
        return readPart(name, &data) &&
               doc->load_buffer(data.constData(), size_t(data.size()), kParseFlags);
    }

    void close() {
        // Discarding releases the archive and its source without writing anything. The null check
        // lets this be called repeatedly.
        if (archive) zip_discard(archive);
        archive = nullptr;
    }

    // The parts the package reaches: the content types, and every part that
    // a relationship leads to from the package's own relationships on.
    QSet<QString> referencedParts() const {
        // No relationship leads to the content types, so they are seeded here; otherwise
        // dropUnreferenced would delete them.
        QSet<QString> reached{QStringLiteral("[Content_Types].xml")};
        QStringList pending{QString()};  // the package itself
        // For example, "_rels/.rels" leads to "xl/workbook.xml", whose
        // "xl/_rels/workbook.xml.rels" leads to "xl/worksheets/sheet1.xml", and so on until
        // nothing is pending.
        while (!pending.isEmpty()) {
            const QString part = pending.takeFirst();
            const QString rels = part.isEmpty() ? QStringLiteral("_rels/.rels") : relationsOf(part);
            pugi::xml_document doc;
            // A part without relations is a leaf; it was already marked as reached when it was
            // queued.
            if (!readXml(rels, &doc)) continue;
            reached.insert(rels);
            for (pugi::xml_node r = doc.document_element().first_child(); r; r = r.next_sibling()) {
                // External targets, such as hyperlinks, name something outside the package.
                if (!isElement(r, "Relationship") || QLatin1String(r.attribute("TargetMode").value()) == "External")
                    continue;
                const QString target = resolvePart(folderOf(part), QString::fromUtf8(r.attribute("Target").value()));
                // Parts may point at each other or share a target. Queuing each target once is
                // what makes the walk end.
                if (!reached.contains(target)) {
                    reached.insert(target);
                    pending << target;
                }
            }
        }
        return reached;
    }

    // What no relationship reaches (a stray file zipped into the template) is
    // not carried into every workbook made from it.
    void dropUnreferenced(zip_t* out) const {
        const QSet<QString> keep = referencedParts();
        // zip_delete only marks an entry until the archive is closed, so indexes do not shift and
        // the count taken here holds for the whole loop.
        const zip_int64_t count = zip_get_num_entries(out, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* name = zip_get_name(out, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
            if (name && !keep.contains(QString::fromUtf8(name))) zip_delete(out, zip_uint64_t(i));
        }
    }

    bool buildPackage(QByteArray* package);

    // Spreadsheet programs work formulas out again on opening.
    void markForRecalculation() {
        pugi::xml_node root = workbook.document_element();
        pugi::xml_node calcPr = childElement(root, "calcPr");
        if (!calcPr) {
            // Under a root named "x:workbook" the new element is "x:calcPr", which puts it in the
            // same namespace as its siblings.
            const std::string tag = prefixOf(root) + "calcPr";
            pugi::xml_node before;
            // The schema fixes the order of the workbook's children, so calcPr goes in front of
            // the first element that must follow it, or at the end when there is none.
            for (pugi::xml_node c = root.first_child(); c && !before; c = c.next_sibling())
                if (comesAfterCalcPr(c)) before = c;
            calcPr = before ? root.insert_child_before(tag.c_str(), before)
                            : root.append_child(tag.c_str());
        }
        setAttribute(calcPr, "fullCalcOnLoad", "1");
    }
};

// Opens a second, writable archive over the template bytes, drops stray entries, swaps in the
// edited parts, closes it into its memory source and reads the result back from there.
bool XlsxWorkbook::Impl::buildPackage(QByteArray* package) {
    zip_error_t e;
    zip_error_init(&e);
    // The buffer source copies on write: templateBytes stays as read.
    zip_source_t* source = zip_source_buffer_create(templateBytes.constData(),
                                                    zip_uint64_t(templateBytes.size()), 0, &e);
    zip_t* out = source ? zip_open_from_source(source, 0, &e) : nullptr;
    if (!out) {
        // A failed open leaves the source with the caller; a successful one hands it to the
        // archive.
        if (source) zip_source_free(source);
        // The message belongs to the error object, so it is copied before zip_error_fini frees it.
        const QString why = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        return fail(Error::SaveFailed, why);
    }
    zip_error_fini(&e);
    zip_source_keep(source);  // the new package is read back from it after closing

    std::vector<QByteArray> parts;  // libzip reads the buffers when it closes
    // One place for the workbook part and one for each loaded sheet.
    parts.reserve(sheets.size() + 1);
    bool ok = true;
    QString why;
    auto replace = [&](const QString& part, QByteArray data) {
        // After a failure later calls do nothing, so the reason kept is that of the first one.
        if (!ok) return;
        parts.push_back(std::move(data));
        const QByteArray name = part.toUtf8();
        zip_source_t* src =
            zip_source_buffer(out, parts.back().constData(), zip_uint64_t(parts.back().size()), 0);
        // Only an entry already in the template can be replaced; an unknown name gives -1 and
        // fails the save.
        const zip_int64_t index = zip_name_locate(out, name.constData(), 0);
        ok = src && index >= 0 &&
             zip_file_replace(out, zip_uint64_t(index), src, ZIP_FL_ENC_UTF_8) == 0;
        // Stored, not deflated: a fresh deflate stream costs a quarter megabyte
        // of zeroed memory, most of the time of a save, for a part of a few
        // kilobytes.
        if (ok) ok = zip_set_file_compression(out, zip_uint64_t(index), ZIP_CM_STORE, 0) == 0;
        if (!ok) {
            if (src) zip_source_free(src);
            why = QString::fromLocal8Bit(zip_strerror(out));
        }
    };
    dropUnreferenced(out);
    // Must come before the workbook is serialized below, since it edits that tree. A second save
    // finds the element already there and just sets the attribute again.
    markForRecalculation();
    ByteWriter writer;
    // The template's own declaration is a node of the tree and is written with it; the flag only
    // stops pugixml from adding one where there was none.
    workbook.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    replace(workbookPart, writer.out);
    // A sheet that was loaded but not changed keeps its original entry.
    for (const auto& s : sheets)
        if (s->changed()) replace(s->part(), s->xml());
    if (ok && zip_close(out) != 0) {
        ok = false;
        why = QString::fromLocal8Bit(zip_strerror(out));
    }
    if (!ok) {
        // Discarding releases the archive's hold on the source; the free after it releases the one
        // taken by zip_source_keep.
        zip_discard(out);
        zip_source_free(source);
        return fail(Error::SaveFailed, why);
    }

    zip_stat_t st;
    zip_stat_init(&st);
    // After the close the source holds the finished package, whose size is known only now.
    ok = zip_source_open(source) == 0;
    if (ok) {
        ok = zip_source_stat(source, &st) == 0 && (st.valid & ZIP_STAT_SIZE);
        if (ok) {
            package->resize(qsizetype(st.size));
            ok = zip_source_read(source, package->data(), st.size) == zip_int64_t(st.size);
        }
        zip_source_close(source);
    }
    zip_source_free(source);
    return ok || fail(Error::SaveFailed, QStringLiteral("no se pudo armar el libro"));
}

XlsxWorkbook::XlsxWorkbook() : d(std::make_unique<Impl>()) {}

XlsxWorkbook::~XlsxWorkbook() {
    // The archive is a raw handle that no destructor of Impl releases, so it is closed by hand
    // here.
    d->sheets.clear();
    d->close();
}

XlsxWorkbook::Error XlsxWorkbook::error() const {
    return d->error;
}
QString XlsxWorkbook::errorDetail() const {
    return d->detail;
}

bool XlsxWorkbook::open(const QString& templatePath) {
    // openPackage resets this state too, but the checks below can return before reaching it. A
    // template refused by them leaves no earlier workbook open.
    d->sheets.clear();
    d->close();
    d->error = Error::None;
    d->detail.clear();
    d->templatePath = templatePath;
    if (!QFileInfo(templatePath).isFile()) return d->fail(Error::TemplateMissing);

    QFile file(templatePath);
    if (!file.open(QIODevice::ReadOnly)) return d->fail(Error::TemplateInvalid, file.errorString());
    // The templates weigh a few kilobytes: a file of gigabytes would be read
    // whole into memory, with the program frozen meanwhile. Read no further
    // than the limit, should the file grow after this look.
    const auto tooLarge = [&](qint64 size) {
        // The size is rounded up: 20 MB and one byte is reported as 21 MB, not as 20 of an allowed
        // 20.
        return d->fail(Error::TemplateTooLarge,
                       QStringLiteral("la plantilla %1 pesa %2 MB, más de los %3 MB que puede pesar una plantilla; "
                                      "no se leyó. Coloque en su lugar la plantilla original del programa")
                           .arg(QDir::toNativeSeparators(templatePath))
                           .arg((size + 1024 * 1024 - 1) / (1024 * 1024))
                           .arg(largestTemplate() / (1024 * 1024)));
    };
    if (file.size() > largestTemplate()) return tooLarge(file.size());
    // The one byte beyond the limit tells a file that outgrew it from one of exactly the permitted
    // size.
    const QByteArray bytes = file.read(largestTemplate() + 1);
    file.close();
    if (bytes.size() > largestTemplate()) return tooLarge(bytes.size());
    return openPackage(bytes);
}

bool XlsxWorkbook::openPackage(const QByteArray& package) {
    d->sheets.clear();
    // Has to precede the assignment of templateBytes, which the old archive still reads from.
    d->close();
    d->error = Error::None;
    d->detail.clear();
    d->templateBytes = package;
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* source = zip_source_buffer_create(d->templateBytes.constData(),
                                                    zip_uint64_t(d->templateBytes.size()), 0, &e);
    d->archive = source ? zip_open_from_source(source, ZIP_RDONLY, &e) : nullptr;
    if (!d->archive) {
        if (source) zip_source_free(source);
        const QString why = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        return d->fail(Error::TemplateInvalid, why);
    }
    zip_error_fini(&e);

    // The package's own relations name its workbook part.
    pugi::xml_document packageRels;
    // Used when the package relations cannot be read or name no workbook.
    d->workbookPart = QStringLiteral("xl/workbook.xml");
    if (d->readXml(QStringLiteral("_rels/.rels"), &packageRels)) {
        const QString target = relationTarget(packageRels, [](pugi::xml_node r) {
            const QByteArray type(r.attribute("Type").value());
            // The strict and transitional forms of the format use different type addresses with
            // this same ending.
            return type.endsWith("/officeDocument");
        });
        if (!target.isEmpty()) d->workbookPart = resolvePart(QString(), target);
    }
    if (!d->readXml(d->workbookPart, &d->workbook) ||
        !isElement(d->workbook.document_element(), "workbook"))
        return d->fail(Error::TemplateInvalid, QStringLiteral("sin %1").arg(d->workbookPart));
    d->readXml(relationsOf(d->workbookPart), &d->workbookRels);
    const pugi::xml_node pr = childElement(d->workbook.document_element(), "workbookPr");
    // Decides whether serial dates count from 1904 or 1900. Without a workbookPr element the null
    // node yields false, meaning 1900.
    d->date1904 = pr.attribute("date1904").as_bool();
    return true;
}

XlsxSheet* XlsxWorkbook::sheet(const QString& name) {
    // Asking again for a name returns the same object, so earlier edits are kept and the part is
    // replaced only once on saving.
    for (const auto& s : d->sheets)
        if (s->name() == name) return s.get();
    if (!d->archive) {
        d->fail(Error::SheetMissing);
        return nullptr;
    }
    const pugi::xml_node sheets = childElement(d->workbook.document_element(), "sheets");
    QString id;
    for (pugi::xml_node s = sheets.first_child(); s; s = s.next_sibling()) {
        if (isElement(s, "sheet") && QString::fromUtf8(s.attribute("name").value()) == name) {
            // Finds "r:id" under any prefix. The neighbouring "sheetId" does not match, as the
            // whole local name is compared.
            id = QString::fromUtf8(attributeByLocalName(s, "id").value());
            break;
        }
    }
    // An id such as "rId1" leads to "worksheets/sheet1.xml", resolved below to
    // "xl/worksheets/sheet1.xml". An empty id is not looked up, as it would equal that of a
    // relationship with no Id.
    const QString target =
        id.isEmpty() ? QString() : relationTarget(d->workbookRels, [&](pugi::xml_node r) {
            return QString::fromUtf8(r.attribute("Id").value()) == id;
        });
    if (target.isEmpty()) {
        d->fail(Error::SheetMissing);
        return nullptr;
    }
    const QString part = resolvePart(folderOf(d->workbookPart), target);
    QByteArray xml;
    if (!d->readPart(part, &xml)) {
        d->fail(Error::SheetMissing, part);
        return nullptr;
    }
    std::unique_ptr<XlsxSheet> loaded = XlsxSheet::load(name, part, xml, d->date1904);
    if (!loaded) {
        d->fail(Error::SheetInvalid, part);
        return nullptr;
    }
    d->sheets.push_back(std::move(loaded));
    return d->sheets.back().get();
}

bool XlsxWorkbook::saveAs(const QString& path) {
    if (!d->archive) return d->fail(Error::SaveFailed, QStringLiteral("no hay libro abierto"));
    // Spares building a package that could not be written; NewFile::write reports the same outcome
    // if the file appears later.
    if (QFileInfo::exists(path)) return d->fail(Error::TargetExists);

    // The new package is built in memory from the template: the changed
    // parts replaced, every other entry copied as it is.
    QByteArray package;
    // buildPackage has already recorded the error.
    if (!d->buildPackage(&package)) return false;

    // Then written under a hidden name beside the target and renamed into
    // place, which never replaces a file that appeared meanwhile.
    QString why;
    switch (NewFile::write(path, package, &why)) {
        case NewFile::Outcome::Exists:
            return d->fail(Error::TargetExists);
        case NewFile::Outcome::Failed:
            return d->fail(Error::SaveFailed, why);
        case NewFile::Outcome::Written:
            break;
    }
    // Clears what an earlier failed call left behind, such as a sheet that was not found.
    d->error = Error::None;
    d->detail.clear();
    return true;
}
