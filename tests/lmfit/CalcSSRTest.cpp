// Calculated against measured data: residual blocks, DX cells and sums of squares, with the
// numbers worked out by hand.
#include "optimisation/FitProblem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Components H and L (rows 1, 2), species rows 3-6 (phases below), 3 points.
struct SSRFixture : testing::Test {
    static constexpr int kComp = 2, kSpecies = 6, kPoints = 3;
    SSRProblem pr;
    CalcTable calc;
    std::vector<double> res;
    DXTable dx;

    SSRFixture()
    {
        pr.noComp = kComp;
        pr.noSpecies = kSpecies;
        pr.noOfPoints = kPoints;
        pr.measured.assign(15, std::vector<double>(kPoints, kNaN));
        pr.excluded.assign(kPoints, false);
        // Coefficients (H, L) of rows 1-6: H, L, HL, H2L (gas), SL (surface), HL2.
        const double coeff[6][2] = {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 1}, {1, 2}};
        for (const auto& row : coeff)
            pr.pqr.insert(pr.pqr.end(), {row[0], row[1]});
        pr.soluble = {true, true, true, false, false, true};
        calc.resize(1 + 2 * kComp + kSpecies, kPoints);
        for (int p = 1; p <= kPoints; ++p)
            for (int r = 1; r <= calc.rows(); ++r)
                calc.set(r, p, 1E-3 * r * p); // any numbers; the cases set what they compare
    }
    void conc(int s, int p, double molar) { calc.set(1 + 2 * kComp + s, p, molar); }
    void column(int c, int sel, std::vector<int> spec, double weight = 1.0)
    {
        OptColumn& col = pr.columns[c - 1];
        col.use = 1;
        col.sel = sel;
        col.weight = weight;
        col.spec.fill(0);
        std::copy(spec.begin(), spec.end(), col.spec.begin());
    }
    double run() { return CalcSSR(pr, calc, res, dx); }
    std::string text(int c, int p) const { return DXMarkerText(dx.at(c, p).kind); }
};

TEST_F(SSRFixture, DefaultColumnsTakeNoBlockAndBlocksFollowColumnOrder)
{
    // Every column ticked and Empty, as the defaults are, then columns 2 and 4 set.
    for (OptColumn& c : pr.columns)
        c.use = 1;
    column(4, SelConc, {3});
    column(2, SelTotFluid, {1});
    pr.columns[6].use = 0;
    pr.columns[6].sel = SelConc; // not ticked: takes no part
    for (int p = 1; p <= kPoints; ++p) {
        conc(3, p, 2E-3);
        pr.measured[3][p - 1] = 1.5;  // DX 0.5 mM
        calc.set(1 + 1, p, 1E-3);     // Tf of component 1
        pr.measured[1][p - 1] = 1.25; // DX -0.25 mM
    }
    EXPECT_EQ(NoOptCols(pr), 2);
    EXPECT_DOUBLE_EQ(run(), 3 * 0.0625 + 3 * 0.25);
    ASSERT_EQ(res.size(), 6u);
    for (int p = 0; p < kPoints; ++p) {
        EXPECT_DOUBLE_EQ(res[p], -0.25) << "block 1 is column 2";
        EXPECT_DOUBLE_EQ(res[kPoints + p], 0.5) << "block 2 is column 4";
    }
    for (int c : {1, 3, 5, 7, 15})
        for (int p = 0; p <= kPoints; ++p)
            EXPECT_EQ(dx.at(c, p).kind, DXKind::Empty) << c;
}

// The residual is DX x weight (the weight is 1/sigma of the column's measurements); the
// column's figure is weight x SSR, the DX table keeps the plain SSR.
TEST_F(SSRFixture, WeightedResidualIsDXTimesTheWeight)
{
    for (double weight : {1.0, 3.0, 500.0, 0.0}) {
        SCOPED_TRACE(weight);
        column(1, SelConc, {3}, weight);
        conc(3, 2, 1E-3);
        pr.measured[0][1] = 0.5; // only point 2 has a measurement: DX = 0.5 mM
        EXPECT_DOUBLE_EQ(run(), 0.25 * weight);
        ASSERT_EQ(res.size(), 3u);
        EXPECT_EQ(res[0], 0.0);
        EXPECT_DOUBLE_EQ(res[1], 0.5 * weight);
        EXPECT_EQ(res[2], 0.0);
        EXPECT_DOUBLE_EQ(dx.at(1, 0).value, 0.25);
        EXPECT_EQ(text(1, 1), "NaN");
        EXPECT_DOUBLE_EQ(dx.at(1, 2).value, 0.5);
    }
}

// The points that carry a difference, and the observations among them (columns of weight
// above 0); with flags given, a point without its flag stays a missing value although it
// could be compared now. A calculated value that is not finite compares nothing.
TEST_F(SSRFixture, DifferencesObservationsAndPointsKeptMissing)
{
    column(1, SelConc, {3}, 2.0);
    column(3, SelConc, {3}, 0.0);
    for (int c : {0, 2})
        pr.measured[c] = {1.0, 1.0, kNaN};
    pr.excluded[0] = true;
    for (int p = 1; p <= kPoints; ++p)
        conc(3, p, 1.5E-3); // DX 0.5 mM where compared
    run();
    EXPECT_EQ(Differences(pr, dx, false), (PointFlags{0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(Differences(pr, dx, true), (PointFlags{0, 1, 0, 0, 0, 0}));

    // Point 2 not flagged: missing although computable; the other column is compared.
    const PointFlags compared{0, 0, 0, 0, 1, 0};
    EXPECT_EQ(CalcSSR(pr, calc, res, dx, &compared), 0.0);
    EXPECT_EQ(text(1, 2), "NaN");
    EXPECT_EQ(res[1], 0.0);
    EXPECT_EQ(dx.at(1, 0).value, 0.0);
    EXPECT_EQ(text(1, 1), "Exclude");
    EXPECT_DOUBLE_EQ(dx.at(3, 2).value, 0.5);

    conc(3, 2, std::numeric_limits<double>::infinity());
    EXPECT_EQ(run(), 0.0);
    EXPECT_EQ(text(1, 2), "NaN");
    EXPECT_EQ(res[1], 0.0);
}

TEST_F(SSRFixture, TestOrderExcludeThenMarkerThenMissingMeasurement)
{
    column(1, SelConc, {3});
    column(2, SelTotConc, {2});
    // Point 1: excluded and flagged; point 2: flagged "Err.2" everywhere; point 3: no measurement.
    pr.excluded[0] = true;
    for (int r = 1; r <= calc.rows(); ++r) {
        calc.set(r, 1, 0, CalcMark::Err3);
        calc.set(r, 2, 0, CalcMark::Err2);
    }
    for (int c : {0, 1})
        pr.measured[c] = {1.0, 1.0, kNaN};
    EXPECT_EQ(run(), 0.0);
    for (int c : {1, 2}) {
        EXPECT_EQ(text(c, 1), "Exclude");
        EXPECT_EQ(text(c, 2), "Err.2");
        EXPECT_EQ(text(c, 3), "NaN");
        EXPECT_EQ(dx.at(c, 0).value, 0.0);
    }
    EXPECT_EQ(res, std::vector<double>(6, 0.0));
}

TEST_F(SSRFixture, AllPointsExcluded)
{
    column(1, SelConc, {3});
    pr.measured[0] = {1, 2, 3};
    pr.excluded.assign(kPoints, true);
    EXPECT_EQ(run(), 0.0);
    EXPECT_EQ(res, std::vector<double>(kPoints, 0.0));
    EXPECT_EQ(dx.at(1, 0).kind, DXKind::Number);
    EXPECT_EQ(dx.at(1, 0).value, 0.0);
}

TEST_F(SSRFixture, LogarithmColumn)
{
    column(1, SelLogConc, {3});
    conc(3, 1, 0.001);
    conc(3, 2, 0.0);   // no logarithm: missing
    conc(3, 3, -1E-9); // below 0: missing
    pr.measured[0] = {-3.1, -3.0, -3.0};
    EXPECT_NEAR(run(), 0.01, 1E-14);
    EXPECT_NEAR(dx.at(1, 1).value, 0.1, 1E-14); // log units
    EXPECT_EQ(text(1, 2), "NaN");
    EXPECT_EQ(text(1, 3), "NaN");
    EXPECT_EQ(res[1], 0.0);
}

TEST_F(SSRFixture, SumOfConcentrations)
{
    column(1, SelSumConc, {3, 4, 6});
    conc(3, 1, 1E-4);
    conc(4, 1, 2E-4);
    conc(6, 1, 3E-4);
    pr.measured[0] = {0.5, 0.5, 0.5};
    // Point 2: the first member's marker shows; point 3: a later member's marker makes the
    // point missing.
    calc.set(1 + 2 * kComp + 3, 2, 0, CalcMark::Err3);
    calc.set(1 + 2 * kComp + 6, 3, 0, CalcMark::NaN);
    run();
    EXPECT_NEAR(dx.at(1, 1).value, 0.1, 1E-12);
    EXPECT_EQ(text(1, 2), "Err.3");
    EXPECT_EQ(text(1, 3), "NaN");
    EXPECT_EQ(res[2], 0.0);
}

TEST_F(SSRFixture, SolutionTotalCountsSolubleRowsOnly)
{
    // Ts of L (component 2): L + HL + 2 HL2; the gas row H2L and the surface row SL are left out.
    column(1, SelTotSolution, {2});
    conc(2, 1, 1E-3);
    conc(3, 1, 2E-3);
    conc(4, 1, 5E-3);  // gas
    conc(5, 1, 7E-3);  // surface
    conc(6, 1, 0.5E-3);
    pr.measured[0][0] = 3.5; // expected 1 + 2 + 2 x 0.5 = 4 mM: DX 0.5
    run();
    EXPECT_NEAR(dx.at(1, 1).value, 0.5, 1E-12);
    // A member flagged "NaN" makes the point missing.
    calc.set(1 + 2 * kComp + 6, 1, 0, CalcMark::NaN);
    run();
    EXPECT_EQ(text(1, 1), "NaN");
}

TEST_F(SSRFixture, TotalsReadTheirOwnRows)
{
    column(1, SelTotFluid, {2});
    column(2, SelTotConc, {2});
    calc.set(1 + 2, 1, 4E-3);         // Tf of component 2
    calc.set(1 + kComp + 2, 1, 6E-3); // Tc of component 2
    pr.measured[0][0] = 3.0;
    pr.measured[1][0] = 3.0;
    run();
    EXPECT_NEAR(dx.at(1, 1).value, 1.0, 1E-12);
    EXPECT_NEAR(dx.at(2, 1).value, 3.0, 1E-12);
}

TEST(MeasuredTexts, NumbersMissingValuesAndWeights)
{
    EXPECT_EQ(MeasuredValue("1.5"), 1.5);
    EXPECT_EQ(MeasuredValue(" -2E-05 "), -2E-05);
    EXPECT_EQ(MeasuredValue("+3"), 3.0);
    for (const char* missing : {"", "NaN", "abc", "1,5", "1.5x", "inf"})
        EXPECT_TRUE(std::isnan(MeasuredValue(missing))) << missing;
    EXPECT_EQ(OptWeightValue("2"), 2.0);
    EXPECT_EQ(OptWeightValue("heavy"), 1.0);
    EXPECT_EQ(OptWeightValue(""), 1.0);
    EXPECT_EQ(OptWeightValue("1E-400"), 0.0); // too small for a double: 0, as the tab reads it
    EXPECT_EQ(OptWeightValue("1E400"), 1.0);  // too large: no number
    EXPECT_EQ(OptWeightValue("\t3 "), 3.0);
}

TEST(MeasuredTexts, OnlyBlanksAndTabsAroundAndNoValueBeyondTheDoubleRange)
{
    EXPECT_EQ(MeasuredValue("\t 4 \t"), 4.0);
    EXPECT_EQ(MeasuredValue("+-2"), -2.0);
    EXPECT_EQ(MeasuredValue("4.9406564584124654e-324"), std::numeric_limits<double>::denorm_min());
    for (const char* missing : {"++2", "-+2", "\n4", "4\r", "1e-400", "-1e-400", "1e400", "0x10", "1e"})
        EXPECT_TRUE(std::isnan(MeasuredValue(missing))) << missing;
}

} // namespace
