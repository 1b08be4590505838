// The dense linear algebra of the Newton steps: LU with partial pivoting in
// double or quadruple precision (the KKT systems, the fallback of LDL'), and
// LDL' for the scaled Hessian, which is positive definite. Up to 16
// unknowns, on processors with AVX2 and FMA, the LDL' is unrolled for each
// size, so that its chain of pivots runs in registers; other processors and
// larger systems take the loops.
#include "solver/SolverInternals.h"

namespace eqz {

template <typename Real>
bool luSolveT(Real* M, Real* b, int m, int* piv, double* pivotRatio)
{
    double pmin = std::numeric_limits<double>::infinity(), pmax = 0.0;
    for (int k = 0; k < m; ++k) {
        int p = k;
        Real best = absR(M[k * m + k]);
        for (int i = k + 1; i < m; ++i) {
            Real v = absR(M[i * m + k]);
            if (v > best) {
                best = v;
                p = i;
            }
        }
        if (!(best > Real(1e-300)))
            return false;
        pmin = std::min(pmin, static_cast<double>(best));
        pmax = std::max(pmax, static_cast<double>(best));
        piv[k] = p;
        if (p != k) {
            for (int j = 0; j < m; ++j)
                std::swap(M[k * m + j], M[p * m + j]);
            std::swap(b[k], b[p]);
        }
        const Real inv = Real(1) / M[k * m + k];
        for (int i = k + 1; i < m; ++i) {
            Real f = M[i * m + k] * inv;
            if (f == Real(0))
                continue;
            M[i * m + k] = f;
            for (int j = k + 1; j < m; ++j)
                M[i * m + j] -= f * M[k * m + j];
            b[i] -= f * b[k];
        }
    }
    for (int i = m - 1; i >= 0; --i) {
        Real s = b[i];
        for (int j = i + 1; j < m; ++j)
            s -= M[i * m + j] * b[j];
        b[i] = s / M[i * m + i];
        if (!std::isfinite(static_cast<double>(b[i])))
            return false;
    }
    if (pivotRatio)
        *pivotRatio = m > 0 ? pmin / pmax : 1.0;
    return true;
}

// Solves with the factors luSolveT left in M and piv (same operations, same order).
void luResolve(const double* M, const int* piv, double* b, int m)
{
    // the rows of L were swapped along with later pivots: all swaps first
    for (int k = 0; k < m; ++k)
        if (piv[k] != k)
            std::swap(b[k], b[piv[k]]);
    for (int k = 0; k < m; ++k)
        for (int i = k + 1; i < m; ++i)
            b[i] -= M[i * m + k] * b[k];
    for (int i = m - 1; i >= 0; --i) {
        double s = b[i];
        for (int j = i + 1; j < m; ++j)
            s -= M[i * m + j] * b[j];
        b[i] = s / M[i * m + i];
    }
}

bool luSolve(double* M, double* b, int m, int* piv)
{
    return luSolveT<double>(M, b, m, piv);
}

namespace {
// L' x = y by columns of L' (row k of the factors below the diagonal holds row k of L)
void backSubstitute(const double* M, double* b, int m)
{
    for (int k = m - 1; k > 0; --k) {
        const double v = b[k];
        const double* l = M + k * m;
        for (int i = 0; i < k; ++i)
            b[i] -= l[i] * v;
    }
}

// LDL' of any size: right-looking on the lower triangle; a row whose entry
// is 0 keeps its zeros.
bool ldltAnySize(double* M, double* b, int m, double* pivotRatio)
{
    double pmin = std::numeric_limits<double>::infinity(), pmax = 0.0;
    double t[kMaxKkt];
    for (int k = 0; k < m; ++k) {
        const double d = M[k * m + k];
        if (!(d > 1e-300) || !std::isfinite(d))
            return false;
        pmin = std::min(pmin, d);
        pmax = std::max(pmax, d);
        const double inv = 1.0 / d;
        for (int i = k + 1; i < m; ++i)
            t[i] = M[i * m + k]; // L d, column k
        for (int i = k + 1; i < m; ++i) {
            if (t[i] == 0.0)
                continue;
            const double l = t[i] * inv;
            double* rowI = M + i * m;
            for (int j = k + 1; j <= i; ++j)
                rowI[j] -= l * t[j];
            b[i] -= l * b[k]; // L y = b as the columns of L come
        }
        for (int i = k + 1; i < m; ++i)
            M[i * m + k] = M[k * m + i] = t[i] * inv;
        M[k * m + k] = inv;
    }
    for (int i = 0; i < m; ++i)
        b[i] *= M[i * m + i];
    backSubstitute(M, b, m);
    for (int i = 0; i < m; ++i)
        if (!std::isfinite(b[i]))
            return false;
    if (pivotRatio)
        *pivotRatio = m > 0 ? pmin / pmax : 1.0;
    return true;
}

#pragma GCC diagnostic push
// Vec4 values only pass between inlined code: no call's ABI depends on them.
#pragma GCC diagnostic ignored "-Wpsabi"
using Vec4 = double __attribute__((vector_size(32)));
using Mask4 = long long __attribute__((vector_size(32)));

// LDL' of a size known when compiling: every loop unrolls, so the matrix is
// whole vectors of four columns at fixed places, and the chain of pivots
// waits on no branch, loop counter or round trip through a work array.
// Right-looking on the upper triangle (the transposed lower one), b riding
// along as column m.
template <int m>
[[gnu::always_inline]] inline bool ldltFixed(double* M, double* b, double* pivotRatio)
{
    constexpr int kBlocks = (m + 4) / 4; // columns 0..m-1, b, zeros
    // A[r]: row r of the upper triangle from its diagonal block on
    Vec4 A[m][kBlocks];
#pragma GCC unroll 32
    for (int r = 0; r < m; ++r)
#pragma GCC unroll 8
        for (int q = r / 4; q < kBlocks; ++q) {
            Vec4 v;
#pragma GCC unroll 4
            for (int c = 0; c < 4; ++c) {
                const int j = 4 * q + c;
                v[c] = j >= r && j < m ? M[j * m + r] : (j == m ? b[r] : 0.0);
            }
            A[r][q] = v;
        }
    double inv[m];
    double pmin = std::numeric_limits<double>::infinity(), pmax = 0.0;
    const Mask4 lane = {0, 1, 2, 3};
    double d = A[0][0][0];
#pragma GCC unroll 32
    for (int k = 0; k < m; ++k) {
        if (!(d > 1e-300) || !std::isfinite(d))
            return false;
        pmin = std::min(pmin, d);
        pmax = std::max(pmax, d);
        const double r = 1.0 / d;
        inv[k] = r;
        // t: row k as it stands (d times L's column k, then y_k); row k
        // becomes L's column k and z_k = y_k / d
        Vec4 t[kBlocks];
#pragma GCC unroll 8
        for (int q = (k + 1) / 4; q < kBlocks; ++q) {
            t[q] = A[k][q];
            Vec4 u = t[q] * r;
            if (q == (k + 1) / 4)
                u = (Vec4)((Mask4)u & ((lane + 4 * q) > k));
            A[k][q] = u;
        }
        // the next pivot first: the chain of pivots and their reciprocals
        // is the longest one
        if (k + 1 < m) {
            const double tn = t[(k + 1) / 4][(k + 1) % 4];
            d = A[k + 1][(k + 1) / 4][(k + 1) % 4] - (tn * r) * tn;
        }
#pragma GCC unroll 32
        for (int i = k + 1; i < m; ++i) {
            const double l = t[i / 4][i % 4] * r;
#pragma GCC unroll 8
            for (int q = i / 4; q < kBlocks; ++q)
                A[i][q] -= l * t[q];
        }
    }
    // M row by row: L, 1/D, L'; the rows of L also by blocks, zero from the
    // diagonal on, for the back substitution
    Vec4 L[m][kBlocks];
#pragma GCC unroll 32
    for (int k = 0; k < m; ++k)
#pragma GCC unroll 8
        for (int q = 0; q < kBlocks; ++q) {
            Vec4 l, o;
#pragma GCC unroll 4
            for (int c = 0; c < 4; ++c) {
                const int j = 4 * q + c;
                l[c] = j < k ? A[j][k / 4][k % 4] : 0.0;
                o[c] = j < k ? l[c] : j == k ? inv[k] : A[k][q][c];
            }
            L[k][q] = l;
            if (4 * q >= m)
                continue;
            if (k * m + 4 * q + 4 <= m * m) {
                std::memcpy(M + k * m + 4 * q, &o, sizeof o); // lanes past the row are the next row's, written after
            } else {
#pragma GCC unroll 4
                for (int c = 0; c < 4; ++c)
                    if (4 * q + c < m)
                        M[k * m + 4 * q + c] = o[c];
            }
        }
    // L' x = z
    Vec4 x[kBlocks];
#pragma GCC unroll 8
    for (int q = 0; q < kBlocks; ++q)
#pragma GCC unroll 4
        for (int c = 0; c < 4; ++c)
            x[q][c] = 4 * q + c < m ? A[4 * q + c][m / 4][m % 4] : 0.0;
#pragma GCC unroll 32
    for (int k = m - 1; k > 0; --k) {
        const double xk = x[k / 4][k % 4];
#pragma GCC unroll 8
        for (int q = 0; q <= (k - 1) / 4; ++q)
            x[q] -= L[k][q] * xk;
    }
    // 0 * x is 0 for every finite x, NaN otherwise
    Vec4 nonFinite{};
#pragma GCC unroll 8
    for (int q = 0; q < kBlocks; ++q)
        nonFinite += x[q] * 0.0;
    if (!((nonFinite[0] + nonFinite[1]) + (nonFinite[2] + nonFinite[3]) == 0.0))
        return false;
#pragma GCC unroll 32
    for (int i = 0; i < m; ++i)
        b[i] = x[i / 4][i % 4];
    if (pivotRatio)
        *pivotRatio = pmin / pmax;
    return true;
}

// v: the four entries of row k of the factors from column 4q on, those that
// keep(column) takes, 0 for the others.
template <int m, typename Keep>
[[gnu::always_inline]] inline void factorBlock(const double* M, int k, int q, Keep keep, Vec4& v)
{
    if (k * m + 4 * q + 4 <= m * m) {
        std::memcpy(&v, M + k * m + 4 * q, sizeof v);
        const Mask4 mask = {keep(4 * q) ? -1LL : 0, keep(4 * q + 1) ? -1LL : 0, keep(4 * q + 2) ? -1LL : 0,
                            keep(4 * q + 3) ? -1LL : 0};
        v = (Vec4)((Mask4)v & mask);
        return;
    }
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c)
        v[c] = keep(4 * q + c) ? M[k * m + 4 * q + c] : 0.0;
}

// ldltResolve of a size known when compiling, the right side in registers.
template <int m>
[[gnu::always_inline]] inline void ldltResolveFixed(const double* M, double* b)
{
    constexpr int kBlocks = (m + 3) / 4;
    Vec4 y[kBlocks];
#pragma GCC unroll 8
    for (int q = 0; q < kBlocks; ++q)
#pragma GCC unroll 4
        for (int c = 0; c < 4; ++c)
            y[q][c] = 4 * q + c < m ? b[4 * q + c] : 0.0;
    // L y = b by columns (row k above the diagonal holds column k of L)
#pragma GCC unroll 32
    for (int k = 0; k + 1 < m; ++k) {
        const double yk = y[k / 4][k % 4];
#pragma GCC unroll 8
        for (int q = (k + 1) / 4; q < kBlocks; ++q) {
            Vec4 u;
            factorBlock<m>(M, k, q, [k](int j) { return j > k && j < m; }, u);
            y[q] -= u * yk;
        }
    }
#pragma GCC unroll 32
    for (int i = 0; i < m; ++i)
        y[i / 4][i % 4] *= M[i * m + i];
    // L' x = z by columns of L'
#pragma GCC unroll 32
    for (int k = m - 1; k > 0; --k) {
        const double xk = y[k / 4][k % 4];
#pragma GCC unroll 8
        for (int q = 0; q <= (k - 1) / 4; ++q) {
            Vec4 l;
            factorBlock<m>(M, k, q, [k](int j) { return j < k; }, l);
            y[q] -= l * xk;
        }
    }
#pragma GCC unroll 32
    for (int i = 0; i < m; ++i)
        b[i] = y[i / 4][i % 4];
}
#pragma GCC diagnostic pop

// The sizes of common problems unrolled, with four-wide vectors and fused
// multiply-adds; the code grows as m^3, so larger ones take the loops.
constexpr int kLdltUnrolled = 16;

// f(std::integral_constant<int, m>()) for the sizes 1..kLdltUnrolled
template <typename F>
[[gnu::always_inline]] inline auto bySize(int m, F f)
{
    switch (m) {
    case 1: return f(std::integral_constant<int, 1>());
    case 2: return f(std::integral_constant<int, 2>());
    case 3: return f(std::integral_constant<int, 3>());
    case 4: return f(std::integral_constant<int, 4>());
    case 5: return f(std::integral_constant<int, 5>());
    case 6: return f(std::integral_constant<int, 6>());
    case 7: return f(std::integral_constant<int, 7>());
    case 8: return f(std::integral_constant<int, 8>());
    case 9: return f(std::integral_constant<int, 9>());
    case 10: return f(std::integral_constant<int, 10>());
    case 11: return f(std::integral_constant<int, 11>());
    case 12: return f(std::integral_constant<int, 12>());
    case 13: return f(std::integral_constant<int, 13>());
    case 14: return f(std::integral_constant<int, 14>());
    case 15: return f(std::integral_constant<int, 15>());
    default: return f(std::integral_constant<int, kLdltUnrolled>());
    }
}

__attribute__((target("arch=x86-64-v3"))) bool ldltUnrolled(double* M, double* b, int m, double* pivotRatio)
{
    return bySize(m, [&](auto size) __attribute__((always_inline)) { return ldltFixed<size()>(M, b, pivotRatio); });
}

__attribute__((target("arch=x86-64-v3"))) void ldltResolveUnrolled(const double* M, double* b, int m)
{
    bySize(m, [&](auto size) __attribute__((always_inline)) { ldltResolveFixed<size()>(M, b); });
}

const bool wideVectors = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("x86-64-v3") != 0;
}();
} // namespace

bool ldltSolve(double* M, double* b, int m, double* pivotRatio)
{
    if (wideVectors && m >= 1 && m <= kLdltUnrolled)
        return ldltUnrolled(M, b, m, pivotRatio);
    return ldltAnySize(M, b, m, pivotRatio);
}

void ldltResolve(const double* M, double* b, int m)
{
    if (wideVectors && m >= 1 && m <= kLdltUnrolled)
        return ldltResolveUnrolled(M, b, m);
    // L y = b by columns (row k above the diagonal holds column k of L)
    for (int k = 0; k < m; ++k) {
        const double v = b[k];
        const double* u = M + k * m;
        for (int i = k + 1; i < m; ++i)
            b[i] -= u[i] * v;
    }
    for (int i = 0; i < m; ++i)
        b[i] *= M[i * m + i];
    backSubstitute(M, b, m);
}

template bool luSolveT<double>(double*, double*, int, int*, double*);
template bool luSolveT<__float128>(__float128*, __float128*, int, int*, double*);

} // namespace eqz
