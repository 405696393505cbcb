#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The one place where the main window's screens are made, by class name
// ("Client_Crud", "List_Price" ...). A screen that is not part of the program
// yet gives nullptr, and the main window disables its commands.
class ScreenCatalog {
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;

    // A new screen of that class, or nullptr when the program has none.
    static QWidget* create(const QString& screenClass, QWidget* parent = nullptr);
    static bool isAvailable(const QString& screenClass);

    // Puts a factory in front of the built-in one (tests use stand-in
    // screens); an empty factory removes it again.
    static void registerFactory(const QString& screenClass, const Factory& factory);
};
