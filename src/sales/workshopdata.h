#pragma once

#include <QWidget>
#include <memory>

#include "workshop_heading.h"

namespace Ui {
class WorkshopData;
}

// The workshop's name, tax number, address, city, phone, e-mail, logo and
// foot line that every printed document carries, and whether the client is
// shown the material lines. Everyone may read them; only the administrator
// and the manager may change them.
class WorkshopData : public QWidget {
    Q_OBJECT
public:
    explicit WorkshopData(QWidget* parent = nullptr);
    ~WorkshopData() override;

    // Whether the signed-in user's role may change the data.
    static bool userMayChange();
    static QString refusedText() {
        return QStringLiteral("Solo un administrador o el gerente pueden cambiar los datos del taller.");
    }

    // The boxes read into heading; false after the refusal (naming the field)
    // was shown in a box and on the general line, with the focus there.
    bool ValidateCampos(WorkshopHeading* heading);
    // Stores the boxes as the workshop's data.
    void Update();

private:
    void load();
    void chooseLogo();
    void refuse(QWidget* field, const QString& text);

    std::unique_ptr<Ui::WorkshopData> ui;
    WorkshopHeading m_stored;  // as last read
    bool m_mayChange = false;
};
