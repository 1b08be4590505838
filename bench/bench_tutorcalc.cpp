// What each calculator's Calculate computes: the problem set-up, the solve, the reading of
// the result and the diagram lines (the drawing is the windows' part).
#include "tutors/TutorLines.h"

#include <benchmark/benchmark.h>

using namespace tutorcalc;

namespace {

void BM_BufferCalculate(benchmark::State& state)
{
    BufferInput in;
    // Arg(0) runs with one acid and Arg(1) with two; the B values below are filled in for both
    // runs.
    in.twoAcids = state.range(0) != 0;
    in.pKaCountA = 3;
    in.pkaA = {215, 720, 1235};
    in.formsA = {0, 10, 10, 0};
    in.pkaB = {925, 1400, 1400};
    in.formsB = {5, 5, 0, 0};
    // Declared outside the loop because each pass hands the previous pass's lines back to
    // CalcLogDia; only the first pass starts from a default object.
    BufferLines lines;
    for (auto _ : state) {
        const BufferResult r = calculateBuffer(in);
        // Needs the pH just solved, so the solve has to come first.
        lines = CalcLogDia(in, r.pH, lines);
        benchmark::DoNotOptimize(pHCaption(r));
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_BufferCalculate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AcidBaseCalculate(benchmark::State& state)
{
    AcidBaseInput in;
    // The argument is the count itself: 0, 1 or 2.
    in.acidCount = int(state.range(0));
    in.pKaCountB = 3;
    in.pkaB = {215, 720, 1235};
    AcidBaseLines lines;
    for (auto _ : state) {
        const TitrData curve = calculateTitration(in);
        // Takes the input and the previous lines, not the curve, so unlike the buffer case it
        // doesn't depend on the solve above.
        lines = CalcLogDia(in, lines);
        benchmark::DoNotOptimize(curve);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_AcidBaseCalculate)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_GasCalculate(benchmark::State& state)
{
    GasInput in;
    // Every other input keeps GasInput's defaults.
    in.twoAcids = state.range(0) != 0;
    GasLines lines;
    for (auto _ : state) {
        const TitrData curve = calculateTitration(in);
        lines = CalcLogDia(in, lines);
        // Keeps the curve's computation in the timing, since nothing else reads it.
        benchmark::DoNotOptimize(curve);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_GasCalculate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
