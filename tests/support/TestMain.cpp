#include "platform/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Gives the process a home and XDG folders of its own, so that nothing a test or Qt writes
// (the file dialogs' state, settings, font caches) reaches the user's home, and no test sees
// what an earlier run left there.
bool useTemporaryHome(const QTemporaryDir& home)
{
    if (!home.isValid())
        return false;
    const QString root = home.path();
    const struct {
        const char* variable;
        const char* folder;
    } folders[] = {{"HOME", ""},
                   {"XDG_CONFIG_HOME", "/.config"},
                   {"XDG_CACHE_HOME", "/.cache"},
                   {"XDG_DATA_HOME", "/.local/share"},
                   {"XDG_STATE_HOME", "/.local/state"},
                   {"XDG_RUNTIME_DIR", "/runtime"}};
    for (const auto& f : folders) {
        const QString path = root + QLatin1String(f.folder);
        if (!QDir().mkpath(path))
            return false;
        qputenv(f.variable, QFile::encodeName(path));
    }
    // Qt accepts a runtime folder only when it is private.
    return QFile::setPermissions(root + QStringLiteral("/runtime"),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

int main(int argc, char** argv)
{
    // GUI tests run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir home(QDir::tempPath() + QStringLiteral("/tervix-test-home-XXXXXX"));
    if (!useTemporaryHome(home)) {
        std::fprintf(stderr, "cannot make a temporary home for the tests under %s\n", qPrintable(QDir::tempPath()));
        return 1;
    }
    QApplication app(argc, argv);
    // The program's own faces, as start-up sets them: no test sees the machine's default.
    platform::useDesignFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
