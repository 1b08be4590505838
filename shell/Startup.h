#pragma once
#include <QString>

class QMainWindow;

// Everything main() does once the application object exists; returns the shown main window.
// It sets the C library's numeric locale and Qt's default locale to C, so that "." is the decimal
// symbol in every text, axis and file whatever the user's language settings; sets the design
// fonts and style (platform/Fonts.h); and takes appFolder as the program folder (AppFolder: the
// executable's folder, with Tervix.ini and the read-only files the build lays out beside it).
// main() passes the executable's folder and true; tests a prepared folder and false.
QMainWindow* startTervix(const QString& appFolder, bool withSplash);
