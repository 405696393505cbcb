#pragma once

#include <QCoreApplication>

#include "message_service.h"

// Message boxes answered at once and counted, so that a target never waits
// on a window; and the application object Qt's locale code expects.
class QuietMessages : public MessageService {
public:
    Answer ask(const QString&, const QString&, Icon, Buttons) override {
        ++shown;
        return Ok;
    }
    long shown = 0;
};

inline QuietMessages& quietMessages() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    static QuietMessages messages;
    static bool installed = (MessageService::install(&messages), true);
    (void)installed;
    return messages;
}

// Text from the fuzzer's bytes, read as UTF-8 (invalid sequences become
// replacement characters, as they would from a paste).
inline QString textOf(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}
