// The vectorised row passes against plain scalar arithmetic.
#include "solver/RowKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace eqz;

TEST(RowKernels, ExpWithinAUnitOrTwoOfTheLibraryOverTheWholeRange)
{
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> wide(-708.0, 708.0), near(-1.0, 1.0);
    std::vector<double> x;
    for (int i = 0; i < 20000; ++i)
        x.push_back(i % 2 ? wide(rng) : near(rng));
    // the ends of the reduced range and of the 2^k scaling
    for (double v : {0.0, -0.0, 0.34657359027997264, -0.34657359027997264, 708.0, -708.0, 1e-300, -1e-20})
        x.push_back(v);
    std::vector<double> y(x.size());
    ASSERT_TRUE(expAll(x.data(), y.data(), static_cast<int>(x.size())));
    double worst = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double ref = std::exp(x[i]);
        worst = std::max(worst, std::fabs(y[i] - ref) / ref);
    }
    EXPECT_LE(worst, 3e-16);
    EXPECT_EQ(y[x.size() - 8], 1.0);
}

TEST(RowKernels, ExpBeyondTheRangeAsTheLibraryAndNotFiniteReported)
{
    struct Case {
        std::vector<double> x;
        bool finite;
    };
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {{1.0, -720.0, 2.0}, true},   // underflow to a subnormal
        {{-800.0, 0.5}, true},        // to 0
        {{-inf, 3.0}, true},          // exactly 0
        {{709.5, 1.0}, true},         // beyond 2^1023 but finite
        {{1.0, 710.0, 2.0}, false},   // overflow
        {{inf}, false},
        {{0.0, nan}, false},
    };
    for (const Case& c : cases) {
        std::vector<double> y(c.x.size());
        EXPECT_EQ(expAll(c.x.data(), y.data(), static_cast<int>(c.x.size())), c.finite) << c.x[0];
        for (size_t i = 0; i < c.x.size(); ++i) {
            const double ref = std::exp(c.x[i]);
            if (std::isnan(ref))
                EXPECT_TRUE(std::isnan(y[i]));
            else if (std::fabs(c.x[i]) > 708.0 || std::isinf(c.x[i]))
                EXPECT_EQ(y[i], ref) << c.x[i];
            else
                EXPECT_NEAR(y[i], ref, 3e-16 * ref) << c.x[i];
        }
    }
}

TEST(RowKernels, ColumnSumsAndRowDotsAsPlainLoops)
{
    // 3 unknowns over 7 rows, with zero coefficients and a zero entry of v
    static double Pa[kMaxVar][kMaxRows];
    const int nf = 3, na = 7;
    const double P[3][7] = {{1, 0, -1, 2, 0, 1, -3}, {0, 1, 1, 0, 2, -1, 0}, {0.5, 0, 0, 0, 1, 1, 1}};
    for (int f = 0; f < nf; ++f)
        for (int r = 0; r < na; ++r)
            Pa[f][r] = P[f][r];
    const double c[7] = {1e-3, 2e-5, 3e-7, 4.5, 5e-2, 6e-9, 7e-1};
    double g[3], sc[3];
    columnSums(Pa, nf, na, c, g, sc);
    for (int f = 0; f < nf; ++f) {
        double s = 0.0, a = 0.0;
        for (int r = 0; r < na; ++r) {
            s += P[f][r] * c[r];
            a += std::fabs(P[f][r] * c[r]);
        }
        EXPECT_NEAR(g[f], s, 1e-15 * a);
        EXPECT_NEAR(sc[f], a, 1e-15 * a);
    }
    const double v[3] = {0.25, 0.0, -2.0}, base[7] = {1, 2, 3, 4, 5, 6, 7};
    double out[7], out0[7];
    const double big = rowDots(Pa, nf, na, v, base, out);
    const double big0 = rowDots(Pa, nf, na, v, nullptr, out0);
    double want = 0.0, want0 = 0.0;
    for (int r = 0; r < na; ++r) {
        double d = 0.0;
        for (int f = 0; f < nf; ++f)
            d += P[f][r] * v[f];
        EXPECT_DOUBLE_EQ(out[r], base[r] + d);
        EXPECT_DOUBLE_EQ(out0[r], d);
        want = std::max(want, std::fabs(base[r] + d));
        want0 = std::max(want0, std::fabs(d));
    }
    EXPECT_DOUBLE_EQ(big, want);
    EXPECT_DOUBLE_EQ(big0, want0);
}
