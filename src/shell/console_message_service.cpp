/*
 * Prints each message box to stderr and picks its answer from the button set alone.
 */
#include "console_message_service.h"

#include <cstdio>

MessageService::Answer ConsoleMessageService::ask(const QString& text, const QString& title, Icon,
                                                  Buttons buttons) {
    QString shown = text;
    // A carriage return would move a terminal's cursor back over printed text.
    shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
    std::fprintf(stderr, "[%s] %s\n", qPrintable(title), qPrintable(shown));
    return buttons == OkOnly ? Ok : No;
}
