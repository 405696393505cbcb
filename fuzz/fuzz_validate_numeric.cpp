// Validate_Numeric on any text: it keeps the text when it is a number (or
// empty) and otherwise drops exactly the last character after one message.
#include <cstdint>
#include <cstdlib>

#include "input_checks.h"
#include "quiet_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietMessages& messages = quietMessages();
    const QString text = textOf(data, size);
    const long before = messages.shown;
    const QString kept = InputChecks::Validate_Numeric(text);
    const bool dropped = kept != text;
    if (dropped && (kept != text.left(text.size() - 1) || messages.shown != before + 1)) abort();
    if (!dropped && messages.shown != before) abort();
    return 0;
}
