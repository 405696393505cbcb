#pragma once

#include <QPointer>
#include <QPushButton>
#include <QStringList>

class QLabel;

// "Abrir carpeta": a button the screen keeps beside its general line. It
// shows once a workbook was written and opens that workbook's folder with
// the desktop's own file browser. Where none answers, the general line says
// so and names the files, and its text can be selected and copied.
class OpenFolderButton : public QPushButton {
    Q_OBJECT
public:
    explicit OpenFolderButton(QLabel* line = nullptr, QWidget* parent = nullptr);

    // The written file; an empty path hides the button.
    void setFile(const QString& path);
    // The files written together; the folder of the first one is opened.
    void setFiles(const QStringList& paths);
    QString file() const { return m_files.value(0); }

private:
    void openFolder();

    QStringList m_files;
    QPointer<QLabel> m_line;
};
