#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// A cut list as a document keeps it: the parts as the user entered them, the
// saw it was laid out with, and what each board and each banding came to,
// with the offer that priced it on the document.
struct CutListRecord {
    struct Part {
        QString description;
        QString board;  // the board's name, "SUPPLY MEASURE"
        int length = 0;
        int width = 0;
        int quantity = 1;
        bool mayRotate = true;
        int bandedLengths = 0;
        int bandedWidths = 0;
        QString banding;  // empty for none

        bool operator==(const Part& o) const {
            return description == o.description && board == o.board && length == o.length && width == o.width &&
                   quantity == o.quantity && mayRotate == o.mayRotate && bandedLengths == o.bandedLengths &&
                   bandedWidths == o.bandedWidths && banding == o.banding;
        }
    };
    // One board or one banding. For a board: quantity in sheets, the area its
    // parts use (mm²), its waste in percent and its format as laid out. For a
    // banding: quantity in metres.
    struct Material {
        QString name;
        qint64 measure = -1;  // its measure in the price list when quoted
        bool banding = false;
        double quantity = 0;
        long long usedArea = 0;
        double waste = 0;
        int length = 0;
        int width = 0;
        int thickness = 0;
        bool grain = false;
        qint64 Id_Price = 0;  // the offer quoted; 0 for none

        bool operator==(const Material& o) const {
            return name == o.name && measure == o.measure && banding == o.banding && quantity == o.quantity &&
                   usedArea == o.usedArea && waste == o.waste && length == o.length && width == o.width &&
                   thickness == o.thickness && grain == o.grain && Id_Price == o.Id_Price;
        }
    };

    int kerf = 4;
    int bandingExtra = 0;
    QList<Part> parts;
    QList<Material> materials;

    bool isEmpty() const { return parts.isEmpty(); }
    bool operator==(const CutListRecord& o) const {
        return kerf == o.kerf && bandingExtra == o.bandingExtra && parts == o.parts && materials == o.materials;
    }
};
