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
// solids than free unknowns cannot be independent). A solid made only of
// columns of fixed activity has its saturation fixed by them: it stays out
// of the search, and where its ratio exceeds 1 the point has no consistent
// phase set, which is decided from the fixed activities before any
// iteration (the point is still solved without it: the next point starts
// from that solution, and a diagram's record is read from it).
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
//
// Where each stage lives: the dense linear algebra in DenseLinearAlgebra.cpp;
// the point's set-up, activity coefficients and cold start in
// PointSetup.cpp; the Newton and KKT steps with their chord steps in
// NewtonStep.cpp; the ionic strength's slope and the coupled solve in
// IonicStrength.cpp; the Newton loop of one phase set in PhaseSetNewton.cpp;
// the phase search in PhaseSearch.cpp; the potentials in Electrostatics.cpp;
// the series predictor in SeriesPredictor.cpp; the passes over the rows in
// RowKernels.cpp; and here the point itself (Solver::solve). What they share
// is in SolverInternals.h. The call's arrays are read, and the answers
// written, around this in eqz.cpp, ProblemReader.cpp and PointAnswers.cpp.
#include "solver/SolverInternals.h"

namespace eqz {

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
        fixedSat_ = fixedOver_ = 0; // the point before's flags would mark this one
        seriesKeep(nullptr, 0, false);
        state.valid = false;
        return Status::Uncomputable;
    }
    if (nFixOnly_ > 0)
        checkFixedSolids(); // (without such solids both stay 0 from the layout on)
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
        if (balancesAlone()) {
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
