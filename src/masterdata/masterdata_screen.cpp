/*
 * Gives the master data screens their common behaviour: finding and connecting the controls,
 * moving the lower ones when the search panel is hidden, and showing or hiding messages.
 * bindControls must run first, once the form exists, because the other methods use the pointers
 * and positions it stores. Clicks then reach the derived screen through virtual methods, and
 * modeApplied prepares the screen each time the mode changes.
 */
#include "masterdata_screen.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "c_general_procedures.h"
#include "colors.h"
#include "current_user.h"
#include "screen_support.h"
#include "twips.h"

namespace {

// The labels beside the fields, and LblEditCrud beside the search list.
bool isHelpLabel(const QString& name) {
    // This name has the help prefix too, so it must be ruled out first; the general line has its
    // own style and is hidden separately.
    if (name == QLatin1String("LblhelpGeneral")) return false;
    return name.startsWith(QLatin1String("Lblhelp"), Qt::CaseInsensitive) ||
           name.startsWith(QLatin1String("Llbhelp"), Qt::CaseInsensitive) || name == QLatin1String("LblEditCrud");
}

}  // namespace

MasterDataScreen::MasterDataScreen(QWidget* parent) : QWidget(parent) {}

// Empty until bindControls has found the button.
QString MasterDataScreen::mode() const { return m_create ? m_create->text() : QString(); }

// enterMode comes last, so that whatever a screen shows for its new mode is not hidden again by
// hideHelp.
void MasterDataScreen::modeApplied() {
    hideHelp();
    placeBelowSearchPanel();
    enterMode();
}

void MasterDataScreen::setHeightTwips(int twips) {
    m_heightTwips = twips;
    placeBelowSearchPanel();
}

void MasterDataScreen::placeBelowSearchPanel() {
    // isHidden is true only for a panel hidden explicitly; isVisible would also be false while the
    // screen itself is not yet shown.
    const int shift = m_searchPanel->isHidden() ? m_panelRoom : 0;
    // Counts from the designed top, not the current one, so repeated calls do not add up. With a
    // room of 160, a control designed at 300 goes to 140, and back to 300 when the panel returns.
    for (const auto& w : m_below) w.first->move(w.first->x(), w.second - shift);
    if (m_heightTwips > 0) ScreenSupport::setScreenHeight(this, m_heightTwips, shift);
}

// Call it once: a second call would connect each button again, and a click would then run its
// handler twice.
void MasterDataScreen::bindControls(const char* firstOption, const char* searchPanel) {
    m_search = control<QComboBox>("CbnSearch");
    m_firstOption = control<QAbstractButton>(firstOption);
    m_opName = control<QAbstractButton>("OpName");
    m_create = control<QAbstractButton>("BtnCreate");
    m_body = control<QWidget>("FrmBody");
    m_editCrud = control<QLabel>("LblEditCrud");
    m_general = control<QLabel>("LblhelpGeneral");
    m_name = control<QLineEdit>("TxtName");
    m_document = control<QLineEdit>("TxtDocument");
    m_phone = control<QLineEdit>("TxtPhone");
    m_searchPanel = control<QWidget>(searchPanel);
    // Measured while the controls still have their designed places, before any shift.
    m_panelRoom = m_body->y() - m_searchPanel->y();
    // Direct children only: a control inside a panel moves along with it and would otherwise be
    // shifted twice.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->y() > m_searchPanel->y()) m_below.append({w, w->y()});

    // Option buttons drawn as buttons: one of the two stays chosen.
    auto* options = new QButtonGroup(this);
    options->setExclusive(true);
    for (QAbstractButton* b : {m_firstOption, m_opName}) {
        b->setCheckable(true);
        options->addButton(b);
    }
    // The lambda makes a virtual call at click time, so the derived screen's handler runs.
    connect(m_firstOption, &QAbstractButton::clicked, this, [this] { firstOptionClicked(); });
    connect(m_opName, &QAbstractButton::clicked, this, [this] { OpName_Click(); });
    connect(control<QAbstractButton>("BtnSearch"), &QAbstractButton::clicked, this, [this] { BtnSearch_Click(); });
    connect(m_create, &QAbstractButton::clicked, this, [this] { BtnCreate_Click(); });
    connect(control<QAbstractButton>("BtnExit"), &QAbstractButton::clicked, this,
            [this] { ScreenSupport::closeScreen(this); });
    C_General_Procedures::guardNumeric(m_document);
    ScreenSupport::prepareButtons(this);
    ScreenSupport::searchOnEnter(m_search, control<QAbstractButton>("BtnSearch"));

    styleLabels();
    setFixedWidth(width());
}

void MasterDataScreen::styleLabels() {
    for (QLabel* l : findChildren<QLabel*>())
        if (isHelpLabel(l->objectName())) ScreenSupport::styleHelpLabel(l);
    ScreenSupport::styleGeneralLine(m_general);
}

void MasterDataScreen::fillSearchList(int widthTwips, const QString& table, const QString& listMode) {
    ScreenSupport::emptyList(m_search);
    ScreenSupport::resetList(m_search);
    m_search->setFixedWidth(Twips::toPixelsX(widthTwips, m_search));
    C_General_Procedures::FillList(m_search, table, listMode);
    // Adding the first entry chooses it; the list must still say nothing is chosen.
    ScreenSupport::resetList(m_search);
}

// Calls the handler of the checked option directly, as if it had been clicked. With neither option
// checked, the list stays as it is.
void MasterDataScreen::refreshSearchList() {
    if (m_firstOption->isChecked()) firstOptionClicked();
    else if (m_opName->isChecked()) OpName_Click();
}

// Also hides the reminder once a value is chosen, so a check both tests and updates the screen.
bool MasterDataScreen::searchValueMissing() {
    const bool missing = ScreenSupport::isNothingChosen(m_search);
    showWhen(m_editCrud, missing);
    return missing;
}

bool MasterDataScreen::searchByName() const { return m_opName->isChecked(); }

void MasterDataScreen::hideHelp() {
    for (QLabel* l : findChildren<QLabel*>())
        if (isHelpLabel(l->objectName())) l->hide();
    m_general->hide();
}

void MasterDataScreen::showWhen(QWidget* widget, bool shown) { widget->setVisible(shown); }

void MasterDataScreen::showFailure(const QString& text) { ScreenSupport::showFailure(m_general, text); }

void MasterDataScreen::showSuccess(const QString& text) { ScreenSupport::showSuccess(m_general, text); }

bool MasterDataScreen::documentAlreadyStored(const QString& table, QString* holder) const {
    // One lookup of the number typed, not a reading of every record's number.
    const RowTable found = C_General_Procedures::Recover_Holder(table, m_document->text());
    // holder is left untouched when no record has the number.
    if (found.isEmpty()) return false;
    if (holder) *holder = found.text(0, 0);
    return true;
}

// The refusal is already on the general line when this returns a negative id, so the caller only
// has to stop before writing.
qint64 MasterDataScreen::authorId() {
    const qint64 id = CurrentUser::id();
    if (id < 0) showFailure(CurrentUser::notFoundText());
    return id;
}
