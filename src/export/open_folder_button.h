#pragma once

#include <QPushButton>

// "Abrir carpeta": a button the screen keeps beside its general line. It
// shows once a workbook was written and opens that workbook's folder with
// the desktop's own file browser.
class OpenFolderButton : public QPushButton {
    Q_OBJECT
public:
    explicit OpenFolderButton(QWidget* parent = nullptr);

    // The written file; an empty path hides the button.
    void setFile(const QString& path);
    QString file() const { return m_file; }

private:
    QString m_file;
};
