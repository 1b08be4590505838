// The Donnan phase: a fixed charge in a gel volume balanced by counter-ions
// of a 1:1 electrolyte, against the closed form of the Donnan equilibrium.
#include "EqzTestProblem.h"
#include "TestMath.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eqztest;

namespace {

// NaCl at fixed activity c0 with a fixed charge X- (site component of the
// surface, Q0 = -1) of Xu mol per litre of suspension in vD litres of Donnan
// phase per litre (10 g/l of solid with vml ml/g).
Problem donnanProblem(double c0, double Xu, double vml)
{
    Problem pr;
    pr.actCode = 3; // Donnan on, no activity model
    pr.comps.reserve(3);
    pr.addComp("Na+", 9, std::log10(c0));
    pr.comps[0].z = 1;
    pr.addComp("Cl-", 9, std::log10(c0));
    pr.comps[1].z = -1;
    pr.addComp("X-", 2, Xu);
    pr.comps[2].q = {-1, 0, 0};
    Row& na = pr.add("Na+(D)", 0, {1, 0, 0}, 1);
    na.donnan = true;
    Row& cl = pr.add("Cl-(D)", 0, {0, 1, 0}, -1);
    cl.donnan = true;
    pr.twoPhases = true;
    pr.donnanNamed = {"X-"};
    pr.nSurf = 1;
    pr.surfKind = {20};
    std::vector<double> col(21, 0.0);
    col[0] = 10.0;  // g/l
    col[5] = 1e99;  // constant capacitance, infinite: no surface potential
    col[7] = 0.0;   // m2/g
    col[8] = vml;   // Donnan volume, ml/g
    col[10] = 3;    // site component
    pr.surfCol = {col};
    return pr;
}

double constant(const Outcome& r, int p, int k) // k = 0 I, 1 Donnan I, 2 lambda
{
    return r.logB.at(static_cast<size_t>(p) * (r.N + 3) + r.N + k);
}

} // namespace

TEST(Donnan, PotentialOfAFixedChargeInSaltAgainstTheClosedForm)
{
    // c0 (lambda - 1/lambda) vD = Xu: lambda = (r + sqrt(r^2 + 4)) / 2, r = Xu / (c0 vD)
    struct Case {
        double c0, Xu, vml;
    };
    for (const Case& c : {Case{0.01, 1e-3, 2.0}, Case{0.1, 1e-3, 2.0}, Case{1e-3, 5e-3, 0.5}}) {
        Problem pr = donnanProblem(c.c0, c.Xu, c.vml);
        Outcome r = pr.run();
        ASSERT_EQ(r.pts[0].flag, 0);
        const double vD = c.vml * 10.0 / 1000.0, F = vD;
        const double ratio = c.Xu / (c.c0 * vD);
        const double lambda = 0.5 * (ratio + std::sqrt(ratio * ratio + 4.0));
        EXPECT_NEAR(constant(r, 0, 2), lambda, 1e-9 * lambda) << c.c0;
        // the Donnan potential, RT/F ln(1/lambda), in mV
        const double psiD = -1000.0 * 8.314472 * 298.15 / 96485.34 * std::log(lambda);
        EXPECT_NEAR(-1000.0 * 8.314472 * 298.15 / 96485.34 * std::log(constant(r, 0, 2)), psiD, 1e-6);
        // Donnan rows: activity in the phase, amount per litre of bulk solution
        const int na = pr.row("Na+(D)"), cl = pr.row("Cl-(D)");
        EXPECT_NEAR(r.a(0, na), c.c0 * lambda, 1e-9 * c.c0 * lambda);
        EXPECT_NEAR(r.a(0, cl), c.c0 / lambda, 1e-9 * c.c0 / lambda);
        EXPECT_NEAR(r.c(0, na), c.c0 * lambda * vD / (1 - F), 1e-9 * c.c0 * lambda * vD);
        EXPECT_NEAR(constant(r, 0, 1), 0.5 * (c.c0 * lambda + c.c0 / lambda), 1e-9 * c.c0 * lambda);
        // the user's total per litre of suspension becomes per litre of bulk
        EXPECT_NEAR(r.Tc(0, 2), c.Xu / (1 - F), 1e-12 * c.Xu);
        EXPECT_NEAR(r.c(0, 3), c.Xu / (1 - F), 1e-9 * c.Xu);
        // electroneutrality of the Donnan phase
        EXPECT_NEAR(r.c(0, na) - r.c(0, cl), r.c(0, 3), 1e-9 * r.c(0, 3));
        // the bulk is unchanged, and holds in Tf with the Donnan phase
        EXPECT_DOUBLE_EQ(r.c(0, 1), c.c0);
        EXPECT_NEAR(r.Tf(0, 0), c.c0 + r.c(0, na), 1e-12 * c.c0 * lambda);
    }
}

TEST(Donnan, SaltTotalsSplitBetweenBulkAndDonnanPhase)
{
    // NaCl given by its total: Na_T/(1-F) = cNa (1 + lambda vD/(1-F)), and the
    // same for Cl with 1/lambda; bulk electroneutrality ties cNa and cCl to X
    Problem pr = donnanProblem(0.01, 2e-3, 3.0);
    pr.comps[0].kind = pr.comps[1].kind = 2;
    const double T = 0.01;
    pr.comps[0].r1 = T + 2e-3; // Na+ also balances X-
    pr.comps[1].r1 = T;
    Outcome r = pr.run();
    ASSERT_EQ(r.pts[0].flag, 0);
    const double vD = 0.03, F = vD, w = vD / (1 - F);
    const double lambda = constant(r, 0, 2);
    const double cNa = r.c(0, 1), cCl = r.c(0, 2);
    EXPECT_NEAR(cNa * (1 + lambda * w), (T + 2e-3) / (1 - F), 1e-10 * T);
    EXPECT_NEAR(cCl * (1 + w / lambda), T / (1 - F), 1e-10 * T);
    EXPECT_NEAR(cNa, cCl, 1e-10 * T); // the bulk is neutral
    EXPECT_NEAR((cNa * lambda - cCl / lambda) * vD, 2e-3, 1e-10 * T);
    EXPECT_GT(lambda, 1.0);
}

TEST(Donnan, NoDonnanVolumeGivesAnEmptyPhase)
{
    for (double vml : {0.0, -1.0, NaN}) {
        Problem pr = donnanProblem(0.01, 1e-3, vml);
        Outcome r = pr.run();
        ASSERT_EQ(r.pts[0].flag, 0) << vml;
        EXPECT_EQ(r.c(0, pr.row("Na+(D)")), 0.0);
        EXPECT_EQ(constant(r, 0, 1), 0.0);
        EXPECT_EQ(constant(r, 0, 2), 1.0);
        EXPECT_DOUBLE_EQ(r.c(0, 3), 1e-3);
    }
}

TEST(Donnan, ChargedSurfaceInsideTheDonnanPhaseAgainstAHandComputation)
{
    // A constant-capacitance surface whose protonated sites (Q0 = +1) sit in a
    // Donnan phase of 10 % of the volume, in 10 mM NaCl at pH 5. Amounts are
    // per litre of bulk, the area (50 m2/g, 10 g/l) per litre of suspension:
    // sigma0 = F (1 - F_D) x / area. With x = [SOH2+] per litre of bulk:
    //   Donnan: c0 (lambda - 1/lambda) w + x = 0, w = vD / (1 - F_D)
    //   sites:  x = Ts' k / (1 + k), k = K aH lambda exp(-u), Ts' = Ts / (1 - F_D)
    //   CCM:    u = F psi0 / RT = F sigma0 / (C1 R T)
    const double c0 = 0.01, aH = 1e-5, logK = 7.0, Ts = 1e-3, C1 = 1.0, specArea = 50.0, m = 10.0, vml = 10.0;
    Problem pr;
    pr.actCode = 3;
    pr.addComp("Na+", 9, std::log10(c0));
    pr.comps[0].z = 1;
    pr.addComp("Cl-", 9, std::log10(c0));
    pr.comps[1].z = -1;
    pr.addComp("H+", 9, std::log10(aH));
    pr.comps[2].z = 1;
    pr.addComp("SOH", 2, Ts);
    pr.add("SOH2+", logK, {0, 0, 1, 1}).q = {1, 0, 0};
    pr.add("Na+(D)", 0, {1, 0, 0, 0}, 1).donnan = true;
    pr.add("Cl-(D)", 0, {0, 1, 0, 0}, -1).donnan = true;
    pr.twoPhases = true;
    pr.donnanNamed = {"SOH2+"};
    pr.nSurf = 1;
    pr.surfKind = {20};
    std::vector<double> col(21, 0.0);
    col[0] = m;
    col[5] = C1;
    col[6] = 0.0; // constant capacitance
    col[7] = specArea;
    col[8] = vml;
    col[10] = 4; // site component
    pr.surfCol = {col};
    Outcome r = pr.run();
    ASSERT_EQ(r.pts[0].flag, 0);

    const double R = 8.314472, Fa = 96485.34, T = 298.15;
    const double FD = vml * m / 1000.0, w = FD / (1 - FD), area = specArea * m, TsB = Ts / (1 - FD);
    auto lambdaOf = [&](double x) {
        const double q = x / (c0 * w);
        return 0.5 * (-q + std::sqrt(q * q + 4.0));
    };
    auto uOf = [&](double x) { return Fa * Fa * (1 - FD) * x / (area * C1 * R * T); };
    const double x = bisect(
        [&](double x) {
            const double k = std::pow(10.0, logK) * aH * lambdaOf(x) * std::exp(-uOf(x));
            return x - TsB * k / (1 + k);
        },
        0.0, TsB);
    const int d = 1 + 2 * 4 + 2 * r.N;
    EXPECT_NEAR(r.c(0, pr.row("SOH2+")), x, 1e-9 * x);
    EXPECT_NEAR(r.at(0, d + 0), x, 1e-9 * x); // plane-0 charge, mol/l
    const double psi0 = 1000.0 * R * T / Fa * uOf(x);
    EXPECT_NEAR(r.at(0, d + 4), psi0, 1e-7 * psi0); // mV
    EXPECT_NEAR(constant(r, 0, 2), lambdaOf(x), 1e-9);
    // the same surface charge density as the suspension basis gives
    EXPECT_NEAR(C1 * psi0 / 1000.0, Fa * x * (1 - FD) / area, 1e-7 * C1 * psi0 / 1000.0);
}
