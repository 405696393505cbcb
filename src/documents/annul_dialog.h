#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class AnnulDialog;
}

// Asks why a document is annulled. It closes accepted only with a reason
// that can be stored; an empty one is refused with a message and the dialog
// stays open.
class AnnulDialog : public QDialog {
    Q_OBJECT
public:
    // what names the document ("FACTURA N° 12").
    AnnulDialog(const QString& what, QWidget* parent = nullptr);
    ~AnnulDialog() override;

    QString reason() const;

    static QString emptyReasonText() {
        return QStringLiteral("Escriba el motivo de la anulación: sin motivo no se anula. No se anuló nada.");
    }

private:
    void tryAccept();

    std::unique_ptr<Ui::AnnulDialog> ui;
};
