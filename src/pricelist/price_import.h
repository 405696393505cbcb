#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "c_price_import.h"

namespace Ui {
class Price_Import;
}

// Imports a provider's price list from a workbook or a file of separated
// values: the file's columns mapped to supply, measure, description and
// price, a preview of what would change, and "APLICAR" to store it all at
// once. Nothing is stored before that.
class Price_Import : public QWidget {
    Q_OBJECT
public:
    explicit Price_Import(QWidget* parent = nullptr);
    ~Price_Import() override;

    // Reads the file named in TxtFile, offers its headings as the columns
    // (the provider's stored mapping, else a guess) and previews it.
    void ReadFile();
    // The preview of the rows read with the columns chosen.
    void ShowPreview();
    void Apply();
    // Drops the rows read and the preview; nothing is stored.
    void CancelImport();

    const C_Price_Import::Preview& preview() const { return m_preview; }

private:
    void chooseFile();
    qint64 chosenProvider();
    C_Price_Import::Mapping chosenMapping() const;
    void fillGrid();
    void showCounts();
    void toggleCreate(int row, int col);

    std::unique_ptr<Ui::Price_Import> ui;
    QList<QStringList> m_rows;  // the file as read, headings first
    qint64 m_provider = -1;     // the provider the preview was made for
    C_Price_Import::Preview m_preview;
};
