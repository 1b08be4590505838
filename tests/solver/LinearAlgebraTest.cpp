// The kept factorisation that chord steps solve with: a second right side
// solved with the factors must give what a factorisation of its own gives,
// digit for digit, also when rows were exchanged on the way.
#include "solver/EqzModel.h"

#include <gtest/gtest.h>

#include <random>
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
