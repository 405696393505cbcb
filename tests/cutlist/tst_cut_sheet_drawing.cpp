#include <QImage>
#include <QPainter>
#include <QtTest>

#include "cut_sheet_drawing.h"
#include "guillotine_packer.h"

Q_DECLARE_METATYPE(CutBoard)

namespace {

const QColor kPaper(0, 0, 255);  // outside the board nothing may be drawn

CutLayout onePart() {
    CutPart p;
    p.description = QStringLiteral("COSTADO");
    p.length = 1220;
    p.width = 915;
    p.mayRotate = false;
    return GuillotinePacker::pack({2440, 1830, 18, false, 4}, {p}, QStringLiteral("MDF 18"));
}

QImage drawn(const CutLayout& layout, int index) {
    QImage image(500, 400, QImage::Format_RGB32);
    image.fill(kPaper);
    QPainter painter(&image);
    CutSheetDrawing::draw(&painter, QRectF(0, 0, 500, 400), layout, index);
    painter.end();
    return image;
}

// How many pixels of a square of the image have the colour.
int count(const QImage& image, const QRect& square, const QColor& color) {
    int n = 0;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            n += image.pixelColor(x, y) == color ? 1 : 0;
    return n;
}

}  // namespace

// The sheet drawing the workshop cuts from: to scale, parts filled, offcuts
// hatched, nothing beyond the board.
class TestCutSheetDrawing : public QObject {
    Q_OBJECT

private slots:
    void boardRect_data() {
        QTest::addColumn<CutBoard>("board");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("wide area: the height limits")
            << CutBoard{2440, 1220, 15, true, 4} << QRectF(0, 0, 500, 250);
        QTest::newRow("the length limits")
            << CutBoard{2440, 1830, 18, false, 4} << QRectF(0, 0, 500, 375);
        QTest::newRow("no board") << CutBoard{0, 1830, 18, false, 4} << QRectF();
    }
    void boardRect() {
        QFETCH(CutBoard, board);
        QFETCH(QRectF, expected);
        QCOMPARE(CutSheetDrawing::boardRect(QRectF(0, 0, 500, 400), board), expected);
    }

    void partsAndOffcuts() {
        const CutLayout layout = onePart();
        QCOMPARE(layout.sheetCount(), 1);
        QCOMPARE(layout.sheets.at(0).placements.at(0).rect, (CutRect{0, 0, 1220, 915}));
        const QImage image = drawn(layout, 0);
        const double scale = 500.0 / 2440;
        // Inside the part, clear of its label: the part's colour.
        QCOMPARE(image.pixelColor(int(100 * scale), int(100 * scale)),
                 CutSheetDrawing::partColor());
        // The far corner of the board is an offcut: hatched, lines and gaps.
        const QRect corner(int(1900 * scale), int(1400 * scale), 30, 30);
        const int lines = count(image, corner, CutSheetDrawing::offcutColor());
        QVERIFY2(lines > 30 && lines < 600, qPrintable(QString::number(lines)));
        QCOMPARE(count(image, corner, Qt::white) + lines, 900);
        // Below the board (375 px high) the paper is untouched.
        QCOMPARE(count(image, QRect(0, 380, 500, 20), kPaper), 500 * 20);
    }

    void noSuchSheet() {
        const QImage image = drawn(onePart(), 1);
        QCOMPARE(count(image, image.rect(), kPaper), 500 * 400);
    }

    void label() {
        CutPart p;
        p.description = QStringLiteral("PUERTA ALTA");
        p.length = 696;
        p.width = 297;
        QCOMPARE(CutSheetDrawing::label(p), QStringLiteral("PUERTA ALTA\n696 × 297"));
    }
};

QTEST_MAIN(TestCutSheetDrawing)
#include "tst_cut_sheet_drawing.moc"
