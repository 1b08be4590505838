#pragma once
// Twips (1440 per inch) and pixels at the screen's logical resolution.
#include <QRect>

namespace platform {

int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(int pixels);
double pixelsToTwipsY(int pixels);
// A rectangle given in twips (left, top, width, height), in pixels.
QRect twipsRect(int left, int top, int width, int height);
// The screen's logical resolution in dots per inch (96 without a screen).
double logicalDpiX();
double logicalDpiY();

} // namespace platform
