/*
 * Shows the workshop's heading data and lets permitted roles change it. load() fills the fields
 * from C_Workshop, keeps the same data in m_stored and enables or disables the fields by role.
 * Update() asks for the role again, collects and checks the fields in ValidateCampos(), skips the
 * write when nothing differs from m_stored, and reloads after storing. Refusals through refuse()
 * open a message box and repeat the text on the general line.
 */
#include "workshopdata.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>

#include "c_general_procedures.h"
#include "c_workshop.h"
#include "current_user.h"
#include "data_access.h"
#include "formats.h"
#include "message_service.h"
#include "screen_support.h"
#include "ui_workshopdata.h"

namespace {

const QString kNothingStored = QStringLiteral(" No se guardó nada.");

// The fields are compared one by one. A field added to WorkshopHeading must be added here too, or
// a change to it alone would be reported as no change.
bool sameHeading(const WorkshopHeading& a, const WorkshopHeading& b) {
    return a.name == b.name && a.nit == b.nit && a.address == b.address && a.phone == b.phone &&
           a.email == b.email && a.city == b.city && a.logoPath == b.logoPath && a.foot == b.foot &&
           a.showMaterials == b.showMaterials;
}

}  // namespace

WorkshopData::WorkshopData(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::WorkshopData>()) {
    ui->setupUi(this);
    setFixedSize(size());
    ScreenSupport::styleGeneralLine(ui->LblhelpGeneral);
    connect(ui->BtnCreate, &QAbstractButton::clicked, this, &WorkshopData::Update);
    connect(ui->BtnLogo, &QAbstractButton::clicked, this, &WorkshopData::chooseLogo);
    connect(ui->BtnExit, &QAbstractButton::clicked, this, [this] { ScreenSupport::closeScreen(this); });
    ScreenSupport::prepareButtons(this);
    load();
}

WorkshopData::~WorkshopData() = default;

bool WorkshopData::userMayChange() {
    const qint64 user = CurrentUser::id();
    // The role is looked up only for a positive user id; without one the answer is no.
    return user > 0 && C_Workshop::mayChange(C_Workshop::RoleOf(user));
}

void WorkshopData::load() {
    ui->LblhelpGeneral->hide();
    // The baseline for Update(), which compares the edited fields with it to detect a change.
    m_stored = C_Workshop::Heading();
    ui->TxtName->setText(m_stored.name);
    ui->TxtNit->setText(m_stored.nit);
    ui->TxtAddress->setText(m_stored.address);
    ui->TxtCity->setText(m_stored.city);
    ui->TxtPhone->setText(m_stored.phone);
    ui->TxtEmail->setText(m_stored.email);
    ui->TxtLogo->setText(m_stored.logoPath);
    ui->TxtFoot->setText(m_stored.foot);
    ui->ChkShowMaterials->setChecked(m_stored.showMaterials);

    // Other roles see the data as it is printed, without changing it.
    m_mayChange = userMayChange();
    // Sets the state both ways, so a reload after a change of role can lock or unlock the fields.
    // The exit button is left out and stays usable.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->TxtName, ui->TxtNit, ui->TxtAddress, ui->TxtCity,
                                                      ui->TxtPhone, ui->TxtEmail, ui->TxtLogo, ui->BtnLogo,
                                                      ui->TxtFoot, ui->ChkShowMaterials, ui->BtnCreate})
        w->setEnabled(m_mayChange);

    // Entry 0 is the date and entry 1 the user. value() returns an empty text for a missing entry,
    // so an empty list reads as never changed.
    const QStringList stamp = C_Workshop::Stamp();
    QString text = stamp.value(0).isEmpty()
                       ? QStringLiteral("Último cambio: ninguno desde que se creó la base de datos.")
                       : QStringLiteral("Último cambio: %1, por %2.")
                             .arg(Formats::shortDateFromIso(stamp.value(0)), stamp.value(1));
    if (!m_mayChange) text += u' ' + refusedText();
    ui->LblStamp->setText(text);
}

void WorkshopData::chooseLogo() {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Logo del taller"), ui->TxtLogo->text(),
                                                      QStringLiteral("Imágenes (*.png *.jpg *.jpeg *.bmp)"));
    // A cancelled dialog returns an empty name, and the path already in the box is kept. The
    // choice is stored only when Update() runs.
    if (!file.isEmpty()) ui->TxtLogo->setText(file);
}

void WorkshopData::refuse(QWidget* field, const QString& text) {
    const QString full = text + kNothingStored;
    MessageService::show(full, QStringLiteral("Atención!"), MessageService::Exclamation);
    ScreenSupport::showFailure(ui->LblhelpGeneral, full);
    // The field is null when the refusal concerns the user's role and no single box is to blame.
    if (field) field->setFocus();
}

// Fills *h before the last checks, so its content counts only when the result is true. Texts are
// trimmed first: a name made of spaces is refused as empty, while e-mail and logo may be left
// blank.
bool WorkshopData::ValidateCampos(WorkshopHeading* h) {
    if (ScreenSupport::refuseUnfitFields({ui->TxtName, ui->TxtNit, ui->TxtAddress, ui->TxtCity, ui->TxtPhone,
                                          ui->TxtEmail, ui->TxtLogo, ui->TxtFoot},
                                         ui->LblhelpGeneral))
        return false;
    h->name = ui->TxtName->text().trimmed();
    h->nit = ui->TxtNit->text().trimmed();
    h->address = ui->TxtAddress->text().trimmed();
    h->city = ui->TxtCity->text().trimmed();
    h->phone = ui->TxtPhone->text().trimmed();
    h->email = ui->TxtEmail->text().trimmed();
    h->logoPath = ui->TxtLogo->text().trimmed();
    h->foot = ui->TxtFoot->text().trimmed();
    h->showMaterials = ui->ChkShowMaterials->isChecked();
    if (h->name.isEmpty()) {
        refuse(ui->TxtName, QStringLiteral("El campo Nombre del taller está vacío."));
        return false;
    }
    // A result of 1 from Validate_Emails() means refusal here; it is asked only about a non-empty
    // address.
    if (!h->email.isEmpty() && C_General_Procedures::Validate_Emails(h->email) == 1) {
        refuse(ui->TxtEmail, QStringLiteral("El campo Correo no es una dirección válida: %1.").arg(h->email));
        return false;
    }
    // size() asks for the dimensions without decoding the whole picture. A file that cannot be
    // read gives an invalid size, which counts as empty and is refused.
    if (!h->logoPath.isEmpty() && QImageReader(h->logoPath).size().isEmpty()) {
        refuse(ui->TxtLogo, QStringLiteral("El logo %1 no es una imagen que se pueda leer.").arg(h->logoPath));
        return false;
    }
    return true;
}

void WorkshopData::Update() {
    // The role is asked again: it may have changed since the screen opened.
    if (!userMayChange()) {
        refuse(nullptr, refusedText());
        return;
    }
    WorkshopHeading heading;
    if (!ValidateCampos(&heading)) return;
    // The collected texts are trimmed, so spaces added around an otherwise equal value do not
    // count as a change.
    if (sameHeading(heading, m_stored)) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, QStringLiteral("Los datos del taller no cambiaron.") + kNothingStored);
        return;
    }
    if (C_Workshop::Update_Workshop(heading, CurrentUser::id()) != DataAccess::ok()) {
        ScreenSupport::showFailure(ui->LblhelpGeneral, QStringLiteral("No guardo revisar insercion a la BD!"));
        return;
    }
    // Reloads before the message, because load() hides the general line; it also renews m_stored,
    // so pressing the button again reports no change.
    load();
    ScreenSupport::showSuccess(ui->LblhelpGeneral,
                               QStringLiteral("Datos del taller guardados con exito! Los documentos que se impriman "
                                              "desde ahora los llevan."));
}
