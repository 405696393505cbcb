#pragma once

#include <QString>

// The workshop as its printed documents introduce it: the heading (name,
// tax number, address, phone, e-mail, city, an optional logo picture) and
// the foot line, and whether the client is shown the material lines.
struct WorkshopHeading {
    QString name;
    QString nit;
    QString address;
    QString phone;
    QString email;
    QString city;
    QString logoPath;  // a picture file; empty for none
    QString foot;
    bool showMaterials = true;
};
