/*
 * Shows an empty titled main window and returns it without a parent.
 */
#include "app/Startup.h"

#include <QMainWindow>

QMainWindow* startTervix(const QString&, bool)
{
    auto* w = new QMainWindow;
    w->setWindowTitle("Equimont for Windows");
    w->show();
    return w;
}
