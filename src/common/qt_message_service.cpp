/*
 * Shows a message in a modal box and blocks until the user answers. The two yes/no button sets
 * return Yes or No; any other set gets a single "Aceptar" button and returns Ok however the box
 * was closed.
 */
#include "qt_message_service.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

MessageService::Answer QtMessageService::ask(const QString& text, const QString& title, Icon icon,
                                             Buttons buttons) {
    QMessageBox box(QApplication::activeWindow());
    // The messages carry carriage returns as line breaks; a label wants "\n".
    QString shown = text;
    // The pair goes first: with lone returns replaced first, "a\r\nb" would end up with two line
    // breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    box.setWindowTitle(title);
    switch (icon) {
        case Information: box.setIcon(QMessageBox::Information); break;
        case Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Critical: box.setIcon(QMessageBox::Critical); break;
        case Question: box.setIcon(QMessageBox::Question); break;
        case NoIcon: break;
    }
    if (buttons == YesNo || buttons == YesNoDefaultNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // button() finds a button only after setStandardButtons has created it.
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Sí"));
        box.button(QMessageBox::No)->setText(QStringLiteral("No"));
        if (buttons == YesNoDefaultNo) box.setDefaultButton(QMessageBox::No);
        // Anything but Yes, closing the box included, counts as No.
        return box.exec() == QMessageBox::Yes ? Yes : No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
    box.exec();
    return Ok;
}
