// Speed of the equilibrium solver (time per point): whole titrations, a whole
// predominance diagram, and the repeated calls of a fit.
#include "tests/solver/EqzTestProblem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <functional>
#include <random>

using eqztest::Problem;

namespace {

// Runs the built arrays repeatedly; the output buffers are allocated once.
// `diagram` is the request of EQZ_Diagram; an iteration makes `calls` calls,
// and `vary(c)` may change the input before call c (as a fit does).
void runCalls(benchmark::State& state, Problem& pr, std::array<int32_t, 4> diagram = {0, 0, 0, 0}, int calls = 1,
              const std::function<void(Problem&, int)>& vary = {})
{
    pr.build();
    for (int i = 0; i < 4; ++i)
        pr.diagram[i] = diagram[i];
    const long long np = static_cast<long long>(pr.points[0]) * (pr.points[1] > 0 ? pr.points[1] : 1);
    const int d = pr.output[0];
    std::vector<double> result((d + 1) * np), logB((pr.N() + 3) * np), dom(50 * np);
    int32_t rc = static_cast<int32_t>(result.size()), lc = static_cast<int32_t>(logB.size());
    int32_t nDom = 0;
    for (auto _ : state) {
        for (int c = 0; c < calls; ++c) {
            if (vary)
                vary(pr, c);
            nDom = static_cast<int32_t>(np);
            NEWDLLEQZ(pr.intHead.data(), pr.realHead.data(), pr.diagram.data(), pr.backElec.data(),
                      pr.donnan.data(), pr.excluded.data(), pr.surfPairs.data(), pr.output.data(), pr.points.data(),
                      pr.varKind.data(), pr.conc.data(), pr.species.data(), pr.ionPar.data(), logB.data(),
                      result.data(), &lc, &rc, &nDom, dom.data());
            benchmark::DoNotOptimize(result.data());
        }
    }
    if (diagram[0] != 0 && nDom != np)
        state.SkipWithError("a point has no predominance record");
    // every point must have converged for the figure to mean anything
    for (long long p = 0; p < np; ++p)
        if (result[p * d] == -99990.0 || result[p * d] == -99991.0 || result[p * d] == -99992.0) {
            state.SkipWithError("a point did not converge");
            break;
        }
    // microseconds per point (shown with the unit "s" of an inverted rate)
    state.counters["us_per_point"] =
        benchmark::Counter(static_cast<double>(np) * calls * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}

Problem weakAcidTitration(int act)
{
    // 25 ml of 0.1 M acetic acid titrated with 0.1 M NaOH, 700 points of 0.005 ml
    Problem pr;
    pr.addComp("H+", 5, 0.1, 0, -0.1);
    pr.addComp("Ac-", 5, 0.1, 0, 0.0);
    pr.add("OH-", -14, {-1, 0});
    pr.add("HAc", 4.76, {1, 1});
    pr.V0 = 0.025;
    pr.Vt = 0.005e-3 * 10;
    pr.nPoints = 700;
    if (act) {
        pr.actCode = 2; // Davies
        const double A = 0.5079053904472094, ln10 = 2.302585092994046;
        pr.comps[0].z = 1;
        pr.comps[1].z = -1;
        pr.rows[0].z = -1;
        for (auto& c : pr.comps) {
            c.a = 1 / 0.32870410649387094;
            c.b3 = c.z * c.z * 0.3 * A * ln10;
        }
        for (auto& r : pr.rows) {
            r.a = 1 / 0.32870410649387094;
            r.b3 = r.z * r.z * 0.3 * A * ln10;
        }
        pr.bg[0] = 0.1; // 0.1 M NaCl medium
        pr.bg[2] = 0.1;
    }
    return pr;
}

enum class Activity { Ideal, Davies, ExtendedDH };

// H+ titrated into a mixture of 6 metals and 7 ligands with about 150 rows;
// with activity coefficients, the charges come from the compositions.
Problem bigTitration(Activity act)
{
    std::mt19937_64 rng(7);
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    Problem pr;
    const int nc = 14;
    pr.addComp("H+", 5, 0.02, 0, -0.1);
    const char* names[] = {"Ca", "Mg", "Cu", "Zn", "Fe", "Al", "CO3", "SO4", "PO4", "Cit", "EDTA", "Cl", "NH3"};
    for (int k = 1; k < nc; ++k)
        pr.addComp(names[k - 1], 5, k <= 6 ? 1e-3 : 2e-3, 0, 0.0);
    auto P = [&](std::initializer_list<std::pair<int, double>> e) {
        std::vector<double> p(nc, 0.0);
        for (auto [j, c] : e)
            p[j] = c;
        return p;
    };
    pr.add("OH-", -14, P({{0, -1}}));
    // ligand protonations
    for (int l = 7; l < nc; ++l) {
        double lk = 0;
        for (int h = 1; h <= 3; ++h) {
            lk += uni(2, 10);
            pr.add("H" + std::to_string(h) + names[l - 1], lk, P({{0, h}, {l, 1}}));
        }
    }
    // metal hydrolysis
    for (int m = 1; m <= 6; ++m)
        for (int h = 1; h <= 4; ++h)
            pr.add(std::string(names[m - 1]) + "OH" + std::to_string(h), -uni(5, 12) * h, P({{0, -h}, {m, 1}}));
    // metal-ligand complexes, also protonated ones
    while (pr.N() < 150) {
        const int m = 1 + static_cast<int>(uni(0, 6));
        const int l = 7 + static_cast<int>(uni(0, 7));
        const int n = 1 + static_cast<int>(uni(0, 2));
        const int h = static_cast<int>(uni(0, 2));
        pr.add("C" + std::to_string(pr.N()), uni(2, 8) * n + 4 * h, P({{0, h}, {m, 1}, {l, n}}));
    }
    pr.V0 = 0.05;
    pr.Vt = 0.05e-3 / 3.5; // up to 0.5 equivalents of base over 700 points
    pr.nPoints = 700;
    if (act == Activity::Davies) {
        const double z[] = {1, 2, 2, 2, 2, 2, 3, -2, -2, -3, -3, -4, -1, 0};
        const double A = 0.5079053904472094, invB = 3.0422497931848813, ln10 = 2.302585092994046;
        for (int k = 0; k < nc; ++k) {
            pr.comps[k].z = z[k];
            pr.comps[k].a = invB;
            pr.comps[k].b3 = z[k] * z[k] * 0.3 * A * ln10;
        }
        for (auto& r : pr.rows) {
            r.z = 0;
            for (int k = 0; k < nc; ++k)
                r.z += r.p[k] * z[k];
            r.a = invB;
            r.b3 = r.z * r.z * 0.3 * A * ln10;
        }
        pr.actCode = 2;
        pr.bg[0] = pr.bg[2] = 0.1; // 0.1 M NaCl medium
    } else if (act == Activity::ExtendedDH) {
        // each free ion its own size (angstrom), complexes theirs by charge; no linear term
        const double z[] = {1, 2, 2, 2, 2, 2, 3, -2, -2, -3, -3, -4, -1, 0};
        const double size[] = {9, 6, 8, 6, 6, 6, 9, 4.5, 4, 4, 5, 6, 3, 0};
        for (int k = 0; k < nc; ++k) {
            pr.comps[k].z = z[k];
            pr.comps[k].a = size[k];
        }
        for (auto& r : pr.rows) {
            r.z = 0;
            for (int k = 0; k < nc; ++k)
                r.z += r.p[k] * z[k];
            r.a = r.z == 0 ? 0 : std::fabs(r.z) == 1 ? 4 : std::fabs(r.z) == 2 ? 5 : 6;
        }
        pr.actCode = 2;
        pr.bg[0] = pr.bg[2] = 0.1; // 0.1 M NaCl medium
    }
    return pr;
}

// Cu(II) hydrolysis and carbonate complexes in 1 mM carbonate, with Cu(OH)2(s)
// and malachite: x = log{H+} from -2 to -11.95, y = log Tc(Cu) from -9 to -1.04.
Problem copperDiagram()
{
    Problem pr;
    pr.addComp("H+", 10, -2.0, -0.05);
    pr.addComp("Cu2+", 7, -9.0, 0.04);
    pr.addComp("CO3-2", 2, 1e-3);
    pr.add("OH-", -14, {-1, 0, 0});
    pr.add("CuOH+", -8, {-1, 1, 0});
    pr.add("Cu(OH)2", -16.2, {-2, 1, 0});
    pr.add("Cu(OH)3-", -26.9, {-3, 1, 0});
    pr.add("Cu(OH)4-2", -39.6, {-4, 1, 0});
    pr.add("Cu2(OH)2+2", -10.36, {-2, 2, 0});
    pr.add("HCO3-", 10.33, {1, 0, 1});
    pr.add("H2CO3", 16.68, {2, 0, 1});
    pr.add("CuCO3", 6.77, {0, 1, 1});
    pr.add("CuHCO3+", 12.1, {1, 1, 1});
    pr.add("Cu(CO3)2-2", 10.2, {0, 1, 2});
    pr.addSolid("Cu(OH)2(s)", -8.64, {-2, 1, 0});
    pr.addSolid("Malachite", 5.8, {-2, 2, 1});
    pr.nPoints = 200;
    pr.nGroups = 200;
    return pr;
}

// Cu(II) and a diprotic ligand (glycine-like) titrated with base: 100 points.
Problem copperLigandTitration()
{
    Problem pr;
    pr.addComp("H+", 5, 0.012, 0, -0.1);
    pr.addComp("Cu2+", 5, 0.002, 0, 0.0);
    pr.addComp("L-", 5, 0.005, 0, 0.0);
    pr.add("OH-", -14, {-1, 0, 0});
    pr.add("HL", 9.6, {1, 0, 1});
    pr.add("H2L+", 11.95, {2, 0, 1});
    pr.add("CuL+", 8.2, {0, 1, 1});
    pr.add("CuL2", 15.1, {0, 1, 2});
    pr.add("CuOH+", -8, {-1, 1, 0});
    pr.add("Cu2(OH)2+2", -10.36, {-2, 2, 0});
    pr.V0 = 0.02;
    pr.Vt = 0.0035e-3 * 10; // up to 0.07 equivalents of base per litre of start
    pr.nPoints = 100;
    return pr;
}

void BM_PredominanceDiagram200x200(benchmark::State& state)
{
    Problem pr = copperDiagram();
    // base 40 with formula units, copper's column; pH and log Tc axes
    runCalls(state, pr, {40 + 30 + 2, -1, 2, 2});
}
BENCHMARK(BM_PredominanceDiagram200x200)->Unit(benchmark::kMillisecond);

void BM_FitLikeRepeatedCalls(benchmark::State& state)
{
    // 200 evaluations of a fit: the complex constants move a little each time
    Problem pr = copperLigandTitration();
    const int first = pr.row("CuL+") - 1;
    runCalls(state, pr, {0, 0, 0, 0}, 200, [first](Problem& p, int c) {
        const double delta = 1e-3 * ((c % 7) - 3);
        p.species[first * 41] = 8.2 + delta;
        p.species[(first + 1) * 41] = 15.1 - 0.5 * delta;
    });
}
BENCHMARK(BM_FitLikeRepeatedCalls)->Unit(benchmark::kMillisecond);

// A diffuse-layer oxide (5 g/l, 600 m2/g) with strong and weak sites binding
// Cd in 0.1 M background electrolyte, titrated from pH 2 with NaOH over 700
// points; the suspension is diluted by the additions. The weak sites' rows
// carry their charge on the plane only.
Problem surfaceTitration()
{
    Problem pr;
    pr.addComp("H+", 5, 0.01, 0, -0.1);
    pr.addComp("SsOH", 5, 1e-4, 0, 0.0);
    pr.addComp("SwOH", 5, 4e-3, 0, 0.0);
    pr.addComp("Cd+2", 5, 1e-5, 0, 0.0);
    pr.comps[0].z = 1;
    pr.comps[3].z = 2;
    pr.add("OH-", -14, {-1, 0, 0, 0}, -1);
    pr.add("CdOH+", -10.1, {-1, 0, 0, 1}, 1);
    pr.add("Cd(OH)2", -20.4, {-2, 0, 0, 1});
    pr.add("SsOH2+", 7.3, {1, 1, 0, 0}).q = {1, 0, 0};
    pr.add("SsO-", -8.9, {-1, 1, 0, 0}).q = {-1, 0, 0};
    pr.add("SsOCd+", 0.5, {-1, 1, 0, 1}).q = {1, 0, 0};
    pr.add("SwOH2+", 7.3, {1, 0, 1, 0}).q = {1, 0, 0};
    pr.add("SwO-", -8.9, {-1, 0, 1, 0}).q = {-1, 0, 0};
    pr.add("SwOCd+", -2.9, {-1, 0, 1, 1}).q = {1, 0, 0};
    pr.bg[0] = pr.bg[2] = 0.1;
    pr.V0 = 0.05;
    pr.Vt = 0.012 / 700;
    pr.nPoints = 700;
    pr.nSurf = 1;
    pr.surfKind = {22};
    std::vector<double> col(21, 0.0);
    col[0] = 5.0;   // g/l
    col[4] = 0.0;   // none in the burette
    col[5] = col[6] = 1e99;
    col[7] = 600.0; // m2/g
    col[9] = 1.0;   // diffuse layer
    col[10] = 2;    // site component
    pr.surfCol = {col};
    return pr;
}

void BM_DiffuseLayerSurfaceTitration(benchmark::State& state)
{
    Problem pr = surfaceTitration();
    runCalls(state, pr);
}
BENCHMARK(BM_DiffuseLayerSurfaceTitration)->Unit(benchmark::kMillisecond);

void BM_WeakAcidTitration(benchmark::State& state)
{
    Problem pr = weakAcidTitration(static_cast<int>(state.range(0)));
    runCalls(state, pr);
}
BENCHMARK(BM_WeakAcidTitration)->Arg(0)->Arg(1)->ArgName("davies")->Unit(benchmark::kMillisecond);

void BM_FourteenComponentTitration(benchmark::State& state)
{
    Problem pr = bigTitration(state.range(0) ? Activity::Davies : Activity::Ideal);
    runCalls(state, pr);
}
BENCHMARK(BM_FourteenComponentTitration)->Arg(0)->Arg(1)->ArgName("davies")->Unit(benchmark::kMillisecond);

// The same problem and points with extended Debye-Hückel coefficients (ion
// sizes), beside its ideal twin.
void BM_FourteenComponentTitrationExtendedDH(benchmark::State& state)
{
    Problem pr = bigTitration(state.range(0) ? Activity::ExtendedDH : Activity::Ideal);
    runCalls(state, pr);
}
BENCHMARK(BM_FourteenComponentTitrationExtendedDH)->Arg(0)->Arg(1)->ArgName("edh")->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// A fit's evaluations: 11 calls (10 constants and the base point), each with
// every formation constant moved a little from the last, as the derivative
// steps and updates of a fit move them.
void runFitLike(benchmark::State& state, Problem pr)
{
    pr.build();
    const int nc = static_cast<int>(pr.comps.size());
    std::vector<double> base;
    for (int s = nc; s < pr.N(); ++s)
        base.push_back(pr.species[s * 41]);
    runCalls(state, pr, {0, 0, 0, 0}, 11, [base, nc](Problem& p, int c) {
        const double delta = 1e-3 * ((c % 7) - 3);
        for (size_t r = 0; r < base.size(); ++r)
            p.species[(nc + r) * 41] = base[r] + (r % 2 ? delta : -0.5 * delta);
    });
}

void BM_FitLikeWeakAcid(benchmark::State& state)
{
    runFitLike(state, weakAcidTitration(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_FitLikeWeakAcid)->Arg(0)->Arg(1)->ArgName("davies")->Unit(benchmark::kMillisecond);

void BM_FitLikeFourteenComponents(benchmark::State& state)
{
    runFitLike(state, bigTitration(state.range(0) ? Activity::Davies : Activity::Ideal));
}
BENCHMARK(BM_FitLikeFourteenComponents)->Arg(0)->Arg(1)->ArgName("davies")->Unit(benchmark::kMillisecond);

void BM_FitLikeDiffuseLayerSurface(benchmark::State& state)
{
    runFitLike(state, surfaceTitration());
}
BENCHMARK(BM_FitLikeDiffuseLayerSurface)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The slowest point among problems whose phase search has nothing to find:
// H+, OH- and 31 solids of H+ alone (coefficients +-1, +-2, log K in -5..15,
// times 1e10 with the argument 1), 1 mM.
void BM_ThirtyOneSolidsWorstPoint(benchmark::State& state)
{
    const double scale = state.range(0) ? 1e10 : 1.0;
    std::vector<Problem> problems;
    std::mt19937_64 rng(11);
    for (int i = 0; i < 20; ++i) {
        Problem pr;
        pr.addComp("H+", 2, 1e-3);
        pr.add("OH-", -14 * scale, {-1});
        const double coefs[] = {-2, -1, 1, 2};
        for (int s = 0; s < 31; ++s)
            pr.addSolid("P" + std::to_string(s), std::uniform_real_distribution<double>(-5, 15)(rng) * scale,
                        {coefs[std::uniform_int_distribution<int>(0, 3)(rng)]});
        pr.build();
        problems.push_back(pr);
    }
    // processor time of this thread: a loaded machine does not inflate it
    auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
    };
    double worst = 0;
    for (auto _ : state)
        for (Problem& pr : problems) {
            const double t0 = cpuMs();
            benchmark::DoNotOptimize(pr.call());
            worst = std::max(worst, cpuMs() - t0);
        }
    state.counters["worst_cpu_ms"] = worst;
}
BENCHMARK(BM_ThirtyOneSolidsWorstPoint)->Arg(0)->Arg(1)->ArgName("scaled")->Unit(benchmark::kMillisecond);

} // namespace
