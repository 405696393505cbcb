#pragma once

#include <QString>

// Every message box of the program goes through one service, so that tests can
// record the boxes and answer them without a modal loop.
class MessageService {
public:
    enum Icon { NoIcon, Information, Exclamation, Critical, Question };
    // YesNoDefaultNo: Enter answers No (questions about what cannot be undone).
    enum Buttons { OkOnly, YesNo, YesNoDefaultNo };
    enum Answer { Ok, Yes, No };

    virtual ~MessageService() = default;
    virtual Answer ask(const QString& text, const QString& title, Icon icon, Buttons buttons) = 0;

    // The installed service; the application installs a QMessageBox one at start-up.
    static MessageService* instance();
    // Takes no ownership. Passing nullptr restores the default (QMessageBox) service.
    static void install(MessageService* service);

    // Shortcut for instance()->ask(). An empty title means the application title.
    static Answer show(const QString& text, const QString& title = QString(), Icon icon = NoIcon,
                       Buttons buttons = OkOnly);

    static QString applicationTitle() { return QStringLiteral("VELMORA_2015"); }
};
