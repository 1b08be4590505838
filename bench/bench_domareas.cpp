// Predominance areas of the largest grid the checks allow: 32767 points in 12 areas.
#include "charts/DomAreas.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<charts::DomRecord> largestGrid()
{
    // 181 x 181 points (32761) plus a last row of 6; twelve sets in bands across the plane.
    const int sets[12][3] = {{1, 0, 0},   {2, 0, 0},  {3, 0, 0},   {14, 0, 0}, {15, 0, 0},  {16, 2, 0},
                             {16, 3, 0},  {17, 0, 0}, {17, 16, 0}, {18, 0, 0}, {18, 17, 0}, {18, 16, 17}};
    // counts[b] is the number of leading nonzero rows in sets[b]; the two tables must be changed
    // together.
    const int counts[12] = {1, 1, 1, 1, 1, 2, 2, 1, 2, 1, 2, 3};
    std::vector<charts::DomRecord> records;
    records.reserve(32767);
    for (int i = 0; i < 32767; ++i) {
        const int ix = i % 181, iy = i / 181;
        // For example, i = 20000 gives ix = 90 and iy = 110, so the band is (5 + 3) % 12 = 8: two
        // rows, 17 and 16.
        const int band = (ix / 16 + iy / 31) % 12;
        charts::DomRecord r;
        r.x = -14 + ix * 0.07;
        r.y = -10 + iy * 0.1;
        r.n = counts[band];
        for (int e = 0; e < r.n; ++e)
            r.rows[e] = sets[band][e];
        records.push_back(r);
    }
    return records;
}

void BM_BuildAreasLargestGrid(benchmark::State& state)
{
    const auto records = largestGrid();
    std::vector<std::string> names;
    // The sets use row numbers up to 18, and names[0] belongs to row 1.
    for (int i = 1; i <= 18; ++i)
        names.push_back("Species" + std::to_string(i));
    for (auto _ : state) {
        auto result = charts::buildAreas(records, 32767, 4, names);
        benchmark::DoNotOptimize(result);
        // Some sets share rows, such as {18}, {18, 17} and {18, 16, 17}, yet each must come out as
        // an area of its own.
        if (result.areas.size() != 12)
            state.SkipWithError("expected 12 areas");
    }
}
BENCHMARK(BM_BuildAreasLargestGrid)->Unit(benchmark::kMillisecond);

void BM_AreaSeriesLargestGrid(benchmark::State& state)
{
    const auto records = largestGrid();
    // The areas are built once, outside the loop, so that the series alone are timed. They go to
    // areaSeries with the same records they were built from.
    const auto areas = charts::buildAreas(records, 32767, 4, {}).areas;
    for (auto _ : state)
        benchmark::DoNotOptimize(charts::areaSeries(records, areas, 1, charts::potentialFactor(25)));
}
BENCHMARK(BM_AreaSeriesLargestGrid)->Unit(benchmark::kMillisecond);

} // namespace
