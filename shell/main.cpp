/*
 * Creates the application object before startTervix builds windows, then runs events.
 */
#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    startTervix(QCoreApplication::applicationDirPath(), true);
    return app.exec();
}
