#pragma once

#include <QString>
#include <QtGlobal>

#include "cut_list_record.h"
#include "row_table.h"

// Every statement on Cut_List, Cut_Part and Cut_Material: the cut list a
// quotation or invoice was priced from, stored with it and read back.
class C_Cut_List {
public:
    // Writes the cut list of project Id_Project on connection, inside the
    // caller's unit (the document's own saving). False after the write report.
    static bool Store(const QString& connection, qint64 Id_Project, const CutListRecord& list, qint64 Id_User);
    // The cut list stored with a project; false when it has none (or after
    // the read report).
    static bool Read(qint64 Id_Project, CutListRecord* list);
    // Whether a project has a cut list.
    static bool Has(qint64 Id_Project);
};
