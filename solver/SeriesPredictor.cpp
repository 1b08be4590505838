// The start of a point along a series: the polynomial through the last
// solutions as far as their backward differences shrink (extrapolate), and,
// where only fixed activities step evenly and the balances alone decide the
// solution, the quintic through the last six solutions of one phase set or
// the Hermite polynomial through the last three and their tangents, which
// the Hessian gives exactly (seriesTangent).
#include "solver/SolverInternals.h"

namespace eqz {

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

} // namespace eqz
