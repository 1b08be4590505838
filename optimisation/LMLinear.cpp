// The linear algebra of the minimiser: pivoted Householder QR, the regularised solve by
// Givens rotations, and the search for the Levenberg-Marquardt parameter.
// A matrix is a list of columns; r[j][i] is row i of column j. Where S^T is kept in the strict
// lower triangle, element (i, j) with i > j is r[j][i] as well.
#include "optimisation/LMFit.h"
#include "optimisation/LMKernels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// QRFactor compares 0.05 * ratio^2 with this, so a down-dated column norm is given up once it
// falls below about 6.7E-8 of the value last computed in full.
constexpr double kEpsilon = std::numeric_limits<double>::epsilon(); // 2^-52
// Smallest normalised double. It keeps par above 0 in LMParameter when the gradient gives no
// usable upper bound.
constexpr double kDwarf = std::numeric_limits<double>::min();       // 2^-1022

// Plain Euclidean norm of v[from..to).
double norm(const std::vector<double>& v, int from, int to)
{
    // An empty range gives 0, which QRFactor relies on when the last row has been used up.
    return std::sqrt(lmkernels::dot(v.data() + from, v.data() + from, to - from));
}

} // namespace

// Comparisons with NaN are false, so here a NaN in either place returns a, while MaxDbl returns b.
// The order of the arguments therefore matters to callers.
double MinDbl(double a, double b) { return a >= b ? b : a; }
double MaxDbl(double a, double b) { return a > b ? a : b; }
int MinShort(int a, int b) { return a < b ? a : b; }

// Step j brings the column with the largest remaining norm to position j, reflects it onto its
// diagonal and applies the same reflection to the later columns. acnorm stays in the original
// column order, while rdiag and wa follow the swaps. ipvt is written only when pivot is set.
void QRFactor(int m, int n, LMMatrix& a, bool pivot, std::vector<int>& ipvt, std::vector<double>& rdiag,
              std::vector<double>& acnorm, std::vector<double>& wa)
{
    for (int j = 0; j < n; ++j) {
        acnorm[j] = norm(a[j], 0, m);
        rdiag[j] = acnorm[j];
        // wa remembers each norm as last computed in full; rdiag is down-dated from it, and their
        // ratio shows how much accuracy has gone.
        wa[j] = rdiag[j];
        if (pivot)
            ipvt[j] = j;
    }

    const int minmn = MinShort(m, n);
    for (int j = 0; j < minmn; ++j) {
        if (pivot) {
            // A later column must be strictly larger to win.
            int kmax = j;
            for (int k = j; k < n; ++k)
                if (rdiag[k] > rdiag[kmax])
                    kmax = k;
            if (kmax != j) {
                std::swap(a[j], a[kmax]); // whole columns; no element is copied
                // Only position kmax needs the old values: rdiag[j] is overwritten at the end of
                // this step and wa[j] is not read again.
                rdiag[kmax] = rdiag[j];
                wa[kmax] = wa[j];
                std::swap(ipvt[j], ipvt[kmax]);
            }
        }

        std::vector<double>& aj = a[j];
        double ajnorm = norm(aj, j, m);
        // A column with nothing left at or below row j needs no reflection; its rdiag becomes a
        // zero, which the solvers take as rank deficiency.
        if (ajnorm != 0.0) {
            // Giving the norm the sign of aj[j] makes the scaled element non-negative, so adding 1
            // cannot cancel and the later division by aj[j] is by at least 1. Column (3, 4) has
            // norm 5, becomes (0.6, 0.8), then the vector (1.6, 0.8), with rdiag -5.
            if (aj[j] < 0.0)
                ajnorm = -ajnorm;
            const double scale = 1.0 / ajnorm;
            for (int i = j; i < m; ++i)
                aj[i] *= scale;
            aj[j] += 1.0;

            for (int k = j + 1; k < n; ++k) {
                std::vector<double>& ak = a[k];
                // Applies I - v v^T / v[j] to column k. With v = (1.6, 0.8) and a column (3, 4), s
                // is 8 and t is 5, which leaves (-5, 0).
                const double s = lmkernels::dot(aj.data() + j, ak.data() + j, m - j);
                const double t = s / aj[j];
                lmkernels::axpy(t, aj.data() + j, ak.data() + j, m - j);

                if (pivot && rdiag[k] != 0.0) {
                    // Row j of this column is now final, so its share leaves the remaining norm by
                    // Pythagoras: norm 5 with element 3 gives q = 0.6 and a new norm of 4. MaxDbl
                    // stops rounding from putting a negative number under the root.
                    const double q = ak[j] / rdiag[k];
                    rdiag[k] *= std::sqrt(MaxDbl(0.0, 1.0 - q * q));
                    const double ratio = rdiag[k] / wa[k];
                    // The down-dated norm has lost its accuracy: recompute it.
                    if (0.05 * ratio * ratio <= kEpsilon) {
                        rdiag[k] = norm(ak, j + 1, m);
                        wa[k] = rdiag[k];
                    }
                }
            }
        }
        // The diagonal of R is kept apart because a[j][j] holds the Householder vector. It must be
        // put into the matrix before QRSolve or LMParameter, which read r[j][j].
        rdiag[j] = -ajnorm;
    }
}

// Rotates the rows of D into R to get a triangular S, carries qtb along in wa, then
// back-substitutes. The work is done in the lower triangle, so R survives and LMParameter can call
// again with another par.
void QRSolve(int n, LMMatrix& r, const std::vector<int>& ipvt, const std::vector<double>& d,
             const std::vector<double>& qtb, std::vector<double>& x, std::vector<double>& sdiag,
             std::vector<double>& wa)
{
    // Copy R's upper triangle into the lower one (R^T), keep the diagonal in x.
    for (int j = 0; j < n; ++j) {
        for (int i = j; i < n; ++i)
            r[j][i] = r[i][j];
        x[j] = r[j][j];
        wa[j] = qtb[j];
    }

    // Eliminate the diagonal matrix D row by row with Givens rotations.
    for (int j = 0; j < n; ++j) {
        // d is in parameter order, the columns in pivot order, hence ipvt. A zero entry leaves
        // nothing to eliminate in this row.
        const double dl = d[ipvt[j]];
        if (dl != 0.0) {
            // From j on, sdiag holds the row of D being eliminated, which fills in to the right as
            // it is rotated. Entries before j are finished diagonals of S and must stay.
            for (int k = j; k < n; ++k)
                sdiag[k] = 0.0;
            sdiag[j] = dl;
            // Right-hand side of the added row, 0 because the row states D x = 0.
            double q = 0.0;
            for (int k = j; k < n; ++k) {
                if (sdiag[k] == 0.0)
                    continue;
                double& rkk = r[k][k];
                double cos, sin;
                // Dividing the smaller by the larger keeps the ratio within 1 and avoids dividing
                // by a zero rkk. For rkk = 3 and sdiag[k] = 4, cotan is 0.75, sin 0.8, cos 0.6,
                // and rkk becomes 5.
                if (std::fabs(sdiag[k]) > std::fabs(rkk)) {
                    const double cotan = rkk / sdiag[k];
                    sin = 0.5 / std::sqrt(0.25 + 0.25 * cotan * cotan);
                    cos = sin * cotan;
                } else {
                    const double tan = sdiag[k] / rkk;
                    cos = 0.5 / std::sqrt(0.25 + 0.25 * tan * tan);
                    sin = cos * tan;
                }
                rkk = cos * rkk + sin * sdiag[k];
                // q still needs the old wa[k], so the new value waits in temp.
                const double temp = cos * wa[k] + sin * q;
                q = cos * q - sin * wa[k];
                wa[k] = temp;
                std::vector<double>& rk = r[k];
                for (int i = k + 1; i < n; ++i) {
                    const double t = cos * rk[i] + sin * sdiag[i];
                    sdiag[i] = cos * sdiag[i] - sin * rk[i];
                    rk[i] = t;
                }
            }
        }
        // Later rotations start beyond j, so this diagonal of S is final. R's own diagonal goes
        // back from x, which is free for the solution afterwards.
        sdiag[j] = r[j][j];
        r[j][j] = x[j];
    }

    // Singular S: solve the leading nonsingular part only.
    int nsing = n;
    // From the first zero diagonal on, the components are set to 0 and take no part in the back
    // substitution.
    for (int j = 0; j < n; ++j) {
        if (sdiag[j] == 0.0 && nsing == n)
            nsing = j;
        if (nsing < n)
            wa[j] = 0.0;
    }
    for (int j = nsing - 1; j >= 0; --j) {
        double sum = 0.0;
        for (int i = j + 1; i < nsing; ++i)
            sum += r[j][i] * wa[i];
        wa[j] = (wa[j] - sum) / sdiag[j];
    }
    for (int j = 0; j < n; ++j)
        x[ipvt[j]] = wa[j];
}

// Seeks par so that the scaled step length |D x| is within 10% of delta, by Newton steps with a
// lower bound parl and an upper bound paru.
void LMParameter(int n, LMMatrix& r, const std::vector<int>& ipvt, const std::vector<double>& diag,
                 const std::vector<double>& qtb, double delta, double& par, std::vector<double>& x,
                 std::vector<double>& sdiag, std::vector<double>& wa1, std::vector<double>& wa2)
{
    // Gauss-Newton direction; a rank-deficient R gives a least-squares direction.
    int nsing = n;
    for (int j = 0; j < n; ++j) {
        wa1[j] = qtb[j];
        if (r[j][j] == 0.0 && nsing == n)
            nsing = j;
        if (nsing < n)
            wa1[j] = 0.0;
    }
    for (int j = nsing - 1; j >= 0; --j) {
        // Works by columns: each solved component is at once subtracted from the rows above it.
        wa1[j] /= r[j][j];
        const double t = wa1[j];
        for (int i = 0; i < j; ++i)
            wa1[i] -= r[j][i] * t;
    }
    for (int j = 0; j < n; ++j)
        x[ipvt[j]] = wa1[j];

    int count = 0;
    for (int j = 0; j < n; ++j)
        wa2[j] = diag[j] * x[j];
    double dxnorm = norm(wa2, 0, n);
    double fp = dxnorm - delta;
    // A Gauss-Newton step up to 1.1 delta is accepted as it is, with par = 0; for delta = 2 that
    // means a length up to 2.2.
    if (fp > 0.1 * delta) {
        // Lower bound from the Newton step at par = 0 (full rank only).
        double parl = 0.0;
        if (nsing == n) {
            for (int j = 0; j < n; ++j) {
                const int l = ipvt[j];
                wa1[j] = diag[l] * (wa2[l] / dxnorm);
            }
            // Forward substitution with R^T; it divides by each diagonal, hence the full-rank
            // condition.
            for (int j = 0; j < n; ++j) {
                double sum = 0.0;
                for (int i = 0; i < j; ++i)
                    sum += r[j][i] * wa1[i];
                wa1[j] = (wa1[j] - sum) / r[j][j];
            }
            const double t = norm(wa1, 0, n);
            parl = ((fp / delta) / t) / t;
        }

        // Upper bound from the scaled gradient.
        for (int j = 0; j < n; ++j) {
            double sum = 0.0;
            for (int i = 0; i <= j; ++i)
                sum += r[j][i] * qtb[i];
            wa1[j] = sum / diag[ipvt[j]];
        }
        const double gnorm = norm(wa1, 0, n);
        double paru = gnorm / delta;
        if (paru == 0.0)
            paru = kDwarf / MinDbl(delta, 0.1);

        // The caller's par is the first guess, pulled into the bounds.
        par = MaxDbl(par, parl);
        par = MinDbl(par, paru);
        if (par == 0.0)
            par = gnorm / dxnorm;

        for (;;) {
            ++count;
            if (par == 0.0)
                par = MaxDbl(kDwarf, 0.001 * paru);
            const double sp = std::sqrt(par);
            for (int j = 0; j < n; ++j)
                wa1[j] = sp * diag[j];
            // With sqrt(par) * D as the diagonal this solves (J^T J + par D^2) x = J^T b. wa2 is
            // scratch here and is refilled below.
            QRSolve(n, r, ipvt, wa1, qtb, x, sdiag, wa2);
            for (int j = 0; j < n; ++j)
                wa2[j] = diag[j] * x[j];
            dxnorm = norm(wa2, 0, n);
            const double previous = fp;
            fp = dxnorm - delta;

            // Besides the 10% match, the search ends when the lower bound is 0 and an already
            // short step has not grown, or after ten solves.
            if (std::fabs(fp) <= 0.1 * delta || (parl == 0.0 && fp <= previous && previous < 0.0) || count == 10)
                break;

            // Newton correction of par.
            for (int j = 0; j < n; ++j) {
                const int l = ipvt[j];
                wa1[j] = diag[l] * (wa2[l] / dxnorm);
            }
            // Forward substitution with S^T, read from the strict lower triangle and sdiag as
            // QRSolve left them.
            for (int j = 0; j < n; ++j) {
                wa1[j] /= sdiag[j];
                const double t = wa1[j];
                for (int i = j + 1; i < n; ++i)
                    wa1[i] -= r[j][i] * t;
            }
            const double t = norm(wa1, 0, n);
            const double parc = ((fp / delta) / t) / t;

            // The step shortens as par grows, so a step that is too long makes par a lower bound
            // and one that is too short an upper bound.
            if (fp > 0.0)
                parl = MaxDbl(parl, par);
            if (fp < 0.0)
                paru = MinDbl(paru, par);
            par = MaxDbl(parl, par + parc);
        }
    }
    if (count == 0)
        par = 0.0;
}
