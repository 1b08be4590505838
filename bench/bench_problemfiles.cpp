// The problem-file format on the largest problem: reading with its checks, and writing.
#include "files/CtiFile.h"
#include "../tests/problemfiles/LargestProblem.h"

#include <benchmark/benchmark.h>

// Times the two directions of the problem-file format separately on the same largest problem.
// Reading works on bytes that writeCti() produced once before the loop, and a document that is
// refused reports the reader's own error text.
static void BM_ReadLargestProblem(benchmark::State& state)
{
    const QByteArray bytes = writeCti(largestProblem());
    for (auto _ : state) {
        QString error;
        auto doc = readCti(bytes, &error);
        if (!doc)
            state.SkipWithError(error.toStdString().c_str());
        benchmark::DoNotOptimize(doc);
    }
    // The size read per iteration, given beside the time so that a change in the problem's size is
    // noticed.
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ReadLargestProblem)->Unit(benchmark::kMillisecond);

static void BM_WriteLargestProblem(benchmark::State& state)
{
    const CtiDocument doc = largestProblem();
    for (auto _ : state)
        benchmark::DoNotOptimize(writeCti(doc));
}
BENCHMARK(BM_WriteLargestProblem)->Unit(benchmark::kMillisecond);

