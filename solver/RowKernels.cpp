#include "solver/RowKernels.h"

#include <bit>
#include <cmath>
#include <cstdint>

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

EQZ_ROW_KERNEL void columnSums(const double (*Pa)[kMaxRows], int nf, int na, const double* c, double* g,
                               double* scale)
{
    for (int f = 0; f < nf; ++f) {
        const double* p = Pa[f];
        double s = 0.0, a = 0.0;
#pragma omp simd reduction(+ : s, a)
        for (int r = 0; r < na; ++r) {
            const double t = p[r] * c[r];
            s += t;
            a += std::fabs(t);
        }
        g[f] = s;
        scale[f] = a;
    }
}

EQZ_ROW_KERNEL double rowDots(const double (*Pa)[kMaxRows], int nf, int na, const double* v, const double* base,
                              double* out)
{
    for (int r = 0; r < na; ++r)
        out[r] = base ? base[r] : 0.0;
    for (int f = 0; f < nf; ++f) {
        const double vf = v[f];
        if (vf == 0.0)
            continue;
        const double* p = Pa[f];
#pragma omp simd
        for (int r = 0; r < na; ++r)
            out[r] += p[r] * vf;
    }
    double big = 0.0;
#pragma omp simd reduction(max : big)
    for (int r = 0; r < na; ++r)
        big = std::max(big, std::fabs(out[r]));
    return big;
}

} // namespace eqz
