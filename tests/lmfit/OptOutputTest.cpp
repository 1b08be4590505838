// The results tables of a fit, as the texts "Move", printing and the DX column read back.
#include "optimisation/OptOutput.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Every calculated concentration is 0, so a point's DX is minus its measured value, exactly.
struct ZeroSolver : FitSolver {
    void setLogK(int, double) override {}
    void setPlaneCharge(int, int, double) override {}
    void setCapacitance(int, int, double) override {}
    void run(CalcTable& calc) override { calc.resize(4, 1000); }
};

// Columns compare species row 1 (calculated 0) with the measured values.
EQZOptimInput columns(int points)
{
    EQZOptimInput in;
    in.ssr.noComp = 1;
    in.ssr.noOfPoints = points;
    in.ssr.measured.assign(15, std::vector<double>(points, 0.0));
    for (OptColumn& c : in.ssr.columns)
        c.spec[0] = 1;
    return in;
}

void useColumn(EQZOptimInput& in, int j, double weight = 1.0)
{
    in.ssr.columns[j - 1].use = 1;
    in.ssr.columns[j - 1].sel = SelConc;
    in.ssr.columns[j - 1].weight = weight;
}

struct Output {
    TextTable residuals{1004, 16}, parameters{12, 6};
    double total = 0;
};

// dxColumn1: the DX of column 1's points; other columns' DX is minus their measured values.
Output run(EQZOptimInput in, const std::vector<double>& dxColumn1, const std::vector<double>& optParam = {},
           const OptOutputTexts& texts = {}, Output out = {})
{
    for (std::size_t p = 0; p < dxColumn1.size(); ++p)
        in.ssr.measured[0][p] = -dxColumn1[p];
    ZeroSolver solver;
    EQZ_Optim model(in, solver);
    model.evaluate(optParam);
    out.total = OptOutput(model, optParam, texts, out.residuals, out.parameters);
    return out;
}

TEST(OptOutput, ResidualTableSumsSharesAndPointCells)
{
    // Two used columns, weights 1 and 2, SSR 0.01 and 0.02 (one point each, DX 0.1 and sqrt 0.02).
    EQZOptimInput in = columns(1);
    useColumn(in, 1, 1.0);
    useColumn(in, 2, 2.0);
    in.ssr.measured[1][0] = -std::sqrt(0.02);
    OptOutputTexts texts;
    texts.selection[1] = "[x] (mM)";
    texts.firstSpec[1] = "H+";
    const Output out = run(in, {0.1}, {}, texts);
    EXPECT_NEAR(out.total, 0.05, 1e-15);
    EXPECT_EQ(out.parameters.at(0, 3), "5.000E-02");
    EXPECT_EQ(out.residuals.rows(), 6);
    EXPECT_EQ(out.residuals.at(5, 0), "1 ");
    const char* want[5][3] = {{"", "", ""},
                              {"", "1.000E-02", "4.000E-02"},
                              {"", "20.0", "80.0"},
                              {"", "1.000E-02", "2.000E-02"},
                              {"", "[x] (mM) H+", " "}};
    for (int r = 1; r <= 4; ++r)
        for (int j = 1; j <= 2; ++j)
            EXPECT_EQ(out.residuals.at(r, j), want[r][j]) << r << "," << j;
    EXPECT_EQ(out.residuals.at(5, 1), "0.100");
    EXPECT_EQ(out.residuals.at(5, 2), "0.141");
}

// DX and share cells: fixed from 0.001 up, scientific below; markers unchanged.
TEST(OptOutput, PointCellsAndTheirBoundary)
{
    const std::vector<double> dx = {0.0005, -0.0123, 0.0, 0.001, 0.000999, -0.001, 7.0};
    const char* want[] = {"5.000E-04", "-0.012", "0.000E+00", "0.001", "9.990E-04", "-0.001", "Exclude"};
    EQZOptimInput in = columns(int(dx.size()));
    useColumn(in, 1);
    in.ssr.excluded.assign(dx.size(), false);
    in.ssr.excluded.back() = true;
    const Output out = run(in, dx);
    for (std::size_t p = 0; p < dx.size(); ++p)
        EXPECT_EQ(out.residuals.at(int(p) + 5, 1), want[p]) << p;
}

TEST(OptOutput, ShareBelowTheBoundaryIsScientific)
{
    // Column 2 holds 4E-6 of the total: a share of 0.0004 %.
    EQZOptimInput in = columns(1);
    useColumn(in, 1);
    useColumn(in, 2);
    in.ssr.measured[1][0] = -std::sqrt(4e-6 / (1 - 4e-6));
    const Output out = run(in, {1.0});
    EXPECT_EQ(out.residuals.at(2, 2), "4.000E-04");
    EXPECT_EQ(out.residuals.at(2, 1), "100.0");
}

// An exact fit has no shares to give: the cells stay empty and the output completes.
TEST(OptOutput, ZeroTotalLeavesSharesEmpty)
{
    EQZOptimInput in = columns(2);
    useColumn(in, 1);
    const Output out = run(in, {0.0, 0.0});
    EXPECT_EQ(out.parameters.at(0, 3), "0.000E+00");
    EXPECT_EQ(out.residuals.at(1, 1), "0.000E+00");
    EXPECT_EQ(out.residuals.at(2, 1), "");
    EXPECT_EQ(out.residuals.at(3, 1), "0.000E+00");
}

// A sum of squares over no compared point is no figure: "n/a", never a 0 that reads as a
// perfect fit; a column that compared points beside it keeps its figures, and so does the
// total.
TEST(OptOutput, SumsOverNoComparedPointShowNA)
{
    struct Case {
        const char* name;
        bool excluded, secondColumn;
        const char* total;
    };
    const Case cases[] = {
        {"every point missing", false, false, "n/a"},
        {"every point excluded", true, false, "n/a"},
        {"a compared column beside", false, true, "1.000E-02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EQZOptimInput in = columns(2);
        useColumn(in, 1);
        in.ssr.measured[0] = {std::nan(""), std::nan("")};
        if (c.excluded) {
            in.ssr.measured[0] = {1, 1};
            in.ssr.excluded = {true, true};
        }
        if (c.secondColumn) {
            useColumn(in, 2);
            in.ssr.measured[1] = {-0.1, std::nan("")};
        }
        ZeroSolver solver;
        EQZ_Optim model(in, solver);
        model.evaluate({});
        Output out;
        OptOutput(model, {}, {}, out.residuals, out.parameters);
        EXPECT_EQ(out.parameters.at(0, 3), c.total);
        EXPECT_EQ(out.residuals.at(1, 1), "n/a");
        EXPECT_EQ(out.residuals.at(2, 1), "") << "no share";
        EXPECT_EQ(out.residuals.at(3, 1), "n/a");
        EXPECT_EQ(out.residuals.at(5, 1), c.excluded ? "Exclude" : "NaN");
        if (c.secondColumn) {
            EXPECT_EQ(out.residuals.at(1, 2), "1.000E-02");
            EXPECT_EQ(out.residuals.at(2, 2), "100.0");
            EXPECT_EQ(out.residuals.at(3, 2), "1.000E-02");
        }
    }
}

// An Empty column is blank below its heading, also where an earlier run wrote; a column with
// a selection that is not used has no figures; 25 points give 30 rows labelled "1 " to "25 ".
TEST(OptOutput, EmptyAndUnusedColumnsAndRowLabels)
{
    EQZOptimInput in = columns(25);
    useColumn(in, 1);
    in.ssr.columns[2].sel = SelConc; // column 3: selection, not used
    Output earlier;
    for (int r = 0; r < earlier.residuals.rows(); ++r)
        for (int j = 0; j < 16; ++j)
            earlier.residuals.at(r, j) = "old";
    const Output out = run(in, std::vector<double>(25, 0.5), {}, {}, earlier);
    ASSERT_EQ(out.residuals.rows(), 30);
    EXPECT_EQ(out.residuals.at(0, 2), "old"); // the heading is the window's
    for (int r = 1; r < 30; ++r) {
        EXPECT_EQ(out.residuals.at(r, 2), "") << r;
        EXPECT_EQ(out.residuals.at(r, 3), "") << r;
    }
    EXPECT_EQ(out.residuals.at(5, 0), "1 ");
    EXPECT_EQ(out.residuals.at(29, 0), "25 ");
    EXPECT_EQ(out.residuals.at(29, 1), "0.500");
}

OptOutputTexts inputTexts()
{
    OptOutputTexts t;
    t.mxName = {"", "", "HA", "H2A", "SOH2+", "SO-"};
    t.mxLogB = {"", "", "9.5", "14", "7.2", "-8"};
    t.q.assign(6, {"", "", ""});
    t.q[5] = {"1", "-1", "-3"};
    t.surfHeading[1] = "SOH";
    t.c1[1] = "1";
    t.c2[1] = "1";
    return t;
}

// Three log B, one plane charge and one capacitance; rows 7-11 emptied; the set-up texts and
// the standard-deviation cells are the window's and the run's.
TEST(OptOutput, ModelTableRows)
{
    EQZOptimInput in = columns(1);
    useColumn(in, 1);
    OptVariables& v = in.vars;
    v.NoOptLogB = 3;
    v.OptLogBRow = {0, 2, 3, 4};
    v.NoOptQ = 1;
    v.OptQRow = {1, 5};
    v.NoOptCap = 1;
    v.OptCapSurf[1] = {0, 0, 2};
    in.enteredC1[1] = in.enteredC2[1] = 1;
    in.enteredQ[1] = {1, -1, -3};
    Output earlier;
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 6; ++c)
            earlier.parameters.at(r, c) = "old";
    const Output out = run(in, {0.1}, {10.3456, 0.004, -7.5, 0.75, 0.8}, inputTexts(), earlier);
    const char* want[5][4] = {{"log B: HA", "9.5", "10.346", "Move"},
                              {"log B: H2A", "14", "4.000E-03", "Move"},
                              {"log B: SOH2+", "7.2", "-7.500", "Move"},
                              {"Q0 & Q1: SO-", "1 & -1", "0.75 & -0.75", "Move"},
                              {"Capacitance 1 & 2: SOH", "1 & 1", "0.800 & 1.333", "Move"}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(out.parameters.at(i + 2, 1), want[i][0]) << i;
        EXPECT_EQ(out.parameters.at(i + 2, 2), want[i][1]) << i;
        EXPECT_EQ(out.parameters.at(i + 2, 3), want[i][2]) << i;
        EXPECT_EQ(out.parameters.at(i + 2, 5), want[i][3]) << i;
        EXPECT_EQ(out.parameters.at(i + 2, 4), "old") << i;
    }
    for (int r = 7; r < 12; ++r)
        for (int c = 1; c <= 5; ++c)
            EXPECT_EQ(out.parameters.at(r, c), "") << r << "," << c;
    EXPECT_EQ(out.parameters.at(0, 2), "old");
    EXPECT_EQ(out.parameters.at(1, 1), "old");
    EXPECT_EQ(out.parameters.at(7, 0), "old");
}

// Stern pairs Q0 with Q2; one capacitance quotes C1 alone; a fitted C1 equal to Ctot has no
// C2, which reads "n/a".
TEST(OptOutput, PartnerPlaneSingleCapacitanceAndMissingC2)
{
    struct Case {
        int capCount;
        double c1;
        const char* want;
    };
    const Case cases[] = {{1, 0.5, "0.500"}, {2, 0.5, "0.500 & n/a"}, {2, 0.004, "4.000E-03 & n/a"}};
    for (const Case& c : cases) {
        EQZOptimInput in = columns(1);
        useColumn(in, 1);
        in.vars.NoOptLogB = 1;
        in.vars.OptLogBRow[1] = 5;
        in.vars.NoOptQ = 1;
        in.vars.OptQRow = {0, 5};
        in.vars.NoOptCap = 1;
        in.vars.OptCapSurf[1] = {0, 0, c.capCount};
        const Output out = run(in, {0.1}, {7.0, 0.006, c.c1}, inputTexts());
        EXPECT_EQ(out.parameters.at(3, 1), "Q0 & Q2: SO-");
        EXPECT_EQ(out.parameters.at(3, 2), "1 & -3");
        EXPECT_EQ(out.parameters.at(3, 3), "6.00E-03 & -2.01");
        EXPECT_EQ(out.parameters.at(4, 1), c.capCount == 1 ? "Capacitance 1: SOH" : "Capacitance 1 & 2: SOH");
        EXPECT_EQ(out.parameters.at(4, 2), c.capCount == 1 ? "1" : "1 & 1");
        EXPECT_EQ(out.parameters.at(4, 3), c.want) << c.capCount << " " << c.c1;
    }
}

} // namespace
