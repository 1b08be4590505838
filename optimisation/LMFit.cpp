// The driver of the minimiser and its numeric Jacobian.
//
// Information codes, tested after every trial step in this order (each replaces the last):
//   1  |actred| <= epsF and prered <= epsF            (cleared again by the 4th test)
//   2  delta / xnorm <= epsX
//   3  both of the above: normal convergence, stops at once
//   0  |actred| <= epsF clears 1 and 2; any code left stops the run
//   5  iter >= maxIts (maxIts > 0)
//   6  |actred|, prered <= machine epsilon, 0.5 ratio <= 1
//   7  delta <= epsilon * xnorm
//   8  gnorm <= epsilon
// plus 4 (gradient cosine <= epsG at an outer iteration after an accepted step, or residuals
// exactly 0 at the start) and -1 (input refused, a start the model rejects, or no finite
// residuals or Jacobian at the start). A Jacobian that is no number later on ends the run with
// 7: x cannot improve; so does a numeric slope that neither side of its parameter can give.
// A trial whose residuals are not finite, or that the model rejects, is rejected like one
// that increases the sum.
#include "optimisation/LMFit.h"
#include "optimisation/LMKernels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kJacobianStep = 2E-8;
constexpr double kStepBoundFactor = 100.0;
constexpr double kAccept = 1E-4;

double norm(const std::vector<double>& v)
{
    return std::sqrt(lmkernels::dot(v.data(), v.data(), int(v.size())));
}

double scaledNorm(const std::vector<double>& diag, const std::vector<double>& v, int n)
{
    double s = 0.0;
    for (int j = 0; j < n; ++j)
        s += (diag[j] * v[j]) * (diag[j] * v[j]);
    return std::sqrt(s);
}

bool allFinite(const std::vector<double>& v)
{
    for (double e : v)
        if (!std::isfinite(e))
            return false;
    return true;
}

// Residuals the model gave as values of its own at the point of its latest F.
bool evaluated(const LMFunc& func, const std::vector<double>& f, int m)
{
    return int(f.size()) == m && allFinite(f) && !func.Rejected();
}

// The forward-difference Jacobian; a column whose raised point the model cannot evaluate is
// taken backwards instead, and one that neither side gives stays NaN with formed[k] = 0. A
// slope from a rejected point would only measure the rejection's sentinel.
LMMatrix numericJacobian(LMFunc& func, const std::vector<double>& x, int n, int m, std::vector<char>& formed)
{
    std::vector<double> xt(x.begin(), x.begin() + n);
    const std::vector<double> f0 = func.F(xt);
    const bool base = evaluated(func, f0, m);
    LMMatrix jac(n, std::vector<double>(std::size_t(m > 0 ? m : 0), kNaN));
    formed.assign(std::size_t(n), 0);
    for (int k = 0; k < n; ++k) {
        // The step is absolute, whatever the size of x_k.
        const double saved = xt[k];
        xt[k] = saved + kJacobianStep;
        std::vector<double> fk = func.F(xt);
        double sign = 1.0;
        if (base && !evaluated(func, fk, m)) {
            xt[k] = saved - kJacobianStep;
            fk = func.F(xt);
            sign = -1.0;
        }
        xt[k] = saved;
        if (!base || !evaluated(func, fk, m))
            continue;
        formed[std::size_t(k)] = 1;
        std::vector<double>& column = jac[k];
        for (int i = 0; i < m; ++i)
            column[i] = sign * (fk[i] - f0[i]) / kJacobianStep;
    }
    return jac;
}

// A Jacobian of the agreed shape with finite entries only.
bool usableJacobian(const LMMatrix& jac, int n, int m)
{
    if (int(jac.size()) != n)
        return false;
    for (const auto& column : jac)
        if (int(column.size()) != m || !allFinite(column))
            return false;
    return true;
}

} // namespace

LMMatrix NumJacobian(LMFunc& func, const std::vector<double>& x, int n, int m)
{
    std::vector<char> formed;
    return numericJacobian(func, x, n, m, formed);
}

void LMFit(LMFunc& func, int n, int m, std::vector<double>& x, double epsG, double epsF, double epsX,
           int maxIts, int& info, std::vector<double>& fvec, std::vector<double>& stdDev,
           double& deltaG, double& deltaF, double& deltaX, bool useJF)
{
    info = 0;
    fvec.assign(m > 0 ? m : 0, 0.0);
    stdDev.assign(n > 0 ? n : 0, kNaN); // none until the end of a run gives them
    if (n < 1 || m < n || int(x.size()) != n || !allFinite(x) || !(epsF >= 0.0) || !(epsX >= 0.0) || !(epsG >= 0.0)) {
        info = -1;
        return;
    }

    std::vector<double> f = func.F(x);
    if (!evaluated(func, f, m)) {
        info = -1; // the model cannot evaluate the start, or rejects it
        return;
    }
    fvec = f;
    double fnorm = norm(fvec);
    double par = 0.0;
    int iter = 1;

    // Work storage, allocated once.
    LMMatrix fjac;
    LMMatrix lastJacobian(n, std::vector<double>(m));
    std::vector<double> diag(n), qtf(n), rdiag(n), acnorm(n), wa1(n), wa2(n), wa3(n), sdiag(n), p(n), xt(n);
    std::vector<double> w(m);
    std::vector<int> ipvt(n);
    double xnorm = 0.0, delta = 0.0, gnorm = 0.0;
    bool haveJacobian = false;
    std::vector<char> formed(n, 1);

    for (;;) {
        // Outer iteration: Jacobian at the current point.
        fjac = useJF ? func.JF(x) : numericJacobian(func, x, n, m, formed);
        if (std::find(formed.begin(), formed.end(), 0) != formed.end()) {
            // Neither side of a parameter can be evaluated: x cannot improve. The slopes that
            // could be formed still give their parameters' deviations.
            info = 7;
            lastJacobian.swap(fjac);
            haveJacobian = true;
            break;
        }
        if (!usableJacobian(fjac, n, m)) {
            // No derivative to go on: at the start nothing is known; later x cannot improve.
            info = iter == 1 ? -1 : 7;
            if (info == -1)
                fvec.assign(m, 0.0);
            break;
        }
        for (int k = 0; k < n; ++k)
            lastJacobian[k].assign(fjac[k].begin(), fjac[k].end());
        haveJacobian = true;

        QRFactor(m, n, fjac, true, ipvt, rdiag, acnorm, wa2);

        if (iter == 1) {
            for (int j = 0; j < n; ++j)
                diag[j] = acnorm[j] == 0.0 ? 1.0 : acnorm[j];
            xnorm = scaledNorm(diag, x, n);
            delta = kStepBoundFactor * xnorm;
            if (delta == 0.0)
                delta = kStepBoundFactor;
        }

        // qtf = first n components of Q^T fvec; R's diagonal is put back.
        w.assign(fvec.begin(), fvec.end());
        for (int j = 0; j < n; ++j) {
            std::vector<double>& aj = fjac[j];
            if (aj[j] != 0.0) {
                const double s = lmkernels::dot(aj.data() + j, w.data() + j, m - j);
                lmkernels::axpy(s / aj[j], aj.data() + j, w.data() + j, m - j);
            }
            aj[j] = rdiag[j];
            qtf[j] = w[j];
        }

        // Largest cosine between the residuals and a Jacobian column.
        gnorm = 0.0;
        if (fnorm != 0.0) {
            for (int j = 0; j < n; ++j) {
                const int l = ipvt[j];
                if (acnorm[l] != 0.0) {
                    double s = 0.0;
                    for (int i = 0; i <= j; ++i)
                        s += fjac[j][i] * (qtf[i] / fnorm);
                    gnorm = MaxDbl(gnorm, std::fabs(s / acnorm[l]));
                }
            }
        }
        deltaG = gnorm;

        // Residuals exactly 0 (only possible here at the start) cannot get better.
        if (gnorm <= epsG && (iter > 1 || fnorm == 0.0)) {
            if (iter == 1) { // no trial has written these
                deltaF = 0.0;
                deltaX = xnorm != 0.0 ? delta / xnorm : kNaN;
            }
            info = 4;
            break;
        }

        for (int j = 0; j < n; ++j)
            diag[j] = MaxDbl(diag[j], acnorm[j]);

        // Inner iteration: trial steps until one is accepted or a test stops the run.
        for (;;) {
            LMParameter(n, fjac, ipvt, diag, qtf, delta, par, p, sdiag, wa1, wa2);
            for (int j = 0; j < n; ++j) {
                p[j] = -p[j];
                xt[j] = x[j] + p[j];
            }
            const double pnorm = scaledNorm(diag, p, n);
            if (iter == 1)
                delta = MinDbl(delta, pnorm);

            // A trial the model cannot give finite residuals for is rejected outright.
            std::vector<double> ft;
            double fnorm1 = kInf;
            if (allFinite(xt)) {
                ft = func.F(xt);
                if (evaluated(func, ft, m))
                    fnorm1 = norm(ft);
            }

            double actred = -1.0;
            if (0.1 * fnorm1 < fnorm)
                actred = 1.0 - (fnorm1 / fnorm) * (fnorm1 / fnorm);

            // Predicted reduction and directional derivative.
            for (int j = 0; j < n; ++j) {
                wa3[j] = 0.0;
                const double t = p[ipvt[j]];
                for (int i = 0; i <= j; ++i)
                    wa3[i] += fjac[j][i] * t;
            }
            const double temp1 = norm(wa3) / fnorm;
            const double temp2 = std::sqrt(par) * pnorm / fnorm;
            const double prered = temp1 * temp1 + temp2 * temp2 / 0.5;
            const double dirder = -(temp1 * temp1 + temp2 * temp2);
            // A prediction that is no number gives no ground to accept the step.
            const double ratio = (prered != 0.0 && std::isfinite(prered)) ? actred / prered : 0.0;

            // Update the step bound.
            if (ratio <= 0.25) {
                double temp = actred >= 0.0 ? 0.5 : 0.5 * dirder / (dirder + 0.5 * actred);
                if (0.1 * fnorm1 >= fnorm || temp < 0.1 || !(temp == temp))
                    temp = 0.1;
                delta = temp * MinDbl(delta, pnorm / 0.1);
                par = par / temp;
            } else if (par == 0.0 || ratio >= 0.75) {
                delta = pnorm / 0.5;
                par = 0.5 * par;
            }

            if (ratio >= kAccept) {
                x.assign(xt.begin(), xt.end());
                fvec.swap(ft);
                xnorm = scaledNorm(diag, x, n);
                fnorm = fnorm1;
                ++iter;
            }

            deltaF = std::fabs(actred);
            deltaX = xnorm != 0.0 ? delta / xnorm : kNaN; // no relative step at the origin

            // Stopping tests; a NaN deltaX meets none of its tests.
            if (deltaF <= epsF && prered <= epsF)
                info = 1;
            if (deltaX <= epsX)
                info = 2;
            if (deltaF <= epsF && prered <= epsF && deltaX <= epsX) {
                info = 3;
                break;
            }
            if (deltaF <= epsF)
                info = 0;
            if (info != 0)
                break;
            if (maxIts > 0 && iter >= maxIts)
                info = 5;
            if (deltaF <= kEpsilon && prered <= kEpsilon && 0.5 * ratio <= 1.0)
                info = 6;
            if (delta <= kEpsilon * xnorm)
                info = 7;
            if (gnorm <= kEpsilon)
                info = 8;
            if (info != 0)
                break;

            if (ratio >= kAccept)
                break; // next outer iteration
        }
        if (info != 0)
            break;
    }

    if (info != -1 && haveJacobian)
        Covariance(lastJacobian, n, m, fnorm * fnorm, stdDev, func.Observations());
}
