/*
 * Checks the parts of a cut list against the boards of their materials, groups them by material
 * and has each group packed into a layout. The boards and parts must be in before calculate runs,
 * and it checks every part before it packs the first group, so a refusal leaves no layouts, not
 * even those of an earlier run. The banding totals come straight from the parts and need no
 * calculation first.
 */
#include "cut_list.h"

#include <QStringList>
#include <algorithm>

#include "guillotine_packer.h"

namespace {

QString named(const CutPart& part, int row) {
    const QString d = part.description.trimmed();
    return d.isEmpty() ? QStringLiteral("de la fila %1").arg(row) : QStringLiteral("\"%1\"").arg(d);
}

}  // namespace

// A second board for the same material replaces the first.
void CutList::setBoard(const QString& material, const CutBoard& board) {
    m_boards.insert(material, board);
}

void CutList::addPart(const CutPart& part) {
    m_parts.push_back(part);
}

QString CutList::boardRefusal(const QString& material, const CutBoard& board) {
    if (board.length <= 0 || board.width <= 0)
        return QStringLiteral("El tablero \"%1\" no tiene un largo y un ancho mayores que cero.")
            .arg(material);
    if (board.kerf < 0)
        return QStringLiteral("El grueso del corte de la sierra no puede ser negativo.");
    return QString();
}

QString CutList::refusal(const CutPart& part, const CutBoard& board, int row) {
    const QString name = named(part, row);
    if (part.length <= 0 || part.width <= 0)
        return QStringLiteral("La pieza %1 debe tener un largo y un ancho mayores que cero.")
            .arg(name);
    if (part.quantity <= 0)
        return QStringLiteral("La pieza %1 debe tener una cantidad mayor que cero.").arg(name);
    if (part.bandedLengths < 0 || part.bandedLengths > 2 || part.bandedWidths < 0 ||
        part.bandedWidths > 2)
        return QStringLiteral("La pieza %1 tiene solo dos cantos largos y dos cortos.").arg(name);
    // The kerf is left out on purpose: the packer adds it to the part and to the board alike,
    // which leaves the comparison the same.
    const bool fits = part.length <= board.length && part.width <= board.width;
    const bool fitsTurned = part.width <= board.length && part.length <= board.width;
    // From here on the part fits turned or not at all. On a board of 2440 × 1220, a part of 600 ×
    // 2000 fits only turned, so the board's grain and the part's mayRotate decide.
    if (fits) return QString();
    const QString size =
        QStringLiteral("La pieza %1 (%2 × %3 mm) no cabe en el tablero de %4 × %5 mm")
            .arg(name)
            .arg(part.length)
            .arg(part.width)
            .arg(board.length)
            .arg(board.width);
    if (!fitsTurned) return size + QLatin1Char('.');
    if (board.grain) return size + QStringLiteral(": la veta del tablero no permite girarla.");
    if (!part.mayRotate) return size + QStringLiteral(" sin girarla, y no se permite girarla.");
    return QString();
}

bool CutList::calculate(QString* error) {
    m_layouts.clear();
    // The map iterates by key, so this list keeps the order in which the materials first appear.
    QStringList materials;
    QMap<QString, QList<CutPart>> byMaterial;
    for (int i = 0; i < m_parts.size(); ++i) {
        const CutPart& part = m_parts.at(i);
        const auto board = m_boards.constFind(part.material);
        QString why;
        if (board == m_boards.constEnd())
            why = QStringLiteral("La pieza %1 es de \"%2\", que no tiene formato de tablero.")
                      .arg(named(part, i + 1), part.material);
        else
            why = boardRefusal(part.material, *board);
        // The board is dereferenced only while why is empty, which rules out a material without a
        // board.
        if (why.isEmpty()) why = refusal(part, *board, i + 1);
        if (!why.isEmpty()) {
            if (error) *error = why;
            return false;
        }
        if (!byMaterial.contains(part.material)) materials << part.material;
        byMaterial[part.material].push_back(part);
    }
    for (const QString& material : materials)
        m_layouts.push_back(
            GuillotinePacker::pack(m_boards.value(material), byMaterial.value(material), material));
    return true;
}

QList<CutBanding> CutList::banding(int extraPerEdge) const {
    QList<CutBanding> out;
    for (const CutPart& part : m_parts) {
        const int edges = part.bandedLengths + part.bandedWidths;
        if (edges <= 0 || part.banding.trimmed().isEmpty()) continue;
        // Two parts of 800 × 400 with both long edges and one short edge banded, and 50 extra per
        // edge, need 2 × (1600 + 400 + 150) = 4300 mm. The casts make the products 64-bit before
        // they can overflow an int.
        const long long mm = static_cast<long long>(part.quantity) *
                             (static_cast<long long>(part.bandedLengths) * part.length +
                              static_cast<long long>(part.bandedWidths) * part.width +
                              static_cast<long long>(edges) * extraPerEdge);
        // Names are matched exactly, so a difference in letter case or spaces starts a separate
        // total.
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const CutBanding& b) { return b.banding == part.banding; });
        if (it == out.end())
            out.push_back({part.banding, mm});
        else
            it->millimetres += mm;
    }
    return out;
}
