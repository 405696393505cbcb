#pragma once

#include <QString>

#include "c_project.h"
#include "workshop_heading.h"

// Everything a printed quotation, invoice (with its collection bill) or
// quick-sale receipt shows, gathered by whoever prints it: the document as
// stored, its client, who made it, and the workshop's heading. The type is
// the document's CampoType_Operator, the number its Id_Operator, the date
// its CreateDate (ISO).
struct PrintedDocument {
    C_Project::Document document;
    QString clientName;
    QString clientDocument;
    QString clientAddress;
    QString clientPhone;
    QString authorName;    // the user who stored it
    QString deliveryDate;  // as shown (short date form); empty for none
    bool annulled = false;
    WorkshopHeading workshop;  // its showMaterials decides whether lines are shown
};
