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

namespace {

// ln gamma of a bulk row of charge z and ion parameters (a, b3) at I, under
// activity code 1 (the Debye-Hückel term of Pitzer's model) or 2.
double lnGammaOf(int actCode, double z, double a, double b3, double I)
{
    const double A = dhA(298.15, 78.54), B = dhB(298.15, 78.54), s = std::sqrt(I);
    if (actCode == 1)
        return -z * z * A * ln10 / 3 * (s / (1 + 1.2 * s) + (2 / 1.2) * std::log(1 + 1.2 * s));
    return -ln10 * A * z * z * s / (1 + B * a * s) + b3 * I;
}

// Every point of a run against the definitions, row by row: the ionic
// strength reported is that of the bulk rows' concentrations and the
// background; each bulk row's gamma is its formula at that I; the activities
// follow mass action; the totals (given as expected per point) are met to
// 1e-10 of their terms; the constants output holds log K + sum a_j log
// gamma_j - log gamma_s; a solid is present with Omega 1 or absent with
// Omega <= 1.
void checkAlongTheRun(const Problem& pr, const Outcome& r, double Ibg,
                      const std::function<double(int p, int k)>& total, const std::string& what)
{
    const auto rows = pr.orderedRows();
    const int nc = static_cast<int>(pr.comps.size()), N = static_cast<int>(rows.size());
    const int nSol = pr.nSolids();
    for (int p = 0; p < static_cast<int>(r.pts.size()); ++p) {
        SCOPED_TRACE(what + ", point " + std::to_string(p));
        ASSERT_EQ(r.pts[p].flag, 0);
        double I = Ibg;
        for (int s = 0; s < N - nSol; ++s)
            I += 0.5 * rows[s].z * rows[s].z * r.c(p, s + 1);
        const double Irep = r.logB.at(static_cast<size_t>(p) * (N + 3) + N);
        EXPECT_NEAR(Irep, I, 1e-12 * I);
        std::vector<double> lnG(N, 0.0);
        for (int s = 0; s < N - nSol; ++s) {
            lnG[s] = lnGammaOf(pr.actCode, rows[s].z, rows[s].a, rows[s].b3, Irep);
            EXPECT_NEAR(std::log(r.a(p, s + 1) / r.c(p, s + 1)), lnG[s], 1e-9) << rows[s].name;
        }
        for (int s = nc; s < N; ++s) {
            double la = rows[s].logK;
            for (int j = 0; j < nc; ++j)
                la += rows[s].p[j] * std::log10(r.a(p, j + 1));
            if (s >= N - nSol) {
                const double amount = r.c(p, s + 1);
                EXPECT_GE(amount, 0.0) << rows[s].name;
                if (amount > 0)
                    EXPECT_NEAR(la, 0.0, 1e-9) << rows[s].name;
                else
                    EXPECT_LE(la, 1e-9) << rows[s].name;
            } else {
                EXPECT_NEAR(std::log10(r.a(p, s + 1)), la, 1e-9) << rows[s].name;
            }
            double lb = rows[s].logK - lnG[s] / ln10;
            for (int j = 0; j < nc; ++j)
                lb += rows[s].p[j] * lnG[j] / ln10;
            EXPECT_NEAR(r.logB.at(static_cast<size_t>(p) * (N + 3) + s), lb, 1e-10) << rows[s].name;
        }
        for (int k = 0; k < nc; ++k) {
            double sum = 0.0, size = 0.0;
            for (int s = 0; s < N; ++s) {
                sum += rows[s].p[k] * r.c(p, s + 1);
                size += std::fabs(rows[s].p[k] * r.c(p, s + 1));
            }
            EXPECT_NEAR(sum, total(p, k), 1e-10 * size) << pr.comps[k].name;
        }
    }
}

// Charges, ion sizes and linear terms of every row of a problem: z from the
// components' charges, a and b3 from the charge (a 0: no ion size).
void setIonParameters(Problem& pr, const std::vector<double>& zc, const std::function<double(double z)>& a,
                      const std::function<double(double z)>& b3)
{
    for (size_t k = 0; k < pr.comps.size(); ++k) {
        pr.comps[k].z = zc[k];
        pr.comps[k].a = a(zc[k]);
        pr.comps[k].b3 = b3(zc[k]);
    }
    for (Row& row : pr.rows) {
        row.z = 0;
        for (size_t k = 0; k < pr.comps.size(); ++k)
            row.z += row.p[k] * zc[k];
        row.a = a(row.z);
        row.b3 = b3(row.z);
    }
}

} // namespace

// Along a series the ionic strength and the activity coefficients are solved
// with the composition from the last points' solutions: every point must
// still meet the definitions, whichever activity model, when a solid
// appears on the way, and when the ionic strength jumps between points.
TEST(Activity, EveryPointOfASeriesMeetsTheDefinitions)
{
    const double A = dhA(298.15, 78.54), B = dhB(298.15, 78.54);
    auto davies = [&](double z) { return z == 0 ? 0.0 : 1 / B; };
    auto daviesB3 = [&](double z) { return 0.3 * A * ln10 * z * z; };
    auto none = [](double) { return 0.0; };
    // a titration's totals per point (kind 5, constant additions)
    auto titrated = [](const Problem& pr) {
        return [&pr](int p, int k) {
            const double v = p * pr.Vt;
            return (pr.V0 * pr.comps[k].r1 + v * pr.comps[k].r5) / (pr.V0 + v);
        };
    };

    {
        // 25 ml of 0.1 M acetic acid with 0.1 M NaOH in 0.1 M NaCl, Davies
        Problem pr;
        pr.addComp("H+", 5, 0.1, 0, -0.1);
        pr.addComp("Ac-", 5, 0.1, 0, 0.0);
        pr.add("OH-", -14, {-1, 0});
        pr.add("HAc", 4.76, {1, 1});
        pr.V0 = 0.025;
        pr.Vt = 0.0005;
        pr.nPoints = 80;
        pr.actCode = 2;
        pr.bg[0] = pr.bg[2] = 0.1;
        setIonParameters(pr, {1, -1}, davies, daviesB3);
        checkAlongTheRun(pr, pr.run(), 0.1, titrated(pr), "weak acid, Davies");
        // the same with the Debye-Hückel term of Pitzer's model
        pr.actCode = 1;
        checkAlongTheRun(pr, pr.run(), 0.1, titrated(pr), "weak acid, Pitzer's term");
    }
    {
        // Ni(II) and an ethylenediamine-like ligand, protonated, titrated
        // with base: every ion its own size (extended Debye-Hückel), and a
        // linear term of the neutral ligand alone (its gamma moves with I
        // without a charge)
        Problem pr;
        pr.addComp("H+", 5, 0.03, 0, -0.1);
        pr.addComp("Ni2+", 5, 0.003, 0, 0.0);
        pr.addComp("en", 5, 0.012, 0, 0.0);
        pr.add("OH-", -14, {-1, 0, 0});
        pr.add("Hen+", 9.9, {1, 0, 1});
        pr.add("H2en+2", 17.0, {2, 0, 1});
        pr.add("Nien+2", 7.3, {0, 1, 1});
        pr.add("Nien2+2", 13.5, {0, 1, 2});
        pr.add("Nien3+2", 17.6, {0, 1, 3});
        pr.add("NiOH+", -9.9, {-1, 1, 0});
        pr.V0 = 0.02;
        pr.Vt = 0.0001;
        pr.nPoints = 60;
        pr.actCode = 2;
        pr.bg[0] = pr.bg[2] = 0.05;
        setIonParameters(pr, {1, 2, 0}, [](double z) { return 3.0 + std::fabs(z); }, none);
        pr.comps[0].a = 9;
        pr.comps[1].a = 6;
        pr.comps[2].b3 = 0.1 * ln10;
        checkAlongTheRun(pr, pr.run(), 0.05, titrated(pr), "nickel and ligand, ion sizes");
    }
    {
        // Cu2+ titrated with base in 0.01 M salt (Davies): Cu(OH)2(s) forms on
        // the way, and the ionic strength falls as it does
        Problem pr;
        pr.addComp("H+", 5, 0.001, 0, -0.05);
        pr.addComp("Cu2+", 5, 0.004, 0, 0.0);
        pr.add("OH-", -14, {-1, 0});
        pr.add("CuOH+", -8, {-1, 1});
        pr.add("Cu(OH)2", -16.2, {-2, 1});
        pr.add("Cu(OH)3-", -26.9, {-3, 1});
        pr.addSolid("Cu(OH)2(s)", -8.64, {-2, 1});
        pr.V0 = 0.05;
        pr.Vt = 0.0001;
        pr.nPoints = 70;
        pr.actCode = 2;
        pr.bg[0] = pr.bg[2] = 0.01;
        setIonParameters(pr, {1, 2}, davies, daviesB3);
        const Outcome r = pr.run();
        const int solid = pr.row("Cu(OH)2(s)");
        EXPECT_EQ(r.c(0, solid), 0.0);
        EXPECT_GT(r.c(69, solid), 0.0);
        checkAlongTheRun(pr, r, 0.01, titrated(pr), "copper hydroxide, Davies");
    }
    {
        // CaSO4 ion pairing with the calcium total rising tenfold a point
        // (kind 6): I moves by far more than a step can take at once
        Problem pr;
        pr.addComp("Ca++", 6, -4.0, 1.0);
        pr.addComp("SO4--", 2, 0.02);
        pr.add("CaSO4", 2.3, {1, 1});
        pr.nPoints = 5;
        pr.actCode = 2;
        setIonParameters(pr, {2, -2}, davies, daviesB3);
        checkAlongTheRun(pr, pr.run(), 0.0,
                         [](int p, int k) { return k == 0 ? std::pow(10.0, -4.0 + p) : 0.02; },
                         "calcium sulfate, totals by decades");
    }
}
