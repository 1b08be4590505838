// The ionic strength against the composition: the slope of I(composition)
// that the iteration around the fixed-gamma solution takes its Newton steps
// by, and the balances and I solved together as one bordered system for a
// point that starts close (along a series) with no solid present and no
// potentials, so that it costs about what a point at fixed activity
// coefficients costs.
#include "solver/SolverInternals.h"

namespace eqz {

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
// (the iteration around the fixed-gamma solution, in Solver::solve, solves
// it once per ionic strength tried). It serves a warm start with no solid
// present and no potentials: the fixed-gamma solution's line search and
// phase search are not needed there, and a step too long for Newton alone
// ends it (false), as does a point that does not converge within a few steps.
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

} // namespace eqz
