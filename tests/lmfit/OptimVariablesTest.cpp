// Which constants a fit varies, in which order, and which runs are refused.
#include "optimisation/FitProblem.h"

#include <gtest/gtest.h>

namespace {

const std::string kLogB = "Optimise logB";
const std::string kLogBQ = "Optimise logB & Q";

OptVarProblem problem(std::vector<std::string> usage, std::vector<OptVarSurface> surfaces = {})
{
    OptVarProblem p;
    p.usage = std::move(usage);
    p.surfaces = std::move(surfaces);
    p.noOfPoints = 10;
    return p;
}

OptVarSurface surface(FitSurfModel model, bool fitC1 = false)
{
    return {model, fitC1, 1.0, 1.0};
}

TEST(OptimVariables, CountsAndRefusals)
{
    struct Case {
        const char* what;
        OptVarProblem p;
        int logB, q, cap;
        std::string message;
    };
    const std::string tooMany = "Maximum 10 Optimisation variable!";
    const Case cases[] = {
        {"nothing marked, surfaces on None", problem({"Use", "Not Use"}, {surface(FitSurfModel::CCM)}), 0, 0, 0,
         "No Optimisation variable chosen!"},
        {"five logB & Q rows: 10 variables", problem(std::vector<std::string>(5, kLogBQ), {surface(FitSurfModel::Stern)}),
         5, 5, 0, ""},
        {"six logB & Q rows: 12", problem(std::vector<std::string>(6, kLogBQ), {surface(FitSurfModel::Stern)}), 6, 6, 0,
         tooMany},
        {"eleven logB rows", problem(std::vector<std::string>(11, kLogB)), 11, 0, 0, tooMany},
        {"ten logB rows and a C1", problem(std::vector<std::string>(10, kLogB), {surface(FitSurfModel::CCM, true)}),
         10, 0, 1, tooMany},
        {"one log B, C1 on two surfaces",
         problem({"Use", kLogB}, {surface(FitSurfModel::ECCM, true), surface(FitSurfModel::CCM), surface(FitSurfModel::TLM, true)}),
         1, 0, 2, ""},
    };
    for (const Case& c : cases) {
        OptVariables v;
        EXPECT_EQ(OptimVariables(c.p, v), c.message) << c.what;
        EXPECT_EQ(v.NoOptLogB, c.logB) << c.what;
        EXPECT_EQ(v.NoOptQ, c.q) << c.what;
        EXPECT_EQ(v.NoOptCap, c.cap) << c.what;
    }
}

TEST(OptimVariables, VectorOrderFollowsTheGrid)
{
    // Rows a and b "logB & Q", a plain "logB" row between them: log B(a), log B(mid),
    // log B(b), then Q0(a), Q0(b).
    OptVariables v;
    ASSERT_EQ(OptimVariables(problem({"Use", kLogBQ, kLogB, "Not Use", kLogBQ}, {surface(FitSurfModel::TLM)}), v), "");
    EXPECT_EQ(v.NoOptVar(), 5);
    EXPECT_EQ((std::vector<int>{v.OptLogBRow[1], v.OptLogBRow[2], v.OptLogBRow[3]}), (std::vector<int>{3, 4, 6}));
    EXPECT_EQ((std::vector<int>{v.OptQRow[1], v.OptQRow[2]}), (std::vector<int>{3, 6}));
    EXPECT_EQ(v.OptQRow[0], 1); // TLM: Q0 pairs with Q1
}

TEST(OptimVariables, PartnerPlaneAndCapacitanceCounts)
{
    OptVariables v;
    ASSERT_EQ(OptimVariables(problem({kLogBQ}, {surface(FitSurfModel::Stern, true)}), v), "");
    EXPECT_EQ(v.OptQRow[0], 0); // Stern: Q0 pairs with Q2
    EXPECT_EQ(v.OptCapSurf[1][1], 0);
    EXPECT_EQ(v.OptCapSurf[1][2], 1);
    ASSERT_EQ(OptimVariables(problem({kLogBQ}, {surface(FitSurfModel::ECCM)}), v), "");
    EXPECT_EQ(v.OptQRow[0], 1);

    const struct { FitSurfModel model; int capacitances; } models[] = {
        {FitSurfModel::CCM, 1}, {FitSurfModel::ECCM, 2}, {FitSurfModel::DLM, 1},
        {FitSurfModel::Stern, 1}, {FitSurfModel::TLM, 2}, {FitSurfModel::TPM, 2}};
    for (const auto& m : models) {
        ASSERT_EQ(OptimVariables(problem({}, {surface(FitSurfModel::CCM), surface(m.model, true)}), v), "");
        EXPECT_EQ(v.OptCapSurf[1][1], 1);
        EXPECT_EQ(v.OptCapSurf[1][2], m.capacitances) << int(m.model);
    }
}

TEST(OptimVariables, ListsAreNotWrittenPastTheirTenthPlace)
{
    OptVariables v;
    v.OptLogBRow.fill(-1);
    EXPECT_EQ(OptimVariables(problem(std::vector<std::string>(12, kLogB)), v), "Maximum 10 Optimisation variable!");
    EXPECT_EQ(v.OptLogBRow[10], 11);
    EXPECT_EQ(v.OptLogBRow[0], -1);
    // Only the problem's rows are read: a shorter list leaves earlier entries past its count.
    EXPECT_EQ(OptimVariables(problem({kLogB}), v), "");
    EXPECT_EQ(v.OptLogBRow[1], 2);
    EXPECT_EQ(v.OptLogBRow[2], 3); // kept from the run before
}

TEST(OptimVariables, RunsTheResidualModelCannotEvaluateAreRefused)
{
    OptVariables v;
    OptVarProblem p = problem({kLogB});
    p.noOfPoints = 999;
    EXPECT_EQ(OptimVariables(p, v), "");
    p.noOfPoints = 1000;
    EXPECT_NE(OptimVariables(p, v).find("at most 999 points"), std::string::npos);

    // "Optimise logB & Q" needs exactly one surface, ECCM, Stern or TLM.
    const std::string planes = "\"Optimise logB & Q\" needs exactly one surface, with the ECCM, Stern or TLM model.";
    EXPECT_EQ(OptimVariables(problem({kLogBQ}), v), planes);
    EXPECT_EQ(OptimVariables(problem({kLogBQ}, {surface(FitSurfModel::CCM)}), v), planes);
    EXPECT_EQ(OptimVariables(problem({kLogBQ}, {surface(FitSurfModel::TPM)}), v), planes);
    EXPECT_EQ(OptimVariables(problem({kLogBQ}, {surface(FitSurfModel::Stern), surface(FitSurfModel::Stern)}), v), planes);

    // C1 of a two-capacitance surface whose entered total has no value: a capacitance of 0,
    // or one below 0 (no trial C1 could then keep the total with a C2 above 0).
    struct Capacitances { double c1, c2; const char* message; };
    const Capacitances refused[] = {
        {1.0, 0.0, "C1 of surface 2 cannot be fitted: its entered capacitance is 0, so the total capacitance has no value."},
        {0.0, 1.0, "C1 of surface 2 cannot be fitted: its entered capacitance is 0, so the total capacitance has no value."},
        {1.2, -0.2, "C1 of surface 2 cannot be fitted: its entered C2 is below 0. Enter capacitances above 0 for this surface."},
        {-1.2, 0.2, "C1 of surface 2 cannot be fitted: its entered C1 is below 0. Enter capacitances above 0 for this surface."},
    };
    for (const Capacitances& c : refused) {
        OptVarSurface two = surface(FitSurfModel::TLM, true);
        two.enteredC1 = c.c1;
        two.enteredC2 = c.c2;
        EXPECT_EQ(OptimVariables(problem({}, {surface(FitSurfModel::CCM), two}), v), c.message) << c.c1 << ", " << c.c2;
    }
    // A one-capacitance surface has no total to keep.
    OptVarSurface single = surface(FitSurfModel::CCM, true);
    single.enteredC1 = 0;
    EXPECT_EQ(OptimVariables(problem({}, {single}), v), "");
}

} // namespace
