// Setting up a point: the compact problem of the rows and unknowns in the
// balances and the row passes' tables for it, the constants shifted by the
// fixed activities, and the activity coefficients, computed once per class
// of rows with the same charge and ion parameters. Also what the later
// stages ask of a point: the concentrations at x, a solid's saturation, the
// independence of a set's solids, and the cold start from the totals.
#include "solver/SolverInternals.h"

namespace eqz {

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
    nFixOnly_ = 0;
    fixedSat_ = fixedOver_ = 0;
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
            // no amount of it can change anything, so it stays out of the
            // search (checkFixedSolids judges it at each point).
            if (!any) {
                fixOnlyRow_[nFixOnly_++] = s;
                continue;
            }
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

// The saturation of the solids made only of fixed-activity columns at this
// point: ln Omega is their constant shifted by the fixed activities, once per
// point, no iteration (none such in most problems: no work at all). Within
// the phase search's tolerance of 1 a ratio counts as 1: saturated, not over.
void Solver::checkFixedSolids()
{
    fixedSat_ = fixedOver_ = 0;
    for (int k = 0; k < nFixOnly_; ++k) {
        const int s = fixOnlyRow_[k];
        const double l = fixedPart(s);
        const uint32_t bit = 1u << (s - P.nNonSolid);
        if (l >= -kOmegaTol)
            fixedSat_ |= bit;
        if (l > kOmegaTol)
            fixedOver_ |= bit;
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

} // namespace eqz
