// Matrix inverse, standard deviations and the goodness of fit against exact values.
#include "optimisation/LMFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Matrix = std::vector<std::vector<double>>;

TEST(InvertMatrix, HilbertMatrixOfOrderThree)
{
    const Matrix hilbert = {{1, 1.0 / 2, 1.0 / 3}, {1.0 / 2, 1.0 / 3, 1.0 / 4}, {1.0 / 3, 1.0 / 4, 1.0 / 5}};
    const Matrix exact = {{9, -36, 30}, {-36, 192, -180}, {30, -180, 180}};
    Matrix inverse;
    ASSERT_EQ(InvertMatrix(hilbert, inverse, 3), 1);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(inverse[i][j], exact[i][j], 1E-11 * std::fabs(exact[i][j]));
}

TEST(InvertMatrix, PivotsAndLeavesTheInputAlone)
{
    // A zero on the diagonal needs a row interchange.
    const Matrix a = {{0, 2, 1}, {1, 0, 0}, {3, 1, 4}};
    const Matrix copy = a;
    Matrix inverse;
    ASSERT_EQ(InvertMatrix(a, inverse, 3), 1);
    EXPECT_EQ(a, copy);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k)
                s += a[i][k] * inverse[k][j];
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1E-14);
        }
}

TEST(InvertMatrix, ZeroRowAndSingularMatrix)
{
    // A zero row: 0 returned, the target untouched.
    Matrix inverse = {{7}};
    EXPECT_EQ(InvertMatrix({{1, 2}, {0, 0}}, inverse, 2), 0);
    EXPECT_EQ(inverse, (Matrix{{7}}));
    // Singular without a zero row: the zero pivot becomes 1E-30 and the inverse is huge.
    ASSERT_EQ(InvertMatrix({{1, 2}, {2, 4}}, inverse, 2), 1);
    EXPECT_GT(std::fabs(inverse[1][1]), 1E20);
}

TEST(Covariance, StandardDeviationsOfAStraightLine)
{
    // y = a + b t at t = 0..4: textbook var(b) = s^2 / Sum (t - mean)^2, var(a) = s^2 (1/m + mean^2 / Sxx).
    const int m = 5;
    LMMatrix jac(2, std::vector<double>(m));
    for (int i = 0; i < m; ++i) {
        jac[0][i] = 1;
        jac[1][i] = i;
    }
    const double ssr = 0.6, s2 = ssr / (m - 2), sxx = 10, mean = 2;
    std::vector<double> sd;
    Covariance(jac, 2, m, ssr, sd);
    EXPECT_NEAR(sd[0], std::sqrt(s2 * (1.0 / m + mean * mean / sxx)), 1E-14);
    EXPECT_NEAR(sd[1], std::sqrt(s2 / sxx), 1E-14);
}

TEST(Covariance, DeviationsThatCannotBeGivenAreNaN)
{
    const LMMatrix line = {{1, 1, 1}, {0, 1, 2}};
    std::vector<double> sd;
    // A sum of squares of 0 with degrees of freedom left: all 0.
    Covariance(line, 2, 3, 0.0, sd);
    EXPECT_EQ(sd, (std::vector<double>{0, 0}));
    // m = n: no degrees of freedom.
    Covariance({{1, 1}, {0, 1}}, 2, 2, 0.5, sd);
    EXPECT_TRUE(std::isnan(sd[0]) && std::isnan(sd[1]));
    // A parameter without effect (zero column, so a zero row of J^T J): none can be given.
    Covariance({{1, 1, 1}, {0, 0, 0}}, 2, 3, 0.5, sd);
    EXPECT_TRUE(std::isnan(sd[0]) && std::isnan(sd[1]));
}

TEST(GammaLn, AgreesWithTheStandardLibrary)
{
    for (double x : {0.1, 0.5, 1.0, 1.5, 2.0, 3.7, 10.0, 55.5, 171.3})
        EXPECT_NEAR(GammaLn(x), std::lgamma(x), 1E-9 * std::max(1.0, std::fabs(std::lgamma(x)))) << x;
}

TEST(GammaQ, ClosedFormsOfHalfAndOne)
{
    // Both branches: the series below a + 1, the continued fraction from a + 1 on.
    for (double x : {0.01, 0.2, 0.5, 1.0, 1.4999, 1.5, 2.0, 3.0, 7.5, 20.0, 40.0}) {
        EXPECT_NEAR(GammaQ(1.0, x), std::exp(-x), 1E-6 * std::exp(-x)) << x;
        EXPECT_NEAR(GammaQ(0.5, x), std::erfc(std::sqrt(x)), 1E-6 * std::erfc(std::sqrt(x))) << x;
    }
}

TEST(GammaQ, EdgeCases)
{
    EXPECT_EQ(GammaQ(2.0, 0.0), 1.0);
    EXPECT_EQ(GammaQ(2.0, -1.0), 1.0);           // series part 0
    EXPECT_EQ(GammaQ(2.0, INFINITY), 0.0);
    EXPECT_TRUE(std::isnan(GammaQ(2.0, NAN)));
    EXPECT_TRUE(std::isnan(GammaQ(0.0, 1.0)));
    double gln;
    // x exactly a + 1 goes to the continued fraction; both forms agree there.
    EXPECT_NEAR(GammaQ(2.0, 3.0), GammaContFrac(2.0, 3.0, gln), 0.0);
    EXPECT_NEAR(GammaQ(2.0, 3.0), 1.0 - GammaSeries(2.0, 3.0, gln), 1E-9);
    EXPECT_NEAR(gln, 0.0, 1E-10); // ln Gamma(2)
}

// Q(a, x) in closed form, each term in logarithms so that e^-x cannot underflow on its own:
// whole a, e^-x sum_{i<a} x^i / i!; half-whole a, erfc(sqrt x) + e^-x sum_{i=1..a-1/2}
// x^(i-1/2) / Gamma(i + 1/2).
double closedFormQ(double a, double x)
{
    const double lx = std::log(x);
    double sum = 0;
    if (a == std::floor(a)) {
        for (int i = 0; i < int(a); ++i)
            sum += std::exp(i * lx - x - std::lgamma(i + 1.0));
        return sum;
    }
    for (int i = 1; i <= int(a); ++i)
        sum += std::exp((i - 0.5) * lx - x - std::lgamma(i + 0.5));
    return std::erfc(std::sqrt(x)) + sum;
}

// Every size of fit the program allows, up to 15 columns of 999 points: the five decimals
// shown are right whatever the degrees of freedom and wherever the chi-square stands.
TEST(GoodnessOfFitQ, AgreesWithItsClosedFormsForEverySizeOfFit)
{
    const int dofs[] = {1, 2, 3, 7, 30, 99, 100, 101, 199, 200, 201, 799, 800, 801, 998, 999,
                        1998, 4001, 8000, 11111, 14982, 14984};
    const double ratios[] = {0.2, 0.9, 0.97, 0.99, 0.995, 1.0, 1.005, 1.01, 1.03, 1.1, 2.0};
    for (int dof : dofs)
        for (double ratio : ratios) {
            const double chi2 = ratio * dof;
            const double expected = closedFormQ(dof / 2.0, chi2 / 2.0);
            EXPECT_NEAR(GoodnessOfFitQ(chi2, 3, dof + 3), expected, 5E-6) << dof << " degrees of freedom, chi2 " << chi2;
        }
    // The two fits seen to show 1.00000.
    EXPECT_NEAR(GoodnessOfFitQ(990.0, 2, 1000), closedFormQ(499.0, 495.0), 5E-6);
    EXPECT_NEAR(GoodnessOfFitQ(990.0, 2, 1000), 0.565, 5E-4);
    EXPECT_NEAR(GoodnessOfFitQ(14900.0, 3, 14985), closedFormQ(7491.0, 7450.0), 5E-6);
    EXPECT_NEAR(GoodnessOfFitQ(14900.0, 3, 14985), 0.681, 5E-4);
}

TEST(GoodnessOfFitQ, MatchesChiSquareTables)
{
    // Upper-tail probabilities of chi-square quantiles (degrees of freedom = m - n).
    struct Case { double chi2; int n, m; double q; };
    const Case cases[] = {
        {3.841458820694124, 1, 2, 0.05},
        {11.070497693516351, 2, 7, 0.05},
        {18.307038053275146, 3, 13, 0.05},
        {23.209251158954356, 10, 20, 0.01},
        {43.77297182574219, 5, 35, 0.05},
        {2.0, 1, 4, 0.572406704470880},
        {150.0, 10, 150, 0.266453954954282},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GoodnessOfFitQ(c.chi2, c.n, c.m), c.q, 5E-7 * c.q) << c.chi2 << " with " << c.m - c.n;
    // Chi-square 0 is a perfect fit; no degrees of freedom gives no probability.
    EXPECT_EQ(GoodnessOfFitQ(0.0, 2, 10), 1.0);
    EXPECT_TRUE(std::isnan(GoodnessOfFitQ(1.0, 3, 3)));
    EXPECT_TRUE(std::isnan(GoodnessOfFitQ(1.0, 3, 2)));
}

} // namespace
