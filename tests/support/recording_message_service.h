#pragma once

#include <QList>
#include <QString>

#include "message_service.h"

// Records every message box instead of showing it, and answers questions from
// a script (Yes when the script is empty).
class RecordingMessageService : public MessageService {
public:
    struct Box {
        QString text;
        QString title;
        Icon icon;
        Buttons buttons;
    };

    RecordingMessageService() { install(this); }
    ~RecordingMessageService() override { install(nullptr); }

    Answer ask(const QString& text, const QString& title, Icon icon, Buttons buttons) override {
        boxes.append({text, title, icon, buttons});
        if (buttons == OkOnly) return Ok;
        return answers.isEmpty() ? Yes : answers.takeFirst();
    }

    QStringList texts() const {
        QStringList out;
        for (const Box& b : boxes) out << b.text;
        return out;
    }
    int count() const { return boxes.size(); }
    const Box& last() const { return boxes.last(); }
    void clear() { boxes.clear(); }

    QList<Box> boxes;
    QList<Answer> answers;
};
