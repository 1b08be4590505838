#include "solver/RowKernels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

// Vec4/Vec8 values only pass between inlined helpers: no call's ABI depends on them.
#pragma GCC diagnostic ignored "-Wpsabi"

// Each pass is compiled for processors with AVX2 and FMA and for the rest,
// and the loader picks one (the narrow forms). Where the processor has
// AVX-512, the long passes run a wide form of their own instead: twice the
// doubles per register and load, and permutes over registers; over a few
// rows its set-up costs more than it saves.
#define EQZ_NARROW_KERNEL __attribute__((target_clones("arch=x86-64-v3", "default")))
#define EQZ_WIDE_KERNEL __attribute__((target("arch=x86-64-v4")))

namespace eqz {

namespace {

constexpr int kWideRows = 32;

// Read once at start-up (false before: the narrow forms serve), so that the
// test costs the short passes nothing but a load.
const bool kWideHere = (__builtin_cpu_init(), __builtin_cpu_supports("x86-64-v4"));

// Whether a pass over n rows takes its wide form.
inline bool wide(int n) { return n >= kWideRows && kWideHere; }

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
inline double expm1Series(double t) { return t * (1.0 + 0.5 * t * (1.0 + t * (1.0 / 3.0) * (1.0 + 0.25 * t))); }

// Four doubles as one value (two SSE2 registers, or one AVX2 register), and
// eight (one AVX-512 register); always inlined, so no call passes one.
using Vec4 = double __attribute__((vector_size(32)));
using Vec8 = double __attribute__((vector_size(64)));
using Bits4 = uint64_t __attribute__((vector_size(32)));
using Bits8 = uint64_t __attribute__((vector_size(64)));
template <typename V>
[[gnu::always_inline]] inline V load(const double* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename V>
[[gnu::always_inline]] inline void store(double* p, V v)
{
    std::memcpy(p, &v, sizeof v);
}
// |v| by clearing the sign bits
[[gnu::always_inline]] inline Vec8 abs8(Vec8 v) { return (Vec8)((Bits8)v & (~Bits8{} >> 1)); }
[[gnu::always_inline]] inline Vec4 abs4(Vec4 v) { return (Vec4)((Bits4)v & (~Bits4{} >> 1)); }
[[gnu::always_inline]] inline double sum8(Vec8 v)
{
    return ((v[0] + v[4]) + (v[2] + v[6])) + ((v[1] + v[5]) + (v[3] + v[7]));
}
[[gnu::always_inline]] inline double sum4(Vec4 v) { return (v[0] + v[2]) + (v[1] + v[3]); }

[[gnu::always_inline]] inline bool expAllOf(const double* in, double* out, int n)
{
    // as wide as a double: four to a vector, so that four rows are one
    int64_t far = 0;
#pragma omp simd reduction(| : far)
    for (int i = 0; i < n; ++i) {
        // beyond the range (or NaN) the value is redone below
        far |= !(std::fabs(in[i]) <= 708.0);
        out[i] = expReduced(in[i]);
    }
    if (!far)
        return true;
    bool ok = true;
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(in[i]) <= 708.0)) {
            out[i] = std::exp(in[i]);
            ok &= std::isfinite(out[i]);
        }
    return ok;
}

EQZ_WIDE_KERNEL bool expAllWide(const double* in, double* out, int n) { return expAllOf(in, out, n); }

// columnSums with (Scale) or without the sums of |terms|; inlined into each
// compiled form of it.
template <bool Scale>
[[gnu::always_inline]] inline void columnSumsOf(const double (*Pa)[kRowsPadded], int nf, int na, const double* c,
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

// The rest of a wide column sum from row r on: a group of eight, of four,
// then one by one.
template <bool Abs>
[[gnu::always_inline]] inline double columnTail(Vec8 s, const double* p, int r, int na, const double* c)
{
    if (r + 8 <= na) {
        const Vec8 t = load<Vec8>(p + r) * load<Vec8>(c + r);
        s += Abs ? abs8(t) : t;
        r += 8;
    }
    double sum = sum8(s);
    if (r + 4 <= na) {
        const Vec4 t = load<Vec4>(p + r) * load<Vec4>(c + r);
        sum += sum4(Abs ? abs4(t) : t);
        r += 4;
    }
    for (; r < na; ++r)
        sum += Abs ? std::fabs(p[r] * c[r]) : p[r] * c[r];
    return sum;
}

// sum_r p[r] c[r] (Abs: of |p[r] c[r]|), sixteen rows at a time.
template <bool Abs>
[[gnu::always_inline]] inline double columnOf(const double* p, int na, const double* c)
{
    Vec8 s0 = {}, s1 = {};
    int r = 0;
    for (; r + 16 <= na; r += 16) {
        const Vec8 t0 = load<Vec8>(p + r) * load<Vec8>(c + r), t1 = load<Vec8>(p + r + 8) * load<Vec8>(c + r + 8);
        s0 += Abs ? abs8(t0) : t0;
        s1 += Abs ? abs8(t1) : t1;
    }
    return columnTail<Abs>(s0 + s1, p, r, na, c);
}

// The wide columnSums: four unknowns at a time over sixteen rows, eight
// independent sums that keep the multiply-adds flowing; the scale summed
// only for the columns of both signs.
EQZ_WIDE_KERNEL void columnSumsWide(const double (*Pa)[kRowsPadded], int nf, int na, const double* c, double* g,
                                    double* scale, const bool* oneSign)
{
    int f = 0;
    for (; f + 4 <= nf; f += 4) {
        const double* p[4] = {Pa[f], Pa[f + 1], Pa[f + 2], Pa[f + 3]};
        Vec8 s[4] = {}, u[4] = {};
        int r = 0;
        for (; r + 16 <= na; r += 16) {
            const Vec8 c0 = load<Vec8>(c + r), c1 = load<Vec8>(c + r + 8);
#pragma GCC unroll 4
            for (int i = 0; i < 4; ++i) {
                s[i] += load<Vec8>(p[i] + r) * c0;
                u[i] += load<Vec8>(p[i] + r + 8) * c1;
            }
        }
        // the rest as in columnTail, each c loaded once for the four
        if (r + 8 <= na) {
            const Vec8 c0 = load<Vec8>(c + r);
#pragma GCC unroll 4
            for (int i = 0; i < 4; ++i)
                s[i] += load<Vec8>(p[i] + r) * c0;
            r += 8;
        }
        double sum[4];
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i)
            sum[i] = sum8(s[i] + u[i]);
        if (r + 4 <= na) {
            const Vec4 c0 = load<Vec4>(c + r);
#pragma GCC unroll 4
            for (int i = 0; i < 4; ++i)
                sum[i] += sum4(load<Vec4>(p[i] + r) * c0);
            r += 4;
        }
        for (; r < na; ++r)
#pragma GCC unroll 4
            for (int i = 0; i < 4; ++i)
                sum[i] += p[i][r] * c[r];
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i)
            g[f + i] = sum[i];
    }
    for (; f < nf; ++f)
        g[f] = columnOf<false>(Pa[f], na, c);
    if (scale)
        for (f = 0; f < nf; ++f)
            scale[f] = oneSign && oneSign[f] ? std::fabs(g[f]) : columnOf<true>(Pa[f], na, c);
}

[[gnu::always_inline]] inline double rowDotsOf(const double (*Pa)[kRowsPadded], int nf, int na, const double* v,
                                               const double* base, double* out)
{
    // blocks of rows held in registers while the unknowns are summed: four
    // independent sums keep the multiply-adds flowing
    const Vec4 zero = {0.0, 0.0, 0.0, 0.0};
    Vec4 big = zero;
    auto start = [&](int r) { return base ? load<Vec4>(base + r) : zero; };
    auto finish = [&](int r, Vec4 a) {
        store<Vec4>(out + r, a);
        const Vec4 m = a < zero ? -a : a;
        big = m > big ? m : big;
    };
    int r = 0;
    for (; r + 16 <= na; r += 16) {
        Vec4 a0 = start(r), a1 = start(r + 4), a2 = start(r + 8), a3 = start(r + 12);
        for (int f = 0; f < nf; ++f) {
            const double* p = Pa[f] + r;
            const double vf = v[f];
            a0 += load<Vec4>(p) * vf;
            a1 += load<Vec4>(p + 4) * vf;
            a2 += load<Vec4>(p + 8) * vf;
            a3 += load<Vec4>(p + 12) * vf;
        }
        finish(r, a0);
        finish(r + 4, a1);
        finish(r + 8, a2);
        finish(r + 12, a3);
    }
    for (; r + 4 <= na; r += 4) {
        Vec4 a0 = start(r);
        for (int f = 0; f < nf; ++f)
            a0 += load<Vec4>(Pa[f] + r) * v[f];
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

// v[col] for eight columns below 8 Tables: a permute over the registers
// holding v, in place of a load from memory per row and slot.
template <int Tables>
EQZ_WIDE_KERNEL [[gnu::always_inline]] inline Vec8 pick(const __m512d* t, const uint16_t* col)
{
    const __m512i i = _mm512_cvtepu16_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(col)));
    if constexpr (Tables == 1)
        return _mm512_permutexvar_pd(i, t[0]);
    else if constexpr (Tables == 2)
        return _mm512_permutex2var_pd(t[0], i, t[1]);
    else
        return _mm512_mask_blend_pd(_mm512_test_epi64_mask(i, _mm512_set1_epi64(16)), _mm512_permutex2var_pd(t[0], i, t[1]),
                                    _mm512_permutex2var_pd(t[2], i, t[3]));
}

template <int Tables>
EQZ_WIDE_KERNEL [[gnu::always_inline]] inline double rowDotsBy(const RowSlots& sl, int nf, int na, const double* v, const double* base,
                                               double* out)
{
    alignas(64) double tab[8 * Tables] = {};
    for (int f = 0; f < nf; ++f)
        tab[f] = v[f];
    __m512d t[Tables];
    for (int j = 0; j < Tables; ++j)
        t[j] = _mm512_load_pd(tab + 8 * j);
    const int n = sl.n;
    const Vec8 zero = {};
    Vec8 big = zero;
    int r = 0;
    for (; r + 8 <= na; r += 8) {
        Vec8 a = base ? load<Vec8>(base + r) : zero;
        for (int k = 0; k < n; ++k)
            a += load<Vec8>(sl.val[k] + r) * pick<Tables>(t, sl.col[k] + r);
        store<Vec8>(out + r, a);
        const Vec8 m = abs8(a);
        big = m > big ? m : big;
    }
    double m = 0.0;
    for (int i = 0; i < 8; ++i)
        m = std::max(m, big[i]);
    for (; r < na; ++r) {
        double s = base ? base[r] : 0.0;
        for (int k = 0; k < n; ++k)
            s += sl.val[k][r] * v[sl.col[k][r]];
        out[r] = s;
        m = std::max(m, std::fabs(s));
    }
    return m;
}

// Each row's few coefficients in place of every column's: the products left
// out are zeros, so the sums are the dense ones bit for bit.
EQZ_WIDE_KERNEL double rowDotsBySlots(const RowSlots& sl, int nf, int na, const double* v, const double* base,
                                      double* out)
{
    if (nf <= 8)
        return rowDotsBy<1>(sl, nf, na, v, base, out);
    if (nf <= 16)
        return rowDotsBy<2>(sl, nf, na, v, base, out);
    return rowDotsBy<4>(sl, nf, na, v, base, out);
}

[[gnu::always_inline]] inline double trialChangeOf(double alpha, const double* q, const double* c, double* em, int n)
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

EQZ_WIDE_KERNEL double trialChangeWide(double alpha, const double* q, const double* c, double* em, int n)
{
    return trialChangeOf(alpha, q, c, em, n);
}

[[gnu::always_inline]] inline void growByOf(double* c, const double* q, int n)
{
#pragma omp simd
    for (int r = 0; r < n; ++r)
        c[r] += c[r] * expm1Series(q[r]);
}

EQZ_WIDE_KERNEL void growByWide(double* c, const double* q, int n) { growByOf(c, q, n); }

[[gnu::always_inline]] inline double sumOfOf(const double* v, int n)
{
    double s = 0.0;
#pragma omp simd reduction(+ : s)
    for (int r = 0; r < n; ++r)
        s += v[r];
    return s;
}

EQZ_WIDE_KERNEL double sumOfWide(const double* v, int n) { return sumOfOf(v, n); }

} // namespace

EQZ_NARROW_KERNEL bool expAll(const double* in, double* out, int n)
{
    if (wide(n))
        return expAllWide(in, out, n);
    return expAllOf(in, out, n);
}

EQZ_NARROW_KERNEL void columnSums(const double (*Pa)[kRowsPadded], int nf, int na, const double* c, double* g,
                                  double* scale, const bool* oneSign)
{
    if (wide(na))
        columnSumsWide(Pa, nf, na, c, g, scale, oneSign);
    else if (scale)
        columnSumsOf<true>(Pa, nf, na, c, g, scale);
    else
        columnSumsOf<false>(Pa, nf, na, c, g, scale);
}

EQZ_NARROW_KERNEL double rowDots(const double (*Pa)[kRowsPadded], int nf, int na, const double* v, const double* base,
                                 double* out, const RowSlots* slots)
{
    if (slots && slots->n > 0 && kWideHere)
        return rowDotsBySlots(*slots, nf, na, v, base, out);
    return rowDotsOf(Pa, nf, na, v, base, out);
}

void fillSlots(RowSlots& slots, const double (*Pa)[kRowsPadded], int nf, int na)
{
    int n = 0;
    for (int r = 0; r < na; ++r) {
        int k = 0;
        for (int f = 0; f < nf; ++f)
            k += Pa[f][r] != 0.0;
        n = std::max(n, k);
    }
    if (nf > 32 || 2 * n > nf) {
        slots.n = 0;
        return;
    }
    slots.n = n;
    for (int r = 0; r < na; ++r) {
        int k = 0;
        for (int f = 0; f < nf; ++f)
            if (Pa[f][r] != 0.0) {
                slots.val[k][r] = Pa[f][r];
                slots.col[k++][r] = static_cast<uint16_t>(f);
            }
        for (; k < n; ++k) {
            slots.val[k][r] = 0.0;
            slots.col[k][r] = 0;
        }
    }
}

EQZ_NARROW_KERNEL double trialChange(double alpha, const double* q, const double* c, double* em, int n)
{
    if (wide(n))
        return trialChangeWide(alpha, q, c, em, n);
    return trialChangeOf(alpha, q, c, em, n);
}

EQZ_NARROW_KERNEL void growBy(double* c, const double* q, int n)
{
    if (wide(n))
        growByWide(c, q, n);
    else
        growByOf(c, q, n);
}

EQZ_NARROW_KERNEL double sumOf(const double* v, int n)
{
    if (wide(n))
        return sumOfWide(v, n);
    return sumOfOf(v, n);
}

EQZ_NARROW_KERNEL bool scaleBy(double* c, const double* em, int n)
{
    int64_t far = 0; // as wide as a double (see expAll)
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

EQZ_NARROW_KERNEL void pairSums(int n, const int* start, const uint16_t* row, const double* val, const double* c,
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
