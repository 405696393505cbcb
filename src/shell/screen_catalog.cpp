/*
 * Looks up a factory by screen class name in two tables, the registered ones first and then the
 * built-in ones, and calls it to make the screen. Creation and the availability check share
 * factoryFor(), so they agree on which screens exist.
 */
#include "screen_catalog.h"

#include <QHash>
#include <QWidget>

#include "admin_users.h"
#include "board_formats.h"
#include "cartera.h"
#include "client_crud.h"
#include "costreport.h"
#include "despiece.h"
#include "documents.h"
#include "invoiceandquotation.h"
#include "list_price.h"
#include "list_priceedit.h"
#include "operatingrates.h"
#include "paymentscredits.h"
#include "price_import.h"
#include "provider_crud.h"
#include "receipts.h"
#include "sale_easy.h"
#include "stalequotations.h"
#include "workshopdata.h"

namespace {

// Gives each screen class a plain function with Factory's signature; the class needs a constructor
// that takes the parent widget.
template <class Screen>
QWidget* make(QWidget* parent) {
    return new Screen(parent);
}

// The screens the program has: one line per screen class.
const QHash<QString, ScreenCatalog::Factory>& builtIn() {
    static const QHash<QString, ScreenCatalog::Factory> table = {
        {QStringLiteral("Client_Crud"), make<Client_Crud>},
        {QStringLiteral("Provider_Crud"), make<Provider_Crud>},
        {QStringLiteral("Admin_Users"), make<Admin_Users>},
        {QStringLiteral("List_Price"), make<List_Price>},
        {QStringLiteral("List_PriceEdit"), make<List_PriceEdit>},
        {QStringLiteral("Price_Import"), make<Price_Import>},
        {QStringLiteral("Board_Formats"), make<Board_Formats>},
        {QStringLiteral("InvoiceAndQuotation"), make<InvoiceAndQuotation>},
        {QStringLiteral("Despiece"), make<Despiece>},
        {QStringLiteral("PaymentsCredits"), make<PaymentsCredits>},
        {QStringLiteral("Sale_Easy"), make<Sale_Easy>},
        {QStringLiteral("CostReport"), make<CostReport>},
        {QStringLiteral("StaleQuotations"), make<StaleQuotations>},
        {QStringLiteral("OperatingRates"), make<OperatingRates>},
        {QStringLiteral("Documents"), make<Documents>},
        {QStringLiteral("WorkshopData"), make<WorkshopData>},
        {QStringLiteral("Receipts"), make<Receipts>},
        {QStringLiteral("Cartera"), make<Cartera>},
    };
    return table;
}

QHash<QString, ScreenCatalog::Factory>& registered() {
    static QHash<QString, ScreenCatalog::Factory> table;
    return table;
}

// An unknown name yields value()'s default, an empty std::function, which callers test as false.
ScreenCatalog::Factory factoryFor(const QString& screenClass) {
    const auto r = registered().constFind(screenClass);
    if (r != registered().constEnd()) return *r;
    return builtIn().value(screenClass);
}

}  // namespace

// Each call makes a new screen; with a null parent the caller has to delete it.
QWidget* ScreenCatalog::create(const QString& screenClass, QWidget* parent) {
    const Factory factory = factoryFor(screenClass);
    return factory ? factory(parent) : nullptr;
}

// Constructs no screen, so it costs only the lookup.
bool ScreenCatalog::isAvailable(const QString& screenClass) {
    return bool(factoryFor(screenClass));
}

// Registering a name twice keeps the later factory. An empty one is removed rather than stored,
// since factoryFor() would find it first and hide the built-in screen: after an empty factory for
// "Client_Crud", the built-in Client_Crud is made again.
void ScreenCatalog::registerFactory(const QString& screenClass, const Factory& factory) {
    if (factory)
        registered().insert(screenClass, factory);
    else
        registered().remove(screenClass);
}
