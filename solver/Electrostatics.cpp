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
#include "solver/SolverInternals.h"

namespace eqz {

void Solver::setupElectro(const PointInput& in, double areaBasis, uint32_t& mask)
{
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

template void Solver::addElectro<double>(const double*, double*, double (*)[kMaxVar]) const;
template void Solver::addElectro<__float128>(const double*, __float128*, __float128 (*)[kMaxVar]) const;

} // namespace eqz
