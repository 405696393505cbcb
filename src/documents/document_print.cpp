/*
 * Lays out a quotation, invoice, quick sale or cash receipt on Letter pages and delivers it as PDF
 * bytes, a saved file or a print preview. Sheet does the drawing in points with the same methods
 * used twice: plan() runs them dry to learn the heights and divide the content into PagePlans,
 * then paintPage() runs them again for real. The two passes must add up the same heights in the
 * same order, or content would run into the foot. paint() drives both for any paged device, so
 * preview and file break at the same places when their printable areas and fonts agree.
 */
#include "document_print.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVector>
#include <cmath>

#include "amount_words.h"
#include "formats.h"
#include "numbered_save.h"

namespace {

const QColor kWalnut(0x5B, 0x3A, 0x1E);
const QColor kOak(0xEF, 0xE6, 0xDA);
const QColor kGrey(0x40, 0x40, 0x40);

// Zero is written here and does not reach Formats::money, so a zero IVA or balance prints as a
// plain 0.
QString amount(qint64 value) { return value == 0 ? QStringLiteral("0") : Formats::money(value); }

// A whole price prints like the other amounts and any other with two decimals: 1250.0 goes through
// amount(), 1250.5 shows its decimals. Below 9e15 a double holds whole numbers exactly and the
// cast to qint64 cannot overflow; infinities and NaN are kept away from that cast.
QString unitPrice(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9e15) return amount(qint64(value));
    return QLocale().toString(value, 'f', 2);
}

QString title(DocumentPrint::Kind kind) {
    switch (kind) {
        case DocumentPrint::Invoice:
            return QStringLiteral("FACTURA DE VENTA");
        case DocumentPrint::Sale:
            return QStringLiteral("RECIBO DE VENTA");
        case DocumentPrint::Receipt:
            return QStringLiteral("RECIBO DE CAJA");
        // The quotation leaves the switch for the return below, and with no default a compiler can
        // warn about a kind added later.
        case DocumentPrint::Quotation:
            break;
    }
    return QStringLiteral("COTIZACIÓN");
}

// What one page holds, decided before anything is painted so that every
// page can say how many there are.
struct PagePlan {
    // The flags are independent: a short document has first, heads and closing all on one page,
    // while a long one spreads them over several.
    bool first = false;        // the client and the description
    int firstRow = 0;          // material lines [firstRow, endRow)
    int endRow = 0;
    bool heads = false;        // the lines' column heads
    bool closing = false;      // totals, words and signatures
    bool collectionBill = false;
};

// Painting in points on any paged device; with dry set, only measuring.
class Sheet {
public:
    // The painter must already be active on the device when the real pass starts; the dry one
    // measures through the device alone. The document is held by reference and has to outlive the
    // sheet.
    Sheet(QPainter* painter, QPaintDevice* device, const PrintedDocument& d)
        : p(painter), dev(device), doc(d), kind(DocumentPrint::kindOf(d)) {
        // Device units in a point: 300 dpi gives about 4.17. Width and height below are in points,
        // and so are all coordinates until toDevice() or a drawing call multiplies them.
        unit = device->logicalDpiY() / 72.0;
        width = device->width() / unit;
        height = device->height() / unit;
        // A count of 0 drops the whole materials section, heads included, from both passes. Quick
        // sales never list materials, whatever the workshop's setting.
        lines = d.workshop.showMaterials && kind != DocumentPrint::Sale ? d.document.lines.size() : 0;
    }

    QPainter* p;
    QPaintDevice* dev;
    const PrintedDocument& doc;
    DocumentPrint::Kind kind;
    qreal unit = 1;
    qreal width = 0;
    qreal height = 0;
    int lines = 0;
    // Starts dry; plan() sets it again and paintPage() turns it off. Each method that paints must
    // check it, or the measuring pass would leave marks on the first page.
    bool dry = true;
    int pageNumber = 1;
    int pageCount = 1;

    QFont font(qreal points, bool bold = false) const {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setStyleHint(QFont::SansSerif);
        // No ligatures: the file's text stays searchable and copyable as
        // typed ("confianza", not a "fi" glyph).
        f.setStyleStrategy(QFont::PreferNoShaping);
        f.setPointSizeF(points);
        f.setBold(bold);
        return f;
    }
    QRectF toDevice(const QRectF& r) const { return {r.x() * unit, r.y() * unit, r.width() * unit, r.height() * unit}; }

    // The height the text takes wrapped in a box of that width, nothing painted.
    qreal measure(qreal w, const QString& s, const QFont& f) {
        // The previous value is put back rather than set to false, since this is called in both
        // passes.
        const bool was = dry;
        dry = true;
        const qreal h = text(0, 0, w, s, f);
        dry = was;
        return h;
    }

    // Text in a box of the given width at (x, y), wrapped; its height.
    qreal text(qreal x, qreal y, qreal w, const QString& s, const QFont& f, int align = Qt::AlignLeft,
               const QColor& color = Qt::black) {
        // An empty text still takes the height of one line, so a client without a phone keeps an
        // even row and blank values do not collapse the layout.
        if (s.isEmpty()) return QFontMetricsF(f, dev).height() / unit;
        const int flags = align | Qt::TextWordWrap | Qt::AlignTop;
        // The box is far taller than a page, so the wrapped text is limited by the width alone and
        // its full height is reported. Nothing is clipped here; keeping it on the page is plan()'s
        // work.
        const QRectF box = toDevice(QRectF(x, y, w, 10000));
        // The metrics are taken for the device, not the screen, so that the wrapping measured is
        // the wrapping painted.
        const QRectF used = QFontMetricsF(f, dev).boundingRect(box, flags, s);
        if (!dry) {
            p->setFont(f);
            p->setPen(color);
            p->drawText(box, flags, s);
        }
        return used.height() / unit;
    }
    void rule(qreal x1, qreal y, qreal x2, qreal thickness = 0.6, const QColor& color = kGrey) {
        if (dry) return;
        p->setPen(QPen(color, thickness * unit));
        p->drawLine(QPointF(x1 * unit, y * unit), QPointF(x2 * unit, y * unit));
    }
    void fill(const QRectF& r, const QColor& color) {
        if (!dry) p->fillRect(toDevice(r), color);
    }
    void frame(const QRectF& r) {
        if (dry) return;
        p->setPen(QPen(kGrey, 0.5 * unit));
        p->setBrush(Qt::NoBrush);
        p->drawRect(toDevice(r));
    }

    // --- every page ---------------------------------------------------------

    QString number() const {
        const QString n = QString::number(doc.document.Id_Operator);
        // The collection bill carries the invoice's number with a suffix: invoice 12 has bill
        // 12_01.
        return kindOfPage == Page::Bill ? n + QStringLiteral("_01") : n;
    }
    enum class Page { Document, Bill };
    Page kindOfPage = Page::Document;

    // The workshop on the left, the document's title, number, date and page
    // on the right; the height used.
    qreal heading() {
        const WorkshopHeading& w = doc.workshop;
        const qreal boxWidth = 170;
        qreal x = 0;
        qreal logoHeight = 0;
        if (!w.logoPath.isEmpty()) {
            const QImage logo(w.logoPath);
            if (!logo.isNull()) {
                // Fits the logo in 80 by 56 points and keeps its proportions: 400 × 200 pixels
                // become 80 × 40, and the text then starts at 88. A missing or unreadable image
                // leaves x at 0 and the text takes its place.
                const QSizeF fit = QSizeF(logo.size()).scaled(QSizeF(80, 56), Qt::KeepAspectRatio);
                if (!dry) p->drawImage(toDevice(QRectF(QPointF(0, 0), fit)), logo);
                x = fit.width() + 8;
                logoHeight = fit.height();
            }
        }
        const qreal textWidth = width - boxWidth - x - 10;
        qreal y = 0;
        y += text(x, y, textWidth, w.name, font(13, true), Qt::AlignLeft, kWalnut);
        // Empty fields are left out along with their labels and separators, so an address without
        // a city shows no trailing dot and a workshop without a NIT loses the line.
        QStringList details;
        if (!w.nit.isEmpty()) details << QStringLiteral("NIT ") + w.nit;
        QStringList place;
        for (const QString& s : {w.address, w.city})
            if (!s.isEmpty()) place << s;
        if (!place.isEmpty()) details << place.join(QStringLiteral(" · "));
        QStringList contact;
        if (!w.phone.isEmpty()) contact << QStringLiteral("Tel. ") + w.phone;
        if (!w.email.isEmpty()) contact << w.email;
        if (!contact.isEmpty()) details << contact.join(QStringLiteral(" · "));
        for (const QString& line : details) y += text(x, y, textWidth, line, font(8.5), Qt::AlignLeft, kGrey);

        // The document's box.
        const qreal bx = width - boxWidth;
        qreal by = 0;
        const QString docTitle = kindOfPage == Page::Bill ? QStringLiteral("CUENTA DE COBRO") : title(kind);
        // The title is measured first because the bar has to be painted before the text that lies
        // on it.
        const qreal titleHeight = measure(boxWidth, docTitle, font(11.5, true));
        fill(QRectF(bx, by, boxWidth, titleHeight + 6), kWalnut);
        text(bx, by + 3, boxWidth, docTitle, font(11.5, true), Qt::AlignHCenter, Qt::white);
        by += titleHeight + 8;
        by += text(bx, by, boxWidth, QStringLiteral("No. ") + number(), font(12, true), Qt::AlignHCenter);
        by += text(bx, by, boxWidth,
                   QStringLiteral("Fecha: ") + Formats::shortDateFromIso(doc.document.CreateDate), font(9),
                   Qt::AlignHCenter);
        by += text(bx, by, boxWidth, QStringLiteral("Página %1 de %2").arg(pageNumber).arg(pageCount), font(8),
                   Qt::AlignHCenter, kGrey);
        // The frame comes last, once the box's height is known; it has no brush, so it does not
        // cover what is inside.
        frame(QRectF(bx, 0, boxWidth, by + 2));
        // The tallest of the workshop's text, the document's box and the logo sets the height.
        // After 6 points comes the rule, and 10 more separate it from the content.
        const qreal used = qMax(qMax(y, by + 2), logoHeight) + 6;
        rule(0, used, width, 1.2, Qt::black);
        return used + 10;
    }

    // The foot line at the bottom; the height it takes.
    qreal footHeight() { return measure(width, doc.workshop.foot, font(8)) + 8; }
    void foot() {
        const qreal h = footHeight();
        rule(0, height - h + 2, width);
        text(0, height - h + 6, width, doc.workshop.foot, font(8), Qt::AlignHCenter, kGrey);
    }

    void annulledMark() {
        if (dry || !doc.annulled) return;
        // The shift and the turn act on the painter's coordinates; without save and restore the
        // following pages would be painted turned as well.
        p->save();
        p->translate(width * unit / 2, height * unit / 2);
        p->rotate(-35);
        QFont f = font(86, true);
        p->setFont(f);
        // An alpha of 90 out of 255 lets the text under the mark be read, which matters because
        // the mark is painted last.
        QColor red(200, 0, 0, 90);
        p->setPen(red);
        // After the move the origin is the middle of the page, so the box is laid out evenly
        // around it. It is twice the page's width to give the slanted word room.
        const QRectF box(-width * unit, -60 * unit, 2 * width * unit, 120 * unit);
        p->drawText(box, Qt::AlignCenter, QStringLiteral("ANULADA"));
        p->restore();
    }

    // --- the first page -----------------------------------------------------

    // A label and its value in a row of two columns; the row's height.
    qreal pair(qreal x, qreal y, qreal w, const QString& label, const QString& value) {
        const qreal labelWidth = 96;
        // Label first: readers of the file get the words in the order painted.
        const qreal labelHeight = text(x + 4, y + 2, labelWidth - 6, label, font(8.5, true));
        const qreal valueHeight = text(x + labelWidth, y + 2, w - labelWidth - 4, value, font(9));
        // The taller of label and value sets the row, so an address that wraps pushes down the
        // rows below it.
        return qMax(labelHeight, valueHeight) + 4;
    }

    // Returns the position below the block, unlike most of the other parts, which return the
    // height they used and are added to y by the caller.
    qreal client(qreal y) {
        const qreal half = width / 2;
        const qreal top = y;
        // The two columns advance separately, so rows opposite each other need not line up; the
        // frame closes under the longer one.
        QList<QPair<QString, QString>> left = {{QStringLiteral("Cliente:"), doc.clientName},
                                               {QStringLiteral("Dirección:"), doc.clientAddress}};
        QList<QPair<QString, QString>> right = {{QStringLiteral("C.C. / NIT:"), doc.clientDocument},
                                                {QStringLiteral("Teléfono:"), doc.clientPhone}};
        if (kind != DocumentPrint::Sale && !doc.deliveryDate.isEmpty())
            left << qMakePair(QStringLiteral("Fecha de entrega:"), doc.deliveryDate);
        if (kind == DocumentPrint::Quotation)
            right << qMakePair(QStringLiteral("Fabricación:"),
                               QStringLiteral("%1 días hábiles").arg(doc.document.TimeOfManufacture));
        else if (kind == DocumentPrint::Receipt)
            right << qMakePair(QStringLiteral("Forma de pago:"), doc.receipt.method.left(1).toUpper() +
                                                                   doc.receipt.method.mid(1));
        else
            right << qMakePair(QStringLiteral("Forma de pago:"), QStringLiteral("Efectivo"));
        if (kind == DocumentPrint::Receipt && !doc.receipt.reference.isEmpty())
            right << qMakePair(QStringLiteral("Referencia:"), doc.receipt.reference);
        if (!doc.authorName.isEmpty()) left << qMakePair(QStringLiteral("Atendido por:"), doc.authorName);
        qreal yl = y, yr = y;
        for (const auto& l : left) yl += pair(0, yl, half, l.first, l.second);
        for (const auto& r : right) yr += pair(half, yr, half, r.first, r.second);
        y = qMax(yl, yr);
        // Drawn after the rows because its height is not known before.
        frame(QRectF(0, top, width, y - top));
        y += 8;
        const QString caption = kind == DocumentPrint::Sale || kind == DocumentPrint::Receipt
                                    ? QStringLiteral("POR CONCEPTO DE:")
                                                            : QStringLiteral("DESCRIPCIÓN DEL TRABAJO:");
        y += section(y, caption);
        y += text(4, y, width - 8, doc.document.Description, font(9.5)) + 10;
        return y;
    }

    // The band is filled before its caption, or it would hide it. The height returned includes 3
    // points of space below the band.
    qreal section(qreal y, const QString& caption) {
        const qreal h = measure(width - 8, caption, font(8.5, true)) + 4;
        fill(QRectF(0, y, width, h), kOak);
        text(4, y + 2, width - 8, caption, font(8.5, true));
        return h + 3;
    }

    // --- the material lines -------------------------------------------------

    // Column edges: description, measure, quantity, unit price, total.
    QVector<qreal> columns() const {
        // The first width is not used: the description takes what the fixed columns leave. On the
        // Letter page set below, about 527 points wide, the others take 334 and the description
        // gets about 193.
        const qreal widths[] = {0, 112, 56, 86, 80};
        QVector<qreal> x(6);
        // Built from the right edge leftwards, giving about 0, 193, 305, 361, 447 and 527. Column
        // c runs from x[c] to x[c + 1], so five columns need six edges.
        x[5] = width;
        x[4] = x[5] - widths[4];
        x[3] = x[4] - widths[3];
        x[2] = x[3] - widths[2];
        x[1] = x[2] - widths[1];
        x[0] = 0;
        return x;
    }
    qreal heads(qreal y) {
        const QVector<qreal> x = columns();
        const QStringList names = {QStringLiteral("DESCRIPCIÓN"), QStringLiteral("MEDIDA"), QStringLiteral("CANTIDAD"),
                                   QStringLiteral("VALOR UNITARIO"), QStringLiteral("VALOR TOTAL")};
        qreal h = 0;
        // The tallest head sets the bar's height for all five. The 6 taken from the width are the
        // 3 points of padding on either side, the same as in the painting loop; different widths
        // would wrap differently.
        for (int c = 0; c < 5; ++c) h = qMax(h, measure(x[c + 1] - x[c] - 6, names[c], font(8, true)));
        fill(QRectF(0, y, width, h + 6), kWalnut);
        for (int c = 0; c < 5; ++c)
            text(x[c] + 3, y + 3, x[c + 1] - x[c] - 6, names[c], font(8, true), c == 0 ? Qt::AlignLeft : Qt::AlignHCenter,
                 Qt::white);
        return h + 6;
    }
    // The height depends on the cells and not on y, which is why the one plan() measured still
    // holds when the row is painted.
    qreal row(int r, qreal y) {
        const C_Project::Line& line = doc.document.lines.at(r);
        const QVector<qreal> x = columns();
        const QStringList cells = {line.Description, line.Measure, Formats::number(line.Quantity),
                                   unitPrice(line.VR_Unit), amount(line.VR_Total)};
        qreal h = 0;
        for (int c = 0; c < 5; ++c) h = qMax(h, measure(x[c + 1] - x[c] - 6, cells[c], font(8.5)));
        // The shade follows the line's number in the document and not its place on the page, so
        // the alternation continues across a page break.
        if (r % 2 == 1) fill(QRectF(0, y, width, h + 6), QColor(0xF7, 0xF2, 0xEC));
        for (int c = 0; c < 5; ++c)
            text(x[c] + 3, y + 3, x[c + 1] - x[c] - 6, cells[c], font(8.5), c < 2 ? Qt::AlignLeft : Qt::AlignRight);
        rule(0, y + h + 6, width, 0.3);
        return h + 6;
    }

    // --- the closing: totals, words, notes and signatures -------------------

    qreal totalLine(qreal y, const QString& label, qint64 value, bool strong) {
        const qreal boxWidth = 200;
        const qreal x = width - boxWidth;
        const QFont f = font(strong ? 10 : 9, strong);
        const qreal h = measure(104, label, f) + 4;
        fill(QRectF(x, y, 112, h), kOak);
        text(x + 4, y + 2, 104, label, f);
        text(x + 114, y + 2, boxWidth - 118, amount(value), f, Qt::AlignRight);
        frame(QRectF(x, y, boxWidth, h));
        return h;
    }

    qreal words(qreal y, qint64 value) {
        const qreal labelHeight = text(0, y, 90, QStringLiteral("LA SUMA DE:"), font(8.5, true));
        const qreal wordsHeight = text(90, y, width - 90, AmountWords::son(value), font(9, true));
        // The amount in words may wrap over several lines, so the taller side counts, plus 8
        // points of space.
        return qMax(labelHeight, wordsHeight) + 8;
    }

    qreal signatures(qreal y, const QString& left, const QString& right) {
        // Leaves 34 points of blank paper above the line to sign on. y is a copy, so the caller
        // moves on by the returned height: a fixed 50, these 34 and 16 for the captions.
        y += 34;
        const qreal w = width * 0.4;
        rule(0, y, w);
        text(0, y + 3, w, left, font(8), Qt::AlignLeft, kGrey);
        if (!right.isEmpty()) {
            rule(width - w, y, width);
            text(width - w, y + 3, w, right, font(8), Qt::AlignLeft, kGrey);
        }
        return 34 + 16;
    }

    // plan() calls this with y = 0 just to learn the height, so no part of it may depend on where
    // it starts. Each kind returns from its own branch, and the quotation is what remains at the
    // end.
    qreal closing(qreal y) {
        const qreal top = y;
        const C_Project::Document& d = doc.document;
        y += 6;
        // On a receipt VR_Total is the payment itself, so the words spell out this payment and not
        // the invoice's total, which comes from the receipt's own figures.
        if (kind == DocumentPrint::Receipt) {
            const PrintedDocument::ReceiptFigures& r = doc.receipt;
            y += totalLine(y, QStringLiteral("TOTAL FACTURA"), r.invoiceTotal, false);
            y += totalLine(y, QStringLiteral("PAGADO ANTES"), r.paidBefore, false);
            y += totalLine(y, QStringLiteral("ESTE PAGO"), d.VR_Total, true);
            y += totalLine(y, QStringLiteral("SALDO"), r.balanceAfter, true);
            y += 10;
            y += words(y, d.VR_Total);
            if (doc.annulled) y += text(0, y, width, QStringLiteral("Estado: ANULADO"), font(9, true));
            y += signatures(y, QStringLiteral("Recibido: ") + doc.workshop.name, QStringLiteral("Entregado por"));
            return y - top;
        }
        if (kind == DocumentPrint::Sale) {
            y += totalLine(y, QStringLiteral("VALOR"), d.VR_Total, true);
            y += 8;
            y += words(y, d.VR_Total);
            // A quick sale has no balance to show: unless annulled, it is printed as paid in full.
            y += text(0, y, width, doc.annulled ? QStringLiteral("Estado: ANULADA") : QStringLiteral("Estado: CANCELADO"),
                      font(9, true));
            y += signatures(y, QStringLiteral("Recibido: ") + doc.workshop.name, QString());
            return y - top;
        }
        y += totalLine(y, QStringLiteral("SUBTOTAL"), d.VR_Subtotal, false);
        y += totalLine(y, QStringLiteral("IVA"), d.VR_Iva, false);
        y += totalLine(y, QStringLiteral("TOTAL"), d.VR_Total, true);
        // The words give the invoice's total and not its balance, even when a deposit was made.
        if (kind == DocumentPrint::Invoice) {
            y += 4;
            y += totalLine(y, QStringLiteral("ABONO"), d.VR_Abono, false);
            y += totalLine(y, QStringLiteral("SALDO"), d.VR_Saldo, true);
            y += 10;
            y += words(y, d.VR_Total);
            y += signatures(y, QStringLiteral("Firma y sello ") + doc.workshop.name,
                            QStringLiteral("Recibido por el cliente (nombre, C.C. y fecha)"));
            // The 4 points above the sentence are added again in the sum, so the returned height
            // covers them.
            y += text(0, y + 4, width, QStringLiteral("Esta factura se asimila en todos sus efectos a una letra de cambio."),
                      font(7.5), Qt::AlignLeft, kGrey) + 4;
            return y - top;
        }
        y += 10;
        // The sentence follows the stored IVA: any amount other than 0 says that prices include
        // it. It must agree with the IVA line printed above.
        const QString vat = d.VR_Iva != 0
                                ? QStringLiteral("Los precios especificados ya incluyen i.v.a. e impuestos a la Industria.")
                                : QStringLiteral("Los precios especificados no incluyen i.v.a. ni impuestos a la Industria.");
        for (const QString& note :
             {vat, QStringLiteral("Forma de pago: 50% de anticipo y el saldo contra entrega."),
              QStringLiteral("Tiempo de fabricación: %1 días hábiles.").arg(d.TimeOfManufacture),
              QStringLiteral("Validez de la oferta: 30 días.")})
            y += text(0, y, width, note, font(8.5)) + 2;
        y += signatures(y, QStringLiteral("Atentamente, ") + doc.workshop.name, QString());
        return y - top;
    }

    // --- the collection bill ------------------------------------------------

    void collectionBill(qreal y) {
        const C_Project::Document& d = doc.document;
        const qreal top = y;
        for (const auto& l : {qMakePair(QStringLiteral("Cliente:"), doc.clientName),
                              qMakePair(QStringLiteral("C.C. / NIT:"), doc.clientDocument),
                              qMakePair(QStringLiteral("Teléfono:"), doc.clientPhone)})
            y += pair(0, y, width, l.first, l.second);
        frame(QRectF(0, top, width, y - top));
        y += 14;
        QString creditor = doc.workshop.name;
        if (!doc.workshop.nit.isEmpty()) creditor += QStringLiteral(" - NIT ") + doc.workshop.nit;
        const qreal labelHeight = text(0, y, 90, QStringLiteral("DEBE A:"), font(8.5, true));
        // The label is painted first and its height kept, so that text copied from the file reads
        // in order.
        y += qMax(labelHeight, text(90, y, width - 90, creditor, font(10, true)));
        y += 12;
        y += words(y, d.VR_Total);
        y += 4;
        y += totalLine(y, QStringLiteral("VALOR $"), d.VR_Total, true);
        y += 14;
        y += section(y, QStringLiteral("POR CONCEPTO DE:"));
        y += text(4, y, width - 8, d.Description, font(9.5)) + 14;
        y += text(0, y, width, QStringLiteral("Favor consignar o pagar en efectivo en nuestro taller."), font(8.5));
        signatures(y, QStringLiteral("Firma ") + doc.workshop.name, QString());
    }

    // --- pages --------------------------------------------------------------

    QVector<PagePlan> plan() {
        dry = true;
        QVector<PagePlan> pages;
        kindOfPage = Page::Document;
        // Measured once with the document's heading and used for all its pages; the page numbers
        // are not known yet and are taken not to change its height.
        const qreal top = heading();
        // The last usable position: the foot is kept free on all pages, with 6 points above it.
        const qreal bottom = height - footHeight() - 6;
        PagePlan page;
        page.first = true;
        qreal y = client(top);
        const qreal headHeight = lines > 0 ? heads(0) : 0;
        int r = 0;
        if (lines > 0) {
            // The caption appears on the first page only, while the heads are repeated on each
            // page with rows. paintPage() has to make the same distinction.
            y += section(y, QStringLiteral("MATERIALES"));
            page.heads = true;
            y += headHeight;
            page.firstRow = 0;
            while (r < lines) {
                const qreal h = row(r, y);
                // A page takes at least one line, however tall.
                if (y + h > bottom && r > page.firstRow) {
                    page.endRow = r;
                    pages << page;
                    page = PagePlan();
                    page.heads = true;
                    page.firstRow = r;
                    // A later page starts with just the heading and the column heads. r has not
                    // moved, so the same row is measured again there.
                    y = top + headHeight;
                    continue;
                }
                y += h;
                ++r;
            }
            page.endRow = r;
        }
        // The closing is not split: if it does not fit whole under the last row, it goes to a page
        // of its own.
        if (y + closing(0) > bottom) {
            pages << page;
            page = PagePlan();
            // An empty range and no heads: the extra page carries the closing alone.
            page.firstRow = page.endRow = r;
        }
        page.closing = true;
        pages << page;
        // The bill is added before the pages are counted, so an invoice that fits on one page says
        // "Página 1 de 2".
        if (kind == DocumentPrint::Invoice) {
            PagePlan bill;
            bill.collectionBill = true;
            pages << bill;
        }
        return pages;
    }

    void paintPage(const PagePlan& page) {
        dry = false;
        // Set before heading(), which takes its title and number from it.
        kindOfPage = page.collectionBill ? Page::Bill : Page::Document;
        qreal y = heading();
        if (page.collectionBill) {
            collectionBill(y);
        } else {
            // client() returns a position and is assigned; the calls that follow return heights
            // and are added.
            if (page.first) y = client(y);
            if (page.heads) {
                if (page.first) y += section(y, QStringLiteral("MATERIALES"));
                y += heads(y);
                for (int r = page.firstRow; r < page.endRow; ++r) y += row(r, y);
            }
            if (page.closing) closing(y);
        }
        // The foot is placed from the bottom edge and does not depend on y. The mark follows it so
        // that it lies over everything else.
        foot();
        annulledMark();
    }
};

}  // namespace

// Any type not recognised is treated as a quotation, which decides the title, the parts printed
// and the file's name.
DocumentPrint::Kind DocumentPrint::kindOf(const PrintedDocument& d) {
    const QString type = d.document.CampoType_Operator;
    if (type == C_Project::invoice()) return Invoice;
    if (type == C_Project::sale()) return Sale;
    if (type == receiptType()) return Receipt;
    return Quotation;
}

QString DocumentPrint::folderPath(const QString& baseFolder) {
    return QDir::toNativeSeparators(baseFolder) + QDir::separator() + folderName();
}

// Invoice 12 gives FACTURA_12.PDF, and with n = 2 FACTURA_12 (2).PDF. The collection bill has no
// file of its own, as it is a page of the invoice.
QString DocumentPrint::fileName(const PrintedDocument& d, int n) {
    QString stem;
    switch (kindOf(d)) {
        case Invoice:
            stem = QStringLiteral("FACTURA_");
            break;
        case Sale:
            stem = QStringLiteral("VENTA_");
            break;
        case Receipt:
            stem = QStringLiteral("RECIBO_");
            break;
        case Quotation:
            stem = QStringLiteral("COTIZACION_");
            break;
    }
    stem += QString::number(d.document.Id_Operator);
    if (n >= 2) stem += QStringLiteral(" (%1)").arg(n);
    return stem + QStringLiteral(".PDF");
}

// The margins leave about 527 by 707 points, the area Sheet sees as the whole page.
QPageLayout DocumentPrint::pageLayout() {
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

int DocumentPrint::paint(const PrintedDocument& document, QPagedPaintDevice* device) {
    QPainter painter;
    if (!painter.begin(device)) return 0;
    painter.setRenderHint(QPainter::Antialiasing);
    Sheet sheet(&painter, device, document);
    // The plan must be complete before the first page is painted, since each heading prints the
    // total. A page already exists when painting begins, so newPage() is called from the second
    // one on.
    const QVector<PagePlan> pages = sheet.plan();
    sheet.pageCount = int(pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) device->newPage();
        sheet.pageNumber = i + 1;
        sheet.paintPage(pages[i]);
    }
    painter.end();
    return int(pages.size());
}

QByteArray DocumentPrint::pdf(const PrintedDocument& document) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own block so that it has finished with the buffer before the
        // bytes are taken. The title keeps the name without a number, even if the file is later
        // saved under a numbered one.
        QPdfWriter writer(&buffer);
        writer.setPageLayout(pageLayout());
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Velmora"));
        writer.setTitle(fileName(document));
        paint(document, &writer);
    }
    return buffer.data();
}

ExportResult DocumentPrint::writePdf(const PrintedDocument& document, const QString& baseFolder) {
    const QString wanted = fileName(document);
    const QByteArray bytes = pdf(document);
    ExportResult result;
    if (bytes.isEmpty()) {
        result.message = NumberedSave::failure(wanted, QStringLiteral("no se pudo dibujar el documento"));
        return result;
    }
    // The bytes are drawn once and the same ones are written under whichever name is settled on;
    // the last function supplies the numbered names when the wanted one is taken.
    result = NumberedSave::save([&bytes](const QString& path, QString* why) { return NewFile::write(path, bytes, why); },
                                folderPath(baseFolder), wanted,
                                [&document](int n) { return fileName(document, n); });
    if (result.ok)
        result.message = result.renamed ? QStringLiteral("Ya existía %1; el PDF se guardó como %2").arg(wanted, result.path)
                                        : QStringLiteral("PDF guardado en %1").arg(result.path);
    return result;
}

QPrintPreviewDialog* DocumentPrint::preview(const PrintedDocument& document, QWidget* parent) {
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setPageLayout(pageLayout());
    printer->setDocName(fileName(document));
    auto* dialog = new QPrintPreviewDialog(printer, parent);
    dialog->setObjectName(QStringLiteral("DocumentPreview"));
    dialog->setWindowTitle(QStringLiteral("Vista previa: ") + fileName(document));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The printer goes with the dialog.
    QObject::connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    // The document is captured by value because the preview paints after this function has
    // returned, and again when the page setup changes.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [document](QPrinter* p) { paint(document, p); });
    // Returns without waiting for the dialog to close. The caller must not keep the pointer beyond
    // that, because closing deletes the dialog.
    dialog->open();
    return dialog;
}
