// The calling contract: stream layout, markers, capacities, request codes,
// variation kinds and what bad input gives.
#include "EqzTestProblem.h"
#include "TestMath.h"

#include <gtest/gtest.h>

using namespace eqztest;

namespace {

constexpr double Kw = 1e-14;

// three components and ten non-solid rows: d = 1 + 6 + 20 = 27
Problem threeByTen()
{
    Problem pr;
    pr.addComp("H+", 2, 1e-3);
    pr.addComp("A-", 2, 1e-3);
    pr.addComp("M+", 2, 1e-3);
    pr.add("OH-", -14, {-1, 0, 0});
    pr.add("HA", 4.0, {1, 1, 0});
    pr.add("H2A", 6.0, {2, 1, 0});
    pr.add("MA", 2.0, {0, 1, 1});
    pr.add("MOH", -10.0, {-1, 0, 1});
    pr.add("MA2", 3.0, {0, 2, 1});
    pr.add("M2A", 3.0, {0, 1, 2});
    return pr;
}

// A and B with T_A = 1, T_B = -2 carried only by A, B and A/B: [A/B] = 2 + [B]
// would leave [A] = -1 - [B], so no composition meets both balances.
Problem infeasible(int extraSolids)
{
    Problem pr;
    pr.addComp("A", 2, 1.0);
    pr.addComp("B", 2, -2.0);
    for (int k = 0; k < extraSolids; ++k)
        pr.addComp("E" + std::to_string(k), 2, 1e-3);
    const int nc = 2 + extraSolids;
    std::vector<double> c(nc, 0.0);
    c[0] = 1;
    c[1] = -1;
    pr.add("A/B", 0.0, c);
    for (int k = 0; k < extraSolids; ++k) {
        std::vector<double> e(nc, 0.0);
        e[2 + k] = 1;
        pr.addSolid("E(s)" + std::to_string(k), 4.0, e);
    }
    return pr;
}

} // namespace

TEST(Contract, StreamHoldsTheRequestsInOrderAndTheConstantsPerPoint)
{
    Problem pr = threeByTen();
    pr.nPoints = 2;
    pr.comps[0].kind = 3;
    pr.comps[0].r4 = 1e-3;
    Outcome r = pr.run();
    ASSERT_EQ(r.d, 27);
    ASSERT_EQ(pr.output[0], 27);
    EXPECT_EQ(pr.output[2 * 27], 3); // the last request, (3, 10), stands in column 28
    EXPECT_EQ(pr.output[2 * 27 + 1], 10);
    ASSERT_EQ(r.rawUsed, 54);
    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(r.pts[p].flag, 0);
        EXPECT_EQ(r.V(p), 0.0);
        EXPECT_DOUBLE_EQ(r.Tc(p, 0), 1e-3 * (1 + p));
        // mass balance of A from the rows
        const double ta = r.c(p, 2) + r.c(p, 5) + r.c(p, 6) + r.c(p, 7) + 2 * r.c(p, 9) + r.c(p, 10);
        EXPECT_NEAR(ta, 1e-3, 1e-13);
        EXPECT_NEAR(r.Tf(p, 1), 1e-3, 1e-13);
        // ideal: activity = concentration; constants = log K
        for (int s = 1; s <= 10; ++s)
            EXPECT_DOUBLE_EQ(r.a(p, s), r.c(p, s));
        EXPECT_DOUBLE_EQ(r.logB[p * 13 + 4], 4.0);
        EXPECT_EQ(r.logB[p * 13 + 10], 0.0);  // I (no charges passed)
        EXPECT_EQ(r.logB[p * 13 + 11], 0.0); // Donnan I
        EXPECT_EQ(r.logB[p * 13 + 12], 1.0); // lambda
    }
}

TEST(Contract, RequestCodesAndUnknownRequests)
{
    Problem pr = threeByTen();
    pr.requests = {{2, 4}, {1, 4}, {3, 4}, {7, 2}, {9, 2}, {0, 0}, {5, 1}, {1, 11}, {1, 0}, {7, 4},
                   {9, 0}, {0, 3}, {1, -1}, {6, -1}, {-3, 2}, {2, 11}};
    Outcome r = pr.run();
    ASSERT_EQ(r.pts[0].flag, 0);
    const auto& v = r.pts[0].v;
    EXPECT_NEAR(v[0], std::log10(v[1]), 1e-15);
    EXPECT_DOUBLE_EQ(v[2], v[1]);
    EXPECT_NEAR(v[3], 1e-3, 1e-15);
    EXPECT_DOUBLE_EQ(v[4], 1e-3);
    EXPECT_EQ(v[5], 0.0);
    for (size_t i = 6; i < v.size(); ++i)
        EXPECT_TRUE(std::isnan(v[i])) << "request " << i;
}

TEST(Contract, CapacitiesAreNeverExceeded)
{
    for (long long cap : {0LL, 26LL, 27LL, 60LL}) {
        Problem pr = threeByTen();
        pr.nPoints = 3;
        pr.resultCap = cap;
        pr.logBCap = cap / 2;
        Outcome r = pr.run(); // throws if anything is written past a capacity
        EXPECT_EQ(r.rawUsed, (cap / 27) * 27);
    }
    Problem pr = threeByTen();
    pr.nPoints = 3;
    pr.logBCap = 20; // one group of 13 fits, the second does not
    Outcome r = pr.run();
    EXPECT_EQ(r.pts.size(), 3u);
    EXPECT_EQ(r.logB[13], 12345.678); // untouched after the first group
}

TEST(Contract, MarkersForFailedPoints)
{
    // every phase combination fails: Err.3 and no constants group
    {
        Problem pr = infeasible(1);
        Outcome r = pr.run();
        ASSERT_EQ(r.pts.size(), 1u);
        EXPECT_EQ(r.pts[0].flag, 3);
        EXPECT_EQ(r.raw[0], -99992.0);
        EXPECT_EQ(r.logB[0], 12345.678);
    }
    // more than 250 combinations: Err.2
    {
        Problem pr = infeasible(9);
        Outcome r = pr.run();
        EXPECT_EQ(r.pts[0].flag, 2);
        EXPECT_EQ(r.raw[0], -99991.0);
    }
    // without solids the point is flagged Err.1 and keeps its numbers
    {
        Problem pr = infeasible(0);
        Outcome r = pr.run();
        EXPECT_EQ(r.pts[0].flag, 1);
        EXPECT_EQ(r.raw[0], -99990.0);
        EXPECT_EQ(r.rawUsed, 1 + r.d);
        EXPECT_EQ(r.V(0), 0.0);
    }
}

TEST(Contract, FlaggedPointInASeriesKeepsTheStreamAligned)
{
    // point 1: infeasible (Err.3); point 2 ordinary
    Problem pr = infeasible(1);
    pr.comps[1].kind = 1;
    pr.comps[1].pts = {-2.0, 0.5};
    pr.nPoints = 2;
    Outcome r = pr.run();
    ASSERT_EQ(r.pts.size(), 2u);
    EXPECT_EQ(r.pts[0].flag, 3);
    ASSERT_EQ(r.pts[1].flag, 0);
    EXPECT_EQ(r.rawUsed, 1 + r.d);
    EXPECT_DOUBLE_EQ(r.Tc(1, 1), 0.5);
    // the one constants group belongs to point 2
    EXPECT_NE(r.logB[0], 12345.678);
    EXPECT_EQ(r.logB[r.N + 3], 12345.678);
}

TEST(Contract, ExcludedRowsAreReportedButHoldNothing)
{
    // CO2(g) as a Gas row: its partial pressure from mass action, out of the balances
    Problem pr;
    pr.addComp("H+", 2, 0.0);
    pr.addComp("HCO3-", 2, 1e-3);
    pr.add("OH-", -14, {-1, 0});
    pr.add("H2CO3", 6.35, {1, 1});
    pr.add("CO2(g)", 6.35 + 1.47, {1, 1}).excluded = true;
    pr.add("NotUsed", 3.0, {1, 1}).excluded = true;
    Outcome r = pr.run();
    ASSERT_EQ(r.pts[0].flag, 0);
    const double h = r.c(0, 1), hco3 = r.c(0, 2);
    EXPECT_NEAR(hco3 + r.c(0, 4), 1e-3, 1e-15); // the excluded rows hold none of it
    EXPECT_NEAR(r.c(0, 5), std::pow(10.0, 7.82) * h * hco3, 1e-12 * r.c(0, 5));
    EXPECT_NEAR(r.c(0, 6), 1e3 * h * hco3, 1e-12 * r.c(0, 6));
    EXPECT_NEAR(r.Tf(0, 1), 1e-3, 1e-15);
}

TEST(Contract, ComponentWithZeroTotalIsExactlyZero)
{
    Problem pr;
    pr.addComp("H+", 2, 1e-3);
    pr.addComp("Cu++", 2, 0.0);
    pr.add("OH-", -14, {-1, 0});
    pr.add("CuOH+", -8.0, {-1, 1});
    pr.add("Cu(OH)2", -16.0, {-2, 1});
    pr.requests = {{1, 2}, {2, 2}, {3, 2}, {1, 4}, {2, 4}, {7, 2}, {9, 2}, {1, 1}};
    Outcome r = pr.run();
    ASSERT_EQ(r.pts[0].flag, 0);
    const auto& v = r.pts[0].v;
    EXPECT_EQ(v[0], 0.0);
    EXPECT_EQ(v[1], -std::numeric_limits<double>::infinity());
    EXPECT_EQ(v[2], 0.0);
    EXPECT_EQ(v[3], 0.0);
    EXPECT_EQ(v[4], -std::numeric_limits<double>::infinity());
    EXPECT_EQ(v[5], 0.0);
    EXPECT_EQ(v[6], 0.0);
    EXPECT_NEAR(v[7], 1e-3 + 1e-11, 1e-15);
}

// Copper's total falls to zero and back from point to point, so that the
// rows in the balances change in number (6, 2, 6, 2): each point is solved as
// if it were alone, nothing of the rows of the point before left in it.
TEST(Contract, PointsWithFewerRowsThanTheLastKeepNothingOfIt)
{
    Problem pr;
    pr.addComp("H+", 2, 1e-3);
    pr.addComp("Cu++", 1, 0.0);
    pr.add("OH-", -14, {-1, 0});
    pr.add("CuOH+", -8.0, {-1, 1});
    pr.add("Cu(OH)2", -16.0, {-2, 1});
    pr.add("Cu2(OH)2++", -10.5, {-2, 2});
    const double cu[] = {1e-3, 0.0, 2e-3, 0.0};
    pr.comps[1].pts.assign(std::begin(cu), std::end(cu));
    pr.nPoints = 4;
    Outcome r = pr.run();
    ASSERT_EQ(r.pts.size(), 4u);
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        ASSERT_EQ(r.pts[p].flag, 0);
        const double h = r.c(p, 1), m = r.c(p, 2), oh = r.c(p, 3), cuoh = r.c(p, 4), cuoh2 = r.c(p, 5),
                     cu2 = r.c(p, 6);
        if (cu[p] == 0.0) {
            // a strong acid alone
            EXPECT_NEAR(h, (1e-3 + std::sqrt(1e-6 + 4 * Kw)) / 2, 1e-10 * h);
            EXPECT_EQ(m + cuoh + cuoh2 + cu2, 0.0);
            continue;
        }
        EXPECT_NEAR(h - oh - cuoh - 2 * cuoh2 - 2 * cu2, 1e-3, 1e-10 * h);
        EXPECT_NEAR(m + cuoh + cuoh2 + 2 * cu2, cu[p], 1e-10 * cu[p]);
        EXPECT_NEAR(oh * h, Kw, 1e-9 * Kw);
        EXPECT_NEAR(cuoh * h / m, 1e-8, 1e-17);
        EXPECT_NEAR(cu2 * h * h / (m * m), std::pow(10.0, -10.5), 1e-9 * std::pow(10.0, -10.5));
    }
}

TEST(Contract, ComponentRowsInAnotherOrderAndWithNegativeCoefficient)
{
    // OH- as the component of the proton column (coefficient -1), listed
    // second: the rows are (Na+ | column 2) and (OH- | column 1, -1)
    Problem pr;
    pr.addComp("Na+", 2, 0.01);
    pr.addComp("OH-", 2, -0.01); // total of the proton column: 0.01 M base
    pr.column = {1, 0};
    pr.comps[1].coef = -1;
    pr.add("H+", -14, {1, 0}); // {H} = Kw {c1} with {c1} = 1 / {OH}
    Outcome r = pr.run();
    ASSERT_EQ(r.pts[0].flag, 0);
    const double oh = (0.01 + std::sqrt(1e-4 + 4 * Kw)) / 2;
    EXPECT_NEAR(r.c(0, 2) / oh, 1.0, 1e-10);
    EXPECT_NEAR(r.c(0, 3) * r.c(0, 2), Kw, 1e-9 * Kw);
    // requests (7, j) and (9, j) name the columns: component 1 is column 2
    EXPECT_DOUBLE_EQ(r.Tc(0, 0), 0.01);
    EXPECT_DOUBLE_EQ(r.Tc(0, 1), -0.01);
}

TEST(Contract, VariationKindsAndGroups)
{
    // x: log{H} in steps within a group (kind 10); y: log Tc of the acid over
    // groups (kind 7); a kind 1 component would be per point: here the third
    // component is constant by kind 2
    Problem pr;
    pr.addComp("H+", 10, -3.0, -1.0);
    pr.addComp("A-", 7, -4.0, -1.0);
    pr.addComp("Na+", 2, 0.01);
    pr.add("OH-", -14, {-1, 0, 0});
    pr.add("HA", 5.0, {1, 1, 0});
    pr.nPoints = 4;
    pr.nGroups = 3;
    Outcome r = pr.run();
    ASSERT_EQ(r.pts.size(), 12u);
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < 4; ++i) {
            const int p = g * 4 + i;
            ASSERT_EQ(r.pts[p].flag, 0);
            const double h = std::pow(10.0, -3.0 - i), ct = std::pow(10.0, -4.0 - g);
            EXPECT_NEAR(r.a(p, 1) / h, 1, 1e-12);
            EXPECT_NEAR(r.Tc(p, 1) / ct, 1, 1e-12);
            EXPECT_NEAR(r.c(p, 5) / ct, h / (h + 1e-5), 1e-9);
        }
    // kind 8 (log a per point) and kind 11 (log a per group)
    Problem p2;
    p2.addComp("H+", 8, 0);
    p2.comps[0].pts = {-2.0, -7.0};
    p2.addComp("A-", 2, 1e-3);
    p2.add("OH-", -14, {-1, 0});
    p2.add("HA", 5.0, {1, 1});
    p2.nPoints = 2;
    Outcome r2 = p2.run();
    EXPECT_NEAR(r2.a(0, 1), 1e-2, 1e-14);
    EXPECT_NEAR(r2.a(1, 1), 1e-7, 1e-19);
    Problem p3;
    p3.addComp("H+", 11, -2.0, -2.0);
    p3.add("OH-", -14, {-1});
    p3.nPoints = 2;
    p3.nGroups = 2;
    Outcome r3 = p3.run();
    EXPECT_NEAR(r3.a(1, 1), 1e-2, 1e-14);
    EXPECT_NEAR(r3.a(2, 1), 1e-4, 1e-16);
    EXPECT_NEAR(r3.Tc(2, 0), 1e-4 - 1e-10, 1e-16);
}

TEST(Contract, BadInputNeverCrashesAndGivesNaN)
{
    // impossible header: every answer NaN, stream still laid out
    {
        Problem pr = threeByTen();
        pr.build();
        pr.intHead[0] = 16;
        Outcome r = pr.call();
        ASSERT_EQ(r.pts.size(), 1u);
        for (double v : r.pts[0].v)
            EXPECT_TRUE(std::isnan(v));
    }
    {
        Problem pr = threeByTen();
        pr.build();
        pr.intHead[3] = 400; // more rows than the tables hold
        Outcome r = pr.call();
        EXPECT_TRUE(std::isnan(r.pts.at(0).v.at(5)));
    }
    {
        Problem pr = threeByTen();
        pr.build();
        pr.varKind[1] = 42; // unknown variation kind
        Outcome r = pr.call();
        EXPECT_TRUE(std::isnan(r.c(0, 1)));
    }
    // a row with a NaN log K: that row NaN, the others computed
    {
        Problem pr = threeByTen();
        pr.rows[4].logK = NaN;
        Outcome r = pr.run();
        ASSERT_EQ(r.pts[0].flag, 0);
        EXPECT_TRUE(std::isnan(r.c(0, 8)));
        EXPECT_FALSE(std::isnan(r.c(0, 1)));
    }
    // all-zero coefficient row: constant concentration, no balance
    {
        Problem pr = threeByTen();
        pr.add("Z", -5, {0, 0, 0});
        Outcome r = pr.run();
        ASSERT_EQ(r.pts[0].flag, 0);
        EXPECT_NEAR(r.c(0, pr.row("Z")), 1e-5, 1e-18);
    }
    // negative total that no row can carry: NaN, not a crash
    {
        Problem pr;
        pr.addComp("M", 2, -1e-3);
        pr.add("M2", 3, {2});
        Outcome r = pr.run();
        ASSERT_EQ(r.pts.size(), 1u);
        EXPECT_TRUE(std::isnan(r.c(0, 1)));
        EXPECT_EQ(r.Tc(0, 0), -1e-3);
    }
    // more irregular points than the table holds: the ones beyond are NaN
    {
        Problem pr;
        pr.addComp("H+", 1, 0);
        pr.add("OH-", -14, {-1});
        pr.comps[0].pts.assign(1001, 1e-3);
        pr.nPoints = 1003;
        Outcome r = pr.run();
        ASSERT_EQ(r.pts.size(), 1003u);
        EXPECT_NEAR(r.c(1000, 1), 1e-3 + 1e-11, 1e-15);
        EXPECT_TRUE(std::isnan(r.c(1001, 1)));
        EXPECT_TRUE(std::isnan(r.c(1002, 1)));
    }
    // zero volume in a titration
    {
        Problem pr;
        pr.addComp("H+", 5, 1e-3, 0, -0.1);
        pr.add("OH-", -14, {-1});
        pr.V0 = 0;
        pr.Vt = 0;
        Outcome r = pr.run();
        EXPECT_TRUE(std::isnan(r.c(0, 1)));
    }
    // no points
    {
        Problem pr = threeByTen();
        pr.nPoints = 0;
        Outcome r = pr.run();
        EXPECT_EQ(r.rawUsed, 0);
    }
}

TEST(Contract, SurfaceRequestsOfAConstantCapacitanceSurface)
{
    // a constant-capacitance surface: site rows stay out of Tf; the plane
    // charges and the solid concentration are answered
    Problem pr;
    pr.addComp("H+", 2, 0.0);
    pr.addComp("SOH", 2, 1e-4);
    pr.add("OH-", -14, {-1, 0});
    pr.add("SOH2+", 7.0, {1, 1});
    pr.nSurf = 1;
    pr.surfKind = {20};
    std::vector<double> col(21, NaN);
    col[0] = 2.5;   // g/l
    col[5] = 1.0;   // C1
    col[6] = 0.0;
    col[7] = 100.0; // m2/g
    col[8] = 0.0;
    col[9] = 0.0;   // CCM
    col[10] = 2;    // site component: component 2
    pr.surfCol = {col};
    pr.build();
    // plane charge Q0 = +1 of SOH2+ (species table index nComp + 2)
    pr.species[3 * 41 + 2 + 1] = 1.0;
    Outcome r = pr.call();
    ASSERT_EQ(r.pts[0].flag, 0);
    const int base = 1 + 2 * 2 + 2 * 4;
    EXPECT_NEAR(r.at(0, base + 0), r.c(0, 4), 1e-20); // plane 0 charge, mol/l
    EXPECT_EQ(r.at(0, base + 1), 0.0);
    EXPECT_EQ(r.at(0, base + 3), 0.0);   // CCM has no diffuse layer
    EXPECT_EQ(r.at(0, base + 7), 0.0);
    EXPECT_DOUBLE_EQ(r.at(0, base + 8), 2.5);
    EXPECT_NEAR(r.Tf(0, 1), 0.0, 0.0); // site rows are not in the fluid
    EXPECT_NEAR(r.Tc(0, 1), 1e-4, 0.0);
    // nine requests per surface: d = 1 + 4 + 8 + 9; a second surface that does not
    // exist answers NaN
    EXPECT_EQ(r.d, 22);
    Problem more = pr;
    more.requests = {{1, -9}, {2, -1}, {1, -10}, {1, -5}};
    more.build();
    more.species[3 * 41 + 2 + 1] = 1.0;
    Outcome r2 = more.call();
    EXPECT_DOUBLE_EQ(r2.pts[0].v[0], 2.5);
    EXPECT_TRUE(std::isnan(r2.pts[0].v[1]));
    EXPECT_TRUE(std::isnan(r2.pts[0].v[2]));
    EXPECT_GT(r2.pts[0].v[3], 0.0); // a positive surface has a positive potential (mV)
}

namespace {

// H+ held at log{H} = -4 (kind 9) with 1 mM of A-: [HA] = 10^4 {H} [A] = [A],
// so [A] = [HA] = 0.5 mM and [OH] = 1e-10 (ideal).
Problem heldAcid()
{
    Problem pr;
    pr.addComp("H+", 9, -4.0);
    pr.addComp("A-", 2, 1e-3);
    pr.add("OH-", -14, {-1, 0});
    pr.add("HA", 4.0, {1, 1});
    return pr;
}

} // namespace

TEST(Contract, RequestsInRunsOfMixedKindsAndOrders)
{
    Problem pr = heldAcid();
    pr.requests = {{1, 2}, {1, 3}, {1, 4}, {3, 4}, {3, 3}, {2, 4}, {2, 1}, {0, 0}, {9, 2}, {9, 1}, {7, 1},
                   {7, 2}, {1, 5}, {1, 1}, {1, 2}, {3, 1}, {3, 1}, {1, 4}, {3, 2}};
    const double h = 1e-4, a = 5e-4, oh = 1e-10, ha = 5e-4;
    const double th = h - oh + ha; // the held column reports its sum
    const std::vector<double> want = {a,  oh,  ha,     ha, oh,  std::log10(ha), -4.0, 0.0, 1e-3, th,
                                      th, 1e-3, NaN, h,  a,  h,             h,    ha,  a};
    // three points; the constants hold one group and the stream two points
    // and a half: the third point is not written, the second still in full
    pr.nPoints = 3;
    pr.logBCap = 4 + 3 + 5;
    pr.resultCap = 2 * static_cast<long long>(want.size()) + want.size() / 2;
    Outcome r = pr.run();
    ASSERT_EQ(r.d, static_cast<int>(want.size()));
    ASSERT_EQ(r.rawUsed, 2 * r.d);
    ASSERT_EQ(r.pts.size(), 2u);
    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(r.pts[p].flag, 0);
        for (size_t i = 0; i < want.size(); ++i) {
            const double v = r.pts[p].v[i];
            if (std::isnan(want[i]))
                EXPECT_TRUE(std::isnan(v)) << "point " << p << " request " << i;
            else
                EXPECT_NEAR(v, want[i], 1e-12 * std::fabs(want[i])) << "point " << p << " request " << i;
        }
    }
    EXPECT_EQ(r.raw[2 * r.d], 12345.678);
    // ideal: the constants are the log K of the rows, then I, I Donnan, lambda
    const double logB[] = {0, 0, -14, 4, 0, 0, 1};
    for (int i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(r.logB[i], logB[i]) << "constant " << i;
    EXPECT_EQ(r.logB[7], 12345.678);
}

TEST(Contract, AnswersOnMarkersAreMovedOffThemInRunsOfEveryLength)
{
    // Each component and its inverse row hold a total on a marker; the totals
    // go out as runs of requests of one to five columns, at the start and at
    // the end of the stream, so that each is copied whole or in parts.
    for (double marker : {-99990.0, -99991.0, -99992.0})
        for (int n = 1; n <= 5; ++n) {
            Problem pr;
            for (int k = 0; k < n; ++k) {
                pr.addComp("E" + std::to_string(k), 2, marker);
                std::vector<double> p(n, 0.0);
                p[k] = -1;
                pr.add("1/E" + std::to_string(k), 0.0, p);
            }
            for (int k = 1; k <= n; ++k)
                pr.requests.push_back({9, k});
            pr.requests.push_back({1, 1});
            for (int k = 1; k <= n; ++k)
                pr.requests.push_back({9, k});
            Outcome r = pr.run();
            ASSERT_EQ(r.pts.size(), 1u);
            ASSERT_EQ(r.pts[0].flag, 0) << marker << " " << n;
            for (int k = 0; k < n; ++k) {
                EXPECT_EQ(r.raw[k], std::nextafter(marker, 0.0)) << marker << " " << n << " " << k;
                EXPECT_EQ(r.raw[n + 1 + k], std::nextafter(marker, 0.0)) << marker << " " << n << " " << k;
            }
            const double e = 2 / (std::sqrt(marker * marker + 4) - marker);
            EXPECT_NEAR(r.raw[n], e, 1e-9 * e);
        }
}

TEST(Contract, AnAnswerOnAMarkerIsMovedOffIt)
{
    // E and its inverse row hold a total of exactly -99990: [E] - 1/[E] = -99990.
    // Reported as given, the total would read as Err.1.
    for (double marker : {-99990.0, -99991.0, -99992.0}) {
        Problem pr;
        pr.addComp("E", 2, marker);
        pr.add("1/E", 0.0, {-1});
        pr.requests = {{9, 1}, {1, 1}, {1, 2}, {9, 1}};
        Outcome r = pr.run();
        ASSERT_EQ(r.pts.size(), 1u);
        ASSERT_EQ(r.pts[0].flag, 0) << marker;
        EXPECT_EQ(r.raw[0], std::nextafter(marker, 0.0));
        EXPECT_EQ(r.raw[3], std::nextafter(marker, 0.0));
        const double e = 2 / (std::sqrt(marker * marker + 4) - marker); // the root without cancellation
        EXPECT_NEAR(r.raw[1], e, 1e-9 * e);
        EXPECT_NEAR(r.raw[2], 1 / e, 1e-9 / e);
    }
}
