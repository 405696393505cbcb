// CellAddress::parse on any text: an address it accepts lies on the sheet
// and is written back as the same address (in upper case).
#include <cstdint>
#include <cstdlib>

#include "cell_address.h"
#include "quiet_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = textOf(data, size);
    const CellAddress a = CellAddress::parse(text);
    if (!a.isValid()) {
        if (!a.toString().isEmpty()) abort();
        return 0;
    }
    if (a.toString() != text.toUpper()) abort();
    const CellAddress again = CellAddress::parse(a.toString());
    if (again.row() != a.row() || again.column() != a.column()) abort();
    return 0;
}
