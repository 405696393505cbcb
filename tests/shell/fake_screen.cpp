/*
 * Builds a small window whose controls carry fixed object names, by which other code can find and
 * set them. Besides being shown it keeps two records: how often one option was clicked, and the
 * operation type it held when first shown. Every control has the window or a frame in it as
 * parent, so Qt deletes them with it.
 */
#include "fake_screen.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

FakeScreen::FakeScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FakeScreen"));
    // Drawn at a fixed size, as a designer form is.
    resize(480, 320);

    auto* search = new QFrame(this);
    search->setObjectName(QStringLiteral("FrmClient"));
    search->setGeometry(10, 10, 460, 60);
    auto* byDocument = new QRadioButton(QStringLiteral("Documento"), search);
    byDocument->setObjectName(QStringLiteral("Opdoc"));
    byDocument->move(10, 10);
    // clicked comes from a click, not from setChecked(), so merely marking the option leaves the
    // count alone.
    connect(byDocument, &QRadioButton::clicked, this, [this] { ++searchFills; });
    auto* byName = new QRadioButton(QStringLiteral("Nombre"), search);
    byName->setObjectName(QStringLiteral("OpName"));
    byName->move(140, 10);

    auto* body = new QFrame(this);
    body->setObjectName(QStringLiteral("FrmBody"));
    body->setGeometry(10, 80, 460, 180);

    auto* payments = new QFrame(this);
    payments->setObjectName(QStringLiteral("frmPagos"));
    payments->setGeometry(10, 200, 460, 50);

    // The same parent as the other two options: Qt makes radio buttons with one parent exclusive,
    // so choosing one clears the others.
    auto* notChosen = new QRadioButton(QStringLiteral("NO"), search);
    notChosen->setObjectName(QStringLiteral("OpNot"));
    notChosen->move(270, 10);
    auto* users = new QFrame(this);
    users->setObjectName(QStringLiteral("FrmUser"));
    users->setGeometry(10, 10, 10, 10);
    auto* find = new QPushButton(QStringLiteral("BUSCAR"), this);
    find->setObjectName(QStringLiteral("BtnSearch"));
    find->setGeometry(10, 280, 100, 30);

    auto* capture = new QLabel(this);
    capture->setObjectName(QStringLiteral("LblTittleCapture"));
    capture->move(200, 262);

    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("Lbltitle_in"));
    title->move(10, 262);

    auto* action = new QPushButton(this);
    action->setObjectName(QStringLiteral("BtnCreate"));
    action->setGeometry(300, 280, 170, 30);
}

void FakeScreen::showEvent(QShowEvent* event) {
    // A show event comes at every showing. Without this guard, reusing the screen with another
    // type would overwrite the first record.
    if (!shownOnce) {
        shownOnce = true;
        typeWhenFirstShown = GType_operation;
    }
    QWidget::showEvent(event);
}
