// Solids: solubility with and without complexation, phase changes over a series.
#include "EqzTestProblem.h"
#include "TestMath.h"

#include <gtest/gtest.h>

using namespace eqztest;

namespace {
constexpr double Kw = 1e-14;
}

TEST(Solubility, SilverChlorideWithAndWithoutChlorideComplexes)
{
    const double lKsp = -9.75, lb1 = 3.3, lb2 = 5.25;
    const double Ksp = std::pow(10.0, lKsp), b2 = std::pow(10.0, lb2);
    struct Case { double tAg, tCl; bool complexes; };
    for (Case k : std::initializer_list<Case>{{0.01, 0.02, true}, {0.01, 0.01, true}, {0.02, 0.01, true},
                                              {0.01, 0.5, true}, {0.01, 0.02, false}, {1e-3, 1e-3, false}}) {
        Problem pr;
        pr.addComp("Ag+", 2, k.tAg);
        pr.addComp("Cl-", 2, k.tCl);
        if (k.complexes) {
            pr.add("AgCl(aq)", lb1, {1, 1});
            pr.add("AgCl2-", lb2, {1, 2});
        }
        pr.addSolid("AgCl(s)", -lKsp, {1, 1});
        Outcome r = pr.run();
        ASSERT_EQ(r.pts[0].flag, 0);
        // with the solid: [Ag][Cl] = Ksp; Cl - Ag balance gives
        // c + b2 Ksp c - Ksp / c = tCl - tAg (the AgCl(aq) terms cancel)
        const double kb2 = k.complexes ? b2 : 0.0;
        const double cl = std::pow(10.0, bisectLog([&](double c) { return c + kb2 * Ksp * c - Ksp / c - (k.tCl - k.tAg); }, -15, 1));
        const int sol = pr.row("AgCl(s)");
        EXPECT_NEAR(std::log10(r.c(0, 2)), std::log10(cl), 1e-9);
        EXPECT_NEAR(std::log10(r.c(0, 1)), lKsp - std::log10(cl), 1e-9);
        EXPECT_DOUBLE_EQ(r.a(0, sol), 1.0);
        const double dissolved = Ksp / cl + (k.complexes ? std::pow(10.0, lb1) * Ksp + kb2 * Ksp * cl : 0.0);
        EXPECT_NEAR(r.c(0, sol), k.tAg - dissolved, 1e-10 * k.tAg);
        EXPECT_NEAR(r.Tf(0, 0) + r.c(0, sol), r.Tc(0, 0), 1e-10 * k.tAg);
    }
}

TEST(Solubility, UndersaturatedSolidIsAbsentWithItsSaturationRatio)
{
    Problem pr;
    pr.addComp("Ag+", 2, 1e-6);
    pr.addComp("Cl-", 2, 1e-4);
    pr.addSolid("AgCl(s)", 9.75, {1, 1});
    Outcome r = pr.run();
    ASSERT_EQ(r.pts[0].flag, 0);
    EXPECT_EQ(r.c(0, 3), 0.0);
    EXPECT_NEAR(r.a(0, 3), 1e-10 * std::pow(10.0, 9.75), 1e-12);
    EXPECT_NEAR(r.c(0, 1), 1e-6, 1e-18);
}

TEST(Solubility, MagnesiumHydroxideAppearsAlongABaseSeries)
{
    // Mg(OH)2(s) written from Mg2+ and -2 H+; log K of formation -16.84
    const double lK = -16.84, tMg = 0.01;
    Problem pr;
    pr.addComp("H+", 3, 0.0, -0.002);
    pr.addComp("Mg++", 2, tMg);
    pr.add("OH-", -14, {-1, 0});
    pr.addSolid("Mg(OH)2(s)", lK, {-2, 1});
    pr.nPoints = 31;
    Outcome r = pr.run();
    bool seenAbsent = false, seenPresent = false;
    for (int p = 0; p < 31; ++p) {
        ASSERT_EQ(r.pts[p].flag, 0) << p;
        const double th = -0.002 * p;
        // without the solid
        double h = std::pow(10.0, bisectLog([&](double h) { return h - Kw / h - th; }));
        double n = 0;
        const double omega = std::pow(10.0, lK) * tMg / (h * h);
        if (omega > 1) {
            // with it: [Mg] = h^2 / K; T_H = h - Kw/h - 2 (tMg - [Mg])
            h = std::pow(10.0, bisectLog([&](double h) {
                    return h - Kw / h - 2 * (tMg - h * h / std::pow(10.0, lK)) - th;
                }));
            n = tMg - h * h / std::pow(10.0, lK);
        }
        EXPECT_NEAR(std::log10(r.c(p, 1)), std::log10(h), 1e-8) << p;
        EXPECT_NEAR(r.c(p, 4), n, 1e-10 * tMg) << p;
        if (n > 0) {
            seenPresent = true;
            EXPECT_EQ(r.a(p, 4), 1.0);
        } else {
            seenAbsent = true;
            EXPECT_LE(r.a(p, 4), 1.0 + 1e-9);
        }
    }
    EXPECT_TRUE(seenAbsent);
    EXPECT_TRUE(seenPresent);
}

TEST(Solubility, HydroxideAppearsAlongAFixedPHSeriesWithAComplexingLigand)
{
    // pH fixed at 4 .. 11.95 in even steps (a diagram's axis), M2+ 1 mM with
    // a ligand L- (2 mM, then 0.2 mM); M(OH)2(s) saturates where
    // [M] = 1e12 h^2. Closed forms: without the solid, c = [ML] solves
    // K c^2 - (K (tM + tL) + a b) c + K tM tL = 0 with a = 1 + [MOH]/[M],
    // b = 1 + [HL]/[L]; with it, [M] is fixed and L follows from its balance.
    const double lgMOH = -9, lgHL = 9.5, lgML = 5, lgSolid = -12, tM = 1e-3;
    Problem pr;
    pr.addComp("H+", 10, -4.0, -0.05);
    pr.addComp("M2+", 2, tM);
    pr.addComp("L-", 7, std::log10(2e-3), -1.0);
    pr.add("OH-", -14, {-1, 0, 0});
    pr.add("MOH+", lgMOH, {-1, 1, 0});
    pr.add("HL", lgHL, {1, 0, 1});
    pr.add("ML+", lgML, {0, 1, 1});
    pr.addSolid("M(OH)2(s)", lgSolid, {-2, 1, 0});
    pr.nPoints = 160;
    pr.nGroups = 2;
    Outcome r = pr.run();
    const int M = pr.row("M2+"), L = pr.row("L-"), ML = pr.row("ML+"), S = pr.row("M(OH)2(s)");
    const double K = std::pow(10.0, lgML);
    int present = 0, absent = 0;
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < 160; ++i) {
            const int p = g * 160 + i;
            ASSERT_EQ(r.pts[p].flag, 0) << p;
            const double h = std::pow(10.0, -4.0 - 0.05 * i), tL = g == 0 ? 2e-3 : 2e-4;
            const double a = 1 + std::pow(10.0, lgMOH) / h, b = 1 + std::pow(10.0, lgHL) * h;
            const double B = K * (tM + tL) + a * b;
            const double c = 2 * K * tM * tL / (B + std::sqrt(B * B - 4 * K * K * tM * tL));
            double m = (tM - c) / a, l = (tL - c) / b, n = 0;
            const double omega = std::pow(10.0, lgSolid) * m / (h * h);
            if (omega > 1) {
                m = h * h / std::pow(10.0, lgSolid);
                l = tL / (b + K * m);
                n = tM - a * m - K * m * l;
            }
            EXPECT_NEAR(r.c(p, M) / m, 1.0, 1e-9) << p;
            EXPECT_NEAR(r.c(p, L) / l, 1.0, 1e-9) << p;
            EXPECT_NEAR(r.c(p, ML) / (K * m * l), 1.0, 1e-9) << p;
            EXPECT_NEAR(r.c(p, S), n, 1e-10 * tM) << p;
            if (n > 0) {
                ++present;
                EXPECT_EQ(r.a(p, S), 1.0) << p;
            } else {
                ++absent;
                EXPECT_NEAR(r.a(p, S), omega, 1e-9 * omega) << p;
            }
        }
    EXPECT_GT(present, 100);
    EXPECT_GT(absent, 100);
}

TEST(Solubility, TwoHydroxidesPrecipitateInTurn)
{
    // Ca(OH)2 (log K -22.8) and Mg(OH)2 (-16.84) along a base series
    Problem pr;
    pr.addComp("H+", 3, 0.0, -0.01);
    pr.addComp("Mg++", 2, 0.01);
    pr.addComp("Ca++", 2, 0.1);
    pr.add("OH-", -14, {-1, 0, 0});
    pr.addSolid("Mg(OH)2(s)", -16.84, {-2, 1, 0});
    pr.addSolid("Ca(OH)2(s)", -22.8, {-2, 0, 1});
    pr.nPoints = 41;
    Outcome r = pr.run();
    int firstMg = -1, firstCa = -1;
    for (int p = 0; p < 41; ++p) {
        ASSERT_EQ(r.pts[p].flag, 0) << p;
        const double h = r.c(p, 1), mg = r.c(p, 2), ca = r.c(p, 3);
        const double nMg = r.c(p, 5), nCa = r.c(p, 6);
        // the phase rule state is consistent
        for (auto [n, lk, m] : {std::tuple{nMg, -16.84, mg}, std::tuple{nCa, -22.8, ca}}) {
            const double lo = lk + std::log10(m) - 2 * std::log10(h);
            if (n > 0)
                EXPECT_NEAR(lo, 0.0, 1e-9);
            else
                EXPECT_LE(lo, 1e-9);
            EXPECT_GE(n, 0.0);
        }
        // balances
        EXPECT_NEAR(mg + nMg, 0.01, 1e-12);
        EXPECT_NEAR(ca + nCa, 0.1, 1e-11);
        EXPECT_NEAR(h - r.c(p, 4) - 2 * nMg - 2 * nCa, -0.01 * p, 1e-10 * (h + r.c(p, 4) + 2 * nMg + 2 * nCa));
        if (nMg > 0 && firstMg < 0)
            firstMg = p;
        if (nCa > 0 && firstCa < 0)
            firstCa = p;
    }
    EXPECT_GT(firstMg, 0);
    EXPECT_GT(firstCa, firstMg);
    // the Mg hydroxide is nearly complete when Ca(OH)2 appears
    EXPECT_GT(r.c(firstCa, 5), 0.0099);
}

TEST(Solubility, ExcludedSolidNeverPrecipitates)
{
    Problem pr;
    pr.addComp("Ag+", 2, 0.01);
    pr.addComp("Cl-", 2, 0.01);
    pr.addSolid("AgCl(s)", 9.75, {1, 1}).excluded = true;
    Outcome r = pr.run();
    ASSERT_EQ(r.pts[0].flag, 0);
    EXPECT_EQ(r.c(0, 3), 0.0);
    EXPECT_NEAR(r.a(0, 3), 1e-4 * std::pow(10.0, 9.75), 1e-6 * std::pow(10.0, 5.75));
    EXPECT_DOUBLE_EQ(r.c(0, 1), 0.01);
}

TEST(Solubility, GibbsPhaseRuleWithMoreSolidsThanComponents)
{
    // three solids of one metal: only the least soluble can be present
    Problem pr;
    pr.addComp("M", 2, 1.0);
    pr.addSolid("S1", 2.0, {1});
    pr.addSolid("S2", 3.0, {1});
    pr.addSolid("S3", 1.0, {1});
    Outcome r = pr.run();
    ASSERT_EQ(r.pts[0].flag, 0);
    EXPECT_NEAR(r.c(0, 1), 1e-3, 1e-15);
    EXPECT_EQ(r.c(0, 2), 0.0);
    EXPECT_NEAR(r.c(0, 3), 1.0 - 1e-3, 1e-12);
    EXPECT_EQ(r.c(0, 4), 0.0);
    EXPECT_NEAR(r.a(0, 2), 0.1, 1e-14);
}

TEST(Complexation, StrongComplexAtItsEquivalencePoint)
{
    // M + L = ML with equal totals: [M] = [L] = sqrt(T / K), however strong
    struct Case { double t, logK; };
    for (Case k : std::initializer_list<Case>{{1e-15, 60}, {1e-9, 60}, {1.0, 60}, {10.0, 60}, {1e-3, 30}, {1.0, 30}, {1e-3, -60}}) {
        Problem pr;
        pr.addComp("M", 2, k.t);
        pr.addComp("L", 2, k.t);
        pr.add("ML", k.logK, {1, 1});
        Outcome r = pr.run();
        ASSERT_EQ(r.pts[0].flag, 0) << k.t << " " << k.logK;
        // the strong limit sqrt(T / K), or T itself when the complex is negligible;
        // at 1e-30 of the totals the totals' own rounding limits the digits
        const double K = std::pow(10.0, k.logK);
        const double expect = k.logK > 0 ? std::sqrt(k.t / K) : k.t;
        const double tol = expect / k.t < 1e-25 ? 1e-4 : 1e-8;
        EXPECT_NEAR(r.c(0, 1) / expect, 1.0, tol) << k.t << " " << k.logK;
        EXPECT_NEAR(r.c(0, 2) / expect, 1.0, tol) << k.t << " " << k.logK;
    }
}

TEST(Complexation, MetalTitratedWithLigandJumpsAtEquivalence)
{
    // 10 ml of 1 mM M titrated with 10 mM L (log K 20) in 0.1 ml steps
    const double K = 1e20, v0 = 0.01, dv = 1e-4, cm = 1e-3, cl = 1e-2;
    Problem pr;
    pr.addComp("M", 5, cm, 0, 0.0);
    pr.addComp("L", 5, 0.0, 0, cl);
    pr.add("ML", 20, {1, 1});
    pr.V0 = v0;
    pr.Vt = dv;
    pr.nPoints = 21;
    Outcome r = pr.run();
    for (int p = 0; p < 21; ++p) {
        ASSERT_EQ(r.pts[p].flag, 0);
        const double v = p * dv, tm = v0 * cm / (v0 + v), tl = v * cl / (v0 + v);
        // [M] from K [M] (tl - tm + [M]) = tm - [M], solved independently
        const double m = std::pow(10.0, bisectLog([&](double m) { return K * m * (tl - tm + m) - (tm - m); }, -30, 0));
        EXPECT_NEAR(std::log10(r.c(p, 1)), std::log10(m), 1e-6) << p;
    }
    // at equivalence (point 10) pM = (log K - log C) / 2 with C = 0.5 mM
    EXPECT_NEAR(-std::log10(r.c(10, 1)), 0.5 * (20 - std::log10(cm * v0 / (v0 + 10 * dv))), 1e-6);
}

// ---------------------------------------------------------------------------
// A solid none of whose components is free: H+ and Cu2+ both at a fixed
// activity fix the saturation ratio of CuO(s), 10^(log B + log{Cu2+} + 2 pH),
// and nothing at the point can change it. Where it exceeds 1 there is no
// equilibrium with a finite amount of the solid: the point is flagged Err.3,
// never answered with the solid absent at that ratio. Where it is at most 1
// the point is an ordinary result.

namespace {

constexpr double lgCuO = -7.64;

// Cu(II) hydrolysis with CuO(s); H+ and Cu2+ by the kinds given (r1, r4 as
// the kinds read them).
Problem copperHydrolysis(int hKind, double h1, double h4, double lgCu, bool excludeSolid = false)
{
    Problem pr;
    pr.addComp("H+", hKind, h1, h4);
    pr.addComp("Cu+2", 9, lgCu);
    pr.add("OH-", -14, {-1, 0});
    pr.add("CuOH+", -7.95, {-1, 1});
    pr.add("Cu(OH)2", -16.2, {-2, 1});
    pr.add("Cu(OH)3-", -26.6, {-3, 1});
    pr.add("Cu(OH)4-2", -39.7, {-4, 1});
    pr.addSolid("CuO(s)", lgCuO, {-2, 1}).excluded = excludeSolid;
    return pr;
}

// Tc of copper at pH and log{Cu2+}, every row from mass action (ideal).
double copperTotal(double pH, double lgCu)
{
    double t = 0;
    for (const auto& [lgB, nOH] : std::initializer_list<std::pair<double, int>>{
             {0, 0}, {-7.95, 1}, {-16.2, 2}, {-26.6, 3}, {-39.7, 4}})
        t += std::pow(10.0, lgB + lgCu + nOH * pH);
    return t;
}

} // namespace

TEST(Solubility, SolidOfFixedActivitiesAloneIsFlaggedWhereSupersaturatedAndAnsweredWhereNot)
{
    // the point of the report: pH 10, log{Cu2+} -2, ratio 10^10.36
    {
        Problem pr = copperHydrolysis(9, -10.0, 0.0, -2.0);
        const Outcome r = pr.run();
        ASSERT_EQ(r.pts.size(), 1u);
        EXPECT_EQ(r.pts[0].flag, 3);
        EXPECT_TRUE(r.pts[0].v.empty());
    }
    // pH 4: ratio 10^(-7.64 - 2 + 8) = 10^-1.64, an ordinary result
    {
        Problem pr = copperHydrolysis(9, -4.0, 0.0, -2.0);
        const Outcome r = pr.run();
        ASSERT_EQ(r.pts[0].flag, 0);
        const int cuo = pr.row("CuO(s)");
        EXPECT_EQ(r.c(0, cuo), 0.0);
        EXPECT_NEAR(r.a(0, cuo), std::pow(10.0, -1.64), 1e-12 * 0.0229);
        EXPECT_NEAR(r.a(0, cuo), 0.0229, 0.0001);
        EXPECT_NEAR(r.Tc(0, 1), copperTotal(4, -2), 1e-12 * 0.01);
        EXPECT_NEAR(r.c(0, pr.row("CuOH+")), std::pow(10.0, -5.95), 1e-12 * 1e-6);
    }
    // along a pH series either way, each point by its own ratio (log -1.64,
    // 2.36, 6.36, 10.36): the points after a flagged one are solved as ever
    for (const double dir : {1.0, -1.0}) {
        Problem pr = copperHydrolysis(10, dir > 0 ? -4.0 : -10.0, -2.0 * dir, -2.0);
        pr.nPoints = 4;
        const Outcome r = pr.run();
        ASSERT_EQ(r.pts.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const double pH = dir > 0 ? 4 + 2 * i : 10 - 2 * i;
            ASSERT_EQ(r.pts[i].flag, pH == 4 ? 0 : 3) << "pH " << pH;
        }
        const int at4 = dir > 0 ? 0 : 3;
        EXPECT_NEAR(r.a(at4, pr.row("CuO(s)")), std::pow(10.0, -1.64), 1e-12 * 0.0229);
        EXPECT_NEAR(r.Tc(at4, 1), copperTotal(4, -2), 1e-12 * 0.01);
    }
    // in "Not Use" the solid never precipitates and is reported as before,
    // its {a} the ratio, the point not flagged
    {
        Problem pr = copperHydrolysis(9, -10.0, 0.0, -2.0, true);
        const Outcome r = pr.run();
        ASSERT_EQ(r.pts[0].flag, 0);
        EXPECT_EQ(r.c(0, pr.row("CuO(s)")), 0.0);
        EXPECT_NEAR(r.a(0, pr.row("CuO(s)")), std::pow(10.0, 10.36), 1e-11 * std::pow(10.0, 10.36));
        EXPECT_NEAR(r.Tc(0, 1), copperTotal(10, -2), 1e-11 * copperTotal(10, -2));
    }
}

// ---------------------------------------------------------------------------
// The edges of that rule along a series, each point judged by its own ratio with nothing of
// the point before kept. With CuO(s) of log K -8, pH 8 and log{Cu2+} -8 give a ratio of
// exactly 1 (10^(-8 - 8 + 16), 1 up to rounding): an ordinary point, the solid absent at
// {a} 1, and a diagram over copper with its solids lists CuO(s) there, as wherever the ratio
// is 1 or more. A point that cannot be set up (a negative chloride total, which no row
// carries negatively) answers the volume and its prescribed totals and NaN for the rest, and
// has no record, whatever the point before it was flagged.

namespace {

struct SeriesPoint {
    double pH;
    double chloride;    // Tc of Cl- (M)
    int flag;           // 0 ordinary, 3 Err.3
    bool solved;        // false: the point cannot be set up
    const char* record; // the one row of its record; nullptr: no record
};

struct SeriesCase {
    const char* name;
    double lgCu;
    std::vector<SeriesPoint> points;
};

} // namespace

TEST(Solubility, EachPointOfASeriesIsJudgedByItsOwnFixedRatioAndARatioOfOneIsSaturatedNotOver)
{
    const double lgK = -8;
    const SeriesCase cases[] = {
        {"a ratio of exactly 1", -8, {{8, 1e-3, 0, true, "CuO(s)"}}},
        // ratios 10^-2, 1, 10^2 and back; CuOH+ is 10^-0.95 of Cu2+ at pH 7
        {"ratio 1 after an undersaturated point", -8,
         {{7, 1e-3, 0, true, "Cu+2"}, {8, 1e-3, 0, true, "CuO(s)"}, {9, 1e-3, 3, true, "CuO(s)"}}},
        {"ratio 1 after a supersaturated point", -8,
         {{9, 1e-3, 3, true, "CuO(s)"}, {8, 1e-3, 0, true, "CuO(s)"}, {7, 1e-3, 0, true, "Cu+2"}}},
        // pH 10, log{Cu2+} -2: ratio 10^10, flagged; then a point that cannot be set up
        {"a point that cannot be set up after a flagged one", -2,
         {{10, 1e-3, 3, true, "CuO(s)"}, {10, -1e-3, 0, false, nullptr}}},
        {"a flagged point, one that cannot be set up, an ordinary one", -2,
         {{10, 1e-3, 3, true, "CuO(s)"}, {10, -1e-3, 0, false, nullptr}, {4, 1e-3, 0, true, "Cu+2"}}},
    };
    for (const SeriesCase& c : cases) {
        Problem pr;
        pr.addComp("H+", 8, 0.0);
        pr.addComp("Cu+2", 9, c.lgCu);
        pr.addComp("Cl-", 1, 0.0);
        for (const SeriesPoint& p : c.points) {
            pr.comps[0].pts.push_back(-p.pH);
            pr.comps[2].pts.push_back(p.chloride);
        }
        pr.add("OH-", -14, {-1, 0, 0});
        pr.add("CuOH+", -7.95, {-1, 1, 0});
        pr.add("Cu(OH)2", -16.2, {-2, 1, 0});
        pr.add("Cu(OH)3-", -26.6, {-3, 1, 0});
        pr.add("Cu(OH)4-2", -39.7, {-4, 1, 0});
        pr.addSolid("CuO(s)", lgK, {-2, 1, 0});
        pr.nPoints = static_cast<int>(c.points.size());
        const int cuo = pr.row("CuO(s)");
        // the same answers without a diagram, and with one over copper with its solids or
        // every solid (one solid here: the same records)
        for (const int base : {0, 50, 40}) [&] {
            SCOPED_TRACE(std::string(c.name) + ", diagram base " + std::to_string(base));
            pr.build();
            if (base)
                pr.diagram = {base + 2, -1, 2, 2};
            const Outcome r = pr.call();
            ASSERT_EQ(r.pts.size(), c.points.size());
            std::vector<std::vector<int>> records;
            for (size_t i = 0; i < c.points.size(); ++i) {
                const SeriesPoint& p = c.points[i];
                SCOPED_TRACE("point " + std::to_string(i + 1) + ", pH " + std::to_string(p.pH));
                ASSERT_EQ(r.pts[i].flag, p.flag);
                if (p.record)
                    records.push_back({pr.row(p.record)});
                if (p.flag == 3)
                    continue;
                EXPECT_EQ(r.V(i), 0.0);
                if (!p.solved) {
                    EXPECT_EQ(r.Tc(i, 2), p.chloride); // prescribed, known without a solution
                    for (int k = 0; k < r.d; ++k)
                        if (k != 0 && k != 1 + 3 + 2)
                            EXPECT_TRUE(std::isnan(r.at(i, k))) << "answer " << k << " = " << r.at(i, k);
                    continue;
                }
                // every row from mass action at the held activities, CuO(s) absent at its ratio
                const double ratio = std::pow(10.0, lgK + c.lgCu + 2 * p.pH);
                EXPECT_EQ(r.c(i, cuo), 0.0);
                EXPECT_NEAR(r.a(i, cuo), ratio, 1e-12 * ratio);
                EXPECT_NEAR(r.Tc(i, 1), copperTotal(p.pH, c.lgCu), 1e-12 * copperTotal(p.pH, c.lgCu));
                EXPECT_NEAR(r.c(i, pr.row("CuOH+")), std::pow(10.0, -7.95 + c.lgCu + p.pH),
                            1e-12 * std::pow(10.0, -7.95 + c.lgCu + p.pH));
                EXPECT_NEAR(r.c(i, 3), p.chloride, 1e-12 * p.chloride);
                EXPECT_NEAR(r.Tc(i, 2), p.chloride, 1e-12 * p.chloride);
            }
            if (base)
                EXPECT_EQ(r.records, records);
            else
                EXPECT_TRUE(r.records.empty());
        }();
    }
}
