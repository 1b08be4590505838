#include "solver/RowKernels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <limits>
#include <type_traits>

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

// columnSums with or without a second sum per column; inlined into each
// compiled form of it. The second sum (in h) is that of the |terms| (Second
// == kAbs) or of the coefficients times d (Second == kOther).
enum Second { kNone, kAbs, kOther };
template <Second S>
[[gnu::always_inline]] inline void columnSumsOf(const double (*Pa)[kRowsPadded], int nf, int na, const double* c,
                                                const double* d, double* g, double* h)
{
    // the second term of coefficient p and weight c (the first is p c)
    auto second = [d](double p, double t, int r) { return S == kAbs ? std::fabs(t) : p * d[r]; };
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
            if constexpr (S != kNone) {
                a0 += second(p0[r], t0, r);
                a1 += second(p1[r], t1, r);
                a2 += second(p2[r], t2, r);
                a3 += second(p3[r], t3, r);
            }
        }
        g[f] = s0;
        g[f + 1] = s1;
        g[f + 2] = s2;
        g[f + 3] = s3;
        if constexpr (S != kNone) {
            h[f] = a0;
            h[f + 1] = a1;
            h[f + 2] = a2;
            h[f + 3] = a3;
        }
    }
    for (; f < nf; ++f) {
        const double* p = Pa[f];
        double s = 0.0, a = 0.0;
#pragma omp simd reduction(+ : s, a)
        for (int r = 0; r < na; ++r) {
            const double t = p[r] * c[r];
            s += t;
            if constexpr (S != kNone)
                a += second(p[r], t, r);
        }
        g[f] = s;
        if constexpr (S != kNone)
            h[f] = a;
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

// The wide columnSums2: four unknowns at a time over eight rows, each
// coefficient loaded once for both sums.
EQZ_WIDE_KERNEL void columnSums2Wide(const double (*Pa)[kRowsPadded], int nf, int na, const double* c, const double* d,
                                     double* g, double* h)
{
    int f = 0;
    for (; f + 4 <= nf; f += 4) {
        const double* p[4] = {Pa[f], Pa[f + 1], Pa[f + 2], Pa[f + 3]};
        Vec8 s[4] = {}, t[4] = {};
        int r = 0;
        for (; r + 8 <= na; r += 8) {
            const Vec8 c0 = load<Vec8>(c + r), d0 = load<Vec8>(d + r);
#pragma GCC unroll 4
            for (int i = 0; i < 4; ++i) {
                const Vec8 v = load<Vec8>(p[i] + r);
                s[i] += v * c0;
                t[i] += v * d0;
            }
        }
        double gs[4], hs[4];
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            gs[i] = sum8(s[i]);
            hs[i] = sum8(t[i]);
        }
        for (; r < na; ++r)
#pragma GCC unroll 4
            for (int i = 0; i < 4; ++i) {
                gs[i] += p[i][r] * c[r];
                hs[i] += p[i][r] * d[r];
            }
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            g[f + i] = gs[i];
            h[f + i] = hs[i];
        }
    }
    for (; f < nf; ++f) {
        g[f] = columnOf<false>(Pa[f], na, c);
        h[f] = columnOf<false>(Pa[f], na, d);
    }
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
        columnSumsOf<kAbs>(Pa, nf, na, c, nullptr, g, scale);
    else
        columnSumsOf<kNone>(Pa, nf, na, c, nullptr, g, nullptr);
}

EQZ_NARROW_KERNEL void columnSums2(const double (*Pa)[kRowsPadded], int nf, int na, const double* c, const double* d,
                                   double* g, double* h)
{
    if (wide(na))
        columnSums2Wide(Pa, nf, na, c, d, g, h);
    else
        columnSumsOf<kOther>(Pa, nf, na, c, d, g, h);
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

namespace {

// Where the processor has AVX-512, a table of up to 32 values is held in
// registers and read by index eight rows at a time (a permute, where a
// gather costs several times as much).
constexpr int kRegisterTable = 32;
// (over a few rows, the scalar loop costs less than setting up the table)
inline bool inRegisters(int nTable, int n) { return kWideHere && nTable <= kRegisterTable && n >= 16; }

// the table in Tables registers, 0 past its nTable values (which are not read)
template <int Tables>
EQZ_WIDE_KERNEL [[gnu::always_inline]] inline void loadTable(__m512d* t, const double* table, int nTable)
{
    for (int j = 0; j < Tables; ++j) {
        const int left = nTable - 8 * j;
        const __mmask8 m = left >= 8 ? 0xff : left > 0 ? static_cast<__mmask8>((1u << left) - 1) : 0;
        t[j] = _mm512_maskz_loadu_pd(m, table + 8 * j);
    }
}

// out[r] = v[r] op table[idx[r]]: v minus it, v times it, or it alone.
enum class ByIndex { Subtract, Multiply, Copy };
template <ByIndex Op, typename V>
[[gnu::always_inline]] inline V applyByIndex(V v, V t)
{
    if constexpr (Op == ByIndex::Subtract)
        return v - t;
    else if constexpr (Op == ByIndex::Multiply)
        return v * t;
    else
        return t;
}

template <ByIndex Op>
[[gnu::always_inline]] inline void byIndexTail(const double* v, const double* table, const uint16_t* idx, double* out,
                                               int r, int n)
{
    for (; r < n; ++r)
        out[r] = applyByIndex<Op>(Op == ByIndex::Copy ? 0.0 : v[r], table[idx[r]]);
}

template <int Tables, ByIndex Op>
EQZ_WIDE_KERNEL void byIndexT(const double* v, const double* table, int nTable, const uint16_t* idx, double* out,
                              int n)
{
    __m512d t[Tables];
    loadTable<Tables>(t, table, nTable);
    int r = 0;
    for (; r + 8 <= n; r += 8)
        store<Vec8>(out + r, applyByIndex<Op>(Op == ByIndex::Copy ? Vec8{} : load<Vec8>(v + r),
                                              static_cast<Vec8>(pick<Tables>(t, idx + r))));
    byIndexTail<Op>(v, table, idx, out, r, n);
}

// gatheredRowSums over the rows [r, n) one by one
__attribute__((optimize("fp-contract=off"))) void gatheredRowSumsFrom(int r, const double* a, const double* b, int nk,
                                                                     const double (*coef)[kMaxRows],
                                                                     const uint16_t (*idx)[kMaxRows],
                                                                     const double* table, double d, double* out, int n)
{
    for (; r < n; ++r) {
        double v = a[r] - b[r];
        for (int k = 0; k < nk; ++k)
            v += coef[k][r] * table[idx[k][r]];
        out[r] = v / d;
    }
}

template <int Tables>
EQZ_WIDE_KERNEL __attribute__((optimize("fp-contract=off"))) void
gatheredRowSumsT(const double* a, const double* b, int nk, const double (*coef)[kMaxRows],
                 const uint16_t (*idx)[kMaxRows], const double* table, int nTable, double d, double* out, int n)
{
    __m512d t[Tables];
    loadTable<Tables>(t, table, nTable);
    const Vec8 dv = {d, d, d, d, d, d, d, d};
    int r = 0;
    for (; r + 8 <= n; r += 8) {
        Vec8 v = load<Vec8>(a + r) - load<Vec8>(b + r);
        for (int k = 0; k < nk; ++k)
            v += load<Vec8>(coef[k] + r) * pick<Tables>(t, idx[k] + r);
        store<Vec8>(out + r, v / dv);
    }
    gatheredRowSumsFrom(r, a, b, nk, coef, idx, table, d, out, n);
}

inline bool classProduct(const double* c, const double* lnG, const double* clsG, const double* clsLn,
                         const uint16_t* idx, double* out, int r)
{
    constexpr double lo = std::numeric_limits<double>::min(), hi = std::numeric_limits<double>::max();
    const double g = clsG[idx[r]], ln = clsLn[idx[r]], a = c[r] * g;
    out[r] = a;
    const double ag = std::fabs(g), aa = std::fabs(a);
    return lnG[r] == ln && (ln == 0.0 || (ag >= lo && ag <= hi && aa >= lo && aa <= hi));
}

template <int Tables>
EQZ_WIDE_KERNEL bool classProductsT(const double* c, const double* lnG, const double* clsG, const double* clsLn,
                                    int nCls, const uint16_t* idx, double* out, int n)
{
    __m512d tg[Tables], tl[Tables];
    loadTable<Tables>(tg, clsG, nCls);
    loadTable<Tables>(tl, clsLn, nCls);
    constexpr double lo = std::numeric_limits<double>::min(), hi = std::numeric_limits<double>::max();
    const __m512d vlo = _mm512_set1_pd(lo), vhi = _mm512_set1_pd(hi), zero = _mm512_setzero_pd();
    __mmask8 odd = 0;
    int r = 0;
    for (; r + 8 <= n; r += 8) {
        const __m512d g = pick<Tables>(tg, idx + r), ln = pick<Tables>(tl, idx + r);
        const __m512d a = _mm512_mul_pd(_mm512_loadu_pd(c + r), g);
        _mm512_storeu_pd(out + r, a);
        const __m512d ag = _mm512_abs_pd(g), aa = _mm512_abs_pd(a);
        const __mmask8 inRange = _mm512_cmp_pd_mask(ag, vlo, _CMP_GE_OQ) & _mm512_cmp_pd_mask(ag, vhi, _CMP_LE_OQ) &
                                 _mm512_cmp_pd_mask(aa, vlo, _CMP_GE_OQ) & _mm512_cmp_pd_mask(aa, vhi, _CMP_LE_OQ);
        odd |= _mm512_cmp_pd_mask(_mm512_loadu_pd(lnG + r), ln, _CMP_NEQ_UQ) |
               (_mm512_cmp_pd_mask(ln, zero, _CMP_NEQ_UQ) & static_cast<__mmask8>(~inRange));
    }
    bool ok = odd == 0;
    for (; r < n; ++r)
        ok &= classProduct(c, lnG, clsG, clsLn, idx, out, r);
    return ok;
}

// Elsewhere with AVX2, four rows at a time by a gather (over a few rows the
// scalar loop costs less).
const bool kGatherAvailable = (__builtin_cpu_init(), __builtin_cpu_supports("x86-64-v3"));
inline bool gathered(int n) { return kGatherAvailable && n >= 16; }
#define EQZ_GATHER_KERNEL __attribute__((target("arch=x86-64-v3")))

EQZ_GATHER_KERNEL [[gnu::always_inline]] inline __m256d gather4(const double* table, const uint16_t* idx)
{
    const __m128i i = _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(idx)));
    return _mm256_i32gather_pd(table, i, 8);
}

template <ByIndex Op>
EQZ_GATHER_KERNEL void byIndex4(const double* v, const double* table, const uint16_t* idx, double* out, int n)
{
    int r = 0;
    for (; r + 4 <= n; r += 4)
        store<Vec4>(out + r, applyByIndex<Op>(Op == ByIndex::Copy ? Vec4{} : load<Vec4>(v + r),
                                              static_cast<Vec4>(gather4(table, idx + r))));
    byIndexTail<Op>(v, table, idx, out, r, n);
}

EQZ_GATHER_KERNEL __attribute__((optimize("fp-contract=off"))) void
gatheredRowSums4(const double* a, const double* b, int nk, const double (*coef)[kMaxRows],
                 const uint16_t (*idx)[kMaxRows], const double* table, double d, double* out, int n)
{
    const __m256d dv = _mm256_set1_pd(d);
    int r = 0;
    for (; r + 4 <= n; r += 4) {
        __m256d v = _mm256_sub_pd(_mm256_loadu_pd(a + r), _mm256_loadu_pd(b + r));
        for (int k = 0; k < nk; ++k)
            v = _mm256_add_pd(v, _mm256_mul_pd(_mm256_loadu_pd(coef[k] + r), gather4(table, idx[k] + r)));
        _mm256_storeu_pd(out + r, _mm256_div_pd(v, dv));
    }
    gatheredRowSumsFrom(r, a, b, nk, coef, idx, table, d, out, n);
}

EQZ_GATHER_KERNEL bool classProducts4(const double* c, const double* lnG, const double* clsG, const double* clsLn,
                                      const uint16_t* idx, double* out, int n)
{
    constexpr double lo = std::numeric_limits<double>::min(), hi = std::numeric_limits<double>::max();
    const Vec4 vlo = {lo, lo, lo, lo}, vhi = {hi, hi, hi, hi}, zero = {0.0, 0.0, 0.0, 0.0};
    Bits4 odd = {0, 0, 0, 0};
    int r = 0;
    for (; r + 4 <= n; r += 4) {
        const Vec4 g = gather4(clsG, idx + r), ln = gather4(clsLn, idx + r), a = load<Vec4>(c + r) * g;
        store<Vec4>(out + r, a);
        const Vec4 ag = abs4(g), aa = abs4(a);
        const Bits4 inRange = (Bits4)((ag >= vlo) & (ag <= vhi) & (aa >= vlo) & (aa <= vhi));
        odd |= (Bits4)(load<Vec4>(lnG + r) != ln) | ((Bits4)(ln != zero) & ~inRange);
    }
    bool ok = (odd[0] | odd[1] | odd[2] | odd[3]) == 0;
    for (; r < n; ++r)
        ok &= classProduct(c, lnG, clsG, clsLn, idx, out, r);
    return ok;
}

// Calls call(t) with t the fewest registers (1, 2 or 4) that hold nTable values.
template <typename Call>
decltype(auto) withTables(int nTable, Call call)
{
    if (nTable <= 8)
        return call(std::integral_constant<int, 1>{});
    if (nTable <= 16)
        return call(std::integral_constant<int, 2>{});
    return call(std::integral_constant<int, 4>{});
}

template <ByIndex Op>
void byIndex(const double* v, const double* table, int nTable, const uint16_t* idx, double* out, int n)
{
    if (inRegisters(nTable, n))
        return withTables(nTable, [&](auto t) { return byIndexT<t(), Op>(v, table, nTable, idx, out, n); });
    if (gathered(n))
        return byIndex4<Op>(v, table, idx, out, n);
    byIndexTail<Op>(v, table, idx, out, 0, n);
}

} // namespace

void subtractByIndex(const double* base, const double* table, int nTable, const uint16_t* idx, double* out, int n)
{
    byIndex<ByIndex::Subtract>(base, table, nTable, idx, out, n);
}

void multiplyByIndex(const double* v, const double* table, int nTable, const uint16_t* idx, double* out, int n)
{
    byIndex<ByIndex::Multiply>(v, table, nTable, idx, out, n);
}

void gatherByIndex(const double* table, int nTable, const uint16_t* idx, double* out, int n)
{
    byIndex<ByIndex::Copy>(nullptr, table, nTable, idx, out, n);
}

void gatheredRowSums(const double* a, const double* b, int nk, const double (*coef)[kMaxRows],
                     const uint16_t (*idx)[kMaxRows], const double* table, int nTable, double d, double* out, int n)
{
    if (inRegisters(nTable, n))
        return withTables(nTable,
                          [&](auto t) { return gatheredRowSumsT<t()>(a, b, nk, coef, idx, table, nTable, d, out, n); });
    if (gathered(n))
        return gatheredRowSums4(a, b, nk, coef, idx, table, d, out, n);
    gatheredRowSumsFrom(0, a, b, nk, coef, idx, table, d, out, n);
}

bool classProducts(const double* c, const double* lnG, const double* clsG, const double* clsLn, int nCls,
                   const uint16_t* idx, double* out, int n)
{
    if (inRegisters(nCls, n))
        return withTables(nCls, [&](auto t) { return classProductsT<t()>(c, lnG, clsG, clsLn, nCls, idx, out, n); });
    if (gathered(n))
        return classProducts4(c, lnG, clsG, clsLn, idx, out, n);
    bool ok = true;
    for (int r = 0; r < n; ++r)
        ok &= classProduct(c, lnG, clsG, clsLn, idx, out, r);
    return ok;
}

EQZ_NARROW_KERNEL double maskedDot(const double* w, const double* c, int n, double* out)
{
    // four partial sums, each over every fourth row
    Vec4 s = {0.0, 0.0, 0.0, 0.0};
    const Vec4 zero = s;
    for (int r = 0; r < n; r += 4) {
        const Vec4 wr = load<Vec4>(w + r);
        const Vec4 t = (Vec4)((Bits4)(wr * load<Vec4>(c + r)) & (Bits4)(wr != zero));
        if (out)
            store<Vec4>(out + r, t);
        s += t;
    }
    return sum4(s);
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
