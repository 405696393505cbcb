/*
 * Reads and writes the board formats, one looked up by its measure, and the workshop settings,
 * held in the Workshop row with Id 1. Reads mostly use the consult connection and writes the other
 * one, all through DataAccess with bound values. Saving a format first counts the rows of its
 * measure and then updates or inserts, while the settings are only ever updated. The banding
 * functions stand apart: one finds measures by the supply's name, the other works out a roll's
 * length from the measure's text.
 */
#include "c_board_format.h"

#include <QRegularExpression>

#include "c_connections.h"
#include "data_access.h"
#include "formats.h"

namespace {
const QString kNotFound = QStringLiteral("El formato de tablero NO existe!!!");
const QString kNoWorkshop =
    QStringLiteral("No existen los datos del taller en la base de datos!!!");
}  // namespace

// The inner joins leave out a format whose measure or supply no longer exists. The measure id as
// last sort key keeps the order fixed when names are equal.
RowTable C_Board_Format::Formats() {
    return DataAccess::readRows(
        C_Connections::StringConnect_Access_consult(),
        QStringLiteral(
            "SELECT Board_Format.Id_TC_Measure, TC_Inputs.Description, TC_Measure.Description, "
            "Board_Format.Length, Board_Format.Width, Board_Format.Thickness, Board_Format.Grain, "
            "TC_Measure.Id_TC_Inputs FROM Board_Format "
            "INNER JOIN TC_Measure ON TC_Measure.Id = Board_Format.Id_TC_Measure "
            "INNER JOIN TC_Inputs ON TC_Inputs.Id = TC_Measure.Id_TC_Inputs "
            "ORDER BY TC_Inputs.Description, TC_Measure.Description, Board_Format.Id_TC_Measure"),
        {}, kNotFound);
}

// The name is put in capitals before the comparison, so "Tapacanto" matches as "TAPACANTO".
RowTable C_Board_Format::Bandings() {
    return DataAccess::readRows(
        C_Connections::StringConnect_Access_consult(),
        QStringLiteral("SELECT TC_Measure.Id, TC_Inputs.Description, TC_Measure.Description, TC_Measure.Id_TC_Inputs "
                       "FROM TC_Measure INNER JOIN TC_Inputs ON TC_Inputs.Id = TC_Measure.Id_TC_Inputs "
                       "WHERE upper(TC_Inputs.Description) LIKE ? "
                       "ORDER BY TC_Inputs.Description, TC_Measure.Description, TC_Measure.Id"),
        {QStringLiteral("%CANTO%")}, kNotFound);
}

double C_Board_Format::metresPerUnit(const QString& measure) {
    // "... X 100 M" or "... 50 M" at the end: the metres of a roll.
    static const QRegularExpression roll(QStringLiteral("(\\d+(?:[.,]\\d+)?)\\s*M$"));
    // Capitals let the pattern look for "M" alone, and its end anchor skips other sizes: in "ROLLO
    // 22 MM X 100 M" the 22 is followed by "MM", so 100 is taken. "METRO 22 MM" matches nothing
    // and falls to 1.
    const QRegularExpressionMatch m = roll.match(measure.trimmed().toUpper());
    if (m.hasMatch()) {
        bool ok = false;
        const double metres = QString(m.captured(1)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok && metres > 0) return metres;
    }
    // Also reached by a length of zero such as "0 M", so the result is always greater than zero
    // and can be divided by.
    return 1.0;
}

// The left join keeps the format even when the workshop row is missing. When the answer is false,
// *board has not been touched.
bool C_Board_Format::Board(qint64 Id_TC_Measure, CutBoard* board) {
    const RowTable row = DataAccess::readRows(
        C_Connections::StringConnect_Access_consult(),
        QStringLiteral(
            "SELECT Board_Format.Length, Board_Format.Width, Board_Format.Thickness, "
            "Board_Format.Grain, Workshop.Kerf FROM Board_Format "
            "LEFT JOIN Workshop ON Workshop.Id = 1 WHERE Board_Format.Id_TC_Measure = ?"),
        {Id_TC_Measure}, kNotFound);
    if (row.isEmpty()) return false;
    board->length = static_cast<int>(row.value(0, 0).toLongLong());
    board->width = static_cast<int>(row.value(1, 0).toLongLong());
    board->thickness = static_cast<int>(row.value(2, 0).toLongLong());
    board->grain = row.value(3, 0).toLongLong() != 0;
    // A missing workshop row and an empty Kerf both arrive as null and give 4 mm; a stored 0 stays
    // 0.
    board->kerf = row.value(4, 0).isNull() ? 4 : static_cast<int>(row.value(4, 0).toLongLong());
    return true;
}

QString C_Board_Format::Save_Format(qint64 Id_TC_Measure, int length, int width, int thickness,
                                    bool grain, qint64 Id_User) {
    const QString connection = C_Connections::StringConnect_Access();
    const QString today = Formats::todayIso();
    // The count chooses between the two statements below. Their values follow the question marks:
    // the measure comes last in the update and first in the insert.
    const qint64 known = DataAccess::readNumber(
        connection, QStringLiteral("SELECT count(*) FROM Board_Format WHERE Id_TC_Measure = ?"),
        {Id_TC_Measure}, kNotFound);
    if (known > 0)
        return DataAccess::write(
            connection,
            QStringLiteral("UPDATE Board_Format SET Length = ?, Width = ?, Thickness = ?, "
                           "Grain = ?, Id_User = ?, CreateDate = ? WHERE Id_TC_Measure = ?"),
            {length, width, thickness, grain ? 1 : 0, Id_User, today, Id_TC_Measure}, kNotFound,
            DataAccess::AtLeastOneRow);
    return DataAccess::write(
        connection,
        QStringLiteral("INSERT INTO Board_Format (Id_TC_Measure, Length, Width, Thickness, "
                       "Grain, Id_User, CreateDate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {Id_TC_Measure, length, width, thickness, grain ? 1 : 0, Id_User, today}, kNotFound);
}

// Asks for at least one row, so deleting a format that is not there does not count as done.
QString C_Board_Format::Delete_Format(qint64 Id_TC_Measure) {
    return DataAccess::write(C_Connections::StringConnect_Access(),
                             QStringLiteral("DELETE FROM Board_Format WHERE Id_TC_Measure = ?"),
                             {Id_TC_Measure}, kNotFound, DataAccess::AtLeastOneRow);
}

bool C_Board_Format::Settings(int* kerf, int* bandingExtra) {
    const RowTable row = DataAccess::readTable(
        C_Connections::StringConnect_Access_consult(),
        QStringLiteral("SELECT Kerf, BandingExtra FROM Workshop WHERE Id = ?"), {1}, kNoWorkshop);
    // Leaves both outputs unwritten, so the caller's own starting values remain.
    if (row.isEmpty()) return false;
    *kerf = static_cast<int>(row.value(0, 0).toLongLong());
    *bandingExtra = static_cast<int>(row.value(1, 0).toLongLong());
    return true;
}

// There is no insert here: the row with Id 1 must already exist, and AtLeastOneRow keeps its
// absence from passing as a save.
QString C_Board_Format::Save_Settings(int kerf, int bandingExtra, qint64 Id_User) {
    return DataAccess::write(C_Connections::StringConnect_Access(),
                             QStringLiteral("UPDATE Workshop SET Kerf = ?, BandingExtra = ?, "
                                            "Id_User = ?, CreateDate = ? WHERE Id = ?"),
                             {kerf, bandingExtra, Id_User, Formats::todayIso(), 1}, kNoWorkshop,
                             DataAccess::AtLeastOneRow);
}
