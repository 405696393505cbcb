#include "application_exit.h"

#include <cstdio>
#include <cstdlib>

namespace {
ApplicationExit* g_installed = nullptr;
}

void ApplicationExit::install(ApplicationExit* service) { g_installed = service; }

void ApplicationExit::request() {
    if (g_installed) {
        g_installed->endApplication();
        return;
    }
    // Nothing else may be written once the database file is gone: leave now,
    // without running destructors that could still touch it.
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}
