// The kept factorisation that chord steps solve with: a second right side
// solved with the factors must give what a factorisation of its own gives,
// digit for digit, also when rows were exchanged on the way; and the LDL' of
// positive definite systems.
#include "solver/EqzModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

TEST(LinearAlgebra, KeptFactorsSolveASecondRightSideAsAFreshFactorisation)
{
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    int exchanged = 0;
    for (int m = 1; m <= 31; ++m) {
        std::vector<double> A(m * m), M, M2, b1(m), b2(m), x2;
        std::vector<int> piv(m), piv2(m);
        for (double& v : A)
            v = u(rng);
        for (int i = 0; i < m; ++i) {
            b1[i] = u(rng);
            b2[i] = u(rng);
        }
        M = A;
        ASSERT_TRUE(eqz::luSolve(M.data(), b1.data(), m, piv.data())) << m;
        for (int k = 0; k < m; ++k)
            exchanged += piv[k] != k;
        M2 = A;
        x2 = b2;
        ASSERT_TRUE(eqz::luSolve(M2.data(), x2.data(), m, piv2.data())) << m;
        eqz::luResolve(M.data(), piv.data(), b2.data(), m);
        for (int i = 0; i < m; ++i)
            EXPECT_EQ(b2[i], x2[i]) << "size " << m << " row " << i;
    }
    EXPECT_GT(exchanged, 100); // the case that matters: rows exchanged
}

// LDL' of symmetric positive definite matrices (B'B + I, some entries zero):
// the solution meets the system to rounding, and the kept factors solve a
// second right side to the same digits; an indefinite matrix is refused.
TEST(LinearAlgebra, LdltSolvesPositiveDefiniteSystemsAndRefusesIndefiniteOnes)
{
    std::mt19937_64 rng(9);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int m = 1; m <= 31; ++m) {
        std::vector<double> B(m * m), A(m * m, 0.0);
        for (double& v : B)
            v = u(rng) < -0.5 ? 0.0 : u(rng);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j) {
                for (int k = 0; k < m; ++k)
                    A[i * m + j] += B[k * m + i] * B[k * m + j];
                A[i * m + j] += i == j ? 1.0 : 0.0;
            }
        std::vector<double> b(m), b2(m), M = A;
        for (int i = 0; i < m; ++i) {
            b[i] = u(rng);
            b2[i] = u(rng);
        }
        std::vector<double> x = b, x2 = b2;
        double ratio = 0.0;
        ASSERT_TRUE(eqz::ldltSolve(M.data(), x.data(), m, &ratio)) << m;
        EXPECT_GT(ratio, 0.0);
        EXPECT_LE(ratio, 1.0);
        eqz::ldltResolve(M.data(), x2.data(), m);
        for (const auto& [xs, bs] : {std::pair{&x, &b}, std::pair{&x2, &b2}})
            for (int i = 0; i < m; ++i) {
                double r = -(*bs)[i], size = std::fabs((*bs)[i]);
                for (int j = 0; j < m; ++j) {
                    r += A[i * m + j] * (*xs)[j];
                    size += std::fabs(A[i * m + j] * (*xs)[j]);
                }
                EXPECT_LE(std::fabs(r), 1e-13 * size) << "size " << m << " row " << i;
            }
    }
    // symmetric but indefinite: eigenvalues 3 and -1
    std::vector<double> S = {1, 2, 2, 1}, y = {1, 1};
    EXPECT_FALSE(eqz::ldltSolve(S.data(), y.data(), 2, nullptr));
}

// Every size the LDL' has code of its own for, and beyond: it reads only the
// lower triangle (NaN above it), solves as LU does, leaves L below the
// diagonal and the same L transposed above it, and refuses an indefinite
// matrix, a NaN entry and a right side that makes the solution infinite.
TEST(LinearAlgebra, LdltOfEverySizeMatchesLuAndRefusesWhatItCannotSolve)
{
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int m = 1; m <= 31; ++m) {
        std::vector<double> B(m * m), A(m * m, 0.0), b(m);
        for (double& v : B)
            v = u(rng);
        for (int i = 0; i < m; ++i) {
            b[i] = u(rng);
            for (int j = 0; j < m; ++j) {
                for (int k = 0; k < m; ++k)
                    A[i * m + j] += B[k * m + i] * B[k * m + j];
                A[i * m + j] += i == j ? 0.5 : 0.0;
            }
        }
        const auto lowerOnly = [&](std::vector<double> S) {
            for (int i = 0; i < m; ++i)
                for (int j = i + 1; j < m; ++j)
                    S[i * m + j] = nan;
            return S;
        };
        std::vector<double> M = lowerOnly(A), x = b, L = A, xl = b;
        std::vector<int> piv(m);
        ASSERT_TRUE(eqz::ldltSolve(M.data(), x.data(), m, nullptr)) << m;
        ASSERT_TRUE(eqz::luSolve(L.data(), xl.data(), m, piv.data())) << m;
        double size = 0.0;
        for (double v : xl)
            size = std::max(size, std::fabs(v));
        for (int i = 0; i < m; ++i) {
            EXPECT_NEAR(x[i], xl[i], 1e-11 * size) << "size " << m << " row " << i;
            for (int j = 0; j < i; ++j)
                EXPECT_EQ(M[i * m + j], M[j * m + i]) << "size " << m << " entry " << i << "," << j;
        }

        std::vector<double> indefinite = lowerOnly(A), y = b;
        indefinite[(m - 1) * m + m - 1] = -0.5;
        EXPECT_FALSE(eqz::ldltSolve(indefinite.data(), y.data(), m, nullptr)) << m;
        std::vector<double> withNan = lowerOnly(A);
        withNan[(m - 1) * m] = m > 1 ? nan : withNan[0];
        y = b;
        if (m > 1)
            EXPECT_FALSE(eqz::ldltSolve(withNan.data(), y.data(), m, nullptr)) << m;
        std::vector<double> M2 = lowerOnly(A);
        y = b;
        y[m / 2] = std::numeric_limits<double>::infinity();
        EXPECT_FALSE(eqz::ldltSolve(M2.data(), y.data(), m, nullptr)) << m;
    }
}
