#pragma once

#include "message_service.h"

// The application's message service: a modal QMessageBox.
class QtMessageService : public MessageService {
public:
    Answer ask(const QString& text, const QString& title, Icon icon, Buttons buttons) override;
};
