/*
 * A button that is visible only while it holds at least one written file. setFiles keeps the list
 * and sets tooltip and visibility from it; a click opens the first file's folder through
 * ExportLine, and a failure is shown on the label given at construction.
 */
#include "open_folder_button.h"

#include <QLabel>

#include "export_line.h"
#include "screen_support.h"

OpenFolderButton::OpenFolderButton(QLabel* line, QWidget* parent) : QPushButton(parent), m_line(line) {
    setObjectName(QStringLiteral("BtnOpenFolder"));
    setText(QStringLiteral("Abrir carpeta"));
    setToolTip(QStringLiteral("Abre la carpeta del libro generado"));
    // The paths the line names can be copied from it.
    if (line) line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    hide();
    connect(this, &QPushButton::clicked, this, &OpenFolderButton::openFolder);
}

void OpenFolderButton::setFile(const QString& path) { setFiles(path.isEmpty() ? QStringList() : QStringList{path}); }

void OpenFolderButton::setFiles(const QStringList& paths) {
    m_files = paths;
    // Failed exports carry an empty path; dropping them makes first() a file that was written.
    m_files.removeAll(QString());
    setToolTip(m_files.isEmpty() ? QString() : QStringLiteral("Abre la carpeta de %1").arg(m_files.first()));
    setVisible(!m_files.isEmpty());
}

void OpenFolderButton::openFolder() {
    // The order matters: first() needs a non-empty list, and the label may be null or already
    // destroyed, which QPointer turns into null.
    if (m_files.isEmpty() || ExportLine::openFolder(m_files.first()) || !m_line) return;
    ScreenSupport::showFailure(m_line, ExportLine::folderNotOpenedText(m_files));
}
