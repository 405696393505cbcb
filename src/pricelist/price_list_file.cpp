/*
 * Turns a price file into rows of cells, headings first, or gives a message to show and no rows.
 * read checks the path and size and passes the bytes to parse, which tells a workbook by its first
 * bytes and not by its extension; other content goes through decode and splitText. Both routes
 * then meet the same trimming and row limits, so success means a heading row and at least one row
 * below it.
 */
#include "price_list_file.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include "xlsx_reader.h"

namespace {

// A price list of 20,000 rows is well under this; anything larger is no price list.
const qint64 kLargestFile = 64 * 1024 * 1024;

const QString kNotAList = QStringLiteral(
    "El archivo no es una hoja de cálculo (.xlsx) ni un archivo de valores separados (.csv). No se importó nada.");

// A row without cells counts as blank too.
bool isBlankRow(const QStringList& row) {
    for (const QString& cell : row)
        if (!cell.trimmed().isEmpty()) return false;
    return true;
}

}  // namespace

bool PriceListFile::read(const QString& path, QList<QStringList>* rows, QString* message) {
    rows->clear();
    const QFileInfo info(path);
    if (path.trimmed().isEmpty()) {
        *message = QStringLiteral("Escoja el archivo de la lista de precios.");
        return false;
    }
    if (!info.isFile()) {
        *message = QStringLiteral("No se encontró el archivo %1.").arg(path);
        return false;
    }
    // Checked before readAll, so an oversized file is never loaded into memory.
    if (info.size() > kLargestFile) {
        *message = QStringLiteral("El archivo es demasiado grande para una lista de precios. No se importó nada.");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *message = QStringLiteral("No se pudo leer el archivo %1: %2").arg(path, file.errorString());
        return false;
    }
    return parse(file.readAll(), rows, message);
}

bool PriceListFile::parse(const QByteArray& bytes, QList<QStringList>* rows, QString* message) {
    rows->clear();
    if (bytes.trimmed().isEmpty()) {
        *message = QStringLiteral("El archivo está vacío. No se importó nada.");
        return false;
    }
    // Filled apart from the caller's list, which is given the rows only after the last check and
    // stays empty on failure.
    QList<QStringList> read;
    // An .xlsx workbook is a ZIP archive and starts with this signature.
    if (bytes.startsWith("PK\x03\x04")) {
        QString why;
        // The extra row leaves room for the headings.
        if (!XlsxReader::readFirstSheet(bytes, MaxRows + 1, &read, &why)) {
            *message = QStringLiteral("El archivo no se puede leer como hoja de cálculo: %1. No se importó nada.")
                           .arg(why);
            return false;
        }
    } else {
        QString text;
        if (!decode(bytes, &text)) {
            *message = kNotAList;
            return false;
        }
        read = splitText(text);
    }
    while (!read.isEmpty() && isBlankRow(read.last())) read.removeLast();
    // Blank rows above the headings are no part of the list.
    while (!read.isEmpty() && isBlankRow(read.first())) read.removeFirst();
    if (read.isEmpty()) {
        *message = QStringLiteral("El archivo está vacío. No se importó nada.");
        return false;
    }
    if (read.size() < 2) {
        *message = QStringLiteral("El archivo tiene solo la fila de títulos, sin precios. No se importó nada.");
        return false;
    }
    // The headings do not count: MaxRows + 1 rows in all still pass, one more is refused.
    if (read.size() - 1 > MaxRows) {
        *message = QStringLiteral("El archivo tiene más de %1 filas de precios; impórtelo en partes más pequeñas. "
                                  "No se importó nada.")
                       .arg(QLocale().toString(MaxRows));
        return false;
    }
    *rows = std::move(read);
    return true;
}

bool PriceListFile::decode(const QByteArray& bytes, QString* text) {
    QByteArray body = bytes;
    // UTF-16 is recognised by its byte order mark alone, which mid(2) then cuts off so it does not
    // end up in the first heading.
    if (body.startsWith("\xFF\xFE") || body.startsWith("\xFE\xFF")) {
        auto decoder = QStringDecoder(body.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                                      QStringDecoder::Flag::Stateless);
        *text = decoder(body.mid(2));
        if (decoder.hasError()) return false;
    } else {
        if (body.startsWith("\xEF\xBB\xBF")) body = body.mid(3);
        auto utf8 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        *text = utf8(body);
        // Bytes that are not valid UTF-8 are read as Latin-1, where each byte is one character and
        // decoding cannot fail; a lone 0xF1 becomes "ñ".
        if (utf8.hasError()) *text = QString::fromLatin1(body);
    }
    // Text has no NUL and almost no control characters besides tabs and line
    // ends; a picture, a document or an old binary workbook has plenty.
    qsizetype controls = 0;
    for (const QChar c : std::as_const(*text)) {
        if (c == u'\0') return false;
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') ++controls;
        else if (c.unicode() >= 0x7F && c.unicode() < 0xA0) ++controls;
    }
    // At most one character in a hundred may be a control: 200 characters allow 2, and a third
    // makes 300 > 200. Multiplying avoids the rounding of a division.
    return controls * 100 <= text->size();
}

QList<QStringList> PriceListFile::splitText(const QString& text) {
    // The separator: the one the first line holds more of, outside quotes.
    int semicolons = 0, commas = 0;
    bool quoted = false;
    for (const QChar c : text) {
        // A doubled quote flips the flag twice and so leaves it as it was. A line break inside
        // quotes does not end the first line.
        if (c == u'"') quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r')) break;
        else if (!quoted && c == u';') ++semicolons;
        else if (!quoted && c == u',') ++commas;
    }
    // A tie, including no separator at all, goes to the semicolon. The line Insumo;"Precio,
    // neto";Medida counts 2 to 0, as its comma is quoted.
    const QChar separator = commas > semicolons ? u',' : u';';

    QList<QStringList> rows;
    QStringList row;
    QString cell;
    quoted = false;
    bool wasQuoted = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                // Two quotes inside a quoted cell stand for one, so "Tubo 1/2""" gives Tubo 1/2"
                // and its last quote closes the cell.
                if (i + 1 < n && text[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
        } else if (c == u'"' && cell.trimmed().isEmpty() && !wasQuoted) {
            // A quote opens a cell only when nothing but blanks came before it, and those are
            // dropped. One further in, as in an unquoted Tubo 1/2", is kept as text.
            cell.clear();
            quoted = wasQuoted = true;
        } else if (c == separator) {
            // Quoted cells keep their outer blanks, others are trimmed.
            row << (wasQuoted ? cell : cell.trimmed());
            cell.clear();
            wasQuoted = false;
        } else if (c == u'\n' || c == u'\r') {
            // A carriage return and line feed together are one line end; otherwise each line would
            // be followed by a blank row.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            row << (wasQuoted ? cell : cell.trimmed());
            rows << row;
            row.clear();
            cell.clear();
            wasQuoted = false;
        } else {
            cell += c;
        }
    }
    // Adds a last line that has no line end; text ending in one gets no extra row. wasQuoted
    // covers a lone "" at the end, which leaves both cell and row empty.
    if (!cell.isEmpty() || !row.isEmpty() || wasQuoted) {
        row << (wasQuoted ? cell : cell.trimmed());
        rows << row;
    }
    return rows;
}
