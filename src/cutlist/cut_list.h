#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include "cut_banding.h"
#include "cut_board.h"
#include "cut_layout.h"
#include "cut_part.h"

// A cut list: parts of several board materials laid out on sheets, one
// layout per material, and the edge banding they need.
class CutList {
public:
    void setBoard(const QString& material, const CutBoard& board);
    void addPart(const CutPart& part);
    const QList<CutPart>& parts() const { return m_parts; }

    // Lays every material's parts out. False when a part or a board cannot
    // be cut, with the reason in *error (in the user's words); nothing is
    // laid out then.
    bool calculate(QString* error);
    // One layout per material, in the order the materials first appear.
    const QList<CutLayout>& layouts() const { return m_layouts; }

    // Millimetres of each banding, every banded edge lengthened by
    // extraPerEdge (what the edge bander trims), in the order first met.
    QList<CutBanding> banding(int extraPerEdge) const;

    // Why a part cannot be cut from a board, or empty when it can. row
    // names the part when it has no description.
    static QString refusal(const CutPart& part, const CutBoard& board, int row);
    // Why a board format is unusable, or empty.
    static QString boardRefusal(const QString& material, const CutBoard& board);

private:
    QMap<QString, CutBoard> m_boards;
    QList<CutPart> m_parts;
    QList<CutLayout> m_layouts;
};
