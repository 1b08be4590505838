// Problem files in the input window: opening the largest problem, and the automatic save
// that runs before every calculation.
#include "core/Shared.h"
#include "core/Windows.h"
#include "files/CtiFile.h"
#include "files/FilesServices.h"
#include "matrix/InputData.h"
#include "platform/Dialogs.h"
#include "../tests/problemfiles/LargestProblem.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times opening and automatically saving the largest problem in a real temporary folder. The
// constructor writes the file, makes its folder the default location and installs the scripted
// messages, whose texts become the error if opening fails. The destructor unloads the windows
// while those messages are still installed, and withdraws the pointer before the member it points
// to is destroyed. Both benchmarks build this object ahead of their timed loop, so the setup is
// not measured.
struct LargestOnDisk {
    QTemporaryDir dir;
    platform::ScriptedMessages messages;
    LargestOnDisk()
    {
        setStartValues();
        platform::setMessages(&messages);
        QFile f(dir.filePath(QStringLiteral("largest.cti")));
        f.open(QIODevice::WriteOnly);
        // The file is closed, and its buffer flushed, when f goes out of scope at the end of the
        // constructor, before a benchmark opens it.
        f.write(writeCti(largestProblem()));
        DefaultFileLocation = dir.path();
        win<AboutChemicalMx>();
    }
    ~LargestOnDisk()
    {
        windows::unloadAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::setMessages(nullptr);
    }
    QString folder() const { return dir.path() + QLatin1Char('/'); }
};

void BM_OpenLargestProblem(benchmark::State& state)
{
    LargestOnDisk disk;
    for (auto _ : state) {
        if (!Open_cti(disk.folder(), QStringLiteral("largest")))
            state.SkipWithError(disk.messages.texts.join(QStringLiteral(" | ")).toStdString().c_str());
        // Events posted by the opening are handled inside the loop, so their cost counts as part
        // of it.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenLargestProblem)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AutoSaveLargestProblem(benchmark::State& state)
{
    LargestOnDisk disk;
    if (!Open_cti(disk.folder(), QStringLiteral("largest")))
        state.SkipWithError("the largest problem did not open");
    for (auto _ : state)
        AutoSave_cti();
    if (!QFile::exists(disk.dir.filePath(QStringLiteral("AutoSave.cti"))))
        state.SkipWithError("no automatic save was written");
}
BENCHMARK(BM_AutoSaveLargestProblem)->Unit(benchmark::kMillisecond);

} // namespace
