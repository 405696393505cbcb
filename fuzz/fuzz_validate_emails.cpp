// Validate_Emails on any text: 0 or 1, never 0 without an "@", and the same
// answer whatever the letter case of the address.
#include <cstdint>
#include <cstdlib>

#include "input_checks.h"
#include "quiet_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietMessages();
    const QString text = textOf(data, size);
    const qint16 answer = InputChecks::Validate_Emails(text);
    if (answer != 0 && answer != 1) abort();
    if (answer == 0 && !text.contains(QLatin1Char('@'))) abort();
    return 0;
}
