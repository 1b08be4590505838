// The results print of the largest table, 700 points x 50 columns: filled, laid out and
// painted into a PDF file through the recording printer.
#include "files/PrintGrids.h"
#include "platform/Printer.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace printgrid;

// Times the way from a table of values to a PDF: FixaResultGrid() fills the store and the setup by
// calling back for headings and values, and printGridTable() then prints them. The store, setup
// and printer are new in each iteration, while the values and the folder are shared, so the same
// file name is used again.
static void PrintSevenHundredPointsFiftyColumnsToPdf(benchmark::State& state)
{
    FortranArray<CellValue> values(1, 700, 1, 50);
    for (int p = 1; p <= 700; ++p)
        for (int c = 1; c <= 50; ++c)
            values(p, c) = (p * c) % 97 == 0 ? CellValue(QStringLiteral("NaN")) : CellValue(1.0 / (p * 7.0 + c) * 1e-3 * c);
    ResultPrintSource source;
    source.noOfPoints = 700;
    source.content = [](int c) { return c % 3 == 0 ? 1 : 0; };
    source.headings = [](int row, int col) {
        return col == 0 ? QString(row == 1 ? "Spec/Comp:" : "Content:")
                        : row == 1 ? QStringLiteral("Species%1").arg(col) : QStringLiteral("[x] (mM)");
    };
    // The lambda refers to the local values array, so source must not be used after it is gone.
    source.value = [&](int p, int c) { return values(p, c); };
    QTemporaryDir dir;
    for (auto _ : state) {
        PrintStore store;
        GridSetup setup;
        FixaResultGrid(store, setup, source);
        platform::RecordingPrinter printer;
        printer.pdfPath = dir.filePath(QStringLiteral("results.pdf"));
        QString failure;
        const bool ok = printGridTable(printer, PrintGridId::SSDBGrid1, store, setup, QStringLiteral("Calculation Results"), true, &failure);
        if (!ok)
            state.SkipWithError("not printed");
        state.counters["pages"] = printer.pageCounts.value(0);
    }
}
BENCHMARK(PrintSevenHundredPointsFiftyColumnsToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
