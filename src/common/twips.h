#pragma once

class QWidget;

// Screen lengths are given in twips (1/1440 inch); these convert them for the
// DPI of the screen a widget is on.
class Twips {
public:
    static int toPixelsX(int twips, const QWidget* widget = nullptr);
    static int toPixelsY(int twips, const QWidget* widget = nullptr);
    static int fromPixelsX(int pixels, const QWidget* widget = nullptr);
    static int fromPixelsY(int pixels, const QWidget* widget = nullptr);
};
