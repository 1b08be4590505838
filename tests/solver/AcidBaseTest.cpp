// Acids, bases, buffers and titrations against textbook expressions.
#include "EqzTestProblem.h"
#include "TestMath.h"

#include <gtest/gtest.h>

using namespace eqztest;

namespace {

constexpr double Kw = 1e-14;

// [H+] of a strong acid (th > 0) or base (th < 0), without cancellation
double strongH(double th)
{
    const double r = std::sqrt(th * th + 4 * Kw);
    return th >= 0 ? (th + r) / 2 : 2 * Kw / (r - th);
}

// H+ and OH- with an acid HA (pKa) of total ca; H total th.
Problem weakAcid(double th, double ca, double pKa)
{
    Problem pr;
    pr.addComp("H+", 2, th);
    pr.addComp("A-", 2, ca);
    pr.add("OH-", -14, {-1, 0});
    pr.add("HA", pKa, {1, 1});
    return pr;
}

// [H+] of H total th with the acid, from the proton balance solved by bisection.
double refH(double th, double ca, double pKa)
{
    const double Ka = std::pow(10.0, -pKa);
    return std::pow(10.0, bisectLog([&](double h) { return h - Kw / h + ca * h / (h + Ka) - th; }));
}

} // namespace

TEST(AcidBase, StrongAcidAndBaseFollowTheQuadratic)
{
    for (double c : {1e-1, 1e-3, 1e-6, 1e-8, -1e-2, -1e-7, 0.0}) {
        Problem pr;
        pr.addComp("H+", 2, c);
        pr.add("OH-", -14, {-1});
        Outcome r = pr.run();
        ASSERT_EQ(r.pts.size(), 1u);
        ASSERT_EQ(r.pts[0].flag, 0);
        const double h = strongH(c);
        EXPECT_NEAR(r.c(0, 1) / h, 1.0, 1e-9) << c;
        EXPECT_NEAR(r.c(0, 2) * r.c(0, 1), Kw, 1e-9 * Kw) << c;
        EXPECT_DOUBLE_EQ(r.Tc(0, 0), c);
    }
}

TEST(AcidBase, WeakAcidMatchesTheExactProtonBalance)
{
    struct Case { double ca, pKa; };
    for (Case k : std::initializer_list<Case>{{0.1, 4.76}, {1e-3, 4.76}, {1e-6, 4.76}, {0.01, 9.24}, {0.5, 2.0}}) {
        Problem pr = weakAcid(k.ca, k.ca, k.pKa);
        Outcome r = pr.run();
        ASSERT_EQ(r.pts[0].flag, 0);
        const double h = refH(k.ca, k.ca, k.pKa);
        EXPECT_NEAR(std::log10(r.c(0, 1)), std::log10(h), 1e-9) << k.ca << " " << k.pKa;
        // mass action of the acid row
        EXPECT_NEAR(std::log10(r.c(0, 4)), k.pKa + std::log10(r.c(0, 1)) + std::log10(r.c(0, 2)), 1e-9);
    }
}

TEST(AcidBase, WeakBaseAndItsLimit)
{
    // ammonia: NH4+ = NH3 + H+, pKa 9.25; NH3 as component, H total 0
    Problem pr;
    pr.addComp("H+", 2, 0.0);
    pr.addComp("NH3", 2, 0.01);
    pr.add("OH-", -14, {-1, 0});
    pr.add("NH4+", 9.25, {1, 1});
    Outcome r = pr.run();
    ASSERT_EQ(r.pts[0].flag, 0);
    const double h = refH(0.0, 0.01, 9.25);
    EXPECT_NEAR(std::log10(r.c(0, 1)), std::log10(h), 1e-9);
    // textbook limit [OH-] ~ sqrt(Kb C)
    EXPECT_NEAR(std::log10(r.c(0, 3)), 0.5 * (std::log10(0.01) - 4.75), 0.01);
}

TEST(AcidBase, BufferFollowsHendersonHasselbalchWhenConcentrated)
{
    // 0.1 M acid + 0.05 M conjugate base: pH = pKa + log(0.05/0.1)
    Problem pr = weakAcid(0.1, 0.15, 4.76);
    Outcome r = pr.run();
    ASSERT_EQ(r.pts[0].flag, 0);
    EXPECT_NEAR(-std::log10(r.c(0, 1)), 4.76 + std::log10(0.05 / 0.1), 2e-3);
    EXPECT_NEAR(std::log10(r.c(0, 1)), std::log10(refH(0.1, 0.15, 4.76)), 1e-9);
}

TEST(AcidBase, TitrationCurveWithConstantAdditions)
{
    // 25 ml 0.1 M acetic acid titrated with 0.1 M NaOH in 0.5 ml steps (OH- as negative H)
    const double ca = 0.1, cb = 0.1, v0 = 0.025, dv = 0.0005, pKa = 4.76;
    Problem pr;
    pr.addComp("H+", 5, ca, 0, -cb);
    pr.addComp("Ac-", 5, ca, 0, 0.0);
    pr.add("OH-", -14, {-1, 0});
    pr.add("HAc", pKa, {1, 1});
    pr.V0 = v0;
    pr.Vt = dv;
    pr.nPoints = 101;
    Outcome r = pr.run();
    ASSERT_EQ(r.pts.size(), 101u);
    double maxSlope = 0;
    int steepest = -1;
    for (int p = 0; p < 101; ++p) {
        ASSERT_EQ(r.pts[p].flag, 0) << p;
        const double v = p * dv;
        EXPECT_NEAR(r.V(p), v, 1e-15);
        const double th = (v0 * ca - v * cb) / (v0 + v);
        const double ta = v0 * ca / (v0 + v);
        EXPECT_NEAR(r.Tc(p, 0), th, 1e-15);
        EXPECT_NEAR(std::log10(r.c(p, 1)), std::log10(refH(th, ta, pKa)), 1e-8) << p;
        if (p > 0) {
            const double slope = std::log10(r.c(p - 1, 1)) - std::log10(r.c(p, 1));
            if (slope > maxSlope) {
                maxSlope = slope;
                steepest = p;
            }
        }
    }
    // equivalence at 25 ml: the steepest step is the one that crosses it
    EXPECT_EQ(steepest, 50);
    // pH at equivalence: hydrolysis of 0.05 M acetate
    EXPECT_NEAR(-std::log10(r.c(50, 1)), 14 - 0.5 * (14 - pKa - std::log10(0.05)), 0.02);
    // half equivalence: pH close to pKa
    EXPECT_NEAR(-std::log10(r.c(25, 1)), pKa, 0.01);
}

TEST(AcidBase, TitrationWithIrregularCumulativeVolumes)
{
    const double ca = 0.01, cb = 0.02, v0 = 0.05;
    std::vector<double> vols = {0.0, 0.001, 0.01, 0.0249, 0.025, 0.0251, 0.04};
    Problem pr;
    pr.addComp("H+", 4, ca, 0, -cb); // strong acid titrated with strong base
    pr.add("OH-", -14, {-1});
    pr.V0 = v0;
    pr.Virr = vols;
    pr.nPoints = static_cast<int>(vols.size());
    Outcome r = pr.run();
    for (size_t p = 0; p < vols.size(); ++p) {
        ASSERT_EQ(r.pts[p].flag, 0);
        EXPECT_DOUBLE_EQ(r.V(p), vols[p]);
        const double th = (v0 * ca - vols[p] * cb) / (v0 + vols[p]);
        const double h = strongH(th);
        EXPECT_NEAR(r.c(p, 1) / h, 1.0, 1e-9) << p;
    }
    EXPECT_NEAR(-std::log10(r.c(4, 1)), 7.0, 1e-6); // the equivalence point
}

TEST(AcidBase, PolyproticAcidSpeciation)
{
    // phosphoric acid at fixed pH: fractions from the textbook alpha expressions
    const double pK[3] = {2.15, 7.20, 12.35};
    const double ct = 1e-3;
    for (double pH : {1.0, 4.0, 7.2, 10.0, 13.0}) {
        Problem pr;
        pr.addComp("H+", 9, -pH);
        pr.addComp("PO4", 2, ct);
        pr.add("OH-", -14, {-1, 0});
        pr.add("HPO4", pK[2], {1, 1});
        pr.add("H2PO4", pK[2] + pK[1], {2, 1});
        pr.add("H3PO4", pK[2] + pK[1] + pK[0], {3, 1});
        Outcome r = pr.run();
        ASSERT_EQ(r.pts[0].flag, 0);
        const double h = std::pow(10.0, -pH);
        const double K1 = std::pow(10.0, -pK[0]), K2 = std::pow(10.0, -pK[1]), K3 = std::pow(10.0, -pK[2]);
        const double den = h * h * h + h * h * K1 + h * K1 * K2 + K1 * K2 * K3;
        EXPECT_NEAR(r.c(0, 6) / ct, h * h * h / den, 1e-9);
        EXPECT_NEAR(r.c(0, 4) / ct, h * K1 * K2 / den, 1e-9);
        EXPECT_NEAR(r.c(0, 2) / ct, K1 * K2 * K3 / den, 1e-9);
        EXPECT_NEAR(r.a(0, 1), h, 1e-12 * h);
        // H total is a result when the activity is fixed
        EXPECT_NEAR(r.Tc(0, 0), h - Kw / h + r.c(0, 4) + 2 * r.c(0, 5) + 3 * r.c(0, 6), 1e-10 * (h + Kw / h + ct));
    }
}

TEST(AcidBase, CarbonateOpenToFixedPartialPressure)
{
    // CO2(g) as component with fixed log pCO2; H total 0 (pure water)
    const double lKH = -1.47, lK1 = -6.35, lK2 = -10.33;
    for (double lp : {-3.5, -2.0, 0.0}) {
        Problem pr;
        pr.addComp("H+", 2, 0.0);
        pr.addComp("CO2(g)", 9, lp);
        pr.add("OH-", -14, {-1, 0});
        pr.add("H2CO3", lKH, {0, 1});
        pr.add("HCO3-", lKH + lK1, {-1, 1});
        pr.add("CO3--", lKH + lK1 + lK2, {-2, 1});
        Outcome r = pr.run();
        ASSERT_EQ(r.pts[0].flag, 0);
        const double p = std::pow(10.0, lp);
        const double a1 = std::pow(10.0, lKH + lK1) * p, a2 = std::pow(10.0, lKH + lK1 + lK2) * p;
        const double lh = bisectLog([&](double h) { return h - Kw / h - a1 / h - 2 * a2 / (h * h); });
        EXPECT_NEAR(std::log10(r.c(0, 1)), lh, 1e-9) << lp;
        EXPECT_NEAR(std::log10(r.c(0, 4)), lKH + lp, 1e-12);
        EXPECT_NEAR(r.a(0, 2), p, 1e-12 * p);
    }
    // pH of rain water
    Problem pr;
    pr.addComp("H+", 2, 0.0);
    pr.addComp("CO2(g)", 9, -3.5);
    pr.add("OH-", -14, {-1, 0});
    pr.add("H2CO3", -1.47, {0, 1});
    pr.add("HCO3-", -7.82, {-1, 1});
    Outcome r = pr.run();
    EXPECT_NEAR(-std::log10(r.c(0, 1)), 5.65, 0.02);
}

TEST(AcidBase, FixedPHSeriesAndLogTotalSteps)
{
    // kind 10 (log a in steps) for H, kind 6 (log Tc in steps) for the acid
    Problem pr;
    pr.addComp("H+", 10, -2.0, -1.0);
    pr.addComp("A-", 6, -3.0, -0.5);
    pr.add("OH-", -14, {-1, 0});
    pr.add("HA", 5.0, {1, 1});
    pr.nPoints = 9;
    Outcome r = pr.run();
    for (int p = 0; p < 9; ++p) {
        ASSERT_EQ(r.pts[p].flag, 0);
        const double h = std::pow(10.0, -2.0 - p), ct = std::pow(10.0, -3.0 - 0.5 * p);
        EXPECT_NEAR(r.a(0 + p, 1) / h, 1.0, 1e-12);
        EXPECT_NEAR(r.Tc(p, 1) / ct, 1.0, 1e-12);
        EXPECT_NEAR(r.c(p, 4) / ct, h / (h + 1e-5), 1e-9);
    }
}
