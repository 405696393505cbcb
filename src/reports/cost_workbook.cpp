/*
 * Fills a copy of the report's template, held in memory, with the tables it is handed and saves it
 * under a name made from the period. Each table is matched to a template sheet by name, and its
 * cells are written according to their column's kind, so that figures stay usable in formulas. The
 * template must open and every sheet must be found before anything is saved; otherwise the result
 * carries a message with the reason. Rows are written in the order they arrive, so a table sorted
 * by its caller is exported sorted.
 */
#include "cost_workbook.h"

#include <QDir>
#include <QFileInfo>

#include "c_connections.h"
#include "cell_address.h"
#include "formats.h"
#include "xlsx_sheet.h"
#include "numbered_save.h"
#include "xlsx_workbook.h"

namespace {

QString failure(const QString& file, const QString& why) { return NumberedSave::failure(file, why); }

QString address(int row, int column) { return CellAddress(row, column).toString(); }

// A value as the sheet keeps it: numbers as numbers (percentages as
// fractions, which the column's style shows with a % sign), dates as dates.
void put(XlsxSheet* sheet, const QString& at, CostSheet::Kind kind, const QVariant& value) {
    if (value.isNull()) {
        sheet->setBlank(at);
        return;
    }
    // A word in a column of numbers or dates, such as a label in the totals row, is written as
    // text rather than converted to zero.
    if (value.typeId() == QMetaType::QString) kind = CostSheet::Text;
    switch (kind) {
        case CostSheet::Count:
        case CostSheet::Amount:
            // A double holds whole numbers exactly up to 2^53, far beyond ordinary amounts and
            // counts.
            sheet->setNumber(at, double(value.toLongLong()));
            return;
        case CostSheet::Percent:
            // A value of 12.5 is stored as 0.125.
            sheet->setNumber(at, value.toDouble() / 100.0);
            return;
        case CostSheet::Quantity:
            sheet->setNumber(at, value.toDouble());
            return;
        case CostSheet::Date:
            // A value that is not a date, or a date the sheet does not accept, falls through to be
            // written as text.
            if (value.typeId() == QMetaType::QDate && sheet->setDate(at, value.toDate())) return;
            break;
        case CostSheet::Text:
            break;
    }
    sheet->setText(at, value.toString());
}

}  // namespace

QString CostWorkbook::fileName(const QDate& from, const QDate& to, int n) {
    const QString base = QStringLiteral("COSTOS_REALES_%1_%2").arg(Formats::isoDate(from), Formats::isoDate(to));
    return n <= 1 ? base + QStringLiteral(".XLSX") : QStringLiteral("%1 (%2).XLSX").arg(base).arg(n);
}

ExportResult CostWorkbook::write(const QDate& from, const QDate& to, const QString& client,
                                 const QVector<CostSheet>& sheets) {
    ExportResult result;
    const QString wanted = fileName(from, to);
    const QString templateFile = C_Connections::templateFolder() + QDir::separator() + templateName();

    XlsxWorkbook workbook;
    if (!workbook.open(templateFile)) {
        result.message = failure(
            wanted, workbook.error() == XlsxWorkbook::Error::TemplateMissing
                        ? QStringLiteral("no se encontró la plantilla %1").arg(templateFile)
                    : workbook.error() == XlsxWorkbook::Error::TemplateTooLarge
                        ? workbook.errorDetail()
                        : QStringLiteral("la plantilla %1 no es un libro .xlsx válido").arg(templateFile));
        return result;
    }
    const QString period = QStringLiteral("%1 a %2").arg(Formats::shortDate(from), Formats::shortDate(to));
    for (const CostSheet& s : sheets) {
        // The table's name must equal the name of a sheet in the template; one mismatch ends the
        // export before the save.
        XlsxSheet* sheet = workbook.sheet(s.name);
        if (!sheet) {
            result.message = failure(wanted, QStringLiteral("la plantilla %1 no tiene la hoja \"%2\"")
                                                 .arg(templateFile, s.name));
            return result;
        }
        sheet->setText(QStringLiteral("B2"), period);
        sheet->setText(QStringLiteral("B3"), client);
        for (int c = 0; c < s.headings.size(); ++c) sheet->setText(address(headingRow(), c + 1), s.headings[c]);
        int row = headingRow() + 1;
        // The loop runs one step past the rows to write the totals: three rows fill sheet rows 6
        // to 8 and the totals go in row 9.
        for (int r = 0; r <= s.rows.size(); ++r, ++row) {
            const QVariantList& cells = r < s.rows.size() ? s.rows[r] : s.totals;
            // Columns are counted by kinds, not by the row's own cells, so a short row gets its
            // remaining cells blanked.
            for (int c = 0; c < s.kinds.size(); ++c) put(sheet, address(row, c + 1), s.kinds[c], cells.value(c));
        }
    }

    // The callback builds the name for a given number, keeping the naming rule in fileName while
    // the save picks the number.
    result = NumberedSave::save(workbook, C_Connections::dataFolder() + QDir::separator() + folderName(),
                                wanted, [&](int n) { return fileName(from, to, n); });
    // On failure the message set by the save is kept.
    if (result.ok) result.message = QStringLiteral("Informe guardado en %1").arg(QDir::toNativeSeparators(result.path));
    return result;
}
