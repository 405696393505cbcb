#pragma once

#include <QString>

#include "message_service.h"

// Message boxes counted, never shown; installed for its lifetime. With
// echo, each box's text also goes to the error output.
class SilentMessages : public MessageService {
public:
    explicit SilentMessages(bool echo = false);
    ~SilentMessages() override;
    Answer ask(const QString& text, const QString& title, Icon icon, Buttons buttons) override;

    int count = 0;
    QString last;

private:
    bool m_echo;
};
