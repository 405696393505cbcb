#pragma once

#include "message_service.h"

// Message boxes for runs without a person at the screen (the screenshot
// mode): each box is written to the error output; questions are answered No,
// so that nothing is changed.
class ConsoleMessageService : public MessageService {
public:
    ConsoleMessageService() : m_previous(instance()) { install(this); }
    ~ConsoleMessageService() override { install(m_previous); }
    Answer ask(const QString& text, const QString& title, Icon icon, Buttons buttons) override;

private:
    MessageService* m_previous;
};
