// The Newton loop of one phase set: the start's concentrations (by their
// Taylor series near the last solution), steps clipped per component and
// lengthened while an exponential still falls faster than its model, a line
// search on G (the Lagrangian with solids), a step stopped where an absent
// solid saturates, chord steps once the balances are met, and steps in
// quadruple precision where double precision stalls.
#include "solver/SolverInternals.h"

namespace eqz {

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

template int Solver::solveSetFromN<0>(double*, uint32_t, double*, int);
template int Solver::solveSetFromN<1>(double*, uint32_t, double*, int);

} // namespace eqz
