#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "cut_board.h"
#include "cut_layout.h"
#include "cut_list_record.h"

class InvoiceAndQuotation;
class QLineEdit;

namespace Ui {
class Despiece;
}

// "Despiece": the parts of a job (a width × length in a board, some edges
// banded), laid out on the boards' sheets with edge-to-edge cuts. Shows per
// board the sheets, the area used and the waste, the metres of each banding,
// each sheet drawn to scale (printed or written as PDF), and adds one line
// per board and per banding to the quotation or invoice it was opened from,
// priced from the offer chosen for it. A stored document's cut list is shown
// again read-only.
class Despiece : public QWidget {
    Q_OBJECT
public:
    explicit Despiece(QWidget* parent = nullptr);
    ~Despiece() override;

    // The part columns of the parts grid.
    enum PartColumn {
        ColDescription = 0,
        ColBoard,
        ColLength,
        ColWidth,
        ColQuantity,
        ColRotate,
        ColEdges,  // how many long and short edges carry banding: "2 L + 1 A"
        ColBanding,
        ColDelete,
    };
    // The columns of the results grid.
    enum ResultColumn {
        ColMaterial = 0,
        ColAmount,  // "2 láminas", "16,54 m"
        ColUnits,   // what the document's line counts: sheets, or units of the banding's measure
        ColUsedArea,
        ColWaste,
        ColOffer,
        ColPrice,
        ColTotal,
    };

    // The quotation or invoice the lines go to; its cut list, when it has
    // one and this screen holds no parts, is shown to go on with.
    void setDocumentScreen(InvoiceAndQuotation* screen);
    // The cut list stored with a document, read-only, under the document's
    // title: its parts, its sheets drawn again and its figures as quoted.
    void showStored(const CutListRecord& list, const QString& job);

    // The parts entered, and what the last "CALCULAR" gave.
    const QList<CutListRecord::Part>& parts() const { return m_parts; }
    const QList<CutLayout>& layouts() const { return m_layouts; }
    // The cut list as the document keeps it, after a successful "CALCULAR".
    CutListRecord record() const;

    // "AGREGAR PIEZA": the part in the entry fields into the list.
    bool Agregar_Pieza();
    // "CALCULAR": every board's parts laid out; false after a message.
    bool Calcular();
    // "AGREGAR A LA COTIZACIÓN": one line per board and banding into the document.
    bool Agregar_Cotizacion();
    void Imprimir();
    void Pdf();

    // The units of a banding measure that hold metres, rounded up to
    // hundredths (a roll of 100 m: 37,4 m are 0,38).
    static double bandingUnits(double metres, double metresPerUnit);

private:
    struct Board {
        qint64 measure = -1;
        int supply = -1;
        QString measureName;
        CutBoard board;
    };
    struct Banding {
        qint64 measure = -1;
        int supply = -1;
        QString measureName;
        double metresPerUnit = 1;
    };
    struct Offer {
        QString provider;
        QString description;
        double price = 0;
        qint64 Id_Price = 0;
    };
    // One row of the results: a board or a banding, what it came to, and the
    // offers it may be priced with (the cheapest chosen first).
    struct Result {
        CutListRecord::Material material;
        int supply = -1;
        QString measureName;
        double units = 0;  // what the document's line counts
        QList<Offer> offers;
        int chosen = -1;
    };

    void loadLists();
    void showParts();
    void partClicked(int row, int col);
    void showResults();
    void resultChosen(int row);
    void offerChosen(int index);
    void showSheet(int position);
    void stepSheet(int step);
    void partsChanged();
    bool readMm(QLineEdit* box, const QString& field, int max, int* value);
    void refuse(QWidget* field, const QString& text);
    void setEditable(bool editable);
    void showRecordParts(const CutListRecord& list);
    QString job() const;

    std::unique_ptr<Ui::Despiece> ui;
    QPointer<InvoiceAndQuotation> m_screen;
    QMap<QString, Board> m_boards;      // by name, "SUPPLY MEASURE"
    QMap<QString, Banding> m_bandings;  // by name
    int m_kerf = 4;
    int m_bandingExtra = 0;
    QList<CutListRecord::Part> m_parts;
    QList<CutLayout> m_layouts;
    QList<Result> m_results;
    bool m_calculated = false;  // the results are those of the parts shown
    bool m_stored = false;      // a stored document's cut list, read-only
    QString m_storedJob;
    // Every sheet of every layout, in order: (layout, sheet).
    QList<QPair<int, int>> m_sheets;
    int m_sheet = -1;
    int m_resultRow = -1;  // the results row CbnOffer shows the offers of
};
