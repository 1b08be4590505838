#pragma once
#include <QString>

class QMainWindow;

// Everything main() does once the application object exists; returns the shown main window.
// It sets the C library's numeric locale and Qt's default locale to C, so that "." is the decimal
// symbol in every text, axis and file whatever the user's language settings; sets the design
// fonts and style (platform/Fonts.h); and takes appFolder as the program folder (AppFolder: the
// executable's folder, with Tervix.ini and the read-only files the build lays out beside it).
// The splash Welcome is shown while the main window loads, and hidden just before the main
// window shows, either way: withSplash true also paints it at once and pauses a second before
// the load, so that the user sees it; false skips only the paint and the pause.
// main() passes the executable's folder and true; tests a prepared folder and false.
QMainWindow* startTervix(const QString& appFolder, bool withSplash);
