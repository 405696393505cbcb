/*
 * Sends each box asked for through show() to the installed service, or to a QtMessageService kept
 * here while none is installed.
 */
#include "message_service.h"

#include "qt_message_service.h"

namespace {
MessageService* g_installed = nullptr;
}

MessageService* MessageService::instance() {
    // Built on the first call, even when another service is installed.
    static QtMessageService fallback;
    return g_installed ? g_installed : &fallback;
}

void MessageService::install(MessageService* service) { g_installed = service; }

MessageService::Answer MessageService::show(const QString& text, const QString& title, Icon icon,
                                            Buttons buttons) {
    return instance()->ask(text, title.isEmpty() ? applicationTitle() : title, icon, buttons);
}
