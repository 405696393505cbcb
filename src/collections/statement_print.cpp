/*
 * Turns a client's statement into a PDF by building an HTML page, laying it out with QTextDocument
 * and writing the bytes to a file. writePdf runs the whole path: pdf draws into memory, then
 * NumberedSave is handed a writer for those bytes and a way to make further names. The names are
 * derived from StatementWorkbook::fileName, so for the same number the PDF and the workbook of one
 * statement differ just in their extension.
 */
#include "statement_print.h"

#include <QBuffer>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include "formats.h"
#include "new_file.h"
#include "numbered_save.h"
#include "statement_workbook.h"

namespace {

QString pesos(qint64 v) { return v == 0 ? QStringLiteral("0") : Formats::money(v); }

QString html(const C_Cartera::Statement& s, const WorkshopHeading& w) {
    // Names, documents, details and the workshop's texts go through this, so that a < or & in them
    // prints as itself instead of being read as markup.
    const auto e = [](const QString& t) { return t.toHtmlEscaped(); };
    QString out = QStringLiteral(
        "<html><body style='font-family: sans-serif; font-size: 9pt'>"
        "<p style='font-size: 13pt; font-weight: bold; color: #5B3A1E'>%1</p>")
                      .arg(e(w.name));
    if (!w.nit.isEmpty()) out += QStringLiteral("<p>NIT %1</p>").arg(e(w.nit));
    // The four values go in with a single arg call, which does not look for markers inside
    // inserted text: a client name holding %3 stays as written.
    out += QStringLiteral("<p style='font-size: 12pt; font-weight: bold'>ESTADO DE CUENTA</p>"
                          "<p><b>Cliente:</b> %1 %2<br/><b>Periodo:</b> %3 a %4</p>")
               .arg(e(s.clientName), e(s.clientDocument), Formats::shortDateFromIso(s.from),
                    Formats::shortDateFromIso(s.to));
    out += QStringLiteral("<table width='100%' cellspacing='0' cellpadding='3' border='1'>"
                          "<tr style='background: #EFE6DA'><th>Fecha</th><th>Documento</th><th>Detalle</th>"
                          "<th>Cargo</th><th>Abono</th><th>Saldo</th></tr>"
                          "<tr><td></td><td></td><td>SALDO ANTERIOR</td><td></td><td></td>"
                          "<td align='right'>%1</td></tr>")
               .arg(pesos(s.opening));
    for (const C_Cartera::StatementLine& l : s.lines)
        out += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td align='right'>%4</td>"
                              "<td align='right'>%5</td><td align='right'>%6</td></tr>")
                   .arg(Formats::shortDateFromIso(l.date), e(l.document), e(l.detail),
                        l.charge ? pesos(l.charge) : QString(), l.credit ? pesos(l.credit) : QString(),
                        pesos(l.balance));
    out += QStringLiteral("<tr><td></td><td></td><td><b>SALDO A LA FECHA</b></td><td></td><td></td>"
                          "<td align='right'><b>%1</b></td></tr></table>")
               .arg(pesos(s.closing()));
    if (!w.foot.isEmpty()) out += QStringLiteral("<p style='color: #404040'>%1</p>").arg(e(w.foot));
    return out + QStringLiteral("</body></html>");
}

}  // namespace

QString StatementPrint::fileName(const C_Cartera::Statement& s, int n) {
    QString name = StatementWorkbook::fileName(s, n);
    // The number stands before the extension, so a name ending in (2).XLSX becomes one ending in
    // (2).PDF.
    name.chop(5);  // ".XLSX"
    return name + QStringLiteral(".PDF");
}

QByteArray StatementPrint::pdf(const C_Cartera::Statement& s, const WorkshopHeading& workshop) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the writer before the buffer is read, so the PDF is finished by
        // then.
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Velmora"));
        writer.setTitle(fileName(s));
        QTextDocument document;
        document.setHtml(html(s, workshop));
        // The document has no page size of its own, so print lays it out for the writer's page;
        // the page layout and resolution have to be set before this.
        document.print(&writer);
    }
    return buffer.data();
}

ExportResult StatementPrint::writePdf(const C_Cartera::Statement& s, const WorkshopHeading& workshop,
                                      const QString& baseFolder) {
    const QByteArray bytes = pdf(s, workshop);
    const QString wanted = fileName(s);
    ExportResult result;
    if (bytes.isEmpty()) {
        result.message = NumberedSave::failure(wanted, QStringLiteral("no se pudo dibujar el estado de cuenta"));
        return result;
    }
    // The bytes are already drawn, so trying another name costs just another write.
    result = NumberedSave::save(
        [&bytes](const QString& path, QString* why) { return NewFile::write(path, bytes, why); },
        QDir::toNativeSeparators(baseFolder) + QDir::separator() + folderName(), wanted,
        [&s](int n) { return fileName(s, n); });
    if (result.ok) result.message = QStringLiteral("PDF guardado en %1").arg(result.path);
    return result;
}
