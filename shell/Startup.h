#pragma once
#include <QString>

class QMainWindow;

// Everything main() does once the application object exists; returns the shown main window.
QMainWindow* startTervix(const QString& appFolder, bool withSplash);
