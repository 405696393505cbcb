#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "workshop_heading.h"

// The workshop's row (identifier 1) of Workshop: the heading and foot of
// printed documents and the setting that shows or hides material lines.
class C_Workshop {
public:
    // The row; the initial heading (nothing but the materials shown) after
    // the read report when it is missing.
    static WorkshopHeading Heading();
    // 0 date of the last change (ISO), 1 nick of who made it; both empty
    // while the row was never changed here.
    static QStringList Stamp();
    // Writes every field, stamped with the user and today's date. "OK" or
    // an empty text after the write report.
    static QString Update_Workshop(const WorkshopHeading& heading, qint64 Id_User);

    // The role alias (ADM, OPE, CON, GER) of user Id_User; empty when the
    // user is not there.
    static QString RoleOf(qint64 Id_User);
    // Roles that may change the workshop's data: the administrator and the
    // manager (by the roles' aliases).
    static bool mayChange(const QString& roleAlias);
};
