// Activity models and the ionic strength, against the formulas written out here.
#include "EqzTestProblem.h"
#include "TestMath.h"

#include <gtest/gtest.h>

#include <functional>

using namespace eqztest;

namespace {

constexpr double ln10 = 2.302585092994046;

double dhA(double T, double eps) { return 1.82e6 * std::pow(eps * T, -1.5); }
double dhB(double T, double eps) { return 50.3 * std::pow(eps * T, -0.5); }

// 0.05 M NaCl with water's H+ / OH-, activity code 2, ion parameters per row
Problem salt(double a, double b3z1, double T = 298.15, double eps = 78.54)
{
    Problem pr;
    pr.actCode = 2;
    pr.T = T;
    pr.eps = eps;
    pr.addComp("H+", 2, 0.0);
    pr.addComp("Na+", 2, 0.05);
    pr.addComp("Cl-", 2, 0.05);
    pr.add("OH-", -14, {-1, 0, 0});
    for (auto& c : pr.comps) {
        c.z = 1;
        c.a = a;
        c.b3 = b3z1;
    }
    pr.comps[2].z = -1;
    pr.rows[0].z = -1;
    pr.rows[0].a = a;
    pr.rows[0].b3 = b3z1;
    return pr;
}

// the ionic strength written after the N constants of point 0
double reportedI(const Outcome& r) { return r.logB.at(r.N); }

} // namespace

TEST(Activity, DebyeHuckelFamilyMatchesItsFormulas)
{
    const double A = dhA(298.15, 78.54), B = dhB(298.15, 78.54);
    struct Case {
        const char* model;
        double a, b3;                       // what the program passes for z = 1
        std::function<double(double)> logg; // log10 gamma of a z = 1 ion at I
    };
    const std::vector<Case> cases = {
        {"Debye-Huckel", 0.0, 0.0, [&](double I) { return -A * std::sqrt(I); }},
        {"extended, a = 4.5, b = 0.1", 4.5, 0.1 * A * ln10,
         [&](double I) { return -A * std::sqrt(I) / (1 + B * 4.5 * std::sqrt(I)) + 0.1 * A * I; }},
        {"Guntelberg", 1 / B, 0.0, [&](double I) { return -A * std::sqrt(I) / (1 + std::sqrt(I)); }},
        {"Davies", 1 / B, 0.3 * A * ln10,
         [&](double I) { return -A * (std::sqrt(I) / (1 + std::sqrt(I)) - 0.3 * I); }},
        {"S.I.T., Ba 1.5, e 0.05", 1.5 / B, 0.05 * ln10,
         [&](double I) { return -A * std::sqrt(I) / (1 + 1.5 * std::sqrt(I)) + 0.05 * I; }},
    };
    for (const Case& c : cases) {
        Problem pr = salt(c.a, c.b3);
        Outcome r = pr.run();
        ASSERT_EQ(r.pts[0].flag, 0) << c.model;
        const double I = 0.5 * (r.c(0, 1) + r.c(0, 2) + r.c(0, 3) + r.c(0, 4));
        EXPECT_NEAR(reportedI(r), I, 1e-12) << c.model;
        EXPECT_NEAR(I, 0.05, 1e-6);
        const double lg = c.logg(I);
        for (int row : {1, 2, 3, 4})
            EXPECT_NEAR(std::log10(r.a(0, row) / r.c(0, row)), lg, 1e-10) << c.model << " row " << row;
        // water: {H}{OH} = Kw, and the conditional constant of OH- holds the two gammas
        EXPECT_NEAR(std::log10(r.a(0, 1) * r.a(0, 4)), -14, 1e-9) << c.model;
        EXPECT_NEAR(r.logB[3], -14 - lg - lg, 1e-10) << c.model;
        EXPECT_NEAR(r.logB[1], 0.0, 1e-12) << c.model; // component rows stay 0
    }
}

TEST(Activity, PitzerDebyeHuckelTerm)
{
    Problem pr = salt(0, 0);
    pr.actCode = 1;
    Outcome r = pr.run();
    ASSERT_EQ(r.pts[0].flag, 0);
    const double I = reportedI(r);
    const double Aphi = dhA(298.15, 78.54) * ln10 / 3;
    const double s = std::sqrt(I);
    const double lnG = -Aphi * (s / (1 + 1.2 * s) + (2 / 1.2) * std::log(1 + 1.2 * s));
    EXPECT_NEAR(std::log(r.a(0, 2) / r.c(0, 2)), lnG, 1e-10);
    EXPECT_NEAR(I, 0.05, 1e-6);
}

TEST(Activity, TemperatureAndDielectricConstantEnterTheConstants)
{
    const double T = 310.15, eps = 74.2;
    const double A = dhA(T, eps), B = dhB(T, eps);
    Problem pr = salt(4.0, 0.0, T, eps);
    Outcome r = pr.run();
    ASSERT_EQ(r.pts[0].flag, 0);
    const double I = reportedI(r);
    EXPECT_NEAR(std::log10(r.a(0, 2) / r.c(0, 2)), -A * std::sqrt(I) / (1 + B * 4.0 * std::sqrt(I)), 1e-10);
}

TEST(Activity, BackgroundElectrolyteAddsToTheIonicStrength)
{
    const double A = dhA(298.15, 78.54), B = dhB(298.15, 78.54);
    Problem pr = salt(1 / B, 0.3 * A * ln10);
    pr.bg[0] = 0.1; // 0.1 M of a 2+ cation and 0.2 M of a 1- anion: I = 0.3
    pr.bg[1] = 2;
    pr.bg[2] = 0.2;
    pr.bg[3] = -1;
    Outcome r = pr.run();
    ASSERT_EQ(r.pts[0].flag, 0);
    const double I = reportedI(r);
    EXPECT_NEAR(I, 0.3 + 0.5 * (r.c(0, 1) + r.c(0, 2) + r.c(0, 3) + r.c(0, 4)), 1e-12);
    EXPECT_NEAR(std::log10(r.a(0, 2) / r.c(0, 2)), -A * (std::sqrt(I) / (1 + std::sqrt(I)) - 0.3 * I), 1e-10);
}

TEST(Activity, IonicStrengthIsSolvedWithTheComposition)
{
    // CaSO4 ion pairing (log K 2.3) changes I, and I changes the pairing
    const double A = dhA(298.15, 78.54), B = dhB(298.15, 78.54);
    const double t = 0.02, K = std::pow(10.0, 2.3);
    Problem pr;
    pr.actCode = 2;
    pr.addComp("Ca++", 2, t);
    pr.addComp("SO4--", 2, t);
    pr.add("CaSO4", 2.3, {1, 1});
    pr.comps[0].z = 2;
    pr.comps[1].z = -2;
    for (auto& c : pr.comps) {
        c.a = 1 / B;
        c.b3 = 4 * 0.3 * A * ln10;
    }
    pr.rows[0].a = 1 / B;
    Outcome r = pr.run();
    ASSERT_EQ(r.pts[0].flag, 0);
    // reference: fixed point on I, each step solving the pairing quadratic
    double I = 4 * t, free = t;
    for (int it = 0; it < 200; ++it) {
        const double lg = -A * 4 * (std::sqrt(I) / (1 + std::sqrt(I)) - 0.3 * I);
        const double Kc = K * std::pow(10.0, 2 * lg); // [CaSO4] = Kc [Ca][SO4]
        free = (-1 + std::sqrt(1 + 4 * Kc * t)) / (2 * Kc);
        I = 0.5 * (4 * free + 4 * free);
    }
    EXPECT_NEAR(r.c(0, 1), free, 1e-10 * t);
    EXPECT_NEAR(r.c(0, 3), t - free, 1e-10 * t);
    EXPECT_NEAR(reportedI(r), I, 1e-10 * I);
}

TEST(Activity, IonicStrengthReportedOnlyWhenChargesArePassed)
{
    Problem pr = salt(0, 0);
    pr.actCode = 0;
    Outcome r = pr.run();
    EXPECT_EQ(reportedI(r), 0.0);
    EXPECT_EQ(r.logB[r.N + 1], 0.0); // Donnan ionic strength
    EXPECT_EQ(r.logB[r.N + 2], 1.0); // lambda
    EXPECT_NEAR(r.logB[3], -14.0, 0.0);
    // ideal activities with charges passed (code 3): I computed, gamma 1
    Problem pr3 = salt(0, 0);
    pr3.actCode = 3;
    Outcome r3 = pr3.run();
    EXPECT_NEAR(reportedI(r3), 0.05, 1e-6);
    EXPECT_DOUBLE_EQ(r3.a(0, 2), r3.c(0, 2));
}

TEST(Activity, ExcludedChargedRowIsReportedWithItsOwnGamma)
{
    // a "Not Use" row NaCl(aq)-like ion pair with charge 0 and a charged NaOH2+
    // made-up row: both from mass action at the point, neither in the balances
    const double A = dhA(298.15, 78.54), B = dhB(298.15, 78.54);
    Problem pr = salt(1 / B, 0.3 * A * ln10);
    Row& pair = pr.add("Na2Cl+", 0.5, {0, 2, 1}, 1);
    pair.a = 1 / B;
    pair.b3 = 0.3 * A * ln10;
    pair.excluded = true;
    Outcome r = pr.run();
    ASSERT_EQ(r.pts[0].flag, 0);
    const double I = reportedI(r);
    const double lg = -A * (std::sqrt(I) / (1 + std::sqrt(I)) - 0.3 * I);
    const int row = pr.row("Na2Cl+");
    EXPECT_NEAR(std::log10(r.a(0, row)), 0.5 + 2 * std::log10(r.a(0, 2)) + std::log10(r.a(0, 3)), 1e-10);
    EXPECT_NEAR(std::log10(r.a(0, row) / r.c(0, row)), lg, 1e-10);
    EXPECT_NEAR(r.c(0, 2), 0.05, 1e-15); // all sodium is free: the pair holds none
}

TEST(Activity, ActivityBeyondTheRangeOfItsGammaComesFromMassAction)
{
    // A made-up row of charge +-60 in 4 M background salt: ln gamma is about
    // +2200 under Davies, so gamma and the concentration (a / gamma) are out of
    // the range of doubles while the activity, K {Na+}, is not.
    const double A = dhA(298.15, 78.54), B = dhB(298.15, 78.54);
    Problem pr = salt(1 / B, 0.3 * A * ln10);
    pr.bg[0] = pr.bg[2] = 4.0;
    for (double z : {60.0, -60.0}) {
        Problem p = pr;
        Row& big = p.add("Big", -3.0, {0, 1, 0}, z);
        big.a = 1 / B;
        big.b3 = z * z * 0.3 * A * ln10;
        Outcome r = p.run();
        ASSERT_EQ(r.pts[0].flag, 0) << z;
        const int row = p.row("Big");
        EXPECT_NEAR(std::log10(r.a(0, row)), -3.0 + std::log10(r.a(0, 2)), 1e-10) << z;
        EXPECT_EQ(r.c(0, row), 0.0) << z;
    }
}
