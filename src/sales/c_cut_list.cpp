/*
 * Keeps a cut list as one head row in Cut_List plus its rows in Cut_Part and Cut_Material, all
 * tied by the project's key. Store() writes the head, the parts and the materials in that order
 * and stops at the first failure, leaving it to the caller's transaction to undo what was written.
 * Read() starts from the head row, and without one the project has no cut list. Absent keys and
 * measures are stored as NULL and turned back into 0 or -1 on reading.
 */
#include "c_cut_list.h"

#include "c_connections.h"
#include "data_access.h"
#include "formats.h"

namespace {
const QString kNotFound = QStringLiteral("El despiece NO existe!!!");

// A key of 0 or less means none and is stored as NULL, typed as an integer for the binding.
// Reading it back with toLongLong() gives 0, so "none" survives the round trip.
QVariant orNull(qint64 key) { return key > 0 ? QVariant(key) : QVariant(QMetaType::fromType<qint64>()); }
QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}
// NULL becomes 0 here. The value is narrowed to int, so it must fit in one.
int whole(const QVariant& v) { return static_cast<int>(v.toLongLong()); }
}  // namespace

// Each statement runs on the connection received, so it belongs to the transaction open there.
// Store_Project() calls this with the key of the document it has just inserted; after a false it
// must roll back, since the head or the parts may already be written.
bool C_Cut_List::Store(const QString& connection, qint64 Id_Project, const CutListRecord& list, qint64 Id_User) {
    if (DataAccess::write(connection,
                          QStringLiteral("INSERT INTO Cut_List (Id_Project, Kerf, Banding_Extra, Id_User, CreateDate) "
                                         "VALUES (?, ?, ?, ?, ?)"),
                          {Id_Project, list.kerf, list.bandingExtra, orNull(Id_User), Formats::todayIso()},
                          kNotFound) != DataAccess::ok())
        return false;
    QList<QVariantList> parts;
    // The values of each row go by position and must keep the order of the columns named in the
    // INSERT below.
    parts.reserve(list.parts.size());
    for (const CutListRecord::Part& p : list.parts)
        parts << QVariantList{Id_Project,        p.description,   p.board,         p.length,
                              p.width,           p.quantity,      p.mayRotate ? 1 : 0, p.bandedLengths,
                              p.bandedWidths,    textOrNull(p.banding)};
    // A list without parts is valid: the insert is skipped and the materials still follow.
    if (!parts.isEmpty() &&
        DataAccess::writeRows(connection,
                              QStringLiteral("INSERT INTO Cut_Part (Id_Project, Description, Board, Length, Width, "
                                             "Quantity, May_Rotate, Banded_Lengths, Banded_Widths, Banding)"),
                              parts, kNotFound) != DataAccess::ok())
        return false;
    QList<QVariantList> materials;
    materials.reserve(list.materials.size());
    // Measure 0 is kept as a real value and only a negative one becomes NULL, unlike the price
    // key, where 0 already means none. So measure 0 is stored as 0, and -1 as NULL.
    for (const CutListRecord::Material& m : list.materials)
        materials << QVariantList{Id_Project,   m.name,     m.measure >= 0 ? QVariant(m.measure) : QVariant(QMetaType::fromType<qint64>()),
                                  m.banding ? 1 : 0, m.quantity, m.usedArea, m.waste,
                                  m.length,     m.width,    m.thickness, m.grain ? 1 : 0, orNull(m.Id_Price)};
    // Having no materials counts as success, since the head and the parts are already written.
    return materials.isEmpty() ||
           DataAccess::writeRows(connection,
                                 QStringLiteral("INSERT INTO Cut_Material (Id_Project, Material, Id_TC_Measure, "
                                                "Banding, Quantity, Used_Area, Waste, Length, Width, Thickness, "
                                                "Grain, Id_Price)"),
                                 materials, kNotFound) == DataAccess::ok();
}

// Everything is gathered in a local record and copied to *list at the end, so the caller's record
// is untouched when there is no head row.
bool C_Cut_List::Read(qint64 Id_Project, CutListRecord* list) {
    const QString connection = C_Connections::StringConnect_Access_consult();
    const RowTable head = DataAccess::readRows(
        connection, QStringLiteral("SELECT Kerf, Banding_Extra FROM Cut_List WHERE Id_Project = ?"), {Id_Project},
        kNotFound);
    if (head.isEmpty()) return false;
    CutListRecord read;
    // value() takes the column first and the row second: (1, 0) is Banding_Extra of the only row.
    read.kerf = whole(head.value(0, 0));
    read.bandingExtra = whole(head.value(1, 0));
    const RowTable parts = DataAccess::readRows(
        connection,
        QStringLiteral("SELECT Description, Board, Length, Width, Quantity, May_Rotate, Banded_Lengths, "
                       "Banded_Widths, Banding FROM Cut_Part WHERE Id_Project = ? ORDER BY Id"),
        {Id_Project}, kNotFound);
    // The column numbers follow the SELECT above, so a column added in the middle shifts those
    // after it.
    for (int r = 0; r < parts.rowCount(); ++r) {
        CutListRecord::Part p;
        p.description = parts.text(0, r);
        p.board = parts.text(1, r);
        p.length = whole(parts.value(2, r));
        p.width = whole(parts.value(3, r));
        p.quantity = whole(parts.value(4, r));
        p.mayRotate = parts.value(5, r).toLongLong() != 0;
        p.bandedLengths = whole(parts.value(6, r));
        p.bandedWidths = whole(parts.value(7, r));
        p.banding = parts.text(8, r);
        read.parts << p;
    }
    const RowTable materials = DataAccess::readRows(
        connection,
        QStringLiteral("SELECT Material, Id_TC_Measure, Banding, Quantity, Used_Area, Waste, Length, Width, "
                       "Thickness, Grain, Id_Price FROM Cut_Material WHERE Id_Project = ? ORDER BY Id"),
        {Id_Project}, kNotFound);
    for (int r = 0; r < materials.rowCount(); ++r) {
        CutListRecord::Material m;
        m.name = materials.text(0, r);
        // NULL is tested before converting, because toLongLong() would turn it into 0, which is a
        // valid measure.
        m.measure = materials.value(1, r).isNull() ? -1 : materials.value(1, r).toLongLong();
        m.banding = materials.value(2, r).toLongLong() != 0;
        m.quantity = materials.value(3, r).toDouble();
        m.usedArea = materials.value(4, r).toLongLong();
        m.waste = materials.value(5, r).toDouble();
        m.length = whole(materials.value(6, r));
        m.width = whole(materials.value(7, r));
        m.thickness = whole(materials.value(8, r));
        m.grain = materials.value(9, r).toLongLong() != 0;
        m.Id_Price = materials.value(10, r).toLongLong();
        read.materials << m;
    }
    *list = read;
    return true;
}

// Looks at the head row alone, so a list stored without parts or materials still counts.
bool C_Cut_List::Has(qint64 Id_Project) {
    return DataAccess::readNumber(C_Connections::StringConnect_Access_consult(),
                                  QStringLiteral("SELECT count(*) FROM Cut_List WHERE Id_Project = ?"),
                                  {Id_Project}, kNotFound) > 0;
}
