#pragma once
// Twips (1440 per inch) and pixels at the screen's logical resolution.

namespace platform {

int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(int pixels);
double pixelsToTwipsY(int pixels);
// The screen's logical resolution in dots per inch (96 without a screen).
double logicalDpiX();
double logicalDpiY();

} // namespace platform
