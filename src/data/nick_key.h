#pragma once

#include <QString>

// The form of a nick under which no two users may share it: letter case,
// accents and extra blanks do not tell nicks apart ("Admín" is "ADMIN",
// "ANDRES" is "ANDRÉS"). Ñ stays a letter of its own ("AÑO" is not "ANO").
class NickKey {
public:
    static QString of(const QString& nick);
};
