/*
 * Asks why a document is being annulled and closes as accepted only with a valid reason, which the
 * caller then reads through reason(). It changes no document itself.
 */
#include "annul_dialog.h"

#include "field_limits.h"
#include "message_service.h"
#include "ui_annul_dialog.h"

AnnulDialog::AnnulDialog(const QString& what, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::AnnulDialog>()) {
    ui->setupUi(this);
    setFixedSize(size());
    ui->LblWhat->setText(QStringLiteral("Anular %1. El documento conserva su número y no se borra.").arg(what));
    // Tab moves to the next control instead of entering the text.
    ui->TxtReason->setTabChangesFocus(true);
    connect(ui->BtnAccept, &QPushButton::clicked, this, &AnnulDialog::tryAccept);
    connect(ui->BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter on the dialog cancels by default, so annulling takes a deliberate choice.
    ui->BtnCancel->setDefault(true);
}

AnnulDialog::~AnnulDialog() = default;

QString AnnulDialog::reason() const { return ui->TxtReason->toPlainText().trimmed(); }

void AnnulDialog::tryAccept() {
    const QString typed = reason();
    // The limit is looked up by the widget's object name, so renaming TxtReason in the form
    // affects this check.
    QString problem = typed.isEmpty() ? emptyReasonText() : FieldLimits::problem(ui->TxtReason->objectName(), typed);
    if (!problem.isEmpty()) {
        MessageService::show(problem, QStringLiteral("Información!"), MessageService::Exclamation);
        ui->TxtReason->setFocus();
        return;
    }
    accept();
}
