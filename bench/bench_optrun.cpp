// The chemical model's own work per evaluation of a fit, without the solver: the trial values
// into the solver input, the solver's output unpacked into CalcRes and the comparison table,
// and the residuals of 15 data columns over 700 points.
#include "calc/OptimisationRun.h"
#include "calc/SolverBridge.h"
#include "core/Shared.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int Comps = 5, Rows = 40, Points = 700;

// The solver's output stands ready; a run only unpacks it.
struct UnpackOnly : SolverArraysFit {
    void run(CalcTable& calc) override { unpack(calc); }
};

void BM_ModelEvaluationWithoutSolver(benchmark::State& state)
{
    setStartValues();
    NoComp = Comps;
    NoSpecies = Rows;
    NoSolids = 0;
    NoSurf = 0;
    NoOfPoints = Points;
    const int d = 2 * Comps + 1 + 2 * Rows;
    EQZ_Species.resize(1, Comps + 17, 1, Rows);
    EQZ_Result.resize(1, (d + 1) * Points, 1, 1);
    for (int i = 1; i <= d * Points; ++i)
        EQZ_Result(i, 1) = 1e-3 * (1 + (i % 97)) / 97.0;
    noteSolverOutput(d, Points);

    EQZOptimInput in;
    in.vars.NoOptLogB = 10;
    for (int i = 1; i <= 10; ++i)
        in.vars.OptLogBRow[std::size_t(i)] = Comps + i + 1;
    in.ssr.noComp = Comps;
    in.ssr.noSpecies = Rows;
    in.ssr.noOfPoints = Points;
    in.ssr.measured.assign(15, std::vector<double>(Points, -3.0));
    in.ssr.excluded.assign(Points, false);
    for (int c = 0; c < 15; ++c) {
        in.ssr.columns[std::size_t(c)].use = 1;
        in.ssr.columns[std::size_t(c)].sel = c % 2 ? SelLogConc : SelConc;
        in.ssr.columns[std::size_t(c)].spec[0] = 1 + c;
    }
    UnpackOnly solver;
    EQZ_Optim model(in, solver);
    std::vector<double> x(10, 5.0);
    for (auto _ : state) {
        x[0] += 1e-9;
        benchmark::DoNotOptimize(model.LMFunc_F(x));
    }
    if (std::isnan(model.totalSSR()) || model.residualCount() != 15 * Points)
        state.SkipWithError("no residuals");
    state.counters["residuals"] = model.residualCount();
}
BENCHMARK(BM_ModelEvaluationWithoutSolver)->Unit(benchmark::kMicrosecond);

} // namespace
