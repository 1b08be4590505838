// The run's own figures: the iteration limit, the code colour, the deviations as shown, the
// goodness of fit and the weight refusal.
#include "optimisation/FitReport.h"
#include "optimisation/FitText.h"
#include "optimisation/LMFit.h"

#include "../support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(FitReport, MaxItsRoundsHalvesToEven)
{
    const std::pair<double, int> cases[] = {{100.5, 100}, {101.5, 102}, {100.4, 100}, {100.6, 101}, {0, 0},
                                            {-0.5, 0},    {1e9, 32767}, {NAN, 0}};
    for (auto [in, want] : cases)
        EXPECT_EQ(RoundMaxIts(in), want) << in;
}

TEST(FitReport, CodeColours)
{
    const FitRgb green{0, 128, 0}, red{255, 0, 0}, yellow{255, 255, 0};
    EXPECT_EQ(InfoCodeColour(3), green);
    for (int code : {5, 6, 7, 8})
        EXPECT_EQ(InfoCodeColour(code), red) << code;
    for (int code : {-1, 0, 1, 2, 4})
        EXPECT_EQ(InfoCodeColour(code), yellow) << code;
}

// "0.000" from 0.001 on, "0.000E+00" below; the rounded value is what the cell shows.
TEST(FitReport, StandardDeviationRoundsAtTheThousandth)
{
    const std::pair<double, double> cases[] = {
        {1.5, 1.5},        {0.0123, 0.012},         {0.001, 0.001},          {0.00099949, 9.995E-04},
        {0.00012345, 1.234E-04}, {0.0, 0.0},        {2.34567, 2.346},        {1e-9, 1e-9},
    };
    for (auto [in, want] : cases)
        EXPECT_DOUBLE_EQ(RoundedStdDev(in), want) << in;
    EXPECT_TRUE(std::isnan(RoundedStdDev(NAN)));
    EXPECT_TRUE(std::isnan(RoundedStdDev(INFINITY)));
}

TEST(FitReport, GoodnessOfFitAndItsUndefinedCases)
{
    // 14 residuals, 3 parameters: Q = GammaQ(5.5, chi2 / 2).
    char want[32];
    std::snprintf(want, sizeof want, "%.5f", GammaQ(5.5, 6.0 / 2));
    EXPECT_EQ(GoodnessOfFitText(6.0, 3, 14), want);
    EXPECT_EQ(GoodnessOfFitText(0.0, 3, 14), "1.00000"); // an exact fit
    EXPECT_EQ(GoodnessOfFitText(6.0, 3, 3), "n/a");      // no degrees of freedom
    EXPECT_EQ(GoodnessOfFitText(6.0, 3, 0), "n/a");
    EXPECT_EQ(SumOfSquares({3, -4}), 25.0);
    EXPECT_EQ(TestValueText(0.0000004), "0.000000");
    EXPECT_EQ(TestValueText(0.25), "0.250000");
    EXPECT_EQ(TestValueText(NAN), "n/a");
}

TEST(FitReport, NegativeWeightOfATakingPartColumnIsRefused)
{
    SSRProblem p;
    p.columns[2].use = 1;
    p.columns[2].sel = SelConc;
    p.columns[2].weight = 0; // a weight of 0 is allowed: the column counts for nothing
    EXPECT_EQ(NegativeWeightMessage(p), "");
    p.columns[4].weight = -1; // Empty: takes no part
    EXPECT_EQ(NegativeWeightMessage(p), "");
    p.columns[2].weight = -2;
    EXPECT_EQ(NegativeWeightMessage(p), "The weight of data column 3 is below 0. A weight must be 0 or more.");
}

// The fit's texts keep the dot whatever decimal symbol the user's language settings give the
// C library.
TEST(FitReport, TextsKeepTheDotUnderALocaleWithTheDecimalComma)
{
    char folder[] = "/tmp/fitreport-locale-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    if (!useCommaLocale(folder)) {
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "no locale with the decimal comma can be built here";
    }
    const std::string fixed = fixedText(4.7596, 3), scientific = scientificText(-0.00012345, 3);
    const std::string test = TestValueText(0.25), q = GoodnessOfFitText(0.0, 3, 14);
    const double rounded = RoundedStdDev(0.0123);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(fixed, "4.760");
    EXPECT_EQ(scientific, "-1.234E-04"); // printf rounds the binary value, which lies below ...45
    EXPECT_EQ(test, "0.250000");
    EXPECT_EQ(q, "1.00000");
    EXPECT_DOUBLE_EQ(rounded, 0.012);
}
