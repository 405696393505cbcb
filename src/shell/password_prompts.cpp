/*
 * Installs in ServerDatabase the callback that asks for a password, either as a dialog or on the
 * terminal. Both callbacks word their request with question() and return false when no answer was
 * obtained.
 */
#include "password_prompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <cstdio>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "database_settings.h"
#include "message_service.h"
#include "server_database.h"

QString PasswordPrompts::question(const DatabaseSettings& s, bool again) {
    const QString user = s.user.isEmpty() ? QStringLiteral("de este equipo") : QStringLiteral("«%1»").arg(s.user);
    // The two-argument arg() fills both places in one pass, so a "%2" inside a user name stays as
    // it is.
    QString text = QStringLiteral("Contraseña del usuario %1 para la base de datos %2:").arg(user, s.place());
    if (again) text.prepend(QStringLiteral("El servidor no aceptó la contraseña. "));
    return text;
}

void PasswordPrompts::useDialog() {
    ServerDatabase::setPasswordPrompt([](const DatabaseSettings& s, bool again, QString* password) {
        QInputDialog dialog;
        dialog.setWindowTitle(MessageService::applicationTitle());
        dialog.setLabelText(question(s, again));
        dialog.setTextEchoMode(QLineEdit::Password);
        dialog.setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
        if (dialog.exec() != QDialog::Accepted) return false;
        *password = dialog.textValue();
        return true;
    });
}

void PasswordPrompts::useTerminal() {
    ServerDatabase::setPasswordPrompt([](const DatabaseSettings& s, bool again, QString* password) {
        // Opens the controlling terminal itself, so the question works even when standard input or
        // output is redirected.
        const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
        if (tty < 0) return false;
        const QByteArray prompt = question(s, again).toLocal8Bit() + ' ';
        if (::write(tty, prompt.constData(), size_t(prompt.size())) < 0) {
            ::close(tty);
            return false;
        }
        // What is typed is not shown.
        termios before{};
        // When the settings can't be read, echo is left alone and nothing is restored later.
        const bool terminal = ::tcgetattr(tty, &before) == 0;
        if (terminal) {
            termios quiet = before;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            ::tcsetattr(tty, TCSAFLUSH, &quiet);
        }
        // Bytes are decoded together at the end, since one accented character may arrive as
        // several.
        QByteArray typed;
        char c = 0;
        while (::read(tty, &c, 1) == 1 && c != '\n') typed += c;
        if (terminal) ::tcsetattr(tty, TCSAFLUSH, &before);
        ::write(tty, "\n", 1);
        ::close(tty);
        *password = QString::fromLocal8Bit(typed);
        typed.fill('\0');
        // An empty line counts as no answer here, whereas an accepted dialog returns true even
        // with empty text.
        return !password->isEmpty();
    });
}
