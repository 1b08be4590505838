// The chemical model's trial writes, and whole fits driven through it by a stand-in solver
// whose answers come from the closed-form proton balance of a weak acid titrated with base.
#include "optimisation/EQZOptim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <tuple>

namespace {

// Records what a trial writes; its run fills nothing.
struct RecordingSolver : FitSolver {
    std::map<int, double> logK;
    std::map<std::pair<int, int>, double> q;
    std::map<std::pair<int, int>, double> cap;
    int runs = 0;
    void setLogK(int s, double v) override { logK[s] = v; }
    void setPlaneCharge(int s, int plane, double v) override { q[{s, plane}] = v; }
    void setCapacitance(int t, int which, double c) override { cap[{t, which}] = c; }
    void run(CalcTable& calc) override
    {
        ++runs;
        calc.resize(4, 1);
    }
};

EQZOptimInput onePoint()
{
    EQZOptimInput in;
    in.ssr.noComp = 1;
    in.ssr.noOfPoints = 1;
    in.ssr.measured.assign(15, std::vector<double>(1, 0.0));
    in.ssr.columns[0].use = 1;
    in.ssr.columns[0].sel = SelConc;
    in.ssr.columns[0].spec[0] = 1;
    return in;
}

TEST(EQZOptim, LogBTrialGetsTheBuildersTemperatureCorrection)
{
    EQZOptimInput in = onePoint();
    in.vars.NoOptLogB = 1;
    in.vars.OptLogBRow[1] = 4; // matrix row 3
    in.logBShift[1] = -0.25;
    RecordingSolver solver;
    EQZ_Optim model(in, solver);
    model.LMFunc_F({9.5});
    ASSERT_EQ(solver.logK.size(), 1u);
    EXPECT_DOUBLE_EQ(solver.logK.at(3), 9.25);
    EXPECT_TRUE(solver.q.empty());
    EXPECT_TRUE(solver.cap.empty());
    EXPECT_TRUE(model.LMFunc_JF({9.5}).empty());
}

// Q0 = 1 and its partner -1 entered: a trial Q0 of 0.4 moves the partner to -0.4. The
// partner is Q1, or Q2 on the Stern model; the other plane is not written.
TEST(EQZOptim, PlaneChargeKeepsTheEnteredSumWithItsPartner)
{
    for (int partner : {1, 2}) {
        EQZOptimInput in = onePoint();
        in.vars.NoOptLogB = 1;
        in.vars.OptLogBRow[1] = 3;
        in.vars.NoOptQ = 1;
        in.vars.OptQRow[1] = 3;
        in.vars.OptQRow[0] = partner == 1 ? 1 : 0;
        in.enteredQ[1] = {1.0, partner == 1 ? -1.0 : 7.0, partner == 2 ? -1.0 : 7.0};
        RecordingSolver solver;
        EQZ_Optim model(in, solver);
        model.LMFunc_F({5.0, 0.4});
        SCOPED_TRACE(partner);
        EXPECT_DOUBLE_EQ(solver.q.at({2, 0}), 0.4);
        EXPECT_DOUBLE_EQ(solver.q.at({2, partner}), -0.4);
        EXPECT_EQ(solver.q.count({2, 3 - partner}), 0u);
    }
}

TEST(EQZOptim, CapacitanceTrials)
{
    struct Case {
        int surface, count;
        double c1, c2, trial;
        double wantC2; // NaN: C2 not written
    };
    const Case cases[] = {
        {0, 2, 1.0, 1.0, 2.0, 1.0 / 1.5}, // 1/Ctot = 2 kept
        {0, 1, 1.0, 1.0, 2.0, NAN},       // one capacitance: only C1
        {1, 2, 2.0, 2.0, 4.0, 4.0 / 3.0}, // the second surface's column
    };
    for (const Case& c : cases) {
        EQZOptimInput in = onePoint();
        in.vars.NoOptCap = 1;
        in.vars.OptCapSurf[1] = {0, c.surface, c.count};
        in.enteredC1[c.surface + 1] = c.c1;
        in.enteredC2[c.surface + 1] = c.c2;
        RecordingSolver solver;
        EQZ_Optim model(in, solver);
        model.LMFunc_F({c.trial});
        const int t = c.surface + 1;
        EXPECT_DOUBLE_EQ(solver.cap.at({t, 1}), c.trial);
        if (std::isnan(c.wantC2))
            EXPECT_EQ(solver.cap.count({t, 2}), 0u);
        else
            EXPECT_NEAR(solver.cap.at({t, 2}), c.wantC2, 1e-12);
        EXPECT_EQ(solver.cap.size(), std::isnan(c.wantC2) ? 1u : 2u);
    }
}

// A C1 at or below Ctot leaves no positive C2: the step is rejected without a solver run.
TEST(EQZOptim, TrialWithoutPositiveC2IsRejected)
{
    for (double trial : {0.5, 0.3, 0.0}) {
        EQZOptimInput in = onePoint();
        in.vars.NoOptCap = 1;
        in.vars.OptCapSurf[1] = {0, 0, 2};
        in.enteredC1[1] = 1.0;
        in.enteredC2[1] = 1.0;
        RecordingSolver solver;
        EQZ_Optim model(in, solver);
        const std::vector<double> f = model.LMFunc_F({trial});
        SCOPED_TRACE(trial);
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0], RejectedResidual);
        EXPECT_TRUE(model.Rejected()) << "the minimiser must know it is no value";
        EXPECT_EQ(solver.runs, 0);
    }
}

// --- A fit cannot improve by losing data ---------------------------------------------

// Its run writes what `value` gives for the trial log K into [x] of species row 1 (CalcRes
// row 4), three points.
struct TrialSolver : FitSolver {
    std::function<void(double x, int p, CalcTable& calc)> value;
    double x = 0;
    void setLogK(int, double v) override { x = v; }
    void setPlaneCharge(int, int, double) override {}
    void setCapacitance(int, int, double) override {}
    void run(CalcTable& calc) override
    {
        calc.resize(4, 3);
        for (int p = 1; p <= 3; ++p)
            value(x, p, calc);
    }
};

EQZOptimInput threePoints(int sel, double weight)
{
    EQZOptimInput in;
    in.ssr.noComp = 1;
    in.ssr.noOfPoints = 3;
    in.ssr.measured.assign(15, std::vector<double>(3, -3.0));
    in.ssr.excluded.assign(3, false);
    in.ssr.columns[0].use = 1;
    in.ssr.columns[0].sel = sel;
    in.ssr.columns[0].weight = weight;
    in.ssr.columns[0].spec[0] = 1;
    in.vars.NoOptLogB = 1;
    in.vars.OptLogBRow[1] = 2;
    return in;
}

// Start at log K 0, where every point has a value (1 mM) unless the case says otherwise, then
// a trial at log K 1 that changes point 2.
TEST(EQZOptim, TrialThatLosesAnObservationIsRejectedAndAPointMissingAtTheStartStaysMissing)
{
    struct Case {
        const char* name;
        int sel;
        double weight;
        double atStart2, atTrial2; // [x] of point 2 in M; NaN: marked "Err.2"
        bool rejected;
        int observations;
    };
    const double err = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"marker at the trial", SelConc, 1, 1E-3, err, true, 3},
        {"no finite value at the trial", SelConc, 3, 1E-3, inf, true, 3},
        {"0 under a logarithm", SelLogConc, 1, 1E-3, 0.0, true, 3},
        {"below 0 under a logarithm", SelLogConc, 500, 1E-3, -1E-12, true, 3},
        {"a column of weight 0 loses nothing", SelConc, 0, 1E-3, err, false, 0},
        {"missing at the start, computable at the trial", SelConc, 1, err, 2E-3, false, 2},
        {"missing at the start, 0 under a logarithm", SelLogConc, 1, 0.0, 1E-3, false, 2},
        {"the point keeps its value", SelLogConc, 1, 1E-3, 1E-2, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrialSolver solver;
        solver.value = [&](double x, int p, CalcTable& calc) {
            const double v = p != 2 ? 1E-3 : x == 0 ? c.atStart2 : c.atTrial2;
            if (std::isnan(v))
                calc.set(4, p, 0, CalcMark::Err2);
            else
                calc.set(4, p, v);
        };
        EQZ_Optim model(threePoints(c.sel, c.weight), solver);
        EXPECT_EQ(model.Observations(), -1) << "nothing is known before the start";
        ASSERT_TRUE(model.evaluate({0.0}));
        EXPECT_EQ(model.Observations(), c.observations);
        const std::vector<double> f = model.LMFunc_F({1.0});
        ASSERT_EQ(f.size(), 3u);
        EXPECT_EQ(model.Rejected(), c.rejected);
        if (c.rejected) {
            EXPECT_EQ(f, std::vector<double>(3, RejectedResidual));
            EXPECT_FALSE((model.LMFunc_F({0.0}), model.Rejected())) << "the next accepted trial clears it";
            continue;
        }
        EXPECT_LT(std::abs(f[1]), 1E3);
        if (c.observations == 2) {
            EXPECT_EQ(f[1], 0.0);
            EXPECT_EQ(DXMarkerText(model.dxTable().at(1, 2).kind), std::string("NaN"));
            // The missing point is no part of the sum of squares.
            const double dx1 = model.dxTable().at(1, 1).value;
            EXPECT_DOUBLE_EQ(model.dxTable().at(1, 0).value, 2 * dx1 * dx1);
        }
        EXPECT_EQ(model.Observations(), c.observations) << "the count is the start's";
    }
}

// Values that vanish above log K 3 while the data call for 5: the minimiser, started on
// either side of 3, never takes the step into the missing values. From below it ends short
// of 3 with every point compared; from above, where nothing is compared at the start, it
// returns the start with code 4.
TEST(EQZOptimFit, CannotEscapeIntoMissingValues)
{
    for (double start : {0.0, -4.0, 4.0}) {
        SCOPED_TRACE(start);
        TrialSolver solver;
        solver.value = [](double x, int p, CalcTable& calc) {
            if (x < 3)
                calc.set(4, p, x * 1E-3); // x mM
            else
                calc.set(4, p, 0, CalcMark::Err3);
        };
        EQZOptimInput in = threePoints(SelConc, 1);
        in.ssr.measured[0] = {5.0, 5.0, 5.0};
        EQZ_Optim model(in, solver);
        std::vector<double> x{start}, fvec, sd;
        int info = 0;
        double dg, df, dx;
        LMFit(model, 1, 3, x, 1e-10, 1e-10, 1e-10, 200, info, fvec, sd, dg, df, dx, false);
        if (start < 3) {
            EXPECT_LT(x[0], 3.0);
            EXPECT_GT(x[0], 2.9);
            ASSERT_EQ(fvec.size(), 3u);
            for (double f : fvec)
                EXPECT_NEAR(f, x[0] - 5, 1e-9);
            EXPECT_GE(info, 1);
            EXPECT_LE(info, 8);
        } else {
            EXPECT_EQ(info, 4);
            EXPECT_EQ(x[0], start);
            EXPECT_EQ(model.Observations(), 0);
            EXPECT_TRUE(std::isnan(sd[0]));
        }
    }
}

// --- Whole fits against the closed-form proton balance -------------------------------

constexpr double Kw = 1e-14;

// [H+] of an acid of total ca with the given pKa after adding base cb (both mol/l): the root
// of h + cb = ca Ka / (Ka + h) + Kw / h, found by bisection in log h.
double hydrogen(double ca, double cb, double pKa)
{
    const double ka = std::pow(10.0, -pKa);
    auto excess = [&](double h) { return h + cb - ca * ka / (ka + h) - Kw / h; };
    double lo = -14.5, hi = 0.5;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (excess(std::pow(10.0, mid)) > 0 ? hi : lo) = mid;
    }
    return std::pow(10.0, 0.5 * (lo + hi));
}

// The stand-in solver: component H+ (noComp 1), [H+] in species row 1 (CalcRes row 4),
// log K of matrix row 1 the acid's pKa (H+ + A- = HA).
struct ProtonBalanceSolver : FitSolver {
    std::vector<double> base;
    double ca = 0.01;
    double pKa = 0;
    int runs = 0;
    void setLogK(int, double v) override { pKa = v; }
    void setPlaneCharge(int, int, double) override {}
    void setCapacitance(int, int, double) override {}
    void run(CalcTable& calc) override
    {
        ++runs;
        calc.resize(4, int(base.size()));
        for (std::size_t p = 0; p < base.size(); ++p)
            calc.set(4, int(p) + 1, hydrogen(ca, base[p], pKa));
    }
};

struct Titration {
    EQZOptimInput in;
    ProtonBalanceSolver solver;
};

// 21 points from 5 % to 95 % neutralised, measured log [H+] from the true pKa plus scatter.
void titration(Titration& t, double truePKa, double scatter)
{
    const int points = 21;
    t.in.ssr.noComp = 1;
    t.in.ssr.noOfPoints = points;
    t.in.ssr.columns[0].use = 1;
    t.in.ssr.columns[0].sel = SelLogConc;
    t.in.ssr.columns[0].spec[0] = 1;
    t.in.ssr.measured.assign(15, std::vector<double>(points, NAN));
    t.in.vars.NoOptLogB = 1;
    t.in.vars.OptLogBRow[1] = 2;
    for (int p = 0; p < points; ++p) {
        const double cb = t.solver.ca * (0.05 + 0.045 * p);
        t.solver.base.push_back(cb);
        // a fixed, known pattern of +-scatter
        const double e = scatter * ((p % 3) - 1) * (p % 2 ? 1.0 : -1.0);
        t.in.ssr.measured[0][p] = std::log10(hydrogen(t.solver.ca, cb, truePKa)) + e;
    }
}

struct FitResult {
    std::vector<double> x, fvec, sd;
    int info = 0;
};

FitResult fit(EQZ_Optim& model, double start, int m)
{
    FitResult r;
    r.x = {start};
    double dg, df, dx;
    LMFit(model, 1, m, r.x, 1e-10, 1e-10, 1e-10, 100, r.info, r.fvec, r.sd, dg, df, dx, false);
    return r;
}

TEST(EQZOptimFit, ExactTitrationGivesBackThePKa)
{
    Titration t;
    titration(t, 4.76, 0.0);
    EQZ_Optim model(t.in, t.solver);
    const FitResult r = fit(model, 4.76 + 0.3, 21);
    EXPECT_NEAR(r.x[0], 4.76, 1e-4);
    EXPECT_GT(r.info, 0);
    EXPECT_LT(r.info, 5);
}

// With a known scatter: code 3, the pKa within two standard deviations of the truth, the
// standard deviation as the linearised estimate s / |J| gives it, and Q = GammaQ.
TEST(EQZOptimFit, ScatteredTitrationStatistics)
{
    Titration t;
    titration(t, 4.76, 0.004);
    EQZ_Optim model(t.in, t.solver);
    const FitResult r = fit(model, 4.76 - 0.3, 21);
    EXPECT_EQ(r.info, 3);
    ASSERT_EQ(r.sd.size(), 1u);
    EXPECT_LT(std::abs(r.x[0] - 4.76), 2 * r.sd[0]);

    // Linearised estimate, independently: central differences of the closed form.
    double ssr = 0, jtj = 0;
    const double h = 1e-5;
    for (std::size_t p = 0; p < t.solver.base.size(); ++p) {
        const double cb = t.solver.base[p];
        const double y = std::log10(hydrogen(t.solver.ca, cb, r.x[0]));
        const double d = (std::log10(hydrogen(t.solver.ca, cb, r.x[0] + h))
                          - std::log10(hydrogen(t.solver.ca, cb, r.x[0] - h))) / (2 * h);
        ssr += std::pow(y - t.in.ssr.measured[0][p], 2);
        jtj += d * d;
    }
    const double sd = std::sqrt(ssr / (21 - 1) / jtj);
    EXPECT_NEAR(r.sd[0], sd, 0.1 * sd);
    double fitSSR = 0;
    for (double f : r.fvec)
        fitSSR += f * f;
    EXPECT_NEAR(fitSSR, ssr, 1e-6 * ssr);
    EXPECT_NEAR(GoodnessOfFitQ(fitSSR, 1, 21), GammaQ(10.0, ssr / 2), 1e-9);
}

} // namespace
