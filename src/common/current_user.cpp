/*
 * Keeps one nick for the whole process, empty until set.
 */
#include "current_user.h"

namespace {
QString g_nick;
}

QString CurrentUser::nick() { return g_nick; }
void CurrentUser::setNick(const QString& nick) { g_nick = nick; }
