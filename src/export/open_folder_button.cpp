#include "open_folder_button.h"

#include "export_line.h"

OpenFolderButton::OpenFolderButton(QWidget* parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("BtnOpenFolder"));
    setText(QStringLiteral("Abrir carpeta"));
    setToolTip(QStringLiteral("Abre la carpeta del libro generado"));
    hide();
    connect(this, &QPushButton::clicked, this, [this] { ExportLine::openFolder(m_file); });
}

void OpenFolderButton::setFile(const QString& path) {
    m_file = path;
    setToolTip(path.isEmpty() ? QString() : QStringLiteral("Abre la carpeta de %1").arg(path));
    setVisible(!path.isEmpty());
}
