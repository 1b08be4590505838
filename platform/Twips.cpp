/*
 * Converts lengths between twips and pixels, each axis by its own resolution. That is read from
 * the primary screen on every call, so a stored pixel length can go stale.
 */
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace platform {

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr double DefaultDpi = 96.0;

double screenDpi(bool horizontal)
{
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    const double dpi = !screen ? 0.0 : horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return dpi > 0 ? dpi : DefaultDpi;
}

} // namespace

double logicalDpiX() { return screenDpi(true); }
double logicalDpiY() { return screenDpi(false); }

int twipsToPixelsX(double twips) { return static_cast<int>(std::lround(twips * logicalDpiX() / TwipsPerInch)); }
int twipsToPixelsY(double twips) { return static_cast<int>(std::lround(twips * logicalDpiY() / TwipsPerInch)); }
double pixelsToTwipsX(int pixels) { return pixels * TwipsPerInch / logicalDpiX(); }
double pixelsToTwipsY(int pixels) { return pixels * TwipsPerInch / logicalDpiY(); }

QRect twipsRect(int left, int top, int width, int height)
{
    // Each number is rounded alone, so edges can drift a pixel: at 96 dpi a left and width of 8
    // twips give 1 + 1, though 16 twips make 1.
    return QRect(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height));
}

} // namespace platform
