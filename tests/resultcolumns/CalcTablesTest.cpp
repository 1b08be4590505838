// The coefficient table and the copy of the solver's per-point constants.
#include "results/CalcTables.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace rescalc;

namespace {

TEST(LoadPQR, ReadsEveryCellAsASingleAndZeroWhenItIsNoNumber)
{
    // Grid rows s + 1, grid columns j - 1.
    QMap<QPair<int, int>, QString> grid;
    grid[{2, 0}] = "1";
    grid[{3, 1}] = "1";
    grid[{4, 0}] = "-2";
    grid[{4, 1}] = "0.5";
    grid[{5, 0}] = "abc";
    grid[{5, 1}] = "1e60";     // beyond single precision
    grid[{6, 0}] = " 3 ";
    grid[{6, 1}] = "1,5";      // a comma is no decimal symbol
    grid[{7, 0}] = "+2";
    grid[{7, 1}] = ".25";
    FortranArray<float> pqr;
    LoadPQR(2, 6, [&](int r, int c) { return grid.value({r, c}); }, pqr);
    ASSERT_EQ(pqr.upper(1), 2);
    ASSERT_EQ(pqr.upper(2), 6);
    const float expected[6][2] = {{1, 0}, {0, 1}, {-2, 0.5f}, {0, 0}, {3, 0}, {2, 0.25f}};
    for (int s = 1; s <= 6; ++s)
        for (int j = 1; j <= 2; ++j)
            EXPECT_EQ(pqr(j, s), expected[s - 1][j - 1]) << "row " << s << " column " << j;
}

TEST(LoadPQR, ComponentColumnIsWhereItsOwnOneStands)
{
    // Component 1's identity coefficient stands in grid column 2 (coefficient column 3).
    QMap<QPair<int, int>, QString> grid;
    grid[{2, 2}] = "1";
    grid[{3, 0}] = "1";
    grid[{4, 1}] = "1";
    grid[{5, 2}] = "2";
    FortranArray<float> pqr;
    LoadPQR(3, 4, [&](int r, int c) { return grid.value({r, c}); }, pqr);
    EXPECT_EQ(identityColumn(pqr, 3, 1), 3);
    EXPECT_EQ(identityColumn(pqr, 3, 2), 1);
    EXPECT_EQ(pqr(3, 4), 2.0f);
    EXPECT_EQ(identityColumn(pqr, 3, 4), 0);   // no coefficient of exactly 1
    // Rows outside the table read 0.
    EXPECT_EQ(coefficient(pqr, 1, 5), 0.0f);
    EXPECT_EQ(coefficient(pqr, 0, 1), 0.0f);
}

TEST(CopyLogBOut, GroupsOfNPlusThreeValuesOnePerPoint)
{
    // N = 10 and 3 points: 39 values.
    FortranArray<double> logBRes(1, 39, 1, 1);
    for (int i = 1; i <= 39; ++i)
        logBRes(i, 1) = i;
    FortranArray<double> logBOut;
    CopyLogBOut(logBRes, 13, 3, logBOut);
    EXPECT_EQ(logBOut.upper(1), 14);
    EXPECT_EQ(logBOut.upper(2), 4);
    EXPECT_EQ(logBOut(1, 2), 14.0);
    EXPECT_EQ(logBOut(13, 3), 39.0);
    EXPECT_EQ(logBOut(14, 3), 0.0);
    EXPECT_EQ(logBOut(1, 4), 0.0);
}

TEST(CopyLogBOut, ReadsNoFurtherThanTheSolverWrote)
{
    // Points without a result have no group: the buffer holds only two of three groups.
    FortranArray<double> logBRes(1, 26, 1, 1);
    for (int i = 1; i <= 26; ++i)
        logBRes(i, 1) = i;
    FortranArray<double> logBOut;
    CopyLogBOut(logBRes, 13, 3, logBOut);
    EXPECT_EQ(logBOut(13, 2), 26.0);
    EXPECT_EQ(logBOut(1, 3), 0.0);
    FortranArray<double> none;
    CopyLogBOut(none, 13, 3, logBOut);
    EXPECT_EQ(logBOut(1, 1), 0.0);
}

TEST(CopyLogBOut, AGroupCutShortFillsItsFirstRowsOnly)
{
    FortranArray<double> logBRes(1, 30, 1, 1);
    for (int i = 1; i <= 30; ++i)
        logBRes(i, 1) = i;
    FortranArray<double> logBOut;
    CopyLogBOut(logBRes, 13, 3, logBOut);
    EXPECT_EQ(logBOut(13, 2), 26.0);
    EXPECT_EQ(logBOut(1, 3), 27.0);
    EXPECT_EQ(logBOut(4, 3), 30.0);
    EXPECT_EQ(logBOut(5, 3), 0.0);
}

} // namespace
