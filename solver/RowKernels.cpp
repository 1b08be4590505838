#include "solver/RowKernels.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

// Vec4 values only pass between inlined helpers: no call's ABI depends on them.
#pragma GCC diagnostic ignored "-Wpsabi"

#define EQZ_ROW_KERNEL __attribute__((target_clones("arch=x86-64-v3", "default")))

namespace eqz {

namespace {

// exp(x) for |x| <= 708: x = k ln 2 + r with |r| <= ln 2 / 2, exp(r) by its
// Taylor series to degree 13 (the terms left out are below 1e-17), times 2^k.
inline double expReduced(double x)
{
    constexpr double kLog2e = 1.4426950408889634;
    constexpr double kLn2Hi = 6.93147180369123816490e-01; // trailing zeros: k * kLn2Hi is exact
    constexpr double kLn2Lo = 1.90821492927058770002e-10;
    constexpr double kShifter = 0x1.8p52;                 // adding it rounds to an integer
    const double kd = x * kLog2e + kShifter;
    const double k = kd - kShifter;
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    double p = 1.0 / 6227020800.0;
    p = p * r + 1.0 / 479001600.0;
    p = p * r + 1.0 / 39916800.0;
    p = p * r + 1.0 / 3628800.0;
    p = p * r + 1.0 / 362880.0;
    p = p * r + 1.0 / 40320.0;
    p = p * r + 1.0 / 5040.0;
    p = p * r + 1.0 / 720.0;
    p = p * r + 1.0 / 120.0;
    p = p * r + 1.0 / 24.0;
    p = p * r + 1.0 / 6.0;
    p = p * r + 0.5;
    p = p * r + 1.0;
    p = p * r + 1.0;
    // unsigned: out of range the bits are garbage, never undefined
    const uint64_t ki = std::bit_cast<uint64_t>(kd) - std::bit_cast<uint64_t>(kShifter);
    return p * std::bit_cast<double>((ki + 1023) << 52);
}

// exp(t) - 1 for |t| <= 1e-4 by its Taylor series: the terms left out are
// below a unit in the last place.
inline double expm1Series(double t) { return t * (1.0 + 0.5 * t * (1.0 + t / 3.0 * (1.0 + 0.25 * t))); }

// Four doubles as one value (two SSE2 registers, or one AVX2 register);
// always inlined, so no call passes one.
using Vec4 = double __attribute__((vector_size(32)));
[[gnu::always_inline]] inline Vec4 load4(const double* p)
{
    Vec4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
[[gnu::always_inline]] inline void store4(double* p, Vec4 v) { std::memcpy(p, &v, sizeof v); }

} // namespace

EQZ_ROW_KERNEL bool expAll(const double* in, double* out, int n)
{
    int wide = 0;
#pragma omp simd reduction(| : wide)
    for (int i = 0; i < n; ++i) {
        // beyond the range (or NaN) the value is redone below
        wide |= !(std::fabs(in[i]) <= 708.0);
        out[i] = expReduced(in[i]);
    }
    if (!wide)
        return true;
    bool ok = true;
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(in[i]) <= 708.0)) {
            out[i] = std::exp(in[i]);
            ok &= std::isfinite(out[i]);
        }
    return ok;
}

namespace {

// columnSums with (Scale) or without the sums of |terms|; inlined into each
// compiled form of it.
template <bool Scale>
[[gnu::always_inline]] inline void columnSumsOf(const double (*Pa)[kMaxRows], int nf, int na, const double* c,
                                                double* g, double* scale)
{
    // four unknowns at a time: each c[r] is loaded once for them
    int f = 0;
    for (; f + 4 <= nf; f += 4) {
        const double *p0 = Pa[f], *p1 = Pa[f + 1], *p2 = Pa[f + 2], *p3 = Pa[f + 3];
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0, a0 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
#pragma omp simd reduction(+ : s0, s1, s2, s3, a0, a1, a2, a3)
        for (int r = 0; r < na; ++r) {
            const double t0 = p0[r] * c[r], t1 = p1[r] * c[r], t2 = p2[r] * c[r], t3 = p3[r] * c[r];
            s0 += t0;
            s1 += t1;
            s2 += t2;
            s3 += t3;
            if constexpr (Scale) {
                a0 += std::fabs(t0);
                a1 += std::fabs(t1);
                a2 += std::fabs(t2);
                a3 += std::fabs(t3);
            }
        }
        g[f] = s0;
        g[f + 1] = s1;
        g[f + 2] = s2;
        g[f + 3] = s3;
        if constexpr (Scale) {
            scale[f] = a0;
            scale[f + 1] = a1;
            scale[f + 2] = a2;
            scale[f + 3] = a3;
        }
    }
    for (; f < nf; ++f) {
        const double* p = Pa[f];
        double s = 0.0, a = 0.0;
#pragma omp simd reduction(+ : s, a)
        for (int r = 0; r < na; ++r) {
            const double t = p[r] * c[r];
            s += t;
            if constexpr (Scale)
                a += std::fabs(t);
        }
        g[f] = s;
        if constexpr (Scale)
            scale[f] = a;
    }
}

} // namespace

EQZ_ROW_KERNEL void columnSums(const double (*Pa)[kMaxRows], int nf, int na, const double* c, double* g,
                               double* scale)
{
    if (scale)
        columnSumsOf<true>(Pa, nf, na, c, g, scale);
    else
        columnSumsOf<false>(Pa, nf, na, c, g, scale);
}

EQZ_ROW_KERNEL double rowDots(const double (*Pa)[kMaxRows], int nf, int na, const double* v, const double* base,
                              double* out)
{
    // blocks of rows held in registers while the unknowns are summed: four
    // independent sums keep the multiply-adds flowing
    const Vec4 zero = {0.0, 0.0, 0.0, 0.0};
    Vec4 big = zero;
    auto start = [&](int r) { return base ? load4(base + r) : zero; };
    auto finish = [&](int r, Vec4 a) {
        store4(out + r, a);
        const Vec4 m = a < zero ? -a : a;
        big = m > big ? m : big;
    };
    int r = 0;
    for (; r + 16 <= na; r += 16) {
        Vec4 a0 = start(r), a1 = start(r + 4), a2 = start(r + 8), a3 = start(r + 12);
        for (int f = 0; f < nf; ++f) {
            const double* p = Pa[f] + r;
            const double vf = v[f];
            a0 += load4(p) * vf;
            a1 += load4(p + 4) * vf;
            a2 += load4(p + 8) * vf;
            a3 += load4(p + 12) * vf;
        }
        finish(r, a0);
        finish(r + 4, a1);
        finish(r + 8, a2);
        finish(r + 12, a3);
    }
    for (; r + 4 <= na; r += 4) {
        Vec4 a0 = start(r);
        for (int f = 0; f < nf; ++f)
            a0 += load4(Pa[f] + r) * v[f];
        finish(r, a0);
    }
    double m = std::max(std::max(big[0], big[1]), std::max(big[2], big[3]));
    for (; r < na; ++r) {
        double s = base ? base[r] : 0.0;
        for (int f = 0; f < nf; ++f)
            s += Pa[f][r] * v[f];
        out[r] = s;
        m = std::max(m, std::fabs(s));
    }
    return m;
}

EQZ_ROW_KERNEL double trialChange(double alpha, const double* q, const double* c, double* em, int n)
{
    double d = 0.0;
#pragma omp simd reduction(+ : d)
    for (int r = 0; r < n; ++r) {
        const double e = expm1Series(alpha * q[r]);
        em[r] = e;
        d += c[r] * e;
    }
    return d;
}

EQZ_ROW_KERNEL void growBy(double* c, const double* q, int n)
{
#pragma omp simd
    for (int r = 0; r < n; ++r)
        c[r] += c[r] * expm1Series(q[r]);
}

EQZ_ROW_KERNEL bool scaleBy(double* c, const double* em, int n)
{
    int far = 0;
#pragma omp simd reduction(| : far)
    for (int r = 0; r < n; ++r)
        far |= !((em[r] > -0.5) & (em[r] < 1.0)); // NaN too
    if (far)
        return false;
#pragma omp simd
    for (int r = 0; r < n; ++r)
        c[r] += c[r] * em[r];
    return true;
}

EQZ_ROW_KERNEL double sumOf(const double* v, int n)
{
    double s = 0.0;
#pragma omp simd reduction(+ : s)
    for (int r = 0; r < n; ++r)
        s += v[r];
    return s;
}

EQZ_ROW_KERNEL void pairSums(int n, const int* start, const uint16_t* row, const double* val, const double* c,
                             double* out)
{
    for (int k = 0; k < n; ++k) {
        // four partial sums: a long list is not one chain of dependent additions
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        int e = start[k];
        const int end = start[k + 1];
        for (; e + 4 <= end; e += 4) {
            s0 += val[e] * c[row[e]];
            s1 += val[e + 1] * c[row[e + 1]];
            s2 += val[e + 2] * c[row[e + 2]];
            s3 += val[e + 3] * c[row[e + 3]];
        }
        for (; e < end; ++e)
            s0 += val[e] * c[row[e]];
        out[k] = (s0 + s1) + (s2 + s3);
    }
}

} // namespace eqz
