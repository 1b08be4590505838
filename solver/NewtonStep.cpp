// One Newton step at fixed activity coefficients: the Hessian and gradient
// assembled in double or quadruple precision; without solids, the step on
// the Hessian scaled to a unit diagonal, and the chord steps that reuse its
// last factorisation near the solution; with present solids, the KKT step
// by the null-space method on the solids' constraints in echelon form.
#include "solver/SolverInternals.h"

namespace eqz {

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

template bool Solver::newtonStep<double>(int, const double (*)[kMaxVar], const double*, const double*);
template bool Solver::smallSolve<double>(double*, double*, int, double*, int*);
template bool Solver::kktStep<double>(int, const int*, int, const double*, double*, const double (*)[kMaxVar],
                                      const double*, const double*);
template bool Solver::newtonStep<__float128>(int, const __float128 (*)[kMaxVar], const __float128*, const double*);
template bool Solver::kktStep<__float128>(int, const int*, int, const double*, double*, const __float128 (*)[kMaxVar],
                                          const __float128*, const double*);
template void Solver::assemble<__float128>(int, const int*, int, const double*, const double*, __float128 (*)[kMaxVar],
                                           __float128*) const;

} // namespace eqz
