// The vectorised row passes against plain scalar arithmetic.
#include "solver/RowKernels.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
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
    static double Pa[kMaxVar][kRowsPadded];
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

namespace {

// A sparse problem: each row holds 1..perRow of the nf unknowns, with
// coefficients of both signs in the first column only (as H+), negative ones
// in every third, concentrations over many orders of magnitude.
struct Sparse {
    int nf, na;
    std::vector<double> c, v, base;
    static double Pa[kMaxVar][kRowsPadded];
    Sparse(int nf_, int na_, int perRow, unsigned seed) : nf(nf_), na(na_)
    {
        std::mt19937_64 rng(seed);
        std::uniform_int_distribution<int> col(0, nf - 1), count(1, perRow);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        for (int f = 0; f < nf; ++f)
            for (int r = 0; r < kMaxRows; ++r)
                Pa[f][r] = 0.0;
        for (int r = 0; r < na; ++r) {
            const int k = r < nf ? 1 : count(rng);
            for (int i = 0; i < k; ++i) {
                const int f = r < nf ? r : col(rng);
                const double m = 1.0 + std::floor(3.0 * std::fabs(u(rng)));
                Pa[f][r] = f == 0 ? std::round(4.0 * u(rng)) : f % 3 == 2 ? -m : m;
            }
            c.push_back(std::exp(-20.0 * std::fabs(u(rng))));
            base.push_back(10.0 * u(rng));
        }
        for (int f = 0; f < nf; ++f)
            v.push_back(f % 5 == 3 ? 0.0 : 3.0 * u(rng));
    }
};
double Sparse::Pa[kMaxVar][kRowsPadded];

} // namespace

// Short problems and long ones (whose passes may take the wide forms), dense
// and sparse (whose rows may be read by slot), with the tails of every group
// of rows.
TEST(RowKernels, RowPassesAsPlainLoopsOverEverySizeAndForm)
{
    struct Case {
        int nf, na, perRow;
        bool slots; // the slots put in use
    };
    const Case cases[] = {
        {2, 4, 2, false},    // a weak acid
        {3, 14, 3, false},   // a diagram's copper system
        {14, 150, 3, true},  // two registers of unknowns
        {5, 45, 3, false},   // three slots over five unknowns are not worth it
        {8, 61, 3, true},    // one register
        {25, 77, 4, true},   // four registers
        {14, 37, 14, false}, // dense
        {31, 300, 5, true},  // the largest
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.nf << " unknowns, " << k.na << " rows");
        Sparse s(k.nf, k.na, k.perRow, static_cast<unsigned>(k.nf * 1000 + k.na));
        const auto Pa = Sparse::Pa;
        bool oneSign[kMaxVar];
        for (int f = 0; f < k.nf; ++f) {
            bool pos = false, neg = false;
            for (int r = 0; r < k.na; ++r) {
                pos |= Pa[f][r] > 0.0;
                neg |= Pa[f][r] < 0.0;
            }
            oneSign[f] = !(pos && neg);
        }
        double g[kMaxVar], sc[kMaxVar], g1[kMaxVar], sc1[kMaxVar], g2[kMaxVar], h2[kMaxVar];
        columnSums(Pa, k.nf, k.na, s.c.data(), g, sc);
        columnSums(Pa, k.nf, k.na, s.c.data(), g1, sc1, oneSign);
        // two sets of weights at once: the concentrations and the base values
        columnSums2(Pa, k.nf, k.na, s.c.data(), s.base.data(), g2, h2);
        for (int f = 0; f < k.nf; ++f) {
            double want = 0.0, a = 0.0, wantB = 0.0, aB = 0.0;
            for (int r = 0; r < k.na; ++r) {
                want += Pa[f][r] * s.c[r];
                a += std::fabs(Pa[f][r] * s.c[r]);
                wantB += Pa[f][r] * s.base[r];
                aB += std::fabs(Pa[f][r] * s.base[r]);
            }
            EXPECT_NEAR(g[f], want, 1e-15 * a) << f;
            EXPECT_NEAR(sc[f], a, 1e-15 * a) << f;
            EXPECT_EQ(g1[f], g[f]) << f;
            EXPECT_EQ(sc1[f], oneSign[f] ? std::fabs(g[f]) : sc[f]) << f;
            EXPECT_NEAR(g2[f], want, 1e-15 * a) << f;
            EXPECT_NEAR(h2[f], wantB, 1e-15 * aB) << f;
        }

        static RowSlots slots;
        fillSlots(slots, Pa, k.nf, k.na);
        EXPECT_EQ(slots.n > 0, k.slots);
        std::vector<double> out(k.na), bySlots(k.na), out0(k.na), bySlots0(k.na);
        const double big = rowDots(Pa, k.nf, k.na, s.v.data(), s.base.data(), out.data());
        const double big0 = rowDots(Pa, k.nf, k.na, s.v.data(), nullptr, out0.data());
        const double bigS = rowDots(Pa, k.nf, k.na, s.v.data(), s.base.data(), bySlots.data(), &slots);
        const double bigS0 = rowDots(Pa, k.nf, k.na, s.v.data(), nullptr, bySlots0.data(), &slots);
        double want = 0.0;
        for (int r = 0; r < k.na; ++r) {
            double d = 0.0, a = std::fabs(s.base[r]);
            for (int f = 0; f < k.nf; ++f) {
                d += Pa[f][r] * s.v[f];
                a += std::fabs(Pa[f][r] * s.v[f]);
            }
            EXPECT_NEAR(out[r], s.base[r] + d, 1e-15 * a) << r;
            EXPECT_NEAR(out0[r], d, 1e-15 * a) << r;
            // the slots leave out only products that are zero
            EXPECT_EQ(bySlots[r], out[r]) << r;
            EXPECT_EQ(bySlots0[r], out0[r]) << r;
            want = std::max(want, std::fabs(out[r]));
        }
        EXPECT_EQ(big, want);
        EXPECT_EQ(bigS, big);
        EXPECT_EQ(bigS0, big0);

        // the passes over rows alone, by the same series and exponential
        std::vector<double> q(k.na), em(k.na), grown(s.c), e(k.na);
        for (int r = 0; r < k.na; ++r)
            q[r] = 1e-4 * std::sin(r + 0.5);
        double dWant = 0.0, sumWant = 0.0;
        for (int r = 0; r < k.na; ++r) {
            dWant += s.c[r] * std::expm1(0.5 * q[r]);
            sumWant += s.c[r];
        }
        // sums of positive terms: a rounding per term at most
        const double sumTol = k.na * 2.3e-16 * sumWant;
        EXPECT_NEAR(trialChange(0.5, q.data(), s.c.data(), em.data(), k.na), dWant, 1e-4 * sumTol);
        EXPECT_NEAR(sumOf(s.c.data(), k.na), sumWant, sumTol);
        growBy(grown.data(), q.data(), k.na);
        ASSERT_TRUE(expAll(out.data(), e.data(), k.na));
        for (int r = 0; r < k.na; ++r) {
            EXPECT_NEAR(em[r], std::expm1(0.5 * q[r]), 3e-16 * std::fabs(em[r])) << r;
            EXPECT_NEAR(grown[r], s.c[r] * std::exp(q[r]), 3e-16 * s.c[r]) << r;
            EXPECT_NEAR(e[r], std::exp(out[r]), 3e-16 * std::exp(out[r])) << r;
        }
    }
}

// The passes that read a small table by each row's index (a class of rows),
// over tables that fit the registers of the wide form (up to 8, 16 and 32
// values) and that do not, and over rows that fill its groups of eight or
// leave a tail: every value as the scalar arithmetic gives it, bit for bit.
TEST(RowKernels, PassesByIndexAsPlainLoops)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::mt19937_64 rng(41);
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    for (int nTable : {3, 8, 9, 16, 17, 32, 33, 64}) {
        for (int n : {4, 12, 16, 40, 152, 300}) {
            SCOPED_TRACE(testing::Message() << nTable << " classes, " << n << " rows");
            std::uniform_int_distribution<int> pick(0, nTable - 1);
            std::vector<double> table(nTable), base(n), v(n), out(n);
            std::vector<uint16_t> idx(n);
            for (double& t : table)
                t = u(rng);
            table[nTable - 1] = 0.0;
            for (int r = 0; r < n; ++r) {
                idx[r] = static_cast<uint16_t>(pick(rng));
                base[r] = u(rng);
                v[r] = std::exp(10.0 * u(rng));
            }
            subtractByIndex(base.data(), table.data(), nTable, idx.data(), out.data(), n);
            for (int r = 0; r < n; ++r)
                EXPECT_EQ(out[r], base[r] - table[idx[r]]) << r;
            multiplyByIndex(v.data(), table.data(), nTable, idx.data(), out.data(), n);
            for (int r = 0; r < n; ++r)
                EXPECT_EQ(out[r], v[r] * table[idx[r]]) << r;
            gatherByIndex(table.data(), nTable, idx.data(), out.data(), n);
            for (int r = 0; r < n; ++r)
                EXPECT_EQ(out[r], table[idx[r]]) << r;

            // sums of terms by slot, in slot order, each product rounded; a
            // slot past a row's terms (-0 on the zero entry) changes nothing,
            // not even a -0
            static double coef[kMaxComp][kMaxRows];
            static uint16_t col[kMaxComp][kMaxRows];
            const int nk = 4;
            std::vector<double> a(n), b(n);
            for (int r = 0; r < n; ++r) {
                a[r] = r % 7 == 0 ? -0.0 : u(rng);
                b[r] = r % 7 == 0 ? 0.0 : u(rng);
                const int terms = r % 5;
                for (int k = 0; k < nk; ++k) {
                    coef[k][r] = k < terms ? std::round(3.0 * u(rng)) : -0.0;
                    col[k][r] = static_cast<uint16_t>(k < terms ? pick(rng) : nTable - 1);
                }
            }
            gatheredRowSums(a.data(), b.data(), nk, coef, col, table.data(), nTable, 2.5, out.data(), n);
            for (int r = 0; r < n; ++r) {
                volatile double w = a[r] - b[r]; // each product and sum rounded as written
                for (int k = 0; k < nk; ++k) {
                    volatile double t = coef[k][r] * table[col[k][r]];
                    w = w + t;
                }
                const double want = w / 2.5;
                EXPECT_EQ(std::bit_cast<uint64_t>(out[r]), std::bit_cast<uint64_t>(want)) << r;
            }

            // c gamma by class: true while every row has its class's ln gamma
            // and, where that is not 0, gamma and the product are in range
            std::vector<double> lnCls(nTable), gCls(nTable), c(n), lnG(n);
            for (int k = 0; k < nTable; ++k) {
                lnCls[k] = k == nTable - 1 ? 0.0 : u(rng);
                gCls[k] = std::exp(lnCls[k]);
            }
            for (int r = 0; r < n; ++r) {
                c[r] = std::exp(-30.0 * std::fabs(u(rng)));
                lnG[r] = lnCls[idx[r]];
            }
            EXPECT_TRUE(classProducts(c.data(), lnG.data(), gCls.data(), lnCls.data(), nTable, idx.data(),
                                      out.data(), n));
            for (int r = 0; r < n; ++r)
                EXPECT_EQ(out[r], c[r] * gCls[idx[r]]) << r;
            struct Odd {
                const char* what;
                std::function<void(int r)> make;
                bool holds;
            };
            // (the row put in class 0, which has a coefficient)
            auto inClass0 = [&](int r) {
                idx[r] = 0;
                lnG[r] = lnCls[0];
            };
            const Odd odds[] = {
                {"a row's own ln gamma", [&](int r) { lnG[r] += 1e-3; }, false},
                {"a gamma not finite", [&](int r) { inClass0(r), gCls[0] = inf; }, false},
                {"a product below the normal range", [&](int r) { inClass0(r), c[r] = 1e-310; }, false},
                // a class without a coefficient: the concentration as it is
                {"a tiny concentration of gamma 1",
                 [&](int r) {
                     idx[r] = static_cast<uint16_t>(nTable - 1);
                     lnG[r] = 0.0;
                     c[r] = 1e-310;
                 },
                 true},
            };
            for (const Odd& o : odds) {
                for (int r : {0, n - 1}) {
                    const auto c0 = c, lnG0 = lnG, g0 = gCls;
                    const auto idx0 = idx;
                    o.make(r);
                    EXPECT_EQ(classProducts(c.data(), lnG.data(), gCls.data(), lnCls.data(), nTable, idx.data(),
                                            out.data(), n),
                              o.holds)
                        << o.what << ", row " << r;
                    c = c0, lnG = lnG0, gCls = g0, idx = idx0;
                }
            }
        }
    }
}

// sum w c over the rows with w not 0, whatever c is where w is 0.
TEST(RowKernels, MaskedDotLeavesOutTheRowsOfWeightZero)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    for (int n : {4, 8, 152}) {
        std::vector<double> w(n), c(n), out(n);
        double want = 0.0, size = 0.0;
        for (int r = 0; r < n; ++r) {
            w[r] = r % 3 == 0 ? 0.0 : (r % 5) * (r % 5);
            c[r] = r % 3 == 0 ? (r % 2 ? inf : nan) : std::exp(-0.3 * r);
            if (w[r] != 0.0) {
                want += w[r] * c[r];
                size += std::fabs(w[r] * c[r]);
            }
        }
        EXPECT_NEAR(maskedDot(w.data(), c.data(), n), want, 1e-15 * size) << n;
        EXPECT_NEAR(maskedDot(w.data(), c.data(), n, out.data()), want, 1e-15 * size) << n;
        for (int r = 0; r < n; ++r)
            EXPECT_EQ(out[r], w[r] != 0.0 ? w[r] * c[r] : 0.0) << r;
    }
}
