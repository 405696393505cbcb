#include "shell_startup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "frmlogin.h"
#include "message_service.h"

void ShellStartup::setUpApplication(QApplication& app) {
    QApplication::setApplicationName(MessageService::applicationTitle());
    QApplication::setQuitOnLastWindowClosed(true);
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

std::unique_ptr<frmLogin> ShellStartup::showLogin() {
    auto login = std::make_unique<frmLogin>();
    QObject::connect(login.get(), &QDialog::rejected, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    login->show();
    return login;
}
