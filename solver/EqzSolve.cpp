// Numerical core: one equilibrium point.
//
// Unknowns are x_j = ln {c_j}, the log activity of every coefficient column
// whose total is prescribed. At fixed activity coefficients the mass balances
// are the gradient of the convex function
//     G(x) = sum_s [s](x) - sum_j T_j x_j,   [s] = exp(lnK'_s + sum_j p_sj x_j),
// and a present solid adds the linear constraint ln Omega_s(x) = 0 whose
// multiplier is the solid's amount. So every phase set is a convex problem:
// Newton on the KKT system with a line search on G (the Lagrangian with
// solids) converges from any start that has a minimum.
//
// The phase set is found by an active-set search: a step that would drive an
// absent solid into supersaturation stops at its saturation and the solid is
// added; a converged set drops its most negative amount or adds its most
// supersaturated absent solid (exchanging it when it depends on present ones);
// sets already solved are not solved again, and when no move is left the
// remaining combinations are enumerated, smallest sets first (a set of more
// solids than free unknowns cannot be independent).
//
// Robustness: a cold start from the totals refined by continued-fraction
// sweeps; steps clipped to ten decades and lengthened while an exponential
// still falls faster than its model; a quadruple-precision Newton step when
// double precision stalls or leaves a direction unresolved (one that only
// small species span); a bounded amount of work per point, counted in
// operations (iterations, exponentials, the search's checks) so that every
// point ends within tens of milliseconds whatever the input.
//
// Linear algebra: the Hessian is summed entry by entry over the rows that
// hold both unknowns; scaled to a unit diagonal it is positive definite, so
// a step without solids factorises it as LDL' (LU where rounding leaves a
// pivot that is not positive); up to 16 unknowns, on processors with AVX2
// and FMA, by code unrolled for each size. The passes over all rows
// (exponentials, balance sums, row products) vectorise: see RowKernels.
//
// Along a series each point starts on the polynomial through the last
// solutions (activities, potentials, the ionic strength; up to the quintic
// through six, as far as the backward differences shrink), so that most
// points need one Newton step and no step after it. Where the points
// differ only in fixed activities stepping evenly (a diagram's axis) and the
// balances alone decide the solution, the start is the quintic through the
// last six solutions; until there are six in one phase set, the solutions'
// tangents are known exactly from the Hessian, and the start is the Hermite
// polynomial through the last three solutions and their tangents: good to
// about 1e-8 where the line is off by 1e-4. Once the balances are
// met, the step that settles the last digits reuses the last factorisation
// when it was taken close by (a chord step), and concentrations that move by
// less than 1e-4 in ln follow by their Taylor series instead of an
// exponential each. With activity coefficients, a point that starts close
// (along a series) with no solid present and no potentials takes the ionic
// strength as one more unknown of its Newton steps: the equation I =
// I(composition) borders the Hessian, and eliminating it costs one more
// solve with the same factorisation, so that such a point costs about what
// it costs at fixed activity coefficients. Elsewhere, and where that does
// not converge at once, the ionic strength is iterated around all this,
// inside a bracket: by Newton where no solid is present (the slope of
// I(composition) from the sensitivity of the balances to I, which also moves
// the solution to the next I; its factorisation too is the last one when that
// is close), else by secant. Activity coefficients are computed once per
// class of rows with the same charge and ion parameters, and reach the rows
// through each row's class.
//
// Surfaces and the Donnan phase add unknowns of their own after the free
// columns: the plane potentials (F psi / RT) and ln lambda. A species'
// plane charges (or, in the Donnan phase, its charge) are its coefficients
// of them, and the capacitors and the diffuse layer add a convex stored
// energy, so every phase set stays one convex problem. ln lambda has no
// energy: its balance is the electroneutrality of the Donnan phase against
// the charge of the named surface species, which carry lambda^Q0 as the
// sites inside the phase do. With a Donnan phase the amounts are per litre of
// bulk, so the area that carries their charge is taken per litre of bulk
// too. The diffuse layer depends on the bulk ionic strength, iterated like
// the activity coefficients.
#include "solver/EqzModel.h"
#include "solver/RowKernels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace eqz {

namespace {
constexpr double kBalanceTol = 1e-11;   // internal; the promise is 1e-10
constexpr double kOmegaTol = 1e-9;      // ln Omega above this: supersaturated
constexpr double kStepMax = 23.0;       // at most ten decades per Newton step
constexpr double kXMax = 1500.0;        // beyond this a set has no minimum
constexpr int kMaxCombinations = 250;
// The work a point may take, in rough units of a floating-point operation
// (about a nanosecond): every point ends within some tens of milliseconds,
// whatever the input. Converging points use a small fraction of it.
constexpr double kWorkBudget = 2.0e7;
constexpr double kQuadFactor = 50.0; // a quadruple-precision iteration costs as much as this many
constexpr double kExpCost = 10.0;    // an exponential
constexpr int kPolishSteps = 150;       // quadruple-precision steps after the balances are met
constexpr double kChordStep = 1e-4;     // largest chord step (ln units)
constexpr double kSlopeAge = 1e-4;         // oldest factorisation the ionic-strength slope takes
constexpr double kTangentAge = 1e-7;       // oldest factorisation the series tangent takes as it is
constexpr double kTangentRefineAge = 1e-3; // and with a step of refinement
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
} // namespace

namespace {
// The Taylor series of exp - 1 in the row passes holds to a unit in the last
// place up to this size of its argument.
constexpr double kTaylorMax = 1e-4;
inline double absR(double v) { return std::fabs(v); }
inline __float128 absR(__float128 v) { return v < 0 ? -v : v; }
// Added to the unit diagonal of a scaled Hessian: keeps directions that no
// species spans from producing huge steps, well below what the precision resolves.
template <typename Real>
constexpr Real regularization()
{
    return sizeof(Real) == sizeof(double) ? Real(1e-13) : Real(1e-50);
}
} // namespace

template <typename Real>
bool luSolveT(Real* M, Real* b, int m, int* piv, double* pivotRatio = nullptr)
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

Solver::Solver(const Problem& prob) : P(prob)
{
    for (int s = 0; s < kMaxRows; ++s)
        lnGam_[s] = 0.0;
    // Rows that can enter the balances. Donnan rows hold nothing while the
    // Donnan phase has no volume.
    for (int s = 0; s < P.nRows; ++s)
        baseBal_[s] = !P.invalid[s] && !P.excluded[s] && (P.phase[s] != Phase::Donnan || P.donnan);
    nGamCls_ = 0;
    for (int s = 0; s < P.nRows && nGamCls_ >= 0; ++s) {
        gamCls_[s] = -1;
        if (P.phase[s] != Phase::Bulk)
            continue;
        int c = 0;
        for (; c < nGamCls_; ++c) {
            const int r = gamRep_[c];
            if (P.z[r] * P.z[r] == P.z[s] * P.z[s] && P.ionA[r] == P.ionA[s] && P.ionB3[r] == P.ionB3[s])
                break;
        }
        if (c == nGamCls_) {
            if (nGamCls_ == kMaxGamClasses) {
                nGamCls_ = -1;
                break;
            }
            gamRep_[nGamCls_++] = s;
        }
        gamCls_[s] = c;
    }
    for (int s = 0; s < P.nRows; ++s)
        rowCls_[s] = static_cast<uint16_t>(nGamCls_ >= 0 && gamCls_[s] >= 0 ? gamCls_[s] : nGamCls_);
    for (int c = 0; c < nGamCls_; ++c) {
        const int s = gamRep_[c];
        clsZ2_[c] = P.z[s] * P.z[s];
        clsA_[c] = P.ionA[s] > 0.0 ? P.ionA[s] : 0.0;
        clsB3_[c] = P.ionB3[s];
    }
    for (int j = 0; j < P.nComp; ++j) {
        colPos_[j] = colNeg_[j] = false;
        xFixed_[j] = 0.0;
        for (int s = 0; s < P.nRows; ++s) {
            if (!baseBal_[s])
                continue;
            colPos_[j] |= P.p[s][j] > 0.0;
            colNeg_[j] |= P.p[s][j] < 0.0;
        }
    }
}

// The Debye-Hückel term of the Pitzer model, per unit z^2.
double Solver::pitzerTerm(double sq) const
{
    const double aphi = P.A * kLn10 / 3.0;
    return -aphi * (sq / (1.0 + 1.2 * sq) + (2.0 / 1.2) * std::log1p(1.2 * sq));
}

// ln gamma of a bulk row at I > 0, given sqrt(I) and the Pitzer term.
double Solver::lnGammaAt(int s, double I, double sq, double pitzer) const
{
    const double z2 = P.z[s] * P.z[s];
    if (P.act == ActModel::PitzerDH)
        return z2 * pitzer;
    const double a = P.ionA[s] > 0.0 ? P.ionA[s] : 0.0;
    return -kLn10 * P.A * z2 * sq / (1.0 + P.B * a * sq) + P.ionB3[s] * I;
}

namespace {
// lnK[r] = k[r] + c[r] x0 with dK[r] its change (unfused: the same sums as fixedPart)
__attribute__((target_clones("arch=x86-64-v3", "default"), optimize("fp-contract=off"))) void shiftConstants(const double* __restrict k, const double* __restrict c, double x0, double* __restrict lnK,
                           double* __restrict dK, int n)
{
    for (int r = 0; r < n; ++r) {
        const double v = k[r] + c[r] * x0;
        dK[r] = v - lnK[r];
        lnK[r] = v;
    }
}
} // namespace

bool Solver::setupPoint(const PointInput& in)
{
    const int nc = P.nComp;
    uint32_t fixedMask = 0, zeroMask = 0;
    bool zeroCandidate = false;
    for (int j = 0; j < nc; ++j) {
        if (in.fixed[j] ? !std::isfinite(in.lnAct[j]) : !std::isfinite(in.total[j]))
            return false;
        zeroCol_[j] = false;
        if (in.fixed[j])
            fixedMask |= 1u << j;
        else if (in.total[j] == 0.0 && !(colPos_[j] && colNeg_[j]))
            zeroCandidate = true;
    }
    // A Donnan phase without volume holds nothing.
    const bool donnanOn = P.donnan && in.vD > 0.0 && in.vD < 1.0;
    if (activeBase_ != static_cast<int>(donnanOn)) {
        for (int s = 0; s < P.nRows; ++s)
            rowActive_[s] = baseBal_[s] && (donnanOn || P.phase[s] != Phase::Donnan);
        activeBase_ = donnanOn;
    }
    const double donnanShift = donnanOn ? std::log(in.vD / (1.0 - in.vD)) : 0.0;
    // whether the point differs from the last one in its constants only
    bool sameInputs = donnanShift == donnanShift_;
    donnanShift_ = donnanShift;

    // A column with total 0 whose rows all carry it with one sign has no free
    // concentration (nothing can balance it); its rows are exactly 0. Removing
    // those rows can leave another such column, hence the loop.
    if (zeroCandidate) {
        for (bool changed = true; changed;) {
            changed = false;
            for (int j = 0; j < nc; ++j) {
                if (in.fixed[j] || zeroCol_[j] || in.total[j] != 0.0)
                    continue;
                bool pos = false, neg = false;
                for (int s = 0; s < P.nRows; ++s) {
                    if (!rowActive_[s])
                        continue;
                    const double c = P.p[s][j];
                    pos |= c > 0.0;
                    neg |= c < 0.0;
                }
                if (!(pos && neg)) {
                    zeroCol_[j] = true;
                    zeroMask |= 1u << j;
                    changed = true;
                    activeBase_ = -1;
                    for (int s = 0; s < P.nRows; ++s)
                        if (P.p[s][j] != 0.0)
                            rowActive_[s] = false;
                }
            }
        }
    }

    nf_ = 0;
    for (int j = 0; j < nc; ++j) {
        if (in.fixed[j])
            continue;
        if (!zeroCol_[j]) {
            fcol_[nf_] = j;
            sameInputs &= T_[nf_] == in.total[j];
            T_[nf_] = in.total[j];
            ++nf_;
        }
    }
    nfc_ = nf_;
    // A total of one sign needs a row that carries the column with that sign.
    for (int f = 0; f < nf_; ++f) {
        const int j = fcol_[f];
        bool pos = colPos_[j], neg = colNeg_[j];
        if (zeroMask) {
            pos = neg = false;
            for (int s = 0; s < P.nRows; ++s) {
                if (!rowActive_[s])
                    continue;
                pos |= P.p[s][j] > 0.0;
                neg |= P.p[s][j] < 0.0;
            }
        }
        if ((T_[f] > 0.0 && !pos) || (T_[f] < 0.0 && !neg))
            return false;
    }
    uint32_t elecMask = 0;
    // With a Donnan phase the amounts are per litre of bulk: so is the area
    // that their charge is spread over.
    if (P.nSurf > 0) {
        double oldArea[kMaxSurf];
        std::memcpy(oldArea, area_, sizeof(double) * P.nSurf);
        setupElectro(in, donnanOn ? 1.0 / (1.0 - in.vD) : 1.0, elecMask);
        for (int t = 0; t < P.nSurf; ++t)
            sameInputs &= area_[t] == oldArea[t];
    } else {
        nPot_ = nCaps_ = nDiff_ = 0;
    }
    donnanNode_ = -1;
    if (donnanOn) {
        donnanNode_ = nPot_++;
        elecMask |= 1u << kMaxSurf;
    }
    for (int v = 0; v < nPot_; ++v)
        T_[nfc_ + v] = 0.0;
    nf_ = nfc_ + nPot_;

    // The compact problem depends only on which columns are fixed or zero;
    // the fixed values themselves only shift the constants.
    // A step of the fixed activities alone is kept for the series
    // predictor, with whether it equals the last one (to far below the
    // predictor's own error).
    bool sameFixed = true, even = constStep_;
    for (int j = 0; j < nc; ++j) {
        const double v = in.fixed[j] ? in.lnAct[j] : 0.0;
        const double d = v - xFixed_[j];
        even &= std::fabs(d - dFix_[j]) <= 1e-9 * (1.0 + std::fabs(d));
        dFix_[j] = d;
        sameFixed &= v == xFixed_[j];
        xFixed_[j] = v;
    }
    constStep_ = evenStep_ = false;
    if (haveLayout_ && fixedMask == layoutFixed_ && zeroMask == layoutZero_ && elecMask == layoutElec_) {
        constStep_ = sameInputs;
        evenStep_ = sameInputs && even;
        if (!sameFixed) {
            // the constants from the table of the fixed columns' coefficients
            // (the same sums as fixedPart, term by term): all but the last
            // fixed column summed first (with one, none), the last added on
            // with the change of each constant
            const int n = na_ + ns_;
            const double* k = fixTab_;
            double v[kFixStride];
            if (nFix_ > 1) {
                std::copy(fixTab_, fixTab_ + n, v);
                for (int m = 0; m + 1 < nFix_; ++m) {
                    const double xm = xFixed_[fixCol_[m]];
                    const double* c = fixTab_ + (m + 1) * kFixStride;
                    for (int r = 0; r < n; ++r)
                        v[r] += c[r] * xm;
                }
                k = v;
            }
            if (nFix_ > 0) {
                const double xl = xFixed_[fixCol_[nFix_ - 1]];
                const double* c = fixTab_ + nFix_ * kFixStride;
                shiftConstants(k, c, xl, lnKa0_, dKa_, na_);
                shiftConstants(k + na_, c + na_, xl, lnKs_, dKs_, ns_);
            }
        } else if (sameInputs) {
            for (int r = 0; r < na_; ++r)
                dKa_[r] = 0.0;
            for (int i = 0; i < ns_; ++i)
                dKs_[i] = 0.0;
        }
        return true;
    }
    haveLayout_ = true;
    caValid_ = false;
    kktBasisValid_ = false;
    indepKnown_ = false;
    layoutFixed_ = fixedMask;
    layoutZero_ = zeroMask;
    layoutElec_ = elecMask;

    na_ = 0;
    ns_ = 0;
    for (int s = 0; s < P.nRows; ++s) {
        rowToA_[s] = -1;
        if (!rowActive_[s])
            continue;
        if (P.phase[s] == Phase::Solid) {
            bool any = false;
            for (int f = 0; f < nf_; ++f) {
                Ps_[ns_][f] = f < nfc_ ? P.p[s][fcol_[f]] : 0.0;
                any |= Ps_[ns_][f] != 0.0;
            }
            // A solid made only of fixed-activity columns has a set saturation:
            // no amount of it can change anything, so it stays out of the search.
            if (!any)
                continue;
            srow_[ns_] = s;
            sidx_[ns_] = s - P.nNonSolid;
            lnKs_[ns_] = fixedPart(s);
            ++ns_;
        } else {
            arow_[na_] = s;
            rowToA_[s] = na_;
            int nz = 0;
            nzStart_[na_] = na_ == 0 ? 0 : nzStart_[na_ - 1] + nzN_[na_ - 1];
            double pot[kMaxPot] = {};
            if (elecMask)
                for (int t = 0; t < P.nSurf; ++t)
                    for (int k = 0; k < 3; ++k)
                        if (nodeOf_[t][k] >= 0)
                            pot[nodeOf_[t][k]] -= P.q[s][t][k];
            if (donnanNode_ >= 0)
                pot[donnanNode_] += P.donnanQ[s];
            for (int f = 0; f < nf_; ++f) {
                const double c = f < nfc_ ? P.p[s][fcol_[f]] : pot[f - nfc_];
                Pa_[f][na_] = c;
                if (c != 0.0) {
                    nzIdx_[nzStart_[na_] + nz] = static_cast<uint16_t>(f);
                    nzVal_[nzStart_[na_] + nz++] = c;
                }
            }
            nzN_[na_] = nz;
            lnKa0_[na_] = fixedPart(s);
            ++na_;
        }
    }
    solidsInPlace_ = true;
    for (int i = 0; i < ns_; ++i)
        solidsInPlace_ &= sidx_[i] == i;
    layoutRowPasses();
    layoutGammas();
    // the fixed columns' coefficients of the balances' rows, then the solids'
    nFix_ = 0;
    for (int j = 0; j < nc; ++j)
        if (in.fixed[j])
            fixCol_[nFix_++] = j;
    for (int r = 0; r < na_ + ns_; ++r) {
        const int s = r < na_ ? arow_[r] : srow_[r - na_];
        fixTab_[r] = P.lnK[s];
        for (int m = 0; m < nFix_; ++m)
            fixTab_[(m + 1) * kFixStride + r] = P.p[s][fixCol_[m]];
    }
    // assembly, exponentials, factorisation and the solid checks of one iteration
    iterCost_ = static_cast<double>(nf_) * nf_ * nf_ / 3.0 + static_cast<double>(ns_ + 1) * nf_;
    rowL1Max_ = 0.0;
    for (int r = 0; r < na_; ++r) {
        iterCost_ += nzN_[r] * (nzN_[r] + 1) / 2 + 2 * nzN_[r] + kExpCost;
        double l1 = 0.0;
        for (int k = 0; k < nzN_[r]; ++k)
            l1 += std::fabs(nzV(r)[k]);
        rowL1Max_ = std::max(rowL1Max_, l1);
    }
    return true;
}

// What the row passes need of a new layout: each column's largest
// |coefficient|, and the Hessian's entries as sums over rows: entry (a, b),
// a >= b, is sum c_r p_ra p_rb over the rows that hold both unknowns, so that
// each is summed in registers instead of scattered row by row.
void Solver::layoutRowPasses()
{
    // rows in [na_, nap_): every pass over nap_ rows finds them where it
    // leaves them (finite, adding nothing), whatever the last layout left
    nap_ = (na_ + 3) / 4 * 4;
    for (int r = na_; r < nap_; ++r) {
        for (int f = 0; f < nf_; ++f)
            Pa_[f][r] = 0.0;
        lnKa0_[r] = lnKa_[r] = dKa_[r] = la_[r] = q_[r] = ctrial_[r] = 0.0;
        ca_[r] = 1.0;
    }
    allOneSign_ = true;
    for (int f = 0; f < nf_; ++f) {
        colAbsMax_[f] = 0.0;
        bool pos = false, neg = false;
        for (int r = 0; r < na_; ++r) {
            colAbsMax_[f] = std::max(colAbsMax_[f], std::fabs(Pa_[f][r]));
            pos |= Pa_[f][r] > 0.0;
            neg |= Pa_[f][r] < 0.0;
        }
        colOneSign_[f] = !(pos && neg);
        allOneSign_ &= colOneSign_[f];
    }
    fillSlots(slots_, Pa_, nf_, nap_);
    int count[kMaxVar][kMaxVar] = {};
    for (int r = 0; r < na_; ++r)
        for (int a = 0; a < nzN_[r]; ++a)
            for (int b = 0; b <= a; ++b)
                ++count[nzI(r)[a]][nzI(r)[b]];
    int slot[kMaxVar][kMaxVar];
    nPairs_ = 0;
    pairStart_[0] = 0;
    for (int a = 0; a < nf_; ++a)
        for (int b = 0; b <= a; ++b)
            if (count[a][b] > 0) {
                slot[a][b] = pairStart_[nPairs_];
                pairA_[nPairs_] = a;
                pairB_[nPairs_] = b;
                pairStart_[nPairs_ + 1] = pairStart_[nPairs_] + count[a][b];
                ++nPairs_;
            }
    for (int r = 0; r < na_; ++r)
        for (int a = 0; a < nzN_[r]; ++a)
            for (int b = 0; b <= a; ++b) {
                const int e = slot[nzI(r)[a]][nzI(r)[b]]++;
                pairRow_[e] = static_cast<uint16_t>(r);
                pairVal_[e] = nzV(r)[a] * nzV(r)[b];
            }
}

// ln K of a row plus the contribution of the fixed-activity columns.
double Solver::fixedPart(int s) const
{
    double v = P.lnK[s];
    for (int e = 0; e < P.nzCount[s]; ++e) {
        const int j = P.nzCol[s][e];
        if (xFixed_[j] != 0.0)
            v += P.nzCoef[s][e] * xFixed_[j];
    }
    return v;
}

void Solver::setGammas(double I)
{
    curI_ = I;
    // the constants the kept factorisation was taken at, before the first change
    if (luValid_ && luStamp_ == lnKaStamp_)
        std::memcpy(luLnKa_, lnKa_, sizeof(double) * na_);
    ++lnKaStamp_;
    if (nDiff_)
        setDiffuse(I);
    if (P.act == ActModel::Ideal || !(I > 0.0)) {
        if (!gammaOne_) {
            for (int c = 0; c < nGamCls_; ++c)
                clsLn_[c] = 0.0;
            if (nGamCls_ < 0) {
                for (int s = 0; s < P.nRows; ++s)
                    lnGam_[s] = 0.0;
                lnGamZero_ = true;
            }
        }
        gammaOne_ = true;
    } else {
        gammaOne_ = false;
        // the square root and the Pitzer term once for all rows
        const double sq = std::sqrt(I);
        const double pitzer = P.act == ActModel::PitzerDH ? pitzerTerm(sq) : 0.0;
        if (nGamCls_ >= 0) {
            classGammas(I, sq, pitzer);
        } else {
            for (int s = 0; s < P.nRows; ++s)
                lnGam_[s] = P.phase[s] == Phase::Bulk ? lnGammaAt(s, I, sq, pitzer) : 0.0;
            lnGamZero_ = false;
        }
    }
    if (gammaOne_ && donnanShift_ == 0.0) {
        std::memcpy(lnKa_, lnKa0_, sizeof(double) * na_);
    } else if (nGamCls_ >= 0 && donnanShift_ == 0.0) {
        subtractByIndex(lnKa0_, clsLn_, nGamCls_ + 1, aCls_, lnKa_, nap_);
    } else {
        for (int r = 0; r < na_; ++r) {
            const int s = arow_[r];
            const double lnGam = nGamCls_ >= 0 ? clsLn_[aCls_[r]] : lnGam_[s];
            lnKa_[r] = lnKa0_[r] - lnGam + (P.phase[s] == Phase::Donnan ? donnanShift_ : 0.0);
        }
    }
}

// ln gamma of each class at I (given sqrt(I) and the Pitzer term): lnGammaAt
// over the classes, in one loop that vectorises.
void Solver::classGammas(double I, double sq, double pitzer)
{
    const int n = nGamCls_;
    if (P.act == ActModel::PitzerDH) {
        for (int c = 0; c < n; ++c)
            clsLn_[c] = clsZ2_[c] * pitzer;
        return;
    }
    const double k = -kLn10 * P.A;
    for (int c = 0; c < n; ++c)
        clsLn_[c] = k * clsZ2_[c] * sq / (1.0 + P.B * clsA_[c] * sq) + clsB3_[c] * I;
}

// The same for d ln gamma / dI (dLnGammaAt), into clsDer_.
void Solver::classGammaSlopes(double sq)
{
    const int n = nGamCls_;
    if (P.act == ActModel::PitzerDH) {
        const double aphi = P.A * kLn10 / 3.0;
        const double u = 1.0 + 1.2 * sq;
        const double f = aphi * (1.0 / (u * u) + 2.0 / u) / (2.0 * sq);
        for (int c = 0; c < n; ++c)
            clsDer_[c] = -clsZ2_[c] * f;
        return;
    }
    const double k = -kLn10 * P.A;
    for (int c = 0; c < n; ++c) {
        const double u = 1.0 + P.B * clsA_[c] * sq;
        clsDer_[c] = k * clsZ2_[c] / (2.0 * sq * u * u) + clsB3_[c];
    }
}

// Each row's ln gamma at the point's solution, from the classes where they
// serve (setGammas fills it row by row where they do not).
void Solver::storeGammas()
{
    // (without classes, or with every ln gamma 0 where lnGam_ holds zeros, it is filled)
    if (gammaOne_ ? lnGamZero_ : nGamCls_ < 0)
        return;
    if (gammaOne_) {
        for (int s = 0; s < P.nRows; ++s)
            lnGam_[s] = 0.0;
        lnGamZero_ = true;
        return;
    }
    gatherByIndex(clsLn_, nGamCls_ + 1, rowCls_, lnGam_, P.nRows);
    lnGamZero_ = false;
}

// The class and z^2 of each row in the balances, by its compact index.
void Solver::layoutGammas()
{
    for (int r = 0; r < nap_; ++r) {
        const int s = r < na_ ? arow_[r] : -1;
        const bool bulk = s >= 0 && P.phase[s] == Phase::Bulk;
        aCls_[r] = static_cast<uint16_t>(bulk && nGamCls_ >= 0 && gamCls_[s] >= 0 ? gamCls_[s] : nGamCls_);
        aZ2_[r] = bulk ? P.z[s] * P.z[s] : 0.0;
    }
}

// I of the bulk solution's charged rows and the background (a row without a
// charge adds nothing, whatever its concentration).
double Solver::ionicFromConc() const
{
    return 0.5 * maskedDot(aZ2_, ca_, nap_) + P.ionBg;
}

bool Solver::evalConc(const double* x)
{
    caValid_ = false;
    rowDots(Pa_, nf_, nap_, x, lnKa_, la_, &slots_);
    return expAll(la_, ca_, nap_);
}

double Solver::lnOmega(int si, const double* x) const
{
    double l = lnKs_[si];
    for (int f = 0; f < nf_; ++f)
        l += Ps_[si][f] * x[f];
    return l;
}

// The last answer is kept: the sets of a series' points are mostly the same.
bool Solver::independentSolids(uint32_t set) const
{
    if (indepKnown_ && indepSet_ == set)
        return indepOk_;
    indepOk_ = gramSchmidtIndependent(set);
    indepSet_ = set;
    indepKnown_ = true;
    return indepOk_;
}

bool Solver::gramSchmidtIndependent(uint32_t set) const
{
    spend(static_cast<double>(std::popcount(set)) * nf_ * nf_ + ns_);
    double basis[kMaxVar][kMaxVar];
    int nb = 0;
    for (int i = 0; i < ns_; ++i) {
        if (!(set >> i & 1))
            continue;
        if (nb >= nf_)
            return false;
        double v[kMaxVar];
        double n0 = 0.0;
        for (int f = 0; f < nf_; ++f) {
            v[f] = Ps_[i][f];
            n0 += v[f] * v[f];
        }
        for (int b = 0; b < nb; ++b) {
            double d = 0.0;
            for (int f = 0; f < nf_; ++f)
                d += v[f] * basis[b][f];
            for (int f = 0; f < nf_; ++f)
                v[f] -= d * basis[b][f];
        }
        double n1 = 0.0;
        for (int f = 0; f < nf_; ++f)
            n1 += v[f] * v[f];
        if (!(n1 > 1e-18 * n0))
            return false;
        const double inv = 1.0 / std::sqrt(n1);
        for (int f = 0; f < nf_; ++f)
            basis[nb][f] = v[f] * inv;
        ++nb;
    }
    return true;
}

// Lowers the columns of rows whose concentration would overflow, so that a
// start found by extrapolation can be evaluated at all.
bool Solver::tame(double* x)
{
    for (int pass = 0; pass < 100; ++pass) {
        int worst = -1;
        double top = 650.0;
        for (int r = 0; r < na_; ++r) {
            double la = lnKa_[r];
            for (int k = 0; k < nzN_[r]; ++k)
                la += nzV(r)[k] * x[nzI(r)[k]];
            if (!(la <= top)) {
                top = la;
                worst = r;
            }
        }
        if (worst < 0)
            return true;
        if (!std::isfinite(top))
            return false;
        double pos = 0.0;
        for (int k = 0; k < nzN_[worst]; ++k)
            pos += std::max(nzV(worst)[k], 0.0);
        if (pos == 0.0)
            return false; // the constant alone overflows
        const double cut = (top - 600.0) / pos;
        for (int k = 0; k < nzN_[worst]; ++k)
            if (nzV(worst)[k] > 0.0)
                x[nzI(worst)[k]] -= cut;
    }
    return false;
}

void Solver::coldStart(double* x)
{
    caValid_ = false;
    // Start from the totals, then sweep each column towards its balance
    // (positive continued fraction) to get every order of magnitude right
    // before Newton takes over.
    double la[kMaxRows];
    for (int f = 0; f < nfc_; ++f)
        x[f] = std::log(std::fabs(T_[f]) > 1e-20 ? std::fabs(T_[f]) : 1e-20);
    // potentials start at zero: the capacitances keep them near it
    for (int f = nfc_; f < nf_; ++f)
        x[f] = 0.0;
    for (int r = 0; r < na_; ++r) {
        la[r] = lnKa_[r];
        for (int f = 0; f < nf_; ++f)
            la[r] += Pa_[f][r] * x[f];
        ca_[r] = std::exp(std::min(la[r], 600.0));
    }
    // each column's rows, so that a sweep touches only those
    uint16_t colRows[kMaxComp][kMaxRows];
    int colN[kMaxComp];
    for (int f = 0; f < nfc_; ++f) {
        colN[f] = 0;
        for (int r = 0; r < na_; ++r)
            if (Pa_[f][r] != 0.0)
                colRows[f][colN[f]++] = static_cast<uint16_t>(r);
    }
    for (int sweep = 0; sweep < 60; ++sweep) {
        spend(static_cast<double>(nfc_) * na_ * 2);
        double biggest = 0.0;
        for (int f = 0; f < nfc_; ++f) {
            double sp = 0.0, sn = 0.0, pmax = 0.0, nmax = 0.0;
            const uint16_t* rows = colRows[f];
            const int n = colN[f];
            for (int i = 0; i < n; ++i) {
                const int r = rows[i];
                const double c = Pa_[f][r];
                if (c > 0.0) {
                    sp += c * ca_[r];
                    pmax = std::max(pmax, c);
                } else {
                    sn -= c * ca_[r];
                    nmax = std::max(nmax, -c);
                }
            }
            const double T = T_[f];
            double step;
            if (T >= 0.0) {
                if (pmax == 0.0)
                    continue; // held by solids only
                if (!(sp > 0.0))
                    step = 20.0;
                else if (T + sn <= 0.0)
                    step = -20.0;
                else
                    step = std::log((T + sn) / sp) / pmax;
            } else {
                if (nmax == 0.0)
                    continue;
                if (!(sn > 0.0))
                    step = -20.0;
                else
                    step = -std::log((sp - T) / sn) / nmax;
            }
            if (!std::isfinite(step))
                continue;
            step = std::clamp(step, -20.0, 20.0);
            x[f] += step;
            biggest = std::max(biggest, std::fabs(step));
            double t[kMaxRows], e[kMaxRows];
            for (int i = 0; i < n; ++i) {
                const int r = rows[i];
                la[r] += Pa_[f][r] * step;
                t[i] = std::min(la[r], 600.0);
            }
            expAll(t, e, n);
            for (int i = 0; i < n; ++i)
                ca_[rows[i]] = e[i];
        }
        if (biggest < 0.3)
            break;
    }
    tame(x);
}

// Newton step without solids: H dx = -R, H scaled to a unit diagonal.
template <typename Real>
bool Solver::newtonStep(int nf, const Real (*H)[kMaxVar], const Real* R, const double* x)
{
    // in double precision the factors are made where chord steps keep them
    Real Mq[sizeof(Real) == sizeof(double) ? 1 : kMaxVar * kMaxVar];
    Real* M = Mq;
    if constexpr (sizeof(Real) == sizeof(double))
        M = luM_;
    Real rhs[kMaxVar];
    double d[kMaxVar];
    for (int f = 0; f < nf; ++f)
        d[f] = H[f][f] > Real(1e-300) ? 1.0 / std::sqrt(static_cast<double>(H[f][f])) : 1.0;
    // LDL' reads the lower triangle only
    auto scaled = [&](bool lower) {
        for (int f = 0; f < nf; ++f) {
            const int kEnd = lower ? f + 1 : nf;
            for (int k = 0; k < kEnd; ++k)
                M[f * nf + k] = H[f][k] * Real(d[f]) * Real(d[k]);
            // keeps directions no species spans from producing huge steps
            M[f * nf + f] += regularization<Real>();
            rhs[f] = -Real(d[f]) * R[f];
        }
    };
    constexpr bool isDouble = sizeof(Real) == sizeof(double);
    scaled(isDouble);
    luValid_ = false;
    bool ldlt = false;
    if constexpr (isDouble) {
        // The scaled Hessian is positive definite: LDL' takes half the work
        // of LU. Where rounding leaves a pivot that is not positive, LU does.
        ldlt = ldltSolve(M, rhs, nf, &pivotRatio_);
        if (!ldlt)
            scaled(false);
    }
    if (!ldlt && !luSolveT<Real>(M, rhs, nf, piv_, &pivotRatio_))
        return false;
    for (int f = 0; f < nf; ++f)
        dx_[f] = d[f] * static_cast<double>(rhs[f]);
    if constexpr (sizeof(Real) == sizeof(double)) {
        luValid_ = true;
        luLdlt_ = ldlt;
        luN_ = nf;
        if (!ldlt)
            std::memcpy(luPiv_, piv_, sizeof(int) * nf);
        std::memcpy(luD_, d, sizeof(double) * nf);
        std::memcpy(luX_, x, sizeof(double) * nf);
        luStamp_ = lnKaStamp_;
        luI_ = curI_;
        luPivotRatio_ = pivotRatio_;
    }
    return true;
}

// Near the solution the Hessian hardly changes from one step to the next: the
// step is taken with the last factorisation (a chord step), when that was
// taken close enough to here that it is as good as Newton's own. dx_ = -H^-1 g_.
bool Solver::chordStep(int nf, const double* x)
{
    // largest change of a ln concentration since the factorisation
    return chordSolve(nf, x, g_, 1e-3);
}

// dx_ = -H^-1 b with the kept factorisation, when it was taken within maxAge
// (ln concentrations) of here.
bool Solver::chordSolve(int nf, const double* x, const double* rhs, double kMaxAge)
{
    if (!luValid_ || luN_ != nf || !(luPivotRatio_ >= 1e-8))
        return false;
    double dxMax = 0.0, dk = 0.0;
    for (int f = 0; f < nf; ++f)
        dxMax = std::max(dxMax, std::fabs(x[f] - luX_[f]));
    if (luStamp_ != lnKaStamp_)
        for (int r = 0; r < na_; ++r)
            dk = std::max(dk, std::fabs(lnKa_[r] - luLnKa_[r]));
    double age = dk + rowL1Max_ * dxMax;
    if (nDiff_)
        age += std::fabs(curI_ - luI_) / std::max(curI_, 1e-300);
    if (!(age <= kMaxAge))
        return false;
    chordAge_ = age;
    double b[kMaxVar];
    for (int f = 0; f < nf; ++f)
        b[f] = -luD_[f] * rhs[f];
    keptResolve(b);
    for (int f = 0; f < nf; ++f) {
        dx_[f] = luD_[f] * b[f];
        if (!std::isfinite(dx_[f]))
            return false;
    }
    return true;
}

// b = M^-1 b with the kept factors of the scaled Hessian M.
void Solver::keptResolve(double* b) const
{
    if (luLdlt_)
        ldltResolve(luM_, b, luN_);
    else
        luResolve(luM_, luPiv_, b, luN_);
}

// The solid constraints of a phase set in reduced row echelon form, with
// complete pivoting: row i of the form is E_i = T_i A (A the solids' rows),
// 1 in its pivot column and 0 in the other pivot columns. It depends only on
// the set, so it is kept while the set and the layout stay.
bool Solver::kktBasisOf(int nf, const int* w, int nw, uint32_t set)
{
    kktBasisValid_ = true;
    kktBasisSet_ = set;
    kktBasisOk_ = false;
    // [A | I]: the right part becomes T
    double G[kMaxSolids][kMaxVar + kMaxSolids];
    const int wd = nf + nw;
    bool isPiv[kMaxVar];
    double amax = 0.0;
    for (int f = 0; f < nf; ++f)
        isPiv[f] = false;
    for (int i = 0; i < nw; ++i) {
        for (int f = 0; f < nf; ++f) {
            G[i][f] = Ps_[w[i]][f];
            amax = std::max(amax, std::fabs(G[i][f]));
        }
        for (int k = 0; k < nw; ++k)
            G[i][nf + k] = i == k ? 1.0 : 0.0;
    }
    for (int i = 0; i < nw; ++i) {
        int br = -1, bc = -1;
        double best = 0.0;
        for (int a = i; a < nw; ++a)
            for (int f = 0; f < nf; ++f)
                if (!isPiv[f] && std::fabs(G[a][f]) > best) {
                    best = std::fabs(G[a][f]);
                    br = a;
                    bc = f;
                }
        if (!(best > 1e-10 * amax))
            return false;
        if (br != i)
            for (int f = 0; f < wd; ++f)
                std::swap(G[i][f], G[br][f]);
        const double inv = 1.0 / G[i][bc];
        for (int f = 0; f < wd; ++f)
            G[i][f] *= inv;
        G[i][bc] = 1.0;
        for (int a = 0; a < nw; ++a) {
            if (a == i || G[a][bc] == 0.0)
                continue;
            const double fa = G[a][bc];
            for (int f = 0; f < wd; ++f)
                G[a][f] -= fa * G[i][f];
            G[a][bc] = 0.0;
        }
        kktPiv_[i] = bc;
        isPiv[bc] = true;
    }
    kktNr_ = 0;
    for (int f = 0; f < nf; ++f)
        if (!isPiv[f])
            kktFree_[kktNr_++] = f;
    // E only in the free columns (the pivot columns are the identity)
    for (int i = 0; i < nw; ++i) {
        for (int t = 0; t < kktNr_; ++t)
            kktE_[i][t] = G[i][kktFree_[t]];
        for (int k = 0; k < nw; ++k)
            kktT_[i][k] = G[i][nf + k];
    }
    kktBasisOk_ = true;
    return true;
}

// luSolveT into piv, with a 1 x 1 system (one solid, or one unknown left
// beside the solids: the common cases) done in place by the same operations.
template <typename Real>
bool Solver::smallSolve(Real* M, Real* b, int m, double* pivotRatio, int* piv)
{
    if (m != 1)
        return luSolveT<Real>(M, b, m, piv, pivotRatio);
    if (!(absR(M[0]) > Real(1e-300)))
        return false;
    piv[0] = 0;
    b[0] = b[0] / M[0];
    if (pivotRatio)
        *pivotRatio = 1.0;
    return std::isfinite(static_cast<double>(b[0]));
}

// The particular part of a KKT step: dx_ = dx0, zero in the free columns and
// T c in the pivot columns (so A dx0 = c), and b = R + H dx0.
template <typename Real>
__attribute__((always_inline)) inline void Solver::kktParticular(int nf, int nw, const Real (*H)[kMaxVar], const Real* R, const double* c, Real* b)
{
    const int* pc = kktPiv_;
    double c0[kMaxSolids];
    for (int i = 0; i < nw; ++i) {
        double v = 0.0;
        for (int k = 0; k < nw; ++k)
            v += kktT_[i][k] * c[k];
        c0[i] = v;
    }
    for (int f = 0; f < nf; ++f) {
        Real v = R[f];
        for (int i = 0; i < nw; ++i)
            v += H[f][pc[i]] * Real(c0[i]);
        b[f] = v;
        dx_[f] = 0.0;
    }
    for (int i = 0; i < nw; ++i)
        dx_[pc[i]] = c0[i];
}

// Z' v for a vector v over the unknowns.
template <typename Real>
__attribute__((always_inline)) inline void Solver::kktReduce(int nw, int nr, const Real* v, Real* out) const
{
    for (int t = 0; t < nr; ++t) {
        Real u = v[kktFree_[t]];
        for (int i = 0; i < nw; ++i)
            u -= Real(kktE_[i][t]) * v[kktPiv_[i]];
        out[t] = u;
    }
}

// dx_ += Z y.
__attribute__((always_inline)) inline void Solver::kktAddNull(int nw, int nr, const double* y)
{
    for (int t = 0; t < nr; ++t) {
        dx_[kktFree_[t]] += y[t];
        for (int i = 0; i < nw; ++i)
            dx_[kktPiv_[i]] -= kktE_[i][t] * y[t];
    }
}

// Newton step of the KKT system with present solids, by the null-space
// method: the solid constraints are eliminated exactly on their unscaled
// (integer-like) coefficients, and only the reduced Hessian is scaled. Scaling
// the whole KKT matrix instead lets a component with a tiny free
// concentration swamp the constraint rows. Updates the multipliers n (unless
// nullptr). The step meets A dx = cons (nullptr: -ln Omega, onto saturation).
//
// With the echelon form E, dx = dx0 + Z y: dx0 is T cons in the pivot
// columns, and Z's column t is 1 in free column t and -E_it in pivot column i.
// In double precision the Hessian, where it was taken and the factors of the
// reduced system are kept, for kktResolve.
template <typename Real>
bool Solver::kktStep(int nf, const int* w, int nw, const double* x, double* n, const Real (*H)[kMaxVar],
                     const Real* R, const double* cons)
{
    // one solid present, the common case, with its loops unrolled
    return nw == 1 ? kktStepN<Real, 1>(nf, w, nw, x, n, H, R, cons) : kktStepN<Real, 0>(nf, w, nw, x, n, H, R, cons);
}

template <typename Real, int NW>
bool Solver::kktStepN(int nf, const int* w, int nwIn, const double* x, double* n, const Real (*H)[kMaxVar],
                      const Real* R, const double* cons)
{
    const int nw = NW > 0 ? NW : nwIn;
    constexpr bool isDouble = sizeof(Real) == sizeof(double);
    if constexpr (isDouble) {
        kktHValid_ = false;
        if (H != kktH_)
            for (int f = 0; f < nf; ++f)
                std::memcpy(kktH_[f], H[f], sizeof(double) * nf);
        std::memcpy(kktHX_, x, sizeof(double) * nf);
    }
    uint32_t set = 0;
    for (int i = 0; i < nw; ++i)
        set |= 1u << w[i];
    if constexpr (isDouble)
        kktHSet_ = set;
    if (!kktBasis(nf, w, nw, set))
        return false;
    const int nr = kktNr_;
    const int* pc = kktPiv_;
    const int* fc = kktFree_;
    double c[kMaxSolids];
    for (int i = 0; i < nw; ++i)
        c[i] = cons ? cons[i] : -lnOmega(w[i], x);
    Real b[kMaxVar];
    kktParticular<Real>(nf, nw, H, R, c, b);
    Real M[kMaxVar * kMaxVar], rhs[kMaxVar];
    // the reduced system of a double step is factorised where it is kept
    Real* Mr = M;
    int* piv = piv_;
    if constexpr (isDouble) {
        Mr = kktLU_;
        piv = kktLUPiv_;
    }
    // Solids that pin every unknown leave no reduced system: the step is the
    // constraints' own, with nothing ill-conditioned to settle.
    if (nr == 0)
        pivotRatio_ = 1.0;
    // The reduced system; with one unknown left beside the solids (the common
    // case) its loops unroll.
    auto reduced = [&](auto nrc) __attribute__((always_inline)) {
        const int nr = nrc;
        // HZ, then Z' H Z and Z' b
        Real HZ[kMaxVar][kMaxVar];
        for (int f = 0; f < nf; ++f)
            for (int t = 0; t < nr; ++t) {
                Real v = H[f][fc[t]];
                for (int i = 0; i < nw; ++i)
                    v -= H[f][pc[i]] * Real(kktE_[i][t]);
                HZ[f][t] = v;
            }
        Real zb[kMaxVar];
        kktReduce<Real>(nw, nr, b, zb);
        for (int t = 0; t < nr; ++t)
            for (int u = 0; u <= t; ++u) {
                Real h = HZ[fc[t]][u];
                for (int i = 0; i < nw; ++i)
                    h -= Real(kktE_[i][t]) * HZ[pc[i]][u];
                Mr[t * nr + u] = h;
                Mr[u * nr + t] = h;
            }
        double* d = kktD_;
        for (int t = 0; t < nr; ++t)
            d[t] = Mr[t * nr + t] > Real(1e-300) ? 1.0 / std::sqrt(static_cast<double>(Mr[t * nr + t])) : 1.0;
        for (int t = 0; t < nr; ++t) {
            for (int u = 0; u < nr; ++u)
                Mr[t * nr + u] *= Real(d[t]) * Real(d[u]);
            Mr[t * nr + t] += regularization<Real>();
            rhs[t] = -Real(d[t]) * zb[t];
        }
        if (!smallSolve<Real>(Mr, rhs, nr, &pivotRatio_, piv))
            return false;
        double y[kMaxVar];
        for (int t = 0; t < nr; ++t)
            y[t] = d[t] * static_cast<double>(rhs[t]);
        kktAddNull(nw, nr, y);
        return true;
    };
    if (nr > 0 && !(nr == 1 ? reduced(std::integral_constant<int, 1>()) : reduced(nr)))
        return false;
    if constexpr (isDouble)
        kktHValid_ = true;
    if (!n)
        return true;
    // multiplier change from the pivot rows: A_P' dn = -(R + H dx)_P
    for (int k = 0; k < nw; ++k) {
        const int f = pc[k];
        Real v = R[f];
        for (int j = 0; j < nf; ++j)
            v += H[f][j] * Real(dx_[j]);
        for (int i = 0; i < nw; ++i)
            M[k * nw + i] = Ps_[w[i]][f];
        rhs[k] = -v;
    }
    if (!smallSolve<Real>(M, rhs, nw, nullptr, piv_))
        return false;
    for (int i = 0; i < nw; ++i)
        n[i] += static_cast<double>(rhs[i]);
    return true;
}

// The KKT step for another right side (R, cons) with what the last double
// kktStep kept: its Hessian and the factors of its reduced system.
void Solver::kktResolve(int nf, int nw, const double* R, const double* cons)
{
    double b[kMaxVar];
    kktParticular<double>(nf, nw, kktH_, R, cons, b);
    const int nr = kktNr_;
    if (nr == 0)
        return;
    double zb[kMaxVar], y[kMaxVar];
    kktReduce<double>(nw, nr, b, zb);
    for (int t = 0; t < nr; ++t)
        y[t] = -kktD_[t] * zb[t];
    luResolve(kktLU_, kktLUPiv_, y, nr);
    for (int t = 0; t < nr; ++t)
        y[t] *= kktD_[t];
    kktAddNull(nw, nr, y);
}

// Assembles H = P' diag(c) P and R = g + A' n in the given precision and
// takes the Newton step. Quadruple precision is the fallback when the double
// step stalls: a direction in which the dominant species cancel exactly keeps
// its curvature only in the small species, which double sums lose.
template <typename Real>
bool Solver::step(int nf, const int* w, int nw, const double* x, double* n)
{
    Real Hl[kMaxVar][kMaxVar], R[kMaxVar];
    Real(*H)[kMaxVar] = Hl;
    // with solids kktStep keeps the double Hessian: assembled where it is kept
    if constexpr (sizeof(Real) == sizeof(double))
        if (nw > 0)
            H = kktH_;
    assemble<Real>(nf, w, nw, x, n, H, R);
    return nw == 0 ? newtonStep<Real>(nf, H, R, x) : kktStep<Real>(nf, w, nw, x, n, H, R);
}

// In double precision H comes from the pair sums and R from the gradient
// g_ of this iteration (the balances and the electrostatic charges).
template <>
void Solver::assemble<double>(int nf, const int* w, int nw, const double* x, const double* n,
                              double (*H)[kMaxVar], double* R) const
{
    double h[kMaxPairs];
    pairSums(nPairs_, pairStart_, pairRow_, pairVal_, ca_, h);
    for (int f = 0; f < nf; ++f)
        for (int k = 0; k < nf; ++k)
            H[f][k] = 0.0;
    for (int k = 0; k < nPairs_; ++k)
        H[pairA_[k]][pairB_[k]] = H[pairB_[k]][pairA_[k]] = h[k];
    for (int f = 0; f < nf; ++f) {
        R[f] = g_[f];
        for (int i = 0; i < nw; ++i)
            R[f] += Ps_[w[i]][f] * n[i];
    }
    if (nPot_)
        addElectro<double>(x, nullptr, H);
}

template <typename Real>
void Solver::assemble(int nf, const int* w, int nw, const double* x, const double* n, Real (*H)[kMaxVar],
                      Real* R) const
{
    // sparse: each row adds c p p' over its few non-zero coefficients
    for (int f = 0; f < nf; ++f) {
        R[f] = -Real(T_[f]);
        for (int k = 0; k <= f; ++k)
            H[f][k] = 0;
    }
    for (int r = 0; r < na_; ++r) {
        const Real c = ca_[r];
        const int nz = nzN_[r];
        for (int a = 0; a < nz; ++a) {
            const int ia = nzI(r)[a];
            const Real va = Real(nzV(r)[a]) * c;
            R[ia] += va;
            for (int b = 0; b <= a; ++b)
                H[ia][nzI(r)[b]] += va * Real(nzV(r)[b]);
        }
    }
    for (int f = 0; f < nf; ++f) {
        for (int k = 0; k < f; ++k)
            H[k][f] = H[f][k];
        for (int i = 0; i < nw; ++i)
            R[f] += Real(Ps_[w[i]][f]) * Real(n[i]);
    }
    if (nPot_)
        addElectro<Real>(x, R, H);
}

// d ln gamma / dI of a bulk row at I > 0, given sqrt(I).
double Solver::dLnGammaAt(int s, double sq) const
{
    const double z2 = P.z[s] * P.z[s];
    if (P.act == ActModel::PitzerDH) {
        const double aphi = P.A * kLn10 / 3.0;
        const double u = 1.0 + 1.2 * sq;
        return -z2 * aphi * (1.0 / (u * u) + 2.0 / u) / (2.0 * sq);
    }
    const double a = P.ionA[s] > 0.0 ? P.ionA[s] : 0.0;
    const double u = 1.0 + P.B * a * sq;
    return -kLn10 * P.A * z2 / (2.0 * sq * u * u) + P.ionB3[s];
}

// d phi / dI at a solution without solids: how the ionic strength of the
// composition moves with the ionic strength its activity coefficients (and
// diffuse layers) are taken at, the balances held. The Newton step of the
// ionic-strength iteration; NaN when not available.
double Solver::ionicSlope(const double* x, double I)
{
    if (!(I > 0.0) || !spend(iterCost_))
        return kNaN;
    const double sq = std::sqrt(I);
    double dg[kMaxRows];
    double b[kMaxVar] = {};
    double dgCls[kMaxGamClasses];
    if (P.act != ActModel::Ideal)
        for (int c = 0; c < nGamCls_; ++c)
            dgCls[c] = dLnGammaAt(gamRep_[c], sq);
    for (int r = 0; r < na_; ++r) {
        const int s = arow_[r];
        dg[r] = P.act != ActModel::Ideal && P.phase[s] == Phase::Bulk
                    ? (nGamCls_ >= 0 ? dgCls[gamCls_[s]] : dLnGammaAt(s, sq))
                    : 0.0;
        for (int k = 0; k < nzN_[r]; ++k)
            b[nzI(r)[k]] -= nzV(r)[k] * ca_[r] * dg[r];
    }
    // a diffuse layer's charge grows with sqrt(I)
    for (int i = 0; i < nDiff_; ++i)
        b[nfc_ + diffs_[i].a] += diffs_[i].k * std::sinh(0.5 * x[nfc_ + diffs_[i].a]) / (2.0 * I);
    // the factorisation of the last step serves when it was taken close by
    if (!chordSolve(nf_, x, b, kSlopeAge)) {
        double H[kMaxVar][kMaxVar], R[kMaxVar];
        assemble<double>(nf_, nullptr, 0, x, nullptr, H, R);
        const double ratio = pivotRatio_;
        const bool ok = newtonStep<double>(nf_, H, b, x); // dx_ = -H^-1 b
        pivotRatio_ = ratio;
        if (!ok)
            return kNaN;
    }
    double slope = 0.0;
    for (int r = 0; r < na_; ++r) {
        const int s = arow_[r];
        if (P.phase[s] != Phase::Bulk || P.z[s] == 0.0)
            continue;
        double dl = -dg[r];
        for (int k = 0; k < nzN_[r]; ++k)
            dl += nzV(r)[k] * dx_[nzI(r)[k]];
        slope += 0.5 * P.z[s] * P.z[s] * ca_[r] * dl;
    }
    return slope;
}

// The balances and the ionic strength solved together. With h(x, I) =
// I(composition at x and I) - I as one more equation, Newton's system is the
// Hessian H bordered by b = dg/dI (how the balances move with the activity
// coefficients), u = dI(composition)/dx and e = dh/dI:
//     [H  b] [dx]     [g]
//     [u' e] [dI] = - [h].
// Eliminating dI leaves H alone: with y = H^-1 b, dI = (u'H^-1 g - h) / (e - u'y)
// and dx = -H^-1 g - y dI, two solves with one factorisation. So a point whose
// start is close costs about what it costs at fixed activity coefficients
// (the iteration around the fixed-gamma solution, below, solves it once per
// ionic strength tried). It serves a warm start with no solid present and no
// potentials: the fixed-gamma solution's line search and phase search are
// not needed there, and a step too long for Newton alone ends it (false),
// as does a point that does not converge within a few steps.
namespace {
constexpr int kCoupledSteps = 8;          // Newton steps on (x, I) before giving up
constexpr double kCoupledStepMax = 0.5;   // longest step taken without a line search (ln units)
} // namespace

bool Solver::ionicCoupledApplies(bool warm, uint32_t set, double I) const
{
    return warm && set == 0 && nPot_ == 0 && nDiff_ == 0 && nGamCls_ >= 0 && P.act != ActModel::Ideal && I > 0.0;
}

// Solves the point from x and I with solveWithIonicStrength and checks that no
// absent solid is supersaturated there (phi as there); false (x and I as
// they were, the activity coefficients at I) where it does not hold.
bool Solver::solveCoupledFrom(double* x, double& I, uint32_t set, double& phi)
{
    double x0[kMaxVar];
    std::memcpy(x0, x, sizeof(double) * nf_);
    const double I0 = I;
    bool ok = solveWithIonicStrength(x, I, phi);
    if (ok && ns_ > 0) {
        int idx[kMaxSolids];
        ok = supersaturated(set, x, idx) == 0;
    }
    if (ok) {
        caValid_ = true;
        std::memcpy(caX_, x, sizeof(double) * nf_);
        std::memcpy(caLnKa_, lnKa_, sizeof(double) * na_);
        return true;
    }
    std::memcpy(x, x0, sizeof(double) * nf_);
    I = I0;
    phi = kNaN;
    setGammas(I);
    caValid_ = false; // ca_ no longer holds the last solution
    return false;
}

// Newton on (x, I) from x and I (the activity coefficients set at I); true
// when the balances hold to kBalanceTol and I to 1e-12 of itself, with x, I
// and the concentrations at the solution, and phi the ionic strength of those
// concentrations (NaN where a last step settling the digits moved them).
bool Solver::solveWithIonicStrength(double* x, double& I, double& phi)
{
    const int nf = nf_;
    phi = kNaN;
    if (!startConc(x))
        return false;
    double b[kMaxVar], u[kMaxVar], y[kMaxVar];
    alignas(64) double wz[kRowsPadded];
    double e = -1.0;
    bool stepped = false; // a Newton step was taken: its factorisation is kept
    bool settle = false;  // the equations hold: the step only settles the last digits
    int chordRun = 0;
    double lastStep = kInf;
    for (int it = 0; it < kCoupledSteps; ++it) {
        if (--budget_ < 0 || !spend(iterCost_))
            return false;
        // the balances; their scale only once the point can finish
        const bool scaled = stepped;
        columnSums(Pa_, nf, nap_, ca_, g_, scaled && !allOneSign_ ? scale_ : nullptr, colOneSign_);
        bool conv = scaled;
        for (int f = 0; f < nf; ++f) {
            if (scaled)
                scale_[f] = std::max(allOneSign_ ? std::fabs(g_[f]) : scale_[f], std::fabs(T_[f]));
            g_[f] -= T_[f];
            conv = conv && std::fabs(g_[f]) <= kBalanceTol * scale_[f];
        }
        phi = 0.5 * maskedDot(aZ2_, ca_, nap_, wz) + P.ionBg; // (ionicFromConc, keeping its terms)
        const double h = phi - I;
        conv = conv && std::fabs(h) <= 1e-12 * phi;
        // as at fixed activity coefficients: one more step while the last was
        // still visible, so that small concentrations are settled too
        if (conv && (lastStep <= 1e-6 || settle))
            return true;
        settle = conv;
        // the step at fixed I: with the last factorisation where it was taken
        // close by (a chord step), else with a new one
        bool chord = false;
        if (stepped && chordRun < 3 && chordStep(nf, x)) {
            double m = 0.0;
            for (int f = 0; f < nf; ++f)
                m = std::max(m, std::fabs(dx_[f]));
            chord = m <= kChordStep && chordAge_ * m <= 1e-14;
        }
        if (chord) {
            ++chordRun; // b, u, e and y stay those of the factorisation
        } else {
            chordRun = 0;
            double H[kMaxVar][kMaxVar], R[kMaxVar];
            assemble<double>(nf, nullptr, 0, x, nullptr, H, R);
            // (an ill-conditioned point needs the polishing of the fixed-gamma solution)
            if (!newtonStep<double>(nf, H, R, x) || !(pivotRatio_ >= 1e-10))
                return false;
            stepped = true;
            e = ionicCoupling(I, wz, b, u);
            keptSolve(b, y);
        }
        double uy = 0.0, ud = 0.0;
        for (int f = 0; f < nf; ++f) {
            uy += u[f] * y[f];
            ud += u[f] * dx_[f];
        }
        const double dI = (-ud - h) / (e - uy);
        if (!(std::fabs(dI) <= 0.1 * I))
            return false;
        double maxStep = 0.0;
        for (int f = 0; f < nf; ++f) {
            dx_[f] -= y[f] * dI;
            maxStep = std::max(maxStep, std::fabs(dx_[f]));
        }
        if (!(maxStep <= kCoupledStepMax) || !moveWithIonicStrength(x, I, dI))
            return false;
        lastStep = maxStep;
        phi = kNaN; // the concentrations moved
        if (settle && chord)
            return true;
    }
    return false;
}

// b = dg/dI and u = dI(composition)/dx at the concentrations ca_ and I
// (wz: c z^2 of each row in the balances); returns e = dh/dI.
double Solver::ionicCoupling(double I, const double* wz, double* b, double* u)
{
    const double sq = std::sqrt(I);
    // d ln gamma / dI of each class. Where it is z^2 times one factor in
    // every class (Davies, the Debye-Hückel term alone), c d(ln gamma)/dI is
    // that factor times c z^2 and b a multiple of u: one pass over the rows.
    classGammaSlopes(sq);
    double ratio = kNaN;
    bool proportional = true;
    for (int c = 0; c < nGamCls_; ++c) {
        const double z2 = clsZ2_[c];
        if (z2 == 0.0) {
            proportional &= clsDer_[c] == 0.0;
        } else {
            const double q = clsDer_[c] / z2;
            if (std::isnan(ratio))
                ratio = q;
            proportional &= std::fabs(q - ratio) <= 1e-12 * std::fabs(ratio);
        }
    }
    if (proportional && std::isfinite(ratio)) {
        columnSums(Pa_, nf_, nap_, wz, u, nullptr);
        for (int f = 0; f < nf_; ++f) {
            b[f] = -ratio * u[f];
            u[f] *= 0.5;
        }
        return -0.5 * ratio * maskedDot(aZ2_, wz, nap_) - 1.0;
    }
    // per row: c d(ln gamma)/dI
    alignas(64) double wg[kRowsPadded];
    multiplyByIndex(ca_, clsDer_, nGamCls_ + 1, aCls_, wg, nap_);
    columnSums2(Pa_, nf_, nap_, wg, wz, b, u);
    for (int f = 0; f < nf_; ++f) {
        b[f] = -b[f];
        u[f] *= 0.5;
    }
    return -0.5 * maskedDot(aZ2_, wg, nap_) - 1.0;
}

// out = H^-1 rhs with the kept factorisation of the scaled Hessian.
void Solver::keptSolve(const double* rhs, double* out) const
{
    double t[kMaxVar];
    for (int f = 0; f < luN_; ++f)
        t[f] = luD_[f] * rhs[f];
    keptResolve(t);
    for (int f = 0; f < luN_; ++f)
        out[f] = luD_[f] * t[f];
}

// x moves by dx_ and I by dI; the concentrations follow by their Taylor
// series where every row moves by less than kTaylorMax in ln, else from mass
// action.
bool Solver::moveWithIonicStrength(double* x, double& I, double dI)
{
    alignas(64) double dK[kRowsPadded];
    std::memcpy(dK, lnKa_, sizeof(double) * nap_);
    for (int f = 0; f < nf_; ++f)
        x[f] += dx_[f];
    I += dI;
    setGammas(I);
    for (int r = 0; r < nap_; ++r)
        dK[r] = lnKa_[r] - dK[r];
    const double qMax = rowDots(Pa_, nf_, nap_, dx_, dK, q_, &slots_);
    if (qMax <= kTaylorMax) {
        growBy(ca_, q_, nap_);
        return true;
    }
    return evalConc(x);
}

// Newton on the KKT system of one phase set. Returns 0 when converged (with
// the amounts of the set's solids in amount[]), 1 when the set has no
// solution (singular, unbounded or not converging).
// The concentrations at the start of a set: by the Taylor series from the
// last solution where nothing moved more than kTaylorMax (the next ionic
// strength of a point, a point beside the last), else from mass action.
bool Solver::startConc(double* x)
{
    if (caValid_) {
        // each component's own row moves with its unknown: most moves fail here
        double dx[kMaxVar];
        bool small = true;
        for (int f = 0; f < nf_; ++f) {
            dx[f] = x[f] - caX_[f];
            small &= std::fabs(dx[f]) <= kTaylorMax;
        }
        for (int r = 0; r < na_ && small; ++r) {
            double t = lnKa_[r] - caLnKa_[r];
            for (int k = 0; k < nzN_[r]; ++k)
                t += nzV(r)[k] * dx[nzI(r)[k]];
            q_[r] = t;
            small = std::fabs(t) <= kTaylorMax;
        }
        if (small) {
            growBy(ca_, q_, nap_);
            return true;
        }
    }
    return evalConc(x) || (tame(x) && evalConc(x));
}

int Solver::solveSet(double* x, uint32_t set, double* amount, int maxIter)
{
    const int rc = solveSetFrom(x, set, amount, maxIter);
    caValid_ = rc == 0;
    if (caValid_) {
        std::memcpy(caX_, x, sizeof(double) * nf_);
        std::memcpy(caLnKa_, lnKa_, sizeof(double) * na_);
    }
    return rc;
}

int Solver::solveSetFrom(double* x, uint32_t set, double* amount, int maxIter)
{
    // one solid present, the common case, with its loops unrolled (one bit
    // tested without popcount, a library call on baseline x86-64)
    const uint32_t present = ns_ >= 32 ? set : set & ((1u << ns_) - 1);
    const bool one = present != 0 && (present & (present - 1)) == 0;
    return one ? solveSetFromN<1>(x, set, amount, maxIter) : solveSetFromN<0>(x, set, amount, maxIter);
}

template <int NW>
int Solver::solveSetFromN(double* x, uint32_t set, double* amount, int maxIter)
{
    int w[kMaxSolids];
    int nwIn = 0;
    if constexpr (NW == 1)
        w[nwIn++] = std::countr_zero(set);
    else
        for (int i = 0; i < ns_; ++i)
            if (set >> i & 1)
                w[nwIn++] = i;
    const int nw = NW > 0 ? NW : nwIn;
    if (nw > 0 && !independentSolids(set))
        return 1;
    const int nf = nf_;
    const int m = nf + nw;

    // Move onto the constraint surface with the smallest change of x.
    auto project = [&]() -> bool {
        double r[kMaxSolids];
        double big = 0.0;
        for (int i = 0; i < nw; ++i) {
            r[i] = -lnOmega(w[i], x);
            big = std::max(big, std::fabs(r[i]));
        }
        if (big <= 1e-14)
            return true;
        for (int i = 0; i < nw; ++i) {
            for (int k = 0; k < nw; ++k) {
                double d = 0.0;
                for (int f = 0; f < nf; ++f)
                    d += Ps_[w[i]][f] * Ps_[w[k]][f];
                M_[i * nw + k] = d;
            }
            rhs_[i] = r[i];
        }
        if (!smallSolve<double>(M_, rhs_, nw, nullptr, piv_))
            return false;
        for (int f = 0; f < nf; ++f) {
            double d = 0.0;
            for (int i = 0; i < nw; ++i)
                d += Ps_[w[i]][f] * rhs_[i];
            x[f] += d;
        }
        return true;
    };
    if (nw > 0 && !project())
        return 1;
    // Multipliers are carried between iterations and the KKT system is solved
    // for their change: near the solution its right side is then the small
    // balance residual instead of the (possibly large) solid amounts, which
    // would swamp the steps of components with tiny free concentrations.
    double n[kMaxSolids];
    for (int i = 0; i < nw; ++i)
        n[i] = 0.0;
    if (!startConc(x))
        return 1;

    bool precise = false;
    double lastStep = kInf;
    double prevDx[kMaxVar] = {};
    // An ill-conditioned Hessian (a direction that only small species span)
    // leaves that direction unresolved when the balances are already met;
    // a few more steps in quadruple precision settle it, so that the phase
    // decisions are taken on the true solution.
    int polish = -1;
    int it = 0;
    bool extraStep = false;
    bool clipStalled = false; // the last clipped step went almost nowhere
    int chordRun = 0;         // chord steps in a row
    auto finished = [&](bool conv) {
        // at least one Newton step per point, so that the conditioning is
        // known, and one more while the steps are still visible: the balances
        // are met before small free concentrations are settled to many digits
        if (!conv || (it == 0 && pivotRatio_ == 0.0))
            return false;
        if (lastStep > 1e-6 && !extraStep) {
            extraStep = true;
            return false;
        }
        if (polish < 0 && !precise && pivotRatio_ < 1e-10) {
            precise = true;
            polish = kPolishSteps;
            return false;
        }
        // Polishing ends when the steps vanish, or when the direction is beyond
        // even quadruple precision (the totals' own rounding then decides it):
        // the balances are met either way.
        if (polish > 0 && lastStep > 1e-12 && pivotRatio_ > 1e-32) {
            --polish;
            return false;
        }
        return true;
    };
    // the balances with solids' multipliers mult, at the gradient of this iteration
    // x moves by alpha times the step; false when that takes it beyond any
    // concentration a double holds
    auto moveX = [&](double alpha) {
        double xbig = 0.0;
        for (int f = 0; f < nf; ++f) {
            x[f] += alpha * dx_[f];
            xbig = std::max(xbig, std::fabs(x[f]));
        }
        return xbig <= kXMax;
    };
    auto balancesMet = [&](const double* mult) {
        for (int f = 0; f < nf; ++f) {
            double R = g_[f], sc = scale_[f];
            for (int i = 0; i < nw; ++i) {
                R += Ps_[w[i]][f] * mult[i];
                sc += std::fabs(Ps_[w[i]][f] * mult[i]);
            }
            if (!(std::fabs(R) <= kBalanceTol * sc))
                return false;
        }
        return true;
    };
    for (; it < maxIter; ++it) {
        // a bounded amount of work per point, whatever the input
        if (--budget_ < 0 || (precise && --preciseBudget_ < 0) || !spend(precise ? kQuadFactor * iterCost_ : iterCost_))
            return 1;
        // near the solution but not converging: the double step has run out of digits
        if (!precise && it >= 20 && lastStep < 0.5)
            precise = true;
        // gradient (mass balance residual) and its scale. A set's first
        // iteration is far from its solution as a rule: there the scale is
        // summed only when its bound (largest |coefficient| times the sum of
        // the concentrations) cannot show the balances unmet.
        bool scaled = true;
        const bool summed = it == 0 && nw == 0 && nPot_ == 0;
        if (summed) {
            columnSums(Pa_, nf, nap_, ca_, g_, nullptr);
            // Nor is it needed where the point cannot finish yet (no Newton
            // step taken) and there is no factorisation for a chord step: a
            // close start would otherwise pay for it.
            scaled = pivotRatio_ != 0.0 || luValid_;
            if (scaled) {
                const double csum = sumOf(ca_, na_);
                bool unmet = false;
                for (int f = 0; f < nf; ++f)
                    unmet |= std::fabs(g_[f] - T_[f]) > kBalanceTol * std::max(colAbsMax_[f] * csum, std::fabs(T_[f]));
                scaled = !unmet;
            }
        }
        if (scaled) {
            if (allOneSign_) {
                // each scale is the |sum| (see columnSums): the sums alone
                // serve, and those just taken stand
                if (!summed)
                    columnSums(Pa_, nf, nap_, ca_, g_, nullptr);
                for (int f = 0; f < nf; ++f)
                    scale_[f] = std::fabs(g_[f]);
            } else {
                columnSums(Pa_, nf, nap_, ca_, g_, scale_, colOneSign_);
            }
            if (nPot_)
                electroGrad(x, g_, scale_);
        }
        for (int f = 0; f < nf; ++f) {
            g_[f] -= T_[f];
            if (scaled)
                scale_[f] = std::max(scale_[f], std::fabs(T_[f]));
        }
        if (nw == 0) {
            bool conv = scaled;
            for (int f = 0; f < nf && conv; ++f)
                conv = std::fabs(g_[f]) <= kBalanceTol * scale_[f];
            if (finished(conv))
                return 0;
            // A step of a few millionths from a recent factorisation: the
            // concentrations follow by their Taylor series, without a line
            // search (the quadratic model is exact to far below rounding).
            if (!precise && chordRun < 3 && chordStep(nf, x)) {
                double maxStep = 0.0;
                for (int f = 0; f < nf; ++f)
                    maxStep = std::max(maxStep, std::fabs(dx_[f]));
                double qMax = 0.0;
                if (maxStep <= kChordStep)
                    qMax = rowDots(Pa_, nf, nap_, dx_, nullptr, q_, &slots_);
                // the chord step errs by about age times its length: far below
                // what any answer shows
                if (maxStep <= kChordStep && qMax <= kTaylorMax && chordAge_ * maxStep <= 1e-14) {
                    ++chordRun;
                    for (int f = 0; f < nf; ++f) {
                        x[f] += dx_[f];
                        prevDx[f] = dx_[f];
                    }
                    growBy(ca_, q_, nap_);
                    lastStep = maxStep;
                    // the balances were met; the step only settles the last digits
                    if (conv)
                        return 0;
                    continue;
                }
            }
        }
        chordRun = 0;
        // Solids that pin every unknown leave a Newton step nothing to move:
        // x is where the projection put it, and only their amounts remain.
        // (The step's conditioning is that of the constraints alone.)
        bool pinned = false;
        if (nw == nf && it == 0 && !precise && kktBasis(nf, w, nw, set)) {
            pinned = true;
            pivotRatio_ = 1.0;
        }
        // With solids the balances may be met already, where the last step
        // was too short to need another: the multipliers that meet them in
        // the constraints' pivot columns tell before a step is made. (The
        // same conditions under which the test after a step would finish.)
        if (nw > 0 && ((it > 0 && (lastStep <= 1e-6 || extraStep)) || pinned) &&
            !(polish < 0 && !precise && pivotRatio_ < 1e-10) &&
            !(polish > 0 && lastStep > 1e-12 && pivotRatio_ > 1e-32) && kktBasisValid_ && kktBasisOk_ &&
            kktBasisSet_ == set) {
            double m[kMaxSolids], nt[kMaxSolids];
            for (int k = 0; k < nw; ++k)
                m[k] = -g_[kktPiv_[k]];
            for (int i = 0; i < nw; ++i) {
                nt[i] = 0.0;
                for (int k = 0; k < nw; ++k)
                    nt[i] += kktT_[k][i] * m[k];
            }
            bool met = balancesMet(nt);
            for (int i = 0; i < nw && met; ++i)
                met = std::fabs(lnOmega(w[i], x)) <= 1e-12;
            if (met) {
                for (int i = 0; i < nw; ++i)
                    amount[w[i]] = nt[i];
                return 0;
            }
        }
        if (!(precise ? step<__float128>(nf, w, nw, x, n) : step<double>(nf, w, nw, x, n)))
            return 1;
        double maxStep = 0.0;
        for (int f = 0; f < nf; ++f)
            maxStep = std::max(maxStep, std::fabs(dx_[f]));
        if (nw > 0) {
            const bool conv = balancesMet(n);
            bool onSurface = true;
            for (int i = 0; i < nw; ++i)
                onSurface &= std::fabs(lnOmega(w[i], x)) <= 1e-12;
            if (conv && !onSurface) {
                // the Newton step cannot resolve what is left: correct directly
                if (!project() || !evalConc(x))
                    return 1;
                continue;
            }
            if (conv && polish < 0 && !precise && pivotRatio_ < 1e-10) {
                precise = true;
                polish = kPolishSteps;
                continue;
            }
            if (finished(conv)) {
                for (int i = 0; i < nw; ++i)
                    amount[w[i]] = n[i];
                return 0;
            }
        }
        if (!std::isfinite(maxStep))
            return 1;
        bool colClipped = false;
        if (maxStep > kStepMax) {
            // Clip each component (a component without appreciable species
            // gets a huge step that would otherwise freeze all the others);
            // keep the plain scaled step if clipping loses the descent.
            double clipped[kMaxVar];
            double sl = 0.0;
            for (int k = 0; k < nf; ++k) {
                clipped[k] = std::clamp(dx_[k], -kStepMax, kStepMax);
                double rk = g_[k];
                for (int i = 0; i < nw; ++i)
                    rk += Ps_[w[i]][k] * n[i];
                sl += rk * clipped[k];
            }
            if (nw == 0 && sl < 0.0 && !clipStalled) {
                colClipped = true;
                for (int k = 0; k < nf; ++k)
                    dx_[k] = clipped[k];
            } else {
                const double f = kStepMax / maxStep;
                for (int k = 0; k < nf; ++k)
                    dx_[k] *= f;
            }
        }
        // Merit: the Lagrangian G + sum n_i ln Omega_i at the new multipliers,
        // convex in x and decreasing along the step even off the constraints.
        double slope = 0.0, tdx = 0.0;
        for (int f = 0; f < nf; ++f) {
            slope += g_[f] * dx_[f];
            tdx += T_[f] * dx_[f];
        }
        double lagr = 0.0;
        for (int i = 0; i < nw; ++i) {
            double ad = 0.0;
            for (int f = 0; f < nf; ++f)
                ad += Ps_[w[i]][f] * dx_[f];
            lagr += n[i] * ad;
        }
        slope += lagr;
        tdx -= lagr;
        const double qMax = rowDots(Pa_, nf, nap_, dx_, nullptr, q_, &slots_);
        // An absent solid may not be driven into supersaturation: the step
        // stops at its saturation and the search adds it (a set without it
        // may have no minimum at all, and would run away otherwise).
        double alphaMax = 1.0;
        int blocking = -1;
        for (int i = 0; i < ns_; ++i) {
            if (set >> i & 1)
                continue;
            double dl = 0.0;
            for (int f = 0; f < nf; ++f)
                dl += Ps_[i][f] * dx_[f];
            if (!(dl > 0.0))
                continue;
            const double l0 = lnOmega(i, x);
            const double a = l0 < 0.0 ? -l0 / dl : 0.0;
            if (a < alphaMax) {
                alphaMax = a;
                blocking = i;
            }
        }
        if (blocking >= 0 && alphaMax <= 0.0) {
            blockedBy_ = blocking;
            return 2;
        }
        // Where every concentration follows by its Taylor series the merit's
        // quadratic model is exact to far below rounding: a full Newton step
        // (no solid in the way) lowers it by half its slope, which the line
        // search below would take as it is.
        if (!precise && alphaMax == 1.0 && slope < 0.0 && qMax <= kTaylorMax && maxStep <= kStepMax && nPot_ == 0) {
            lastStep = maxStep;
            clipStalled = false;
            for (int f = 0; f < nf; ++f)
                prevDx[f] = dx_[f];
            if (!moveX(1.0))
                return 1;
            growBy(ca_, q_, nap_);
            if ((it & 7) == 7 && !evalConc(x))
                return 1;
            continue;
        }
        const double csum = sumOf(ca_, na_);
        const double noise = 1e-15 * (csum + std::fabs(tdx) + (nPot_ ? electroSize(x) : 0.0));
        double alpha = alphaMax;
        // In quadruple precision near the solution a step that undoes the
        // previous one is overshooting a flat direction: take half of it.
        if (precise) {
            double dot = 0.0, a2 = 0.0, b2 = 0.0;
            for (int f = 0; f < nf; ++f) {
                dot += dx_[f] * prevDx[f];
                a2 += dx_[f] * dx_[f];
                b2 += prevDx[f] * prevDx[f];
            }
            if (dot < -0.9 * std::sqrt(a2 * b2))
                alpha = std::min(alpha, 0.5);
        }
        bool accepted = false;
        double acceptedChange = 0.0; // of the merit, at the step accepted
        for (int ls = 0; ls < 60; ++ls) {
            double dG = -alpha * tdx + (nPot_ ? electroDelta(x, dx_, alpha) : 0.0);
            if (alpha * qMax <= kTaylorMax) {
                dG += trialChange(alpha, q_, ca_, ctrial_, nap_);
            } else {
                for (int r = 0; r < na_; ++r) {
                    const double em = std::expm1(alpha * q_[r]);
                    ctrial_[r] = em;
                    dG += ca_[r] * em;
                }
            }
            if (std::isfinite(dG) && dG <= 1e-4 * alpha * std::min(slope, 0.0) + noise) {
                accepted = true;
                acceptedChange = dG;
                break;
            }
            alpha *= 0.5;
            if (!spend(kExpCost * na_))
                return 1;
        }
        if (!accepted) {
            if (precise)
                return 1;
            precise = true;
            continue;
        }
        lastStep = alpha * std::min(maxStep, kStepMax);
        // Clipping each column can bend the step away from Newton's so far
        // that the line search keeps only a sliver of it (potentials coupled
        // to many columns): then take the plain scaled step next time.
        clipStalled = colClipped && alpha < 1e-3;
        for (int f = 0; f < nf; ++f)
            prevDx[f] = alpha * dx_[f];
        // Far from the solution an exponential falls faster than its quadratic
        // model (a concentration far too high drops by only e per full step):
        // then try longer steps while they keep lowering the merit.
        if (alpha == 1.0 && blocking < 0 && slope < 0.0 && !precise) {
            double dG = acceptedChange;
            if (dG < 0.55 * slope) {
                double* best = ctrial_;
                double* spare = cexp_;
                for (int k = 0; k < 6 && 2.0 * alpha * std::min(maxStep, kStepMax) <= 64.0; ++k) {
                    const double a2 = 2.0 * alpha;
                    double dG2 = -a2 * tdx + (nPot_ ? electroDelta(x, dx_, a2) : 0.0);
                    for (int r = 0; r < na_; ++r) {
                        const double em = std::expm1(a2 * q_[r]);
                        spare[r] = em;
                        dG2 += ca_[r] * em;
                    }
                    if (!(std::isfinite(dG2) && dG2 < dG - noise))
                        break;
                    dG = dG2;
                    alpha = a2;
                    std::swap(best, spare);
                }
                if (best != ctrial_)
                    std::memcpy(ctrial_, best, sizeof(double) * na_);
            }
        }
        if (!moveX(alpha))
            return 1;
        // Small changes update the concentrations in place; a large one (a
        // concentration falling by orders of magnitude) is recomputed, since
        // c * (1 + expm1) loses its digits when expm1 is close to -1.
        if (!scaleBy(ca_, ctrial_, nap_) && !evalConc(x))
            return 1;
        // refresh from x now and then so that the products do not drift
        if ((it & 7) == 7 && !evalConc(x))
            return 1;
        if (blocking >= 0 && alpha == alphaMax) {
            blockedBy_ = blocking;
            return 2;
        }
    }
    return 1;
}

namespace {
struct Visited {
    uint32_t masks[kMaxCombinations + 8];
    int n = 0;
    bool has(uint32_t m) const
    {
        for (int i = 0; i < n; ++i)
            if (masks[i] == m)
                return true;
        return false;
    }
};
} // namespace

// Absent solids with Omega > 1 at x, most supersaturated first.
__attribute__((always_inline)) inline int Solver::supersaturated(uint32_t cur, const double* x, int* idx) const
{
    double lo[kMaxSolids];
    int n = 0;
    for (int i = 0; i < ns_; ++i) {
        if (cur >> i & 1)
            continue;
        const double l = lnOmega(i, x);
        if (l > kOmegaTol && std::isfinite(l)) {
            int k = n++;
            for (; k > 0 && lo[k - 1] < l; --k) {
                lo[k] = lo[k - 1];
                idx[k] = idx[k - 1];
            }
            lo[k] = l;
            idx[k] = i;
        }
    }
    return n;
}

// The set cur holds: its amounts negative within what the balances resolve are 0.
__attribute__((always_inline)) inline Status Solver::acceptSet(uint32_t cur, uint32_t& set, double* amount) const
{
    for (int i = 0; i < ns_; ++i)
        if ((cur >> i & 1) && amount[i] < 0.0)
            amount[i] = 0.0;
    set = cur;
    return Status::Ok;
}

// The present solid (of set cur) whose amount is the most negative beyond
// what the finest balance it enters resolves; -1: none.
__attribute__((always_inline)) inline int Solver::mostNegative(uint32_t cur, const double* amount) const
{
    double worstNeg = 0.0;
    int negIdx = -1;
    for (int i = 0; i < ns_; ++i) {
        if (cur >> i & 1) {
            // amount relative to what the finest balance it enters resolves
            double sc = std::numeric_limits<double>::infinity();
            for (int f = 0; f < nf_; ++f)
                if (Ps_[i][f] != 0.0)
                    sc = std::min(sc, scale_[f] / std::fabs(Ps_[i][f]));
            const double rel = amount[i] / (sc > 0.0 && std::isfinite(sc) ? sc : 1.0);
            if (rel < -1e-10 && rel < worstNeg) {
                worstNeg = rel;
                negIdx = i;
            }
        }
    }
    return negIdx;
}

// Solves the point at fixed activity coefficients from the phase set `set`
// and searches for the set that holds at the solution. amount[i] receives
// the amount of each solid of the set returned; the others' are not set.
Status Solver::solveFixedGamma(double* x, uint32_t& set, double* amount)
{
    const int maxIter = 200;
    if (ns_ == 0) {
        set = 0;
        return solveSet(x, 0, amount, maxIter) == 0 ? Status::Ok : Status::Unstable;
    }
    // the work allowed for a point ran out: the search stops as at its limit
    if (budget_ <= 0 || work_ <= 0.0)
        return Status::TooManyCombinations;
    // Mostly the set of the start holds at the solution: the search starts
    // only when it does not.
    const uint32_t cur = ns_ >= 32 ? set : set & ((1u << ns_) - 1);
    double xFrom[kMaxVar];
    for (int f = 0; f < nf_; ++f)
        xFrom[f] = x[f];
    const int rc = solveSet(x, cur, amount, maxIter);
    if (rc == 0 && (cur == 0 || mostNegative(cur, amount) < 0)) {
        int supIdx[kMaxSolids];
        if (supersaturated(cur, x, supIdx) == 0)
            return acceptSet(cur, set, amount);
    }
    return searchSets(x, set, amount, cur, xFrom, rc);
}

// The search from the first set cur, solved from xFirst with result rc (see solveSet).
__attribute__((noinline)) Status Solver::searchSets(double* x, uint32_t& set, double* amount, uint32_t cur,
                                                    const double* xFirst, int rc)
{
    const int maxIter = 200;
    Visited visited;
    int attempts = 0;
    const uint64_t all = ns_ >= 32 ? ~0ull : ((1ull << ns_) - 1);
    double xGood[kMaxVar];
    // where the search started: xFrom until the second attempt (a point
    // found at its first mostly is done before then)
    double xStart[kMaxVar], xFrom[kMaxVar];
    bool haveGood = false;
    double xCold[kMaxVar];
    bool haveCold = false;
    uint32_t cands[2 * kMaxSolids + kMaxSolids * kMaxSolids];
    int nCand = 0, ci = 0;
    // every amount is set from here on, also where the search fails (a first
    // set solved has set its own)
    for (int i = 0; i < ns_; ++i)
        if (rc != 0 || !(cur >> i & 1))
            amount[i] = 0.0;

    // The exhaustive fallback runs through the sets of 0, 1, ... nf_ solids
    // (more cannot be independent), each size in increasing order. The sets
    // it passes over (seen, or dependent) count as work too: with many solids
    // they are far more than any point can afford.
    int enumSize = 0;
    uint64_t enumMask = 0; // the last set of size enumSize returned
    bool enumStarted = false;
    enum class Next { Found, Exhausted, GaveUp };
    auto nextFromEnumeration = [&](uint32_t& out) -> Next {
        const int maxSize = std::min(nf_, ns_);
        while (enumSize <= maxSize) {
            uint64_t mk;
            if (!enumStarted) {
                mk = (1ull << enumSize) - 1;
                enumStarted = true;
            } else if (enumSize == 0) {
                mk = all + 1; // the empty set is the only one of its size
            } else {
                // next set of the same size (Gosper)
                const uint64_t c = enumMask & (~enumMask + 1);
                const uint64_t r = enumMask + c;
                mk = (((r ^ enumMask) >> 2) / c) | r;
            }
            if (mk > all) {
                ++enumSize;
                enumStarted = false;
                continue;
            }
            enumMask = mk;
            const uint32_t m32 = static_cast<uint32_t>(mk);
            spend(visited.n);
            if (visited.has(m32) || !independentSolids(m32)) {
                if (work_ < 0.0)
                    return Next::GaveUp;
                continue;
            }
            out = m32;
            return Next::Found;
        }
        return Next::Exhausted;
    };

    for (;;) {
        if (++attempts > kMaxCombinations)
            return Status::TooManyCombinations;
        if (attempts == 1) {
            std::memcpy(xFrom, xFirst, sizeof(double) * nf_);
        } else {
            // the work allowed for a point ran out: the search stops as at its limit
            if (budget_ <= 0 || work_ <= 0.0)
                return Status::TooManyCombinations;
            if (attempts == 2)
                std::memcpy(xStart, xFrom, sizeof(double) * nf_);
            std::memcpy(xFrom, x, sizeof(double) * nf_);
            rc = solveSet(x, cur, amount, maxIter);
        }
        // a set that was only passed through may be entered again later, from
        // elsewhere; one that was solved (or failed) is done with
        if (rc != 2)
            visited.masks[visited.n++] = cur;
        if (rc == 2) {
            // stopped where an absent solid saturates: go on from there with it
            haveGood = true;
            std::memcpy(xGood, x, sizeof(double) * nf_);
            nCand = 0;
            ci = 0;
            const uint32_t add = cur | (1u << blockedBy_);
            if (independentSolids(add)) {
                cands[nCand++] = add;
            } else {
                for (int i = 0; i < ns_; ++i)
                    if ((cur >> i & 1) && independentSolids(add & ~(1u << i)))
                        cands[nCand++] = add & ~(1u << i);
            }
            bool found = false;
            while (ci < nCand && !found) {
                const uint32_t c = cands[ci++];
                if (!visited.has(c)) {
                    cur = c;
                    found = true;
                }
            }
            if (found)
                continue;
            rc = 1;
        }
        if (rc != 0) {
            // the set may have a solution that this start does not reach:
            // try once more from the cold start
            if (!haveCold) {
                coldStart(xCold);
                haveCold = true;
            }
            if (std::memcmp(xFrom, xCold, sizeof(double) * nf_) != 0) {
                std::memcpy(x, xCold, sizeof(double) * nf_);
                rc = solveSet(x, cur, amount, maxIter);
            }
        }
        bool found = false;
        if (rc == 0) {
            // consistency of the set
            nCand = 0;
            ci = 0;
            int supIdx[kMaxSolids];
            const int nSup = supersaturated(cur, x, supIdx);
            const int negIdx = mostNegative(cur, amount);
            if (negIdx < 0 && nSup == 0)
                return acceptSet(cur, set, amount);
            haveGood = true;
            std::memcpy(xGood, x, sizeof(double) * nf_);
            // candidate moves, best first: drop the most undersaturated
            // present solid, else add the most supersaturated absent one
            if (negIdx >= 0)
                cands[nCand++] = cur & ~(1u << negIdx);
            // adding a solid that depends on present ones means exchanging it
            // for one of them
            for (int a = 0; a < nSup; ++a) {
                const uint32_t add = cur | (1u << supIdx[a]);
                if (independentSolids(add)) {
                    cands[nCand++] = add;
                    continue;
                }
                for (int i = 0; i < ns_; ++i)
                    if ((cur >> i & 1) && independentSolids(add & ~(1u << i)))
                        cands[nCand++] = add & ~(1u << i);
            }
            for (int i = 0; i < ns_; ++i)
                if ((cur >> i & 1) && i != negIdx)
                    cands[nCand++] = cur & ~(1u << i);
            for (int a = 0; a < nSup; ++a)
                for (int i = 0; i < ns_; ++i)
                    if (cur >> i & 1)
                        cands[nCand++] = (cur | (1u << supIdx[a])) & ~(1u << i);
        } else {
            // A set without a minimum runs off along a direction that some
            // absent solid bounds: the solids most supersaturated where it
            // stopped are the ones to try next.
            nCand = 0;
            ci = 0;
            int idx[kMaxSolids];
            const int nl = supersaturated(cur, x, idx);
            for (int a = 0; a < nl; ++a)
                cands[nCand++] = cur | (1u << idx[a]);
            std::memcpy(x, haveGood ? xGood : attempts == 1 ? xFrom : xStart, sizeof(double) * nf_);
        }
        while (ci < nCand) {
            const uint32_t c = cands[ci++];
            if (!visited.has(c) && independentSolids(c)) {
                cur = c;
                found = true;
                break;
            }
        }
        if (!found) {
            uint32_t c;
            const Next nx = nextFromEnumeration(c);
            if (nx == Next::Exhausted)
                return Status::NoCombination;
            if (nx == Next::GaveUp)
                return Status::TooManyCombinations;
            cur = c;
        }
    }
}

// Electrostatics. The potentials u = F psi / RT of a surface's planes are
// unknowns next to the component activities: a species with plane charges q
// carries exp(-q . u), and the capacitors and the diffuse layer add their
// stored energy to the convex function minimised,
//     E = sum_caps k/2 (u_a - u_b)^2 + sum_diffuse 2 k (cosh(u_d/2) - 1),
// whose gradient in u is the charge on each plane (mol/l), so that the
// stationary point meets the charge-potential relations of the model. Planes
// joined by an infinite capacitance share one unknown; a plane earthed has
// none. A surface without area or with a capacitance that is not positive
// has no electrostatic term (its potentials answer 0).
void Solver::setupElectro(const PointInput& in, double areaBasis, uint32_t& mask)
{
    constexpr double kInfiniteCap = 1e30;
    const double kc = kGasR * P.T / (kFaraday * kFaraday);
    nPot_ = nCaps_ = nDiff_ = 0;
    mask = 0;
    auto big = [&](double C) { return C >= kInfiniteCap; };
    auto node = [&]() { return nPot_++; };
    auto cap = [&](int a, int b, double C, int t) { caps_[nCaps_++] = Cap{a, b, area_[t] * C * kc, C, t}; };
    for (int t = 0; t < P.nSurf; ++t) {
        for (int k = 0; k < 4; ++k)
            nodeOf_[t][k] = -1;
        elecOn_[t] = false;
        const double area = in.area[t] * areaBasis;
        const double C1 = P.cap1[t], C2 = P.cap2[t];
        area_[t] = area;
        bool ok = area > 0.0 && std::isfinite(area) && C1 > 0.0 && P.T > 0.0 && std::isfinite(P.T);
        if (P.diffuse[t])
            ok &= C2 > 0.0 && P.eps > 0.0 && std::isfinite(P.eps);
        else
            ok &= !(C2 < 0.0); // NaN or 0: constant capacitance
        if (!ok)
            continue;
        // the plane joined to `outer` through C: its own unknown, or outer's
        // when C is infinite (-1 is the earth)
        auto inner = [&](int outer, double C) {
            if (big(C))
                return outer;
            const int n = node();
            cap(n, outer, C, t);
            return n;
        };
        if (!P.diffuse[t]) {
            const int n1 = C2 > 0.0 ? inner(-1, C2) : -1;
            nodeOf_[t][0] = inner(n1, C1);
            nodeOf_[t][1] = n1;
        } else {
            const int nd = node();
            diffs_[nDiff_++] = Diff{nd, t, 0.0};
            const int n1 = inner(nd, C2);
            nodeOf_[t][0] = inner(n1, C1);
            nodeOf_[t][1] = n1;
            nodeOf_[t][2] = nd;
            nodeOf_[t][3] = nd;
        }
        elecOn_[t] = nodeOf_[t][0] >= 0;
        if (elecOn_[t])
            mask |= 1u << t;
    }
}

// Gouy-Chapman: sigma_d = -sqrt(8000 eps eps0 RT I) sinh(u_d / 2), per litre.
void Solver::setDiffuse(double I)
{
    const double s = std::sqrt(8000.0 * P.eps * kEps0 * kGasR * P.T * std::max(I, 0.0));
    for (int i = 0; i < nDiff_; ++i)
        diffs_[i].k = area_[diffs_[i].t] * s / kFaraday;
}

void Solver::electroGrad(const double* x, double* g, double* sc) const
{
    const double* u = x + nfc_;
    for (int i = 0; i < nCaps_; ++i) {
        const Cap& c = caps_[i];
        const double q = c.k * (u[c.a] - (c.b >= 0 ? u[c.b] : 0.0));
        g[nfc_ + c.a] += q;
        sc[nfc_ + c.a] += std::fabs(q);
        if (c.b >= 0) {
            g[nfc_ + c.b] -= q;
            sc[nfc_ + c.b] += std::fabs(q);
        }
    }
    for (int i = 0; i < nDiff_; ++i) {
        const double q = diffs_[i].k * std::sinh(0.5 * u[diffs_[i].a]);
        g[nfc_ + diffs_[i].a] += q;
        sc[nfc_ + diffs_[i].a] += std::fabs(q);
    }
}

template <typename Real>
void Solver::addElectro(const double* x, Real* R, Real (*H)[kMaxVar]) const
{
    const double* u = x + nfc_;
    for (int i = 0; i < nCaps_; ++i) {
        const Cap& c = caps_[i];
        const int a = nfc_ + c.a;
        const Real k = Real(c.k);
        const Real q = k * (Real(u[c.a]) - (c.b >= 0 ? Real(u[c.b]) : Real(0)));
        if (R)
            R[a] += q;
        H[a][a] += k;
        if (c.b >= 0) {
            const int b = nfc_ + c.b;
            if (R)
                R[b] -= q;
            H[b][b] += k;
            H[a][b] -= k;
            H[b][a] -= k;
        }
    }
    for (int i = 0; i < nDiff_; ++i) {
        const int a = nfc_ + diffs_[i].a;
        const double h = 0.5 * u[diffs_[i].a];
        if (R)
            R[a] += Real(diffs_[i].k * std::sinh(h));
        H[a][a] += Real(0.5 * diffs_[i].k * std::cosh(h));
    }
}

// E(x + alpha dx) - E(x), in forms that keep their digits for small steps.
double Solver::electroDelta(const double* x, const double* dx, double alpha) const
{
    const double* u = x + nfc_;
    const double* du = dx + nfc_;
    double d = 0.0;
    for (int i = 0; i < nCaps_; ++i) {
        const Cap& c = caps_[i];
        const double v = u[c.a] - (c.b >= 0 ? u[c.b] : 0.0);
        const double dv = alpha * (du[c.a] - (c.b >= 0 ? du[c.b] : 0.0));
        d += c.k * dv * (v + 0.5 * dv);
    }
    for (int i = 0; i < nDiff_; ++i) {
        const double v = u[diffs_[i].a], dv = alpha * du[diffs_[i].a];
        d += 4.0 * diffs_[i].k * std::sinh(0.25 * (2.0 * v + dv)) * std::sinh(0.25 * dv);
    }
    return d;
}

// Size of the stored energy's terms: the rounding of a change of the merit.
double Solver::electroSize(const double* x) const
{
    const double* u = x + nfc_;
    double e = 0.0;
    for (int i = 0; i < nCaps_; ++i) {
        const Cap& c = caps_[i];
        const double v = u[c.a] - (c.b >= 0 ? u[c.b] : 0.0);
        e += c.k * v * v;
    }
    for (int i = 0; i < nDiff_; ++i)
        e += 2.0 * diffs_[i].k * std::cosh(0.5 * u[diffs_[i].a]);
    return e;
}

void Solver::storePotentials(const double* x)
{
    for (int t = 0; t < P.nSurf; ++t)
        for (int k = 0; k < 4; ++k)
            uOut_[t][k] = nodeOf_[t][k] >= 0 ? x[nfc_ + nodeOf_[t][k]] : 0.0;
    lnLambda_ = donnanNode_ >= 0 ? x[nfc_ + donnanNode_] : 0.0;
}

double Solver::lnBoltzmann(int s) const
{
    if (P.phase[s] == Phase::Solid)
        return 0.0;
    double l = 0.0;
    for (int t = 0; t < P.nSurf; ++t)
        if (elecOn_[t])
            for (int k = 0; k < 3; ++k)
                if (P.q[s][t][k] != 0.0)
                    l -= P.q[s][t][k] * uOut_[t][k];
    if (donnanNode_ >= 0)
        l += P.donnanQ[s] * lnLambda_;
    return l;
}

namespace {
// The next value of a series from its last y0 and the n values before it,
// h[k][i] (newest first; n >= 1, h[k] for k >= n any kept values): the sum of
// its backward differences up to the first that is more than half the one
// before, or, where none is, of all n (the polynomial through the n + 1 values).
// (Named values, not an array: they stay in registers.)
inline double alongSeries(double y0, const double* const* h, int i, int n)
{
    const double y1 = h[0][i], y2 = h[1][i], y3 = h[2][i], y4 = h[3][i], y5 = h[4][i];
    // d<j>: the difference of order j at y0
    const double d1 = y0 - y1, e1 = y1 - y2, f1 = y2 - y3, g1 = y3 - y4, k1 = y4 - y5;
    const double d2 = d1 - e1, e2 = e1 - f1, f2 = f1 - g1, g2 = g1 - k1;
    const double d3 = d2 - e2, e3 = e2 - f2, f3 = f2 - g2;
    const double d4 = d3 - e3, e4 = e3 - f3;
    const double d5 = d4 - e4;
    auto shrinks = [](double d, double prev) { return std::fabs(d) <= 0.5 * std::fabs(prev); };
    double q = y0 + d1;
    if (n >= 2 && shrinks(d2, d1)) {
        q += d2;
        if (n >= 3 && shrinks(d3, d2)) {
            q += d3;
            if (n >= 4 && shrinks(d4, d3)) {
                q += d4;
                if (n >= 5 && shrinks(d5, d4))
                    q += d5;
            }
        }
    }
    return q;
}
} // namespace

// Along a series the solution moves smoothly: the start of the next point is
// the line through the last two solutions, unless that moves any unknown by
// more than a step Newton takes in its stride (then the last solution is).
// Each unknown adds the higher backward differences of its earlier solutions
// (the polynomial through more of them) while each is at most half the one
// before: the terms then shrink, and the first that does not is where the
// path bends too sharply for them (an equivalence point, a phase change).
// So does the ionic strength I (it stays where the line leaves a sensible
// range).
void Solver::extrapolate(const PointState& state, double* x, double& I, bool skipX) const
{
    constexpr double kMaxMove = 1.0;
    constexpr int K = PointState::kHistory;
    static_assert(K == 5);
    // (I matters only to activity coefficients and a diffuse layer)
    const bool needI = !balancesAlone();
    if (skipX && !needI)
        return;
    // the solutions of the same phase set, newest first (where fewer are
    // kept, the oldest stands in for the rest: their differences are unused)
    int n = 0;
    const double* h[K];
    while (n < state.nPrev && state.previous(n).solids == state.solids) {
        h[n] = state.previous(n).v;
        ++n;
    }
    if (n == 0)
        return;
    for (int k = n; k < K; ++k)
        h[k] = h[n - 1];
    if (needI) {
        const double Ie = alongSeries(state.I, h, PointState::kI, n);
        if (Ie > P.ionBg && std::fabs(Ie - state.I) <= 0.5 * state.I)
            I = Ie;
    }
    if (skipX)
        return;
    // where unknown f is in a stored solution
    int at[kMaxVar];
    for (int f = 0; f < nfc_; ++f)
        at[f] = fcol_[f];
    for (int t = 0; t < P.nSurf; ++t)
        for (int k = 0; k < 4; ++k)
            if (nodeOf_[t][k] >= 0)
                at[nfc_ + nodeOf_[t][k]] = PointState::kU + 4 * t + k;
    if (donnanNode_ >= 0)
        at[nfc_ + donnanNode_] = PointState::kLnLambda;
    double p[kMaxVar];
    for (int f = 0; f < nf_; ++f) {
        if (!(std::fabs(x[f] - h[0][at[f]]) <= kMaxMove))
            return;
        p[f] = alongSeries(x[f], h, at[f], n);
    }
    std::memcpy(x, p, sizeof(double) * nf_);
}

// The series predictor serves where the balances alone decide the solution
// (fixed activity coefficients, no diffuse layer): there a step of the
// constants moves it along the tangent of the balances.
//
// Whether x, the point's warm start (nullptr: none), is the last solution
// kept and the point differs from it by a step of the constants alone.
bool Solver::seriesFollows(const double* x, uint32_t set) const
{
    if (!(x && constStep_ && serValid_ && serSet_ == set))
        return false;
    // the same bits (as memcmp, without its call for a few values)
    bool same = true;
    for (int f = 0; f < nf_; ++f)
        same &= std::bit_cast<uint64_t>(x[f]) == std::bit_cast<uint64_t>(serDif_[0][f]);
    return same;
}

// The start of an even step from the last solutions of the series: the
// polynomial through the last kSeries, else through the last three (else
// two) with their tangents (Hermite), taken one step on. False (x untouched)
// where there is no such pair or the move is not small.
bool Solver::seriesPredict(double* x, uint32_t set) const
{
    if (!evenStep_)
        return false;
    if (serRun_ >= kSeries) {
        if (!serNextOk_)
            return false;
        std::memcpy(x, serNext_, sizeof(double) * nf_);
        return true;
    }
    const SeriesPoint &a = ser(0), &b = ser(1), &c = ser(2);
    if (serHerm_ < 2 || !a.evenStep || !a.follows || b.set != set)
        return false;
    const bool three = serHerm_ >= 3 && b.evenStep && b.follows && c.set == set;
    double p[kMaxVar];
    for (int f = 0; f < nf_; ++f) {
        const double x0 = a.x[f];
        p[f] = three ? x0 + 9.0 * (b.x[f] - x0) + 10.0 * (c.x[f] - x0) + 9.0 * a.v[f] + 18.0 * b.v[f] + 3.0 * c.v[f]
                     : x0 + 5.0 * (b.x[f] - x0) + 4.0 * a.v[f] + 2.0 * b.v[f];
        if (!(std::fabs(p[f] - x0) <= 1.0))
            return false;
    }
    std::memcpy(x, p, sizeof(double) * nf_);
    return true;
}

// Keeps the point's solution x (nullptr: it failed) for the next point, with
// its tangent while the next start may need it: when the point was a step of
// the constants alone and the solutions before it do not yet give the
// polynomial.
void Solver::seriesKeep(const double* x, uint32_t set, bool followed)
{
    if (!x || !constStep_ || P.act != ActModel::Ideal || nDiff_ != 0) {
        seriesReset();
        return;
    }
    const bool linked = followed && serValid_ && serSet_ == set;
    const int run = !linked ? 1 : evenStep_ ? std::min(serRun_ + 1, kSeries) : 2;
    if (run < kSeries) {
        // the oldest slot takes the new solution
        const int head = serHead_ == 0 ? kHermite - 1 : serHead_ - 1;
        SeriesPoint& n = ser_[head];
        if (!seriesTangent(x, set, n.v)) {
            seriesReset();
            return;
        }
        serHead_ = head;
        serHerm_ = std::min(serHerm_ + 1, kHermite);
        n.follows = followed;
        n.evenStep = evenStep_;
        n.set = set;
        std::memcpy(n.x, x, sizeof(double) * nf_);
    } else {
        serHerm_ = 0; // a start from here on is the polynomial's
    }
    // the differences at x, each order from the one below (those of order
    // run and above are left over from earlier solutions: unused), and the
    // quintic one step on, summed from the lowest order up
    bool near = true;
    for (int f = 0; f < nf_; ++f) {
        const double y = x[f];
        const double d1 = y - serDif_[0][f];
        const double d2 = d1 - serDif_[1][f];
        const double d3 = d2 - serDif_[2][f];
        const double d4 = d3 - serDif_[3][f];
        const double d5 = d4 - serDif_[4][f];
        serDif_[0][f] = y;
        serDif_[1][f] = d1;
        serDif_[2][f] = d2;
        serDif_[3][f] = d3;
        serDif_[4][f] = d4;
        serDif_[5][f] = d5;
        const double q = y + d1 + d2 + d3 + d4 + d5;
        serNext_[f] = q;
        near &= std::fabs(q - y) <= 1.0;
    }
    static_assert(kSeries == 6);
    serNextOk_ = run == kSeries && near;
    serValid_ = true;
    serSet_ = set;
    serRun_ = run;
}

// Derivative of the solution x (set of present solids `set`) per step of the
// constants dKa_, dKs_: the balances' Hessian H at the solution gives
// H v + A' dn = -b with b_f = sum_r p_rf c_r dKa_r, and each present solid
// stays saturated, A v = -dKs.
//
// The factorisation of the point's last step serves when it was taken close
// by (with solids, for the same set; the constants do not move within a point
// at fixed activity coefficients): as it is when very close, else with one
// step of iterative refinement against the Hessian here. Otherwise the
// Hessian is assembled afresh.
bool Solver::seriesTangent(const double* x, uint32_t set, double* v)
{
    int w[kMaxSolids];
    int nw = 0;
    double cons[kMaxSolids], zero[kMaxSolids];
    for (int i = 0; i < ns_; ++i)
        if (set >> i & 1) {
            cons[nw] = -dKs_[i];
            zero[nw] = 0.0;
            w[nw++] = i;
        }
    double b[kMaxVar], t[kMaxRows];
    for (int r = 0; r < nap_; ++r)
        t[r] = ca_[r] * dKa_[r];
    columnSums(Pa_, nf_, nap_, t, b, nullptr);
    // where the kept factorisation was taken
    const double* at = nullptr;
    if (nw > 0 && kktHValid_ && kktHSet_ == set && kktBasisSet_ == set)
        at = kktHX_;
    else if (nw == 0 && luValid_ && luN_ == nf_ && luPivotRatio_ >= 1e-8)
        at = luX_;
    double dxMax = 0.0;
    for (int f = 0; at && f < nf_; ++f)
        dxMax = std::max(dxMax, std::fabs(x[f] - at[f]));
    const double age = rowL1Max_ * dxMax;
    // dx_ = the step for right side rhs (and the solids' c) with the kept factors
    auto kept = [&](const double* rhs, const double* c) {
        if (nw > 0) {
            kktResolve(nf_, nw, rhs, c);
            return;
        }
        double y[kMaxVar];
        for (int f = 0; f < nf_; ++f)
            y[f] = -luD_[f] * rhs[f];
        keptResolve(y);
        for (int f = 0; f < nf_; ++f)
            dx_[f] = luD_[f] * y[f];
    };
    const double ratio = pivotRatio_;
    bool ok = true;
    if (at && age <= kTangentRefineAge) {
        kept(b, cons);
        if (age > kTangentAge) {
            // v += the step for the residual H v + b, H v = sum_r p_r c_r (p_r . v)
            // plus the capacitors'
            double v0[kMaxVar], res[kMaxVar];
            std::memcpy(v0, dx_, sizeof(double) * nf_);
            rowDots(Pa_, nf_, nap_, v0, dKa_, t);
            for (int r = 0; r < nap_; ++r)
                t[r] *= ca_[r];
            columnSums(Pa_, nf_, nap_, t, res, nullptr);
            for (int i = 0; i < nCaps_; ++i) {
                const Cap& cp = caps_[i];
                const int a = nfc_ + cp.a;
                const double dq = cp.k * (v0[a] - (cp.b >= 0 ? v0[nfc_ + cp.b] : 0.0));
                res[a] += dq;
                if (cp.b >= 0)
                    res[nfc_ + cp.b] -= dq;
            }
            kept(res, zero);
            for (int f = 0; f < nf_; ++f)
                dx_[f] += v0[f];
        }
    } else {
        double H[kMaxVar][kMaxVar], R[kMaxVar];
        assemble<double>(nf_, nullptr, 0, x, nullptr, H, R);
        ok = nw == 0 ? newtonStep<double>(nf_, H, b, x) : kktStep<double>(nf_, w, nw, x, nullptr, H, b, cons);
    }
    pivotRatio_ = ratio;
    if (!ok)
        return false;
    for (int f = 0; f < nf_; ++f) {
        v[f] = dx_[f];
        if (!std::isfinite(v[f]))
            return false;
    }
    return true;
}

Status Solver::solve(const PointInput& in, PointState& state)
{
    concSolved_ = false;
    Icur_ = 0.0;
    budget_ = 3000;
    work_ = kWorkBudget;
    pivotRatio_ = 0.0; // not known yet for this point
    luValid_ = false;
    kktHValid_ = false;
    preciseBudget_ = 200;
    // (only what the problem has: small copies, not whole arrays, per point)
    for (int t = 0; t < P.nSurf; ++t)
        for (int k = 0; k < 4; ++k)
            uOut_[t][k] = 0.0;
    lnLambda_ = 0.0;
    if (!setupPoint(in)) {
        seriesKeep(nullptr, 0, false);
        state.valid = false;
        return Status::Uncomputable;
    }
    double x[kMaxVar];
    bool warm = state.valid;
    for (int f = 0; f < nfc_; ++f) {
        x[f] = state.x[fcol_[f]];
        if (!std::isfinite(x[f]))
            warm = false;
    }
    for (int t = 0; t < P.nSurf; ++t)
        for (int k = 0; k < 4; ++k)
            if (nodeOf_[t][k] >= 0) {
                x[nfc_ + nodeOf_[t][k]] = state.u[t][k];
                warm &= std::isfinite(state.u[t][k]);
            }
    if (donnanNode_ >= 0) {
        x[nfc_ + donnanNode_] = state.lnLambda;
        warm &= std::isfinite(state.lnLambda);
    }
    // solids by compact index (where every solid takes part, their own)
    uint32_t set = 0;
    if (warm && ns_ > 0) {
        if (solidsInPlace_)
            set = state.solids & static_cast<uint32_t>((1ull << ns_) - 1);
        else
            for (int i = 0; i < ns_; ++i)
                if (state.solids >> sidx_[i] & 1)
                    set |= 1u << i;
    }
    const bool followed = seriesFollows(warm ? x : nullptr, set);
    double I = warm ? state.I : P.ionBg;
    if (warm) {
        const bool predicted = followed && seriesPredict(x, set);
        // (with x predicted, only a moving I is left to extrapolate)
        if (!predicted || !balancesAlone())
            extrapolate(state, x, I, predicted);
    }
    double amount[kMaxSolids];
    Status st = Status::Unstable;
    double phiSolved = kNaN; // I of the solution's concentrations, where the solution gave it

    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 1) {
            if (!warm)
                break;
            warm = false;
            set = 0;
            I = P.ionBg;
        }
        setGammas(I);
        if (!warm) {
            coldStart(x);
            // A diffuse layer at I = 0 holds no charge, and a surface that
            // cannot be neutral would run its potential away: start from the
            // ionic strength of the cold start instead.
            if (nDiff_ && !(I > 0.0) && evalConc(x)) {
                I = std::max(ionicFromConc(), 1e-7);
                setGammas(I);
            }
        }
        if (P.act == ActModel::Ideal && nDiff_ == 0) {
            st = solveFixedGamma(x, set, amount);
        } else if (ionicCoupledApplies(warm, set, I) && solveCoupledFrom(x, I, set, phiSolved)) {
            st = Status::Ok;
        } else {
            // Root of h(I) = I(composition at I) - I: h(lo) >= 0 always holds at
            // the background's I, and a bracket [lo, hi] is kept once h < 0 is
            // seen. Secant steps inside the bracket, bisection when they leave it.
            double lo = P.ionBg, hi = -1.0;
            double Iprev = 0.0, hprev = 0.0;
            st = Status::Unstable;
            for (int k = 0; k < 200; ++k) {
                setGammas(I);
                Status s2 = solveFixedGamma(x, set, amount);
                if (s2 != Status::Ok) {
                    st = s2;
                    break;
                }
                const double phi = ionicFromConc();
                const double h = phi - I;
                if (std::fabs(h) <= 1e-12 * std::max(phi, 1e-300)) {
                    st = Status::Ok;
                    break;
                }
                if (h > 0.0)
                    lo = std::max(lo, I);
                else
                    hi = hi < 0.0 ? I : std::min(hi, I);
                // Newton on h where the slope is known (no solids present), else secant
                const double slope = set == 0 ? ionicSlope(x, I) : kNaN;
                const bool newton = std::isfinite(slope) && slope != 1.0;
                double In = phi;
                if (newton) {
                    In = I - h / (slope - 1.0);
                } else if (k > 0 && h != hprev) {
                    const double sec = I - h * (I - Iprev) / (h - hprev);
                    if (std::isfinite(sec))
                        In = sec;
                }
                if (hi >= 0.0 && !(In > lo && In < hi))
                    In = 0.5 * (lo + hi);
                else if (!(In >= lo))
                    In = phi > lo ? phi : 2.0 * lo + 1e-12;
                if (hi >= 0.0 && hi - lo <= 1e-13 * hi) {
                    st = Status::Ok; // bracketed to rounding
                    break;
                }
                // the solution moves with I as the slope's sensitivity says
                if (newton && std::fabs(In - I) <= 0.1 * I)
                    for (int f = 0; f < nf_; ++f)
                        x[f] += dx_[f] * (In - I);
                Iprev = I;
                hprev = h;
                I = In;
            }
        }
        if (st == Status::Ok)
            break;
    }

    seriesKeep(st == Status::Ok ? x : nullptr, set, followed);
    // what a caller needs from the point, also when it failed
    Icur_ = !P.reportI ? 0.0 : std::isnan(phiSolved) ? ionicFromConc() : phiSolved;
    storeGammas();
    // the solution before this one joins the history while the series goes on
    if (state.valid && st == Status::Ok) {
        state.head = state.head == 0 ? PointState::kHistory - 1 : state.head - 1;
        PointState::Previous& to = state.prev[state.head];
        std::memcpy(to.v, state.x, sizeof(double) * P.nComp);
        if (P.nSurf > 0)
            std::memcpy(to.v + PointState::kU, state.u, sizeof(double) * 4 * P.nSurf);
        to.v[PointState::kLnLambda] = state.lnLambda;
        to.v[PointState::kI] = state.I;
        to.solids = state.solids;
        state.nPrev = std::min(state.nPrev + 1, PointState::kHistory);
    } else {
        state.nPrev = 0;
    }
    for (int j = 0; j < P.nComp; ++j) {
        if (in.fixed[j])
            state.x[j] = xFixed_[j];
        else if (zeroCol_[j]) {
            bool neg = false;
            for (int s = 0; s < P.nRows; ++s)
                neg |= P.p[s][j] < 0.0 && !P.invalid[s] && !P.excluded[s];
            state.x[j] = neg ? kInf : -kInf;
        }
    }
    for (int f = 0; f < nfc_; ++f)
        state.x[fcol_[f]] = x[f];
    storePotentials(x);
    if (P.nSurf > 0)
        std::memcpy(state.u, uOut_, sizeof(double) * 4 * P.nSurf);
    state.lnLambda = lnLambda_;
    state.I = I;
    state.solids = 0;
    for (int i = 0; i < ns_; ++i) {
        if (set >> i & 1) {
            state.solids |= 1u << sidx_[i];
            state.amount[sidx_[i]] = amount[i];
        }
    }
    state.valid = st == Status::Ok;
    concSolved_ = state.valid;
    return st;
}

} // namespace eqz
