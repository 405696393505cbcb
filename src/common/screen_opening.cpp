/*
 * Keeps one program-wide handler; open() passes it the command, or returns nullptr while none is
 * installed.
 */
#include "screen_opening.h"

namespace {
ScreenOpening::Handler& handler() {
    static ScreenOpening::Handler h;
    return h;
}
}  // namespace

void ScreenOpening::setHandler(const Handler& h) { handler() = h; }

QWidget* ScreenOpening::open(const QString& command) { return handler() ? handler()(command) : nullptr; }
