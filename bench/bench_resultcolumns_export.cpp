// The results export of the largest table: 700 points x 50 columns to file bytes.
#include "results/ResultExport.h"

#include <benchmark/benchmark.h>

using namespace rescalc;

// Times turning a finished results table into the bytes of an export, with no file written.
// Headings are stored in the table, while the values are fetched through a callback into a local
// array that must outlive the calls.
static void ExportSevenHundredPointsFiftyColumns(benchmark::State& state)
{
    ResultExportTable t;
    t.columns = 50;
    t.noOfPoints = 700;
    for (int c = 1; c <= 50; ++c) {
        t.speciesRow << QStringLiteral("Species%1").arg(c);
        t.contentRow << QStringLiteral("[x] (mM)");
    }
    FortranArray<CellValue> values(1, 700, 1, 50);
    for (int p = 1; p <= 700; ++p)
        for (int c = 1; c <= 50; ++c)
            values(p, c) = (p * c) % 97 == 0 ? CellValue(QStringLiteral("NaN")) : CellValue(1.0 / (p * 7.0 + c) * 1e-3);
    t.value = [&](int p, int c) { return values(p, c); };
    for (auto _ : state) {
        auto bytes = resultExportBytes(t, nullptr);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(ExportSevenHundredPointsFiftyColumns)->Unit(benchmark::kMillisecond);
