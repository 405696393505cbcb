#pragma once

#include <QWidget>
#include <memory>

class QLineEdit;

namespace Ui {
class Board_Formats;
}

// The sheet each board measure of the price list comes in (length, width,
// thickness, grain), and the workshop's saw kerf and banding extra per edge:
// what a cut list is laid out with. A row of the list opens its format for
// changing.
class Board_Formats : public QWidget {
    Q_OBJECT
public:
    explicit Board_Formats(QWidget* parent = nullptr);
    ~Board_Formats() override;

    // Largest values taken, in mm: beyond them a figure is a slip of the keyboard.
    static constexpr int maxSheet() { return 10000; }
    static constexpr int maxThickness() { return 200; }
    static constexpr int maxKerf() { return 20; }
    static constexpr int maxBandingExtra() { return 500; }

    void Save_Format();
    void Delete_Format();
    void Save_Settings();

private:
    void load();
    void showFormats();
    void openRow(int row);
    qint64 chosenMeasure();
    bool readMm(QLineEdit* box, const QString& field, int min, int max, int* value);
    void refuse(QWidget* field, const QString& text);

    std::unique_ptr<Ui::Board_Formats> ui;
};
