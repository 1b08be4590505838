// The problem reader: the call's arrays (the header, the components' and
// surfaces' columns, the matrix rows and their ion parameters) into the
// Problem the solver works on, with every check that decides whether the
// call describes a problem at all; and each point's input (totals, fixed
// activities, areas, the Donnan volume) from its place in the variations.
#include "solver/CallInternals.h"

#include <cmath>
#include <limits>

namespace eqz::entry {

// Returns false at the first thing that rules the call out, with L and P then only partly filled.
// The order matters: sizes are checked before they bound a loop, coefficients are stored before
// the component map is built from them, and the surface pass uses that map and settles the phases
// the Donnan balance reads.
bool readProblem(const Args& a, Layout& L, Problem& P)
{
    const int32_t* ih = a.intHead;
    L.nComp = ih[0];
    const int phases = ih[1];
    L.nSolids = ih[4];
    L.nSurf = ih[5];
    const int code = ih[6];
    if (L.nComp < 1 || L.nComp > kMaxComp || L.nSolids < 0 || L.nSolids > kMaxSolids || L.nSurf < 0 ||
        L.nSurf > kMaxSurf || code < 0 || code > 5)
        return false;
    // With two phases ih[2] counts the bulk rows and ih[3] the Donnan rows after them; otherwise
    // ih[3] alone counts the non-solid rows. Each count is capped before the sum, so the addition
    // cannot overflow.
    if (phases == 2) {
        if (ih[2] < 0 || ih[3] < 0 || ih[2] > kMaxRows || ih[3] > kMaxRows)
            return false;
        L.nBulk = ih[2];
        L.nNonSolid = ih[2] + ih[3];
    } else {
        if (ih[3] < 0 || ih[3] > kMaxRows)
            return false;
        L.nNonSolid = L.nBulk = ih[3];
    }
    L.nRows = L.nNonSolid + L.nSolids;
    // Component k is matrix row k, so there must be at least as many non-solid rows as components.
    if (L.nRows > kMaxRows || L.nNonSolid < L.nComp)
        return false;

    P.nComp = L.nComp;
    P.nRows = L.nRows;
    P.nNonSolid = L.nNonSolid;
    P.nSolids = L.nSolids;
    P.nSurf = L.nSurf;
    // Codes 0 and 3 are ideal, 1 and 4 PitzerDH, 2 and 5 DHFamily.
    P.act = code % 3 == 0 ? ActModel::Ideal : code % 3 == 1 ? ActModel::PitzerDH : ActModel::DHFamily;

    for (int k = 0; k < L.nComp; ++k) {
        L.kind[k] = a.varKind[k];
        if (L.kind[k] < 1 || L.kind[k] > 11)
            return false;
        // If several components are of kind 4 or 5, the last one decides how pointInput finds the
        // added volume.
        if (L.kind[k] == 4 || L.kind[k] == 5)
            L.lastTitrationKind = L.kind[k];
    }
    bool anyDiffuse = false;
    for (int t = 0; t < L.nSurf; ++t) {
        const int c = L.nComp + 2 + t;
        L.surfKind[t] = a.varKind[15 + t];
        P.diffuse[t] = a.concAt(c, 10) == 1.0;
        anyDiffuse |= P.diffuse[t];
        P.cap1[t] = a.concAt(c, 6);
        P.cap2[t] = a.concAt(c, 7);
        P.specArea[t] = a.concAt(c, 8);
        P.usesQ2[t] = false;
        P.donnanVol[t] = phases == 2 ? a.concAt(c, 9) : 0.0;
    }
    P.donnan = phases == 2;
    P.T = a.realHead[0];
    P.eps = a.realHead[1];
    P.reportI = code != 0 || anyDiffuse;

    if (P.act != ActModel::Ideal) {
        // Written as !(et > 0.0) so that NaN is refused too, before the negative powers turn it
        // into unusable constants. Example: T 298.15 and eps 78.5 give et near 23405, A near 0.508
        // and B near 0.329.
        const double et = a.realHead[0] * a.realHead[1];
        if (!(et > 0.0) || !std::isfinite(et))
            return false;
        P.A = 1.82e6 * std::pow(et, -1.5);
        P.B = 50.3 * std::pow(et, -0.5);
    }
    P.ionBg = 0.0;
    for (int i = 0; i < 2; ++i) {
        const double c = a.backElec[2 * i], zz = a.backElec[2 * i + 1];
        // Each background ion adds half its concentration times its charge squared: 0.1 of charge
        // 1 and 0.1 of charge -1 give 0.1. An unusable pair adds nothing and does not fail the
        // call.
        if (std::isfinite(c) && c > 0.0 && c < 1e97 && std::isfinite(zz))
            P.ionBg += 0.5 * c * zz * zz;
    }

    for (int s = 0; s < L.nRows; ++s) {
        // A row's values lie in sequence: log K, one coefficient per component, then three charges
        // per surface.
        const double* sp = a.species + s * kSpecRows;
        bool bad = !std::isfinite(sp[0]);
        P.lnK[s] = sp[0] * kLn10;
        for (int j = 0; j < L.nComp; ++j) {
            P.p[s][j] = sp[1 + j];
            bad |= !std::isfinite(sp[1 + j]);
        }
        for (int t = 0; t < kMaxSurf; ++t)
            for (int k = 0; k < 3; ++k) {
                double v = t < L.nSurf ? sp[L.nComp + 1 + 3 * t + k] : 0.0;
                // A charge that is not finite becomes 0 without marking the row as bad, unlike log
                // K and the coefficients.
                P.q[s][t][k] = std::isfinite(v) ? v : 0.0;
            }
        // Zeroing a bad row keeps NaN out of the sums and gives it an empty non-zero list, while
        // the other rows keep their indices. Only a bad component row rejects the call, further
        // down.
        if (bad) {
            P.lnK[s] = 0.0;
            for (int j = 0; j < L.nComp; ++j)
                P.p[s][j] = 0.0;
        }
        P.invalid[s] = bad;
        if (s < L.nNonSolid)
            for (int t = 0; t < L.nSurf; ++t)
                P.usesQ2[t] |= P.q[s][t][2] != 0.0;
        P.excluded[s] = false;
        P.surfOf[s] = -1;
        // Provisional: the surface pass below changes bulk or Donnan rows that hold a site
        // component to Surface.
        P.phase[s] = s < L.nBulk ? Phase::Bulk : s < L.nNonSolid ? Phase::Donnan : Phase::Solid;
        P.z[s] = P.ionA[s] = P.ionB3[s] = 0.0;
        if (s < L.nNonSolid && s < kMaxRows) {
            const double* ip = a.ionPar + 3 * s;
            // Charges stay 0 in an ideal call without a diffuse surface.
            if (P.reportI && std::isfinite(ip[0]))
                P.z[s] = ip[0];
            if (P.act == ActModel::DHFamily) {
                P.ionA[s] = std::isfinite(ip[1]) ? ip[1] : 0.0;
                P.ionB3[s] = std::isfinite(ip[2]) ? ip[2] : 0.0;
            }
        }
    }

    // Packs each row's non-zero coefficients, in column order: 0, 2, 0, -1 gives count 2,
    // coefficients 2 and -1, columns 1 and 3. This runs after bad rows are zeroed, so they pack to
    // nothing.
    for (int s = 0; s < L.nRows; ++s) {
        P.nzCount[s] = 0;
        for (int j = 0; j < L.nComp; ++j)
            if (P.p[s][j] != 0.0) {
                P.nzCoef[s][P.nzCount[s]] = P.p[s][j];
                P.nzCol[s][P.nzCount[s]++] = static_cast<uint8_t>(j);
            }
    }

    // component k is matrix row k; its column is its first non-zero coefficient
    for (int j = 0; j < L.nComp; ++j)
        P.colComp[j] = -1;
    for (int k = 0; k < L.nComp; ++k) {
        if (P.invalid[k])
            return false;
        int col = -1;
        for (int j = 0; j < L.nComp && col < 0; ++j)
            if (P.p[k][j] != 0.0)
                col = j;
        // Two components may not share a column. As there are as many components as columns,
        // passing this for all of them makes colComp the exact inverse of compCol, and compCoef is
        // non-zero, which pointInput relies on when it divides by it.
        if (col < 0 || P.colComp[col] >= 0)
            return false;
        P.compCol[k] = col;
        P.compCoef[k] = P.p[k][col];
        P.colComp[col] = k;
    }

    // surface rows: those holding a surface's site component
    for (int t = 0; t < L.nSurf; ++t) {
        const double pos = a.concAt(L.nComp + 2 + t, 11);
        // The site position is 1-based and must be a whole number; NaN fails the first test. A
        // surface without a valid position gets no rows, and the call goes on.
        if (!(pos >= 1.0 && pos <= L.nComp) || pos != std::floor(pos))
            continue;
        const int col = P.compCol[static_cast<int>(pos) - 1];
        // The first surface to claim a row keeps it, so a row holding two site components belongs
        // to the lower-numbered surface.
        for (int s = 0; s < L.nNonSolid; ++s)
            if (P.p[s][col] != 0.0 && P.surfOf[s] < 0) {
                P.phase[s] = Phase::Surface;
                P.surfOf[s] = t;
            }
    }

    // the Donnan balance: the charges of the Donnan rows against the Q0
    // charges of the named surface species
    for (int s = 0; s < L.nRows; ++s)
        P.donnanQ[s] = P.donnan && P.phase[s] == Phase::Donnan ? P.z[s] : 0.0;
    if (P.donnan && a.donnan)
        for (int e = 2; e < 5; ++e) {
            const int s = a.donnan[e];
            // Row numbers here are 1-based, and those out of range are passed over. Donnan rows
            // are skipped because they already carry their own charge from the loop above.
            if (s >= 1 && s <= L.nNonSolid && P.phase[s - 1] != Phase::Donnan)
                for (int t = 0; t < L.nSurf; ++t)
                    P.donnanQ[s - 1] += P.q[s - 1][t][0];
        }

    // Element 0 is the count and 1-based row numbers follow; the kMaxRows bound holds however
    // large the count is.
    const int nEx = a.excluded[0];
    for (int i = 1; i <= nEx && i <= kMaxRows; ++i) {
        const int s = a.excluded[i];
        if (s >= 1 && s <= L.nRows)
            P.excluded[s - 1] = true;
    }

    // the conditions every point reads
    L.V0 = a.concAt(1, 1);
    L.Vstep = a.concAt(1, 4);
    for (int k = 0; k < L.nComp; ++k) {
        L.r1[k] = a.concAt(2 + k, 1);
        L.r4[k] = a.concAt(2 + k, 4);
        L.r5[k] = a.concAt(2 + k, 5);
    }
    for (int t = 0; t < L.nSurf; ++t) {
        L.sr1[t] = a.concAt(L.nComp + 2 + t, 1);
        L.sr4[t] = a.concAt(L.nComp + 2 + t, 4);
        L.sr5[t] = a.concAt(L.nComp + 2 + t, 5);
    }
    return true;
}

// (out of line: the point loop around it keeps its registers)
[[gnu::noinline]] bool pointInput(const Args& a, const Layout& L, const Problem& P, long long p, int i, int g,
                                  PointInput& in, PointConditions& pc)
{
    const double V0 = L.V0;
    double V = 0.0;
    // Kind 5 adds equal steps, so point 1 has V 0; kind 4 reads a listed volume, point 1 at
    // position 20. Past the end of the list V is NaN, which makes the point fail. Without a
    // titration V stays 0.
    if (L.lastTitrationKind == 5)
        V = static_cast<double>(p - 1) * L.Vstep;
    else if (L.lastTitrationKind == 4)
        V = p <= kConcRows - 19 ? a.concAt(1, 19 + static_cast<int>(p)) : kNaN;
    pc.V = V;
    // The range test comes before the cast, so a large p is never narrowed to int.
    const int pr = p <= kConcRows - 19 ? 19 + static_cast<int>(p) : kConcRows + 1; // NaN beyond
    bool ok = std::isfinite(V);
    for (int k = 0; k < L.nComp; ++k) {
        const int c = 1 + 1 + k;
        const int j = P.compCol[k];
        const double r1 = L.r1[k], r4 = L.r4[k], r5 = L.r5[k];
        double v = kNaN;
        bool fixed = false;
        switch (L.kind[k]) {
        case 1: v = a.concAt(c, pr); break;
        case 2: v = r1; break;
        case 3: v = r1 + (i - 1) * r4; break;
        case 4:
        // Mixing by volume: V0 50 at 0.01 with V 10 at 0.1 gives 1.5 / 60 = 0.025. A zero total
        // volume gives a value that is not finite, caught below.
        case 5: v = (V0 * r1 + V * r5) / (V0 + V); break;
        case 6: v = pc.pow10(k, r1 + (i - 1) * r4); break;
        case 7: v = pc.pow10(k, r1 + (g - 1) * r4); break;
        case 8: v = a.concAt(c, pr); fixed = true; break;
        case 9: v = r1; fixed = true; break;
        case 10: v = r1 + (i - 1) * r4; fixed = true; break;
        case 11: v = r1 + (g - 1) * r4; fixed = true; break;
        }
        // For kinds 6 and 7 the axis keeps the exponent, while the total takes the result of
        // pow10.
        pc.axis[k] = L.kind[k] == 6 ? r1 + (i - 1) * r4 : L.kind[k] == 7 ? r1 + (g - 1) * r4 : v;
        in.fixed[j] = fixed;
        if (fixed) {
            // log{a} of the component row k = log K_k + a_k * log{c_j}
            in.lnAct[j] = (v * kLn10 - P.lnK[k]) / P.compCoef[k];
            in.total[j] = 0.0;
            ok &= std::isfinite(in.lnAct[j]);
        } else {
            in.total[j] = v;
            in.lnAct[j] = 0.0;
            ok &= std::isfinite(v);
        }
    }
    for (int t = 0; t < L.nSurf; ++t) {
        const int c = L.nComp + 2 + t;
        const double r1 = L.sr1[t];
        double v = kNaN;
        switch (L.surfKind[t]) {
        case 20: v = r1; break;
        case 21: v = r1 + (i - 1) * L.sr4[t]; break;
        case 22: v = (V0 * r1 + V * L.sr5[t]) / (V0 + V); break;
        case 23: v = a.concAt(c, pr); break;
        }
        pc.solidConc[t] = v;
        const double area = v * P.specArea[t];
        // An unusable concentration or area gives a surface of area 0; unlike a bad component
        // value, it does not clear ok.
        in.area[t] = std::isfinite(area) && area > 0.0 ? area : 0.0;
    }
    // Donnan volume fraction; totals are per litre of suspension and the
    // solver works per litre of bulk solution
    in.vD = 0.0;
    if (P.donnan) {
        double vD = 0.0;
        for (int t = 0; t < L.nSurf; ++t) {
            // Needs solidConc from the loop above. Example: donnanVol 20 and concentration 5 give
            // a fraction of 0.1, and a total of 0.09 then becomes 0.09 / 0.9 = 0.1.
            const double v = P.donnanVol[t] * pc.solidConc[t] / 1000.0;
            if (std::isfinite(v) && v > 0.0)
                vD += v;
        }
        // At 1 or more no bulk volume would remain and the division would fail or change sign, so
        // vD stays 0 and the totals stay as they are. Fixed columns are left out because they are
        // set by activity.
        if (vD < 1.0) {
            in.vD = vD;
            for (int j = 0; j < P.nComp; ++j)
                if (!in.fixed[j])
                    in.total[j] /= 1.0 - vD;
        }
    }
    return ok;
}

} // namespace eqz::entry
