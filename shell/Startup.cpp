#include "shell/Startup.h"

#include "core/ErrorHandling.h"
#include "shell/MainEQZ.h"
#include "core/Settings.h"
#include "core/Shared.h"
#include "shell/Welcome.h"
#include "core/Windows.h"
#include "files/FilesServices.h"
#include "matrix/InputData.h"
#include "matrix/SortGrids.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QThread>

#include <clocale>

namespace {

// The main window's load: the settings file, the start values, the hidden windows.
void MDIForm_Load(MainEQZ& main)
{
    QCoreApplication::processEvents();
    main.hide();
    runWithHandler(QStringLiteral("-(Ma13)"), [] {
        ++FileNo;
        DefaultFileLocation = trimTrailingSpaces(fixedWidthField(readSettingsItem(settingsFilePath()), StartupLocationWidth));
        setStartValues();
        win<Input_Data>();
        win<AboutChemicalMx>();
        win<SortGrids>();
        clearColDef();
    });
}

} // namespace

QMainWindow* startTervix(const QString& appFolder, bool withSplash)
{
    // Qt took the user's locale from the environment; the program reads and writes numbers
    // with the dot whatever the language settings, in the C library as in its own texts.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    platform::useDesignFonts();
    auto* splash = new Welcome;
    splash->show();
    splash->lblVersion->setText(QStringLiteral("Version: ") + TervixVersion);
    splash->lblProductName->setText(QStringLiteral("Tervix"));
    if (withSplash) {
        // Drawn once, then a second's pause before the main window loads.
        splash->repaint();
        QCoreApplication::processEvents();
        QThread::sleep(1);
    }

    // The program folder is the one that holds the program and its files, wherever
    // the program was started from.
    AppFolder = QDir::cleanPath(QFileInfo(appFolder).absoluteFilePath());
    QDir::setCurrent(AppFolder);

    auto* main = new MainEQZ;
    try {
        MDIForm_Load(*main);
    } catch (...) {
        // Only reached when a test's terminator let the standard error box return.
        delete main;
        delete splash;
        throw;
    }

    splash->hide();
    QCoreApplication::processEvents();
    main->showMaximized();
    delete splash;

    main->panel(6)->setText(QStringLiteral("Tervix ") + TervixVersion);
    return main;
}
