#pragma once
// What the solver's stage files share (see the list at the top of
// EqzSolve.cpp): the method's tolerances and limits, the helpers that work
// in double and quadruple precision alike, the templates one stage defines
// for another (explicitly instantiated where they are defined), and the
// small functions that other stages call on every iteration or point.
#include "solver/EqzModel.h"
#include "solver/RowKernels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace eqz {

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

// Dense LU with partial pivoting in double or quadruple precision, solving
// M x = b in place; false when singular (DenseLinearAlgebra.cpp).
template <typename Real>
bool luSolveT(Real* M, Real* b, int m, int* piv, double* pivotRatio = nullptr);

// Small functions of one stage that others call on every iteration or
// point, defined here, inline, so that each caller takes them in without a
// call (out of line they cost the diagram benchmark some 3 % of its time):
// of the Newton step assemble<double> and step, of the phase search
// supersaturated, of the set-up evalConc and lnOmega, of the Newton loop
// solveSet and solveSetFrom, of the series predictor seriesFollows.

// In double precision H comes from the pair sums and R from the gradient
// g_ of this iteration (the balances and the electrostatic charges).
template <>
inline void Solver::assemble<double>(int nf, const int* w, int nw, const double* x, const double* n,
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

// Absent solids with Omega > 1 at x, most supersaturated first (the phase
// search and the coupled ionic-strength solve).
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

inline bool Solver::evalConc(const double* x)
{
    caValid_ = false;
    rowDots(Pa_, nf_, nap_, x, lnKa_, la_, &slots_);
    return expAll(la_, ca_, nap_);
}

inline double Solver::lnOmega(int si, const double* x) const
{
    double l = lnKs_[si];
    for (int f = 0; f < nf_; ++f)
        l += Ps_[si][f] * x[f];
    return l;
}

// Newton on the KKT system of one phase set. Returns 0 when converged (with
// the amounts of the set's solids in amount[]), 1 when the set has no
// solution (singular, unbounded or not converging).
inline int Solver::solveSet(double* x, uint32_t set, double* amount, int maxIter)
{
    const int rc = solveSetFrom(x, set, amount, maxIter);
    caValid_ = rc == 0;
    if (caValid_) {
        std::memcpy(caX_, x, sizeof(double) * nf_);
        std::memcpy(caLnKa_, lnKa_, sizeof(double) * na_);
    }
    return rc;
}

inline int Solver::solveSetFrom(double* x, uint32_t set, double* amount, int maxIter)
{
    // one solid present, the common case, with its loops unrolled (one bit
    // tested without popcount, a library call on baseline x86-64)
    const uint32_t present = ns_ >= 32 ? set : set & ((1u << ns_) - 1);
    const bool one = present != 0 && (present & (present - 1)) == 0;
    return one ? solveSetFromN<1>(x, set, amount, maxIter) : solveSetFromN<0>(x, set, amount, maxIter);
}

// Assembles H = P' diag(c) P and R = g + A' n in the given precision and
// takes the Newton step. Quadruple precision is the fallback when the double
// step stalls: a direction in which the dominant species cancel exactly keeps
// its curvature only in the small species, which double sums lose.
template <typename Real>
inline bool Solver::step(int nf, const int* w, int nw, const double* x, double* n)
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

// Whether x, the point's warm start (nullptr: none), is the last solution
// kept and the point differs from it by a step of the constants alone.
inline bool Solver::seriesFollows(const double* x, uint32_t set) const
{
    if (!(x && constStep_ && serValid_ && serSet_ == set))
        return false;
    // the same bits (as memcmp, without its call for a few values)
    bool same = true;
    for (int f = 0; f < nf_; ++f)
        same &= std::bit_cast<uint64_t>(x[f]) == std::bit_cast<uint64_t>(serDif_[0][f]);
    return same;
}

} // namespace eqz
