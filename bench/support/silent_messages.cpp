/*
 * Stands in as the MessageService while it exists, answering Ok to each box after counting it and
 * keeping its text.
 */
#include "silent_messages.h"

#include <cstdio>

SilentMessages::SilentMessages(bool echo) : m_echo(echo) { MessageService::install(this); }

SilentMessages::~SilentMessages() { MessageService::install(nullptr); }

MessageService::Answer SilentMessages::ask(const QString& text, const QString&, Icon, Buttons) {
    ++count;
    last = text;
    if (m_echo) std::fprintf(stderr, "box: %s\n", qPrintable(text));
    return Ok;
}
