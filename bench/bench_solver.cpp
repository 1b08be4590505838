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
#include <string>
#include <utility>
#include <vector>

using eqztest::Problem;

namespace {

// A problem's arrays, built once, with output buffers for all its points.
struct Caller {
    Problem pr;
    long long np = 0;
    int d = 0;
    std::vector<double> result, logB, dom;
    int32_t rc = 0, lc = 0, nDom = 0;

    // `diagram` is the request of EQZ_Diagram
    explicit Caller(Problem p, std::array<int32_t, 4> diagram = {0, 0, 0, 0}) : pr(std::move(p))
    {
        pr.build();
        for (int i = 0; i < 4; ++i)
            pr.diagram[i] = diagram[i];
        np = static_cast<long long>(pr.points[0]) * (pr.points[1] > 0 ? pr.points[1] : 1);
        d = pr.output[0];
        result.assign((d + 1) * np, 0.0);
        logB.assign((pr.N() + 3) * np, 0.0);
        dom.assign(50 * np, 0.0);
        rc = static_cast<int32_t>(result.size());
        lc = static_cast<int32_t>(logB.size());
    }

    void call()
    {
        nDom = static_cast<int32_t>(np);
        NEWDLLEQZ(pr.intHead.data(), pr.realHead.data(), pr.diagram.data(), pr.backElec.data(), pr.donnan.data(),
                  pr.excluded.data(), pr.surfPairs.data(), pr.output.data(), pr.points.data(), pr.varKind.data(),
                  pr.conc.data(), pr.species.data(), pr.ionPar.data(), logB.data(), result.data(), &lc, &rc, &nDom,
                  dom.data());
        benchmark::DoNotOptimize(result.data());
    }

    // Why the last call's figure would mean nothing, or null: every point
    // must have converged (and, in a diagram, have its record).
    const char* fault() const
    {
        if (pr.diagram[0] != 0 && nDom != np)
            return "a point has no predominance record";
        for (long long p = 0; p < np; ++p)
            if (result[p * d] == -99990.0 || result[p * d] == -99991.0 || result[p * d] == -99992.0)
                return "a point did not converge";
        return nullptr;
    }
};

// Runs the built arrays repeatedly. An iteration makes `calls` calls, and
// `vary(c)` may change the input before call c (as a fit does).
void runCalls(benchmark::State& state, Problem& pr, std::array<int32_t, 4> diagram = {0, 0, 0, 0}, int calls = 1,
              const std::function<void(Problem&, int)>& vary = {})
{
    Caller c(pr, diagram);
    for (auto _ : state) {
        for (int k = 0; k < calls; ++k) {
            if (vary)
                vary(c.pr, k);
            c.call();
        }
    }
    if (const char* why = c.fault())
        state.SkipWithError(why);
    // microseconds per point (shown with the unit "s" of an inverted rate)
    state.counters["us_per_point"] =
        benchmark::Counter(static_cast<double>(c.np) * calls * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}

// Processor time of this thread in seconds: a loaded machine does not inflate it.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Ratios of the cost per point of several problems within one run. Each
// iteration is a round that calls the problems in turn (each `calls` times,
// so that each takes a similar share of the round; every other round in the
// reverse order) and times each by this thread's processor time. The counters are the medians over the rounds of
// each problem's microseconds per point (`<name>_us`) and of each ratio of
// two of them taken within a round: a change of the machine's speed during
// the run slows both sides of a ratio alike.
struct Timed {
    const char* name;
    Caller* caller;
    int calls;
};
struct Ratio {
    const char* name;
    int over, under; // indices into the timed problems
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

void runRounds(benchmark::State& state, const std::vector<Timed>& timed, const std::vector<Ratio>& ratios)
{
    std::vector<std::vector<double>> us(timed.size()), rs(ratios.size());
    std::vector<double> t(timed.size());
    bool reverse = false;
    for (auto _ : state) {
        // every other round in the reverse order: the problem called first
        // after another pays for caches the other left
        for (size_t j = 0; j < timed.size(); ++j) {
            const size_t i = reverse ? timed.size() - 1 - j : j;
            const double t0 = cpuSeconds();
            for (int k = 0; k < timed[i].calls; ++k)
                timed[i].caller->call();
            t[i] = (cpuSeconds() - t0) * 1e6 / (static_cast<double>(timed[i].caller->np) * timed[i].calls);
            us[i].push_back(t[i]);
        }
        for (size_t k = 0; k < ratios.size(); ++k)
            rs[k].push_back(t[ratios[k].over] / t[ratios[k].under]);
        reverse = !reverse;
    }
    for (const Timed& p : timed)
        if (const char* why = p.caller->fault())
            state.SkipWithError(why);
    for (size_t i = 0; i < timed.size(); ++i)
        state.counters[std::string(timed[i].name) + "_us"] = median(us[i]);
    for (size_t k = 0; k < ratios.size(); ++k)
        state.counters[ratios[k].name] = median(rs[k]);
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
    if (act != Activity::Ideal) {
        // each row's charge from its composition
        const double z[] = {1, 2, 2, 2, 2, 2, 3, -2, -2, -3, -3, -4, -1, 0};
        for (int k = 0; k < nc; ++k)
            pr.comps[k].z = z[k];
        for (auto& r : pr.rows) {
            r.z = 0;
            for (int k = 0; k < nc; ++k)
                r.z += r.p[k] * z[k];
        }
        if (act == Activity::Davies) {
            const double A = 0.5079053904472094, invB = 3.0422497931848813, ln10 = 2.302585092994046;
            for (int k = 0; k < nc; ++k) {
                pr.comps[k].a = invB;
                pr.comps[k].b3 = z[k] * z[k] * 0.3 * A * ln10;
            }
            for (auto& r : pr.rows) {
                r.a = invB;
                r.b3 = r.z * r.z * 0.3 * A * ln10;
            }
        } else {
            // each free ion its own size (angstrom), complexes theirs by charge; no linear term
            const double size[] = {9, 6, 8, 6, 6, 6, 9, 4.5, 4, 4, 5, 6, 3, 0};
            for (int k = 0; k < nc; ++k)
                pr.comps[k].a = size[k];
            for (auto& r : pr.rows)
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

// How the cost per point grows: the 14-component titration and the diagram
// against the weak acid, all without activity coefficients (the ratios; see
// runRounds).
void BM_CostGrowthRatios(benchmark::State& state)
{
    Caller weak(weakAcidTitration(0)), big(bigTitration(Activity::Ideal));
    Caller diagram(copperDiagram(), {40 + 30 + 2, -1, 2, 2});
    runRounds(state, {{"weak", &weak, 50}, {"fourteen", &big, 8}, {"diagram", &diagram, 1}},
              {{"fourteen_over_weak", 1, 0}, {"diagram_over_weak", 2, 0}});
}
BENCHMARK(BM_CostGrowthRatios)->Iterations(60)->Unit(benchmark::kMillisecond);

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

// What activity coefficients cost: each titration with them against the same
// problem and points without (the ratios; see runRounds).
void BM_ActivityCostRatios(benchmark::State& state)
{
    Caller weak(weakAcidTitration(0)), weakDavies(weakAcidTitration(1));
    Caller big(bigTitration(Activity::Ideal)), bigDavies(bigTitration(Activity::Davies)),
        bigEdh(bigTitration(Activity::ExtendedDH));
    runRounds(state,
              {{"weak", &weak, 6}, {"weak_davies", &weakDavies, 6}, {"fourteen", &big, 1},
               {"fourteen_davies", &bigDavies, 1}, {"fourteen_edh", &bigEdh, 1}},
              {{"weak_davies_over_ideal", 1, 0}, {"fourteen_davies_over_ideal", 3, 2},
               {"fourteen_edh_over_ideal", 4, 2}});
}
BENCHMARK(BM_ActivityCostRatios)->Iterations(200)->Unit(benchmark::kMillisecond);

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
