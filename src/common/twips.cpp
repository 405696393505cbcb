/*
 * Converts lengths between twips and pixels with the logical DPI of the given widget, or of the
 * primary screen when there is none, or 96 when there is no screen either.
 */
#include "twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {
int dpiX(const QWidget* w) {
    if (w) return w->logicalDpiX();
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? int(std::lround(s->logicalDotsPerInchX())) : 96;
}
int dpiY(const QWidget* w) {
    if (w) return w->logicalDpiY();
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? int(std::lround(s->logicalDotsPerInchY())) : 96;
}
}  // namespace

// At 96 DPI, 1440 twips give 96 pixels, and 100 twips give 6.67, rounded to 7.
int Twips::toPixelsX(int twips, const QWidget* w) { return int(std::lround(twips * dpiX(w) / 1440.0)); }
int Twips::toPixelsY(int twips, const QWidget* w) { return int(std::lround(twips * dpiY(w) / 1440.0)); }
int Twips::fromPixelsX(int px, const QWidget* w) { return int(std::lround(px * 1440.0 / dpiX(w))); }
int Twips::fromPixelsY(int px, const QWidget* w) { return int(std::lround(px * 1440.0 / dpiY(w))); }
