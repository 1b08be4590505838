// Pivoted QR, the regularised solve and the Levenberg-Marquardt parameter, checked against
// direct dense algebra.
#include "optimisation/LMFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

LMMatrix randomMatrix(int m, int n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    LMMatrix a(n, std::vector<double>(m));
    for (auto& column : a)
        for (double& v : column)
            v = u(gen);
    return a;
}

struct Factored {
    LMMatrix a;
    std::vector<int> ipvt;
    std::vector<double> rdiag, acnorm;
};

Factored factor(LMMatrix a)
{
    const int n = int(a.size()), m = int(a[0].size());
    Factored f{std::move(a), std::vector<int>(n), std::vector<double>(n), std::vector<double>(n)};
    std::vector<double> wa(n);
    QRFactor(m, n, f.a, true, f.ipvt, f.rdiag, f.acnorm, wa);
    return f;
}

// Applies the Householder reflections of a factored matrix to v: v := Q^T v.
void applyQt(const LMMatrix& h, int n, std::vector<double>& v)
{
    const int m = int(v.size());
    for (int j = 0; j < n; ++j) {
        if (h[j][j] == 0.0)
            continue;
        double s = 0;
        for (int i = j; i < m; ++i)
            s += h[j][i] * v[i];
        for (int i = j; i < m; ++i)
            v[i] -= s / h[j][j] * h[j][i];
    }
}

// Solves the small dense system g y = r by Gaussian elimination with partial pivoting.
std::vector<double> denseSolve(std::vector<std::vector<double>> g, std::vector<double> r)
{
    const int n = int(r.size());
    for (int c = 0; c < n; ++c) {
        int p = c;
        for (int i = c + 1; i < n; ++i)
            if (std::fabs(g[i][c]) > std::fabs(g[p][c]))
                p = i;
        std::swap(g[p], g[c]);
        std::swap(r[p], r[c]);
        for (int i = c + 1; i < n; ++i) {
            const double t = g[i][c] / g[c][c];
            for (int k = c; k < n; ++k)
                g[i][k] -= t * g[c][k];
            r[i] -= t * r[c];
        }
    }
    std::vector<double> y(n);
    for (int i = n - 1; i >= 0; --i) {
        double s = r[i];
        for (int k = i + 1; k < n; ++k)
            s -= g[i][k] * y[k];
        y[i] = s / g[i][i];
    }
    return y;
}

// (A^T A + D^2) x = A^T b, the normal equations of the regularised problem.
std::vector<double> normalEquations(const LMMatrix& a, const std::vector<double>& b, const std::vector<double>& d)
{
    const int n = int(a.size()), m = int(b.size());
    std::vector<std::vector<double>> g(n, std::vector<double>(n));
    std::vector<double> r(n);
    for (int k = 0; k < n; ++k) {
        for (int l = 0; l < n; ++l)
            for (int i = 0; i < m; ++i)
                g[k][l] += a[k][i] * a[l][i];
        g[k][k] += d[k] * d[k];
        for (int i = 0; i < m; ++i)
            r[k] += a[k][i] * b[i];
    }
    return denseSolve(g, r);
}

// Factors a, forms qtb and puts rdiag back on the diagonal, as the minimiser does.
std::vector<double> prepare(Factored& f, std::vector<double> b)
{
    const int n = int(f.a.size());
    applyQt(f.a, n, b);
    for (int j = 0; j < n; ++j)
        f.a[j][j] = f.rdiag[j];
    b.resize(n);
    return b;
}

TEST(QRFactor, ReconstructsTheMatrixWithNonIncreasingDiagonal)
{
    for (auto [m, n, seed] : {std::tuple{7, 4, 1u}, {10, 10, 2u}, {30, 6, 3u}, {5, 1, 4u}}) {
        const LMMatrix a = randomMatrix(m, n, seed);
        const Factored f = factor(a);
        for (int j = 0; j < n; ++j) {
            double norm = 0;
            for (double v : a[j])
                norm += v * v;
            EXPECT_NEAR(f.acnorm[j], std::sqrt(norm), 1E-14);
            if (j > 0)
                EXPECT_LE(std::fabs(f.rdiag[j]), std::fabs(f.rdiag[j - 1]) * (1 + 1E-14)) << m << "x" << n;
        }
        // Q^T (A P) = [R; 0]: column j of the permuted A gives R's column j.
        for (int j = 0; j < n; ++j) {
            std::vector<double> col = a[f.ipvt[j]];
            applyQt(f.a, n, col);
            for (int i = 0; i < m; ++i) {
                const double expected = i < j ? f.a[j][i] : i == j ? f.rdiag[j] : 0.0;
                EXPECT_NEAR(col[i], expected, 1E-13) << m << "x" << n << " (" << i << ", " << j << ")";
            }
        }
    }
}

TEST(QRFactor, TiesKeepTheEarlierColumnAndAZeroColumnGoesLast)
{
    // Columns 0 and 1 have the same norm; column 2 is 0.
    LMMatrix a = {{3, 4, 0}, {0, 0, 5}, {0, 0, 0}};
    Factored f = factor(a);
    EXPECT_EQ(f.ipvt, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(f.acnorm[2], 0.0);
    EXPECT_EQ(f.rdiag[2], 0.0);
    EXPECT_NEAR(std::fabs(f.rdiag[0]), 5.0, 1E-15);
    EXPECT_NEAR(std::fabs(f.rdiag[1]), 5.0, 1E-15);
    // A strictly larger later column is taken first.
    f = factor({{1, 0}, {0, 2}});
    EXPECT_EQ(f.ipvt, (std::vector<int>{1, 0}));
}

// The pivot order a greedy choice by the true remaining column norms gives (long double).
std::vector<int> greedyOrder(const LMMatrix& a)
{
    const int n = int(a.size()), m = int(a[0].size());
    std::vector<std::vector<long double>> cols;
    for (const auto& c : a)
        cols.emplace_back(c.begin(), c.end());
    std::vector<int> order, left;
    for (int k = 0; k < n; ++k)
        left.push_back(k);
    auto norm2 = [&](const std::vector<long double>& v) {
        long double s = 0;
        for (long double e : v)
            s += e * e;
        return s;
    };
    while (!left.empty()) {
        auto best = left.begin();
        for (auto it = left.begin(); it != left.end(); ++it)
            if (norm2(cols[*it]) > norm2(cols[*best]))
                best = it;
        const int k = *best;
        left.erase(best);
        order.push_back(k);
        const long double nk = norm2(cols[k]);
        for (int other : left) {
            long double dot = 0;
            for (int i = 0; i < m; ++i)
                dot += cols[other][i] * cols[k][i];
            for (int i = 0; i < m; ++i)
                cols[other][i] -= dot / nk * cols[k][i];
        }
    }
    return order;
}

TEST(QRFactor, RecomputesANormThatHasLostItsAccuracy)
{
    // Column 1 is column 0 plus a tiny independent part: down-dating its norm cancels to
    // noise, and only the recomputed norm puts the columns in the right order against a
    // third small column.
    const int m = 6;
    for (double tiny : {1E-8, 3E-9, 1E-9})
        for (double third : {5E-8, 5E-9, 5E-10}) {
            LMMatrix a(3, std::vector<double>(m));
            for (int i = 0; i < m; ++i) {
                a[0][i] = 1.0 + i;
                a[1][i] = 1.0 + i + (i == 2 ? tiny : 0.0);
                a[2][i] = third * (i % 2 == 0 ? 1 : -1);
            }
            std::swap(a[0], a[1]); // the larger of the two first, so that column 0 pivots first
            const Factored f = factor(a);
            EXPECT_EQ(f.ipvt, greedyOrder(a)) << tiny << " " << third;
        }
}

TEST(QRSolve, MatchesTheRegularisedNormalEquations)
{
    for (auto [m, n, seed, dscale] : {std::tuple{8, 3, 11u, 0.5}, {12, 5, 12u, 0.0}, {6, 6, 13u, 2.0}}) {
        const LMMatrix a = randomMatrix(m, n, seed);
        const std::vector<double> b = randomMatrix(m, 1, seed + 100)[0];
        std::vector<double> d(n);
        for (int k = 0; k < n; ++k)
            d[k] = dscale * (1.0 + 0.3 * k);
        Factored f = factor(a);
        const std::vector<double> qtb = prepare(f, b);
        std::vector<double> x(n), sdiag(n), wa(n);
        QRSolve(n, f.a, f.ipvt, d, qtb, x, sdiag, wa);
        const std::vector<double> expected = normalEquations(a, b, d);
        for (int k = 0; k < n; ++k)
            EXPECT_NEAR(x[k], expected[k], 1E-10 * (1 + std::fabs(expected[k]))) << m << "x" << n << " k " << k;
        // R's upper triangle and diagonal are left as they were.
        for (int j = 0; j < n; ++j)
            EXPECT_EQ(f.a[j][j], f.rdiag[j]);
    }
}

struct ParameterCase {
    std::vector<double> x, sdiag;
    double par;
};

ParameterCase parameter(const LMMatrix& a, const std::vector<double>& b, const std::vector<double>& diag,
                        double delta, double par0 = 0.0)
{
    const int n = int(a.size());
    Factored f = factor(a);
    const std::vector<double> qtb = prepare(f, b);
    ParameterCase c{std::vector<double>(n), std::vector<double>(n), par0};
    std::vector<double> wa1(n), wa2(n);
    LMParameter(n, f.a, f.ipvt, diag, qtb, delta, c.par, c.x, c.sdiag, wa1, wa2);
    return c;
}

double scaledNorm(const std::vector<double>& diag, const std::vector<double>& x)
{
    double s = 0;
    for (std::size_t j = 0; j < x.size(); ++j)
        s += diag[j] * diag[j] * x[j] * x[j];
    return std::sqrt(s);
}

TEST(LMParameter, StepLiesWithinTenPercentOfTheBoundWhenParIsPositive)
{
    const LMMatrix a = randomMatrix(10, 4, 21);
    const std::vector<double> b = randomMatrix(10, 1, 22)[0];
    const std::vector<double> diag = {1.0, 2.0, 0.5, 1.5};
    const std::vector<double> full = normalEquations(a, b, {0, 0, 0, 0});
    const double gnNorm = scaledNorm(diag, full);
    for (double fraction : {0.5, 0.1, 0.01, 1E-4}) {
        const double delta = fraction * gnNorm;
        const ParameterCase c = parameter(a, b, diag, delta);
        EXPECT_GT(c.par, 0.0) << fraction;
        EXPECT_NEAR(scaledNorm(diag, c.x), delta, 0.1 * delta) << fraction;
        // The step solves the problem regularised by sqrt(par) * diag.
        std::vector<double> d(4);
        for (int k = 0; k < 4; ++k)
            d[k] = std::sqrt(c.par) * diag[k];
        const std::vector<double> expected = normalEquations(a, b, d);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(c.x[k], expected[k], 1E-9 * (1 + std::fabs(expected[k])));
    }
}

TEST(LMParameter, EdgeCases)
{
    const LMMatrix a = randomMatrix(10, 3, 31);
    const std::vector<double> b = randomMatrix(10, 1, 32)[0];
    const std::vector<double> diag = {1, 1, 1};
    const std::vector<double> gaussNewton = normalEquations(a, b, {0, 0, 0});

    // The Gauss-Newton step fits inside the bound: par 0 and that step, whatever par was.
    ParameterCase c = parameter(a, b, diag, 10 * scaledNorm(diag, gaussNewton), 5.0);
    EXPECT_EQ(c.par, 0.0);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(c.x[k], gaussNewton[k], 1E-12);

    // A zero gradient: x = 0 and par = 0 at once.
    c = parameter(a, std::vector<double>(10, 0.0), diag, 1.0, 3.0);
    EXPECT_EQ(c.par, 0.0);
    EXPECT_EQ(c.x, (std::vector<double>{0, 0, 0}));

    // A parameter without effect (zero column): its component of the step stays 0.
    LMMatrix withZero = a;
    withZero[1].assign(10, 0.0);
    c = parameter(withZero, b, diag, 1E-3);
    EXPECT_EQ(c.x[1], 0.0);
    EXPECT_TRUE(std::isfinite(c.x[0]) && std::isfinite(c.x[2]));
    EXPECT_GT(c.par, 0.0);
    EXPECT_NEAR(scaledNorm(diag, c.x), 1E-3, 1E-4);
}

TEST(MinMaxHelpers, FollowTheirTieRules)
{
    EXPECT_EQ(MinDbl(2, 3), 2);
    EXPECT_EQ(MinDbl(3, 2), 2);
    EXPECT_EQ(MaxDbl(2, 3), 3);
    EXPECT_EQ(MaxDbl(3, 2), 3);
    EXPECT_EQ(MinShort(4, -1), -1);
    // With a value that is no number, MinDbl keeps a (a >= b fails), MaxDbl takes b.
    EXPECT_EQ(MinDbl(1.0, NAN), 1.0);
    EXPECT_TRUE(std::isnan(MaxDbl(1.0, NAN)));
}

} // namespace
