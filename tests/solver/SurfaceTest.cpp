// Surface complexation: a hydrous oxide with amphoteric sites under each of
// the six electrostatic models, against answers worked out here by hand.
#include "EqzTestProblem.h"
#include "TestMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace eqztest;

namespace {

constexpr double R = 8.314472, F = 96485.34, Eps0 = 8.8541878128e-12, Tk = 298.15, Eps = 78.54;
constexpr double RTF = R * Tk / F; // volts per unit of u = F psi / RT

enum class Model { CCM, ECCM, DLM, Stern, TLM, TPM };

// A surface column as the program fills it: solid (g/l), capacitances (F/m2),
// specific area (m2/g), model flag and the site component's position.
std::vector<double> surfaceColumn(Model m, double solid, double C1, double C2, double area, int siteComp)
{
    std::vector<double> col(21, NaN);
    col[0] = solid;
    const bool diffuse = m != Model::CCM && m != Model::ECCM;
    col[5] = m == Model::DLM ? 1e99 : C1;
    col[6] = m == Model::CCM ? 0.0 : (m == Model::DLM || m == Model::Stern) ? 1e99 : C2;
    col[7] = area;
    col[8] = 0.0;
    col[9] = diffuse ? 1.0 : 0.0;
    col[10] = siteComp;
    return col;
}

// Answer j (1-9) of surface 1 at point p, with the standard request list.
double surf(const Outcome& r, int p, int j)
{
    return r.at(p, 1 + 2 * r.nComp + 2 * r.N + (j - 1));
}

// ionic strength reported in the constants output
double ionic(const Outcome& r, int p)
{
    return r.logB.at(static_cast<size_t>(p) * (r.N + 3) + r.N);
}

// Gouy-Chapman charge of the diffuse layer, C/m2, for psi in volts
double gouyChapman(double psi, double I)
{
    return -std::sqrt(8000.0 * Eps * Eps0 * R * Tk * I) * std::sinh(psi / (2.0 * RTF));
}

// The oxide: >SOH with pKa1 7.3 and pKa2 8.9 at fixed pH 4 .. 10, 10 g/l of
// 50 m2/g with 2e-3 M sites.
struct Oxide {
    double S = 2e-3, solid = 10.0, area = 50.0;
    double logK1 = 7.3, logK2 = -8.9;
    Problem pr;
    Oxide()
    {
        pr.comps[pr.addComp("H+", 10, -4.0, -0.5) - 1].z = 1;
        pr.addComp("SOH", 2, S);
        pr.add("OH-", -14.0, {-1, 0}, -1);
        pr.add("SOH2+", logK1, {1, 1}).q = {1, 0, 0};
        pr.add("SO-", logK2, {-1, 1}).q = {-1, 0, 0};
        pr.nPoints = 13;
        pr.nSurf = 1;
        pr.surfKind = {20};
    }
    double pH(int p) const { return 4.0 + 0.5 * p; }
    // surface charge (mol/l) at potential u
    double charge(double u, double h) const
    {
        const double k1 = std::pow(10.0, logK1) * h * std::exp(-u), k2 = std::pow(10.0, logK2) / h * std::exp(u);
        return S * (k1 - k2) / (1.0 + k1 + k2);
    }
    double soh(double u, double h) const
    {
        const double k1 = std::pow(10.0, logK1) * h * std::exp(-u), k2 = std::pow(10.0, logK2) / h * std::exp(u);
        return S / (1.0 + k1 + k2);
    }
    double areaPerLitre() const { return solid * area; }
};

} // namespace

TEST(Surface, ConstantCapacitanceTitrationOfAHydrousOxideAgainstHandSolution)
{
    Oxide ox;
    const double C = 1.0;
    ox.pr.surfCol = {surfaceColumn(Model::CCM, ox.solid, C, 0, ox.area, 2)};
    Outcome r = ox.pr.run();
    const double kappa = ox.areaPerLitre() * C * RTF / F; // mol/l per unit of u
    for (int p = 0; p < 13; ++p) {
        ASSERT_EQ(r.pts[p].flag, 0) << p;
        const double h = std::pow(10.0, -ox.pH(p));
        const double u = bisect([&](double u) { return ox.charge(u, h) - kappa * u; }, -40, 40);
        EXPECT_NEAR(surf(r, p, 1), ox.charge(u, h), 1e-9 * ox.S) << "pH " << ox.pH(p);
        EXPECT_NEAR(surf(r, p, 5), 1000.0 * RTF * u, 1e-6) << "pH " << ox.pH(p);
        EXPECT_NEAR(r.c(p, 2), ox.soh(u, h), 1e-9 * ox.S);
        EXPECT_EQ(surf(r, p, 2), 0.0);
        EXPECT_EQ(surf(r, p, 4), 0.0);
        EXPECT_EQ(surf(r, p, 8), 0.0);
        EXPECT_DOUBLE_EQ(surf(r, p, 9), ox.solid);
        // sites are not in the fluid
        EXPECT_EQ(r.Tf(p, 1), 0.0);
    }
    // positive below the point of zero charge (pH 8.1), negative above
    EXPECT_GT(surf(r, 0, 5), 100.0);
    EXPECT_LT(surf(r, 12, 5), -50.0);
}

TEST(Surface, DiffuseLayerTitrationInBackgroundElectrolyteAgainstHandSolution)
{
    Oxide ox;
    ox.pr.surfCol = {surfaceColumn(Model::DLM, ox.solid, 0, 0, ox.area, 2)};
    for (double cI : {0.001, 0.1}) {
        ox.pr.bg[0] = cI; // 1:1 electrolyte
        ox.pr.bg[1] = 1;
        ox.pr.bg[2] = cI;
        ox.pr.bg[3] = -1;
        Outcome r = ox.pr.run();
        for (int p = 0; p < 13; ++p) {
            ASSERT_EQ(r.pts[p].flag, 0) << p;
            const double h = std::pow(10.0, -ox.pH(p));
            const double I = cI + 0.5 * (h + 1e-14 / h);
            const double scale = ox.areaPerLitre() / F * std::sqrt(8000.0 * Eps * Eps0 * R * Tk * I);
            const double u = bisect([&](double u) { return ox.charge(u, h) - scale * std::sinh(u / 2); }, -40, 40);
            EXPECT_NEAR(ionic(r, p), I, 1e-12 * I);
            EXPECT_NEAR(surf(r, p, 1), ox.charge(u, h), 1e-9 * ox.S) << "I " << cI << " pH " << ox.pH(p);
            EXPECT_NEAR(surf(r, p, 5), 1000.0 * RTF * u, 1e-6) << "I " << cI << " pH " << ox.pH(p);
            EXPECT_EQ(surf(r, p, 8), surf(r, p, 5));
            EXPECT_EQ(surf(r, p, 4), -surf(r, p, 1));
            // the diffuse charge against the Gouy-Chapman closed form at the reported potential
            const double sd = surf(r, p, 4) * F / ox.areaPerLitre();
            EXPECT_NEAR(sd, gouyChapman(surf(r, p, 8) / 1000.0, I), 1e-8 * std::fabs(sd) + 1e-14);
        }
        // a weaker electrolyte screens less: higher potential at the same pH
        if (cI == 0.001)
            EXPECT_GT(surf(r, 0, 5), 200.0);
    }
}

TEST(Surface, LimitsWithoutElectrostatics)
{
    // infinite or very high capacitance, and a surface with no charged species,
    // behave as the non-electrostatic model: u = 0 in the hand solution
    Oxide ox;
    struct Case {
        const char* what;
        double C;
        bool neutral;
        double tol;
    };
    for (const Case& c : {Case{"infinite capacitance", 1e99, false, 0.0}, Case{"1e6 F/m2", 1e6, false, 1e-5},
                          Case{"no charged species", 1.0, true, 1e-12}}) {
        Oxide o;
        if (c.neutral)
            for (Row& row : o.pr.rows)
                row.q.clear();
        o.pr.surfCol = {surfaceColumn(Model::CCM, o.solid, c.C, 0, o.area, 2)};
        Outcome r = o.pr.run();
        for (int p = 0; p < 13; ++p) {
            ASSERT_EQ(r.pts[p].flag, 0) << c.what;
            const double h = std::pow(10.0, -o.pH(p));
            EXPECT_NEAR(r.c(p, 2), o.soh(0, h), c.tol * o.S + 1e-12 * o.S) << c.what << " pH " << o.pH(p);
            EXPECT_NEAR(r.c(p, 4), o.soh(0, h) * std::pow(10.0, o.logK1) * h, c.tol * o.S + 1e-12 * o.S) << c.what;
            EXPECT_LE(std::fabs(surf(r, p, 5)), c.C >= 1e99 ? 0.0 : 0.1) << c.what;
        }
    }
}

TEST(Surface, NoSolidMeansNoSorption)
{
    // a metal binding to the sites: with no solid (and so no sites) it is all
    // in solution; with solid it is partly sorbed
    for (double solid : {0.0, 10.0}) {
        Problem pr;
        pr.comps[pr.addComp("H+", 9, -6.0) - 1].z = 1;
        pr.addComp("SOH", 2, solid > 0 ? 2e-3 : 0.0);
        pr.comps[pr.addComp("Cd+2", 2, 1e-5) - 1].z = 2;
        pr.add("OH-", -14.0, {-1, 0, 0}, -1);
        pr.add("SOH2+", 7.3, {1, 1, 0}).q = {1, 0, 0};
        pr.add("SO-", -8.9, {-1, 1, 0}).q = {-1, 0, 0};
        pr.add("SOCd+", -0.5, {-1, 1, 1}).q = {1, 0, 0};
        pr.bg[0] = pr.bg[2] = 0.1;
        pr.nSurf = 1;
        pr.surfKind = {20};
        pr.surfCol = {surfaceColumn(Model::DLM, solid, 0, 0, 50.0, 2)};
        Outcome r = pr.run();
        ASSERT_EQ(r.pts[0].flag, 0);
        if (solid == 0.0) {
            EXPECT_DOUBLE_EQ(r.c(0, 3), 1e-5);
            EXPECT_EQ(r.c(0, pr.row("SOCd+")), 0.0);
            EXPECT_EQ(surf(r, 0, 1), 0.0);
            EXPECT_EQ(surf(r, 0, 5), 0.0);
        } else {
            EXPECT_LT(r.c(0, 3), 0.9e-5);
            EXPECT_NEAR(r.Tf(0, 2), r.c(0, 3), 1e-20); // sorbed metal is not in the fluid
        }
    }
}

TEST(Surface, BadElectrostaticInputGivesNoElectrostaticTermNeverACrash)
{
    // zero area, zero solid, zero, negative or missing capacitance with a
    // charged surface: the point is answered as without electrostatics
    struct Case {
        const char* what;
        Model m;
        double solid, C1, C2, area;
    };
    const Case cases[] = {
        {"zero specific area", Model::CCM, 10, 1.0, 0, 0.0},
        {"zero solid", Model::DLM, 0, 0, 0, 50},
        {"capacitance 0", Model::CCM, 10, 0.0, 0, 50},
        {"negative capacitance", Model::ECCM, 10, -1.0, 0.2, 50},
        {"missing capacitance", Model::TLM, 10, NaN, 0.2, 50},
        {"Stern capacitance 0", Model::Stern, 10, 0.0, 0, 50},
        {"TLM outer capacitance 0", Model::TLM, 10, 1.0, 0.0, 50},
    };
    for (const Case& c : cases) {
        Oxide ox;
        ox.pr.bg[0] = ox.pr.bg[2] = 0.1;
        ox.pr.surfCol = {surfaceColumn(c.m, c.solid, c.C1, c.C2, c.area, 2)};
        Outcome r = ox.pr.run();
        ASSERT_EQ(r.pts.size(), 13u) << c.what;
        for (int p = 0; p < 13; ++p) {
            ASSERT_EQ(r.pts[p].flag, 0) << c.what;
            const double h = std::pow(10.0, -ox.pH(p));
            EXPECT_NEAR(surf(r, p, 1), ox.charge(0, h), 1e-10 * ox.S) << c.what;
            for (int j = 5; j <= 8; ++j)
                EXPECT_EQ(surf(r, p, j), 0.0) << c.what << " answer " << j;
        }
    }
}

TEST(Surface, EveryModelMeetsItsChargePotentialRelationsAndMassAction)
{
    // An oxide with outer-sphere ion pairs of the electrolyte ions, titrated
    // from acid to base by the H+ total, in each of the six models; the
    // relations are checked on the reported charges, potentials and concentrations.
    struct Case {
        Model m;
        const char* name;
    };
    const double C1 = 1.1, C2 = 0.2, solid = 5.0, area = 60.0, S = 1.5e-3;
    const double A = solid * area;
    for (const Case& c : {Case{Model::CCM, "CCM"}, Case{Model::ECCM, "ECCM"}, Case{Model::DLM, "DLM"},
                          Case{Model::Stern, "Stern"}, Case{Model::TLM, "TLM"}, Case{Model::TPM, "TPM"}}) {
        // which planes carry the ion pairs' charges, as the program passes them
        const bool q1 = c.m == Model::ECCM || c.m == Model::TLM || c.m == Model::TPM;
        const bool q2 = c.m == Model::Stern || c.m == Model::TPM;
        Problem pr;
        pr.comps[pr.addComp("H+", 3, -2e-3, 2e-4) - 1].z = 1; // H total from -2 mM to +2 mM
        pr.addComp("SOH", 2, S);
        pr.comps[pr.addComp("Na+", 2, 0.02) - 1].z = 1;
        pr.comps[pr.addComp("Cl-", 2, 0.02) - 1].z = -1;
        pr.add("OH-", -14.0, {-1, 0, 0, 0}, -1);
        pr.add("SOH2+", 7.3, {1, 1, 0, 0}).q = {1, 0, 0};
        pr.add("SO-", -8.9, {-1, 1, 0, 0}).q = {-1, 0, 0};
        pr.add("SO-Na+", -7.0, {-1, 1, 1, 0}).q = {-1, q1 ? 1.0 : 0.0, q2 && !q1 ? 1.0 : 0.0};
        pr.add("SOH2+Cl-", 8.5, {1, 1, 0, 1}).q = {1, q1 ? (q2 ? -0.5 : -1.0) : 0.0, q2 ? (q1 ? -0.5 : -1.0) : 0.0};
        pr.add("NaCl", -0.5, {0, 0, 1, 1});
        pr.nPoints = 21;
        pr.nSurf = 1;
        pr.surfKind = {20};
        pr.surfCol = {surfaceColumn(c.m, solid, C1, C2, area, 2)};
        Outcome r = pr.run();
        const auto rows = pr.orderedRows();
        for (int p = 0; p < 21; ++p) {
            ASSERT_EQ(r.pts[p].flag, 0) << c.name << " point " << p;
            const double s0 = surf(r, p, 1) * F / A, s1 = surf(r, p, 2) * F / A, s2 = surf(r, p, 3) * F / A;
            const double sd = surf(r, p, 4) * F / A;
            const double p0 = surf(r, p, 5) / 1000, p1 = surf(r, p, 6) / 1000, p2 = surf(r, p, 7) / 1000;
            const double pd = surf(r, p, 8) / 1000;
            const double tol = 1e-8 * (std::fabs(s0) + std::fabs(s1) + std::fabs(s2)) + 1e-12;
            // bulk ionic strength from the reported concentrations (no background
            // here); reported only when a diffuse layer needs it
            const bool diffuse = c.m != Model::CCM && c.m != Model::ECCM;
            double I = 0;
            for (const char* ion : {"H+", "OH-", "Na+", "Cl-"})
                I += 0.5 * r.c(p, pr.row(ion));
            EXPECT_NEAR(ionic(r, p), diffuse ? I : 0.0, 1e-10 * I) << c.name;
            switch (c.m) {
            case Model::CCM:
                EXPECT_NEAR(s0, C1 * p0, tol) << c.name;
                EXPECT_EQ(sd, 0.0);
                break;
            case Model::ECCM:
                EXPECT_NEAR(s0, C1 * (p0 - p1), tol) << c.name;
                EXPECT_NEAR(s0 + s1, C2 * p1, tol) << c.name;
                EXPECT_EQ(sd, 0.0);
                break;
            case Model::DLM:
                EXPECT_EQ(p0, pd);
                EXPECT_NEAR(s0 + sd, 0.0, tol) << c.name;
                break;
            case Model::Stern:
                EXPECT_NEAR(s0, C1 * (p0 - pd), tol) << c.name;
                EXPECT_EQ(p2, pd);
                EXPECT_NEAR(s0 + s2 + sd, 0.0, tol) << c.name;
                break;
            case Model::TLM:
                EXPECT_NEAR(s0, C1 * (p0 - p1), tol) << c.name;
                EXPECT_NEAR(s0 + s1, C2 * (p1 - pd), tol) << c.name;
                EXPECT_NEAR(s0 + s1 + sd, 0.0, tol) << c.name;
                break;
            case Model::TPM:
                EXPECT_NEAR(s0, C1 * (p0 - p1), tol) << c.name;
                EXPECT_NEAR(s0 + s1, C2 * (p1 - pd), tol) << c.name;
                EXPECT_EQ(p2, pd);
                EXPECT_NEAR(s0 + s1 + s2 + sd, 0.0, tol) << c.name;
                break;
            }
            if (diffuse)
                EXPECT_NEAR(sd, gouyChapman(pd, I), 1e-7 * std::fabs(sd) + 1e-12) << c.name;
            // mass action with the Boltzmann factor of every surface row
            for (size_t s = 4; s < rows.size(); ++s) {
                const Row& row = rows[s];
                if (row.q.empty())
                    continue;
                double la = row.logK;
                for (int j = 0; j < 4; ++j)
                    la += row.p[j] * std::log10(r.a(p, j + 1));
                la -= (row.q[0] * p0 + row.q[1] * p1 + row.q[2] * (q2 ? pd : 0.0)) / (RTF * std::log(10.0));
                EXPECT_NEAR(std::log10(r.c(p, static_cast<int>(s) + 1)), la, 1e-8) << c.name << " " << row.name;
            }
            // the site balance, and the potentials sweep through zero charge
            double sites = 0;
            for (size_t s = 0; s < rows.size(); ++s)
                sites += rows[s].p[1] * r.c(p, static_cast<int>(s) + 1);
            EXPECT_NEAR(sites, S, 1e-10 * S);
        }
        EXPECT_GT(surf(r, 20, 5), 0.0) << c.name; // acid end: positive
        EXPECT_LT(surf(r, 0, 5), 0.0) << c.name;  // base end: negative
    }
}
