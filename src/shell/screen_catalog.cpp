#include "screen_catalog.h"

#include <QHash>
#include <QWidget>

// A screen's header is found only once its library is linked to the shell
// (src/shell/CMakeLists.txt); the table below decides what is offered.
#if __has_include("client_crud.h")
#include "client_crud.h"
#endif
#if __has_include("provider_crud.h")
#include "provider_crud.h"
#endif
#if __has_include("admin_users.h")
#include "admin_users.h"
#endif
#if __has_include("list_price.h")
#include "list_price.h"
#endif
#if __has_include("list_priceedit.h")
#include "list_priceedit.h"
#endif
#if __has_include("invoiceandquotation.h")
#include "invoiceandquotation.h"
#endif
#if __has_include("sale_easy.h")
#include "sale_easy.h"
#endif
#if __has_include("paymentscredits.h")
#include "paymentscredits.h"
#endif

namespace {

template <class Screen>
QWidget* make(QWidget* parent) {
    return new Screen(parent);
}

// The screens the program has: one line per screen class.
const QHash<QString, ScreenCatalog::Factory>& builtIn() {
    static const QHash<QString, ScreenCatalog::Factory> table = {
        // {QStringLiteral("Client_Crud"), make<Client_Crud>},
    };
    return table;
}

QHash<QString, ScreenCatalog::Factory>& registered() {
    static QHash<QString, ScreenCatalog::Factory> table;
    return table;
}

ScreenCatalog::Factory factoryFor(const QString& screenClass) {
    const auto r = registered().constFind(screenClass);
    if (r != registered().constEnd()) return *r;
    return builtIn().value(screenClass);
}

}  // namespace

QWidget* ScreenCatalog::create(const QString& screenClass, QWidget* parent) {
    const Factory factory = factoryFor(screenClass);
    return factory ? factory(parent) : nullptr;
}

bool ScreenCatalog::isAvailable(const QString& screenClass) {
    return bool(factoryFor(screenClass));
}

void ScreenCatalog::registerFactory(const QString& screenClass, const Factory& factory) {
    if (factory)
        registered().insert(screenClass, factory);
    else
        registered().remove(screenClass);
}
