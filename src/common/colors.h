#pragma once

#include <QColor>
#include <QtGlobal>

// Colours travel as one number: red + 256 * green + 65536 * blue.
inline qint32 RGB(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }

inline QColor colorFromValue(qint32 value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

inline qint32 valueFromColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// The palette the screens use.
namespace Palette {
const qint32 BandBase = 0xE9E9E9;           // RGB(233, 233, 233)
const qint32 BandStripe = 0xFDDED1;         // RGB(209, 222, 253)
const qint32 ButtonBack = 0x2E2E2E;         // RGB(46, 46, 46)
const qint32 ButtonText = 0xFFFFFF;         // RGB(255, 255, 255)
const qint32 Reconciliation = 0x99B7B8;     // RGB(184, 183, 153)
const qint32 Difference = 0xBEC384;         // RGB(132, 195, 190)
const qint32 NegativeText = 0x08088A;       // RGB(138, 8, 8)
const qint32 DarkRed = 128;                 // RGB(128, 0, 0): refusals and failures
const qint32 DarkGreen = 0x8000;            // RGB(0, 128, 0): successes
const qint32 BrightGreen = 0x00FF00;        // help labels
const qint32 LightGrey = 0xE0E0E0;          // general message line background
}  // namespace Palette
