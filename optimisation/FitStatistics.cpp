// The statistics of a fit: matrix inverse, covariance and standard deviations of the
// parameters, and the goodness of fit through the incomplete gamma function.
#include "optimisation/LMFit.h"
#include "optimisation/LMKernels.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Both gamma expansions need about sqrt(a) terms near x = a, some hundreds for the largest fit
// (15 columns of 999 points); the cap only stops a run that could never converge.
constexpr int kMaxTerms = 10000000;
// Far below the 5E-6 that the five decimals shown of Q need.
constexpr double kRelAccuracy = 1E-10;
constexpr double kTiny = 1E-30;

} // namespace

int InvertMatrix(const std::vector<std::vector<double>>& a, std::vector<std::vector<double>>& ainv, int n)
{
    std::vector<std::vector<double>> lu(a.begin(), a.begin() + n);
    std::vector<double> vv(n);
    std::vector<int> indx(n);

    // Implicit pivoting: compare candidates relative to the largest element of their row.
    for (int i = 0; i < n; ++i) {
        double big = 0.0;
        for (int j = 0; j < n; ++j)
            big = std::fmax(big, std::fabs(lu[i][j]));
        if (big == 0.0)
            return 0;
        vv[i] = 1.0 / big;
    }

    // Crout: column by column, U above the diagonal, L (unit diagonal) below.
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < j; ++i) {
            double sum = lu[i][j];
            for (int k = 0; k < i; ++k)
                sum -= lu[i][k] * lu[k][j];
            lu[i][j] = sum;
        }
        double big = 0.0;
        int imax = j;
        for (int i = j; i < n; ++i) {
            double sum = lu[i][j];
            for (int k = 0; k < j; ++k)
                sum -= lu[i][k] * lu[k][j];
            lu[i][j] = sum;
            const double weighted = vv[i] * std::fabs(sum);
            if (weighted >= big) { // on equal values the later row wins
                big = weighted;
                imax = i;
            }
        }
        if (imax != j) {
            std::swap(lu[imax], lu[j]);
            vv[imax] = vv[j];
        }
        indx[j] = imax;
        if (lu[j][j] == 0.0)
            lu[j][j] = kTiny;
        if (j < n - 1) {
            const double inv = 1.0 / lu[j][j];
            for (int i = j + 1; i < n; ++i)
                lu[i][j] *= inv;
        }
    }

    ainv.assign(n, std::vector<double>(n, 0.0));
    std::vector<double> b(n);
    for (int c = 0; c < n; ++c) {
        std::fill(b.begin(), b.end(), 0.0);
        b[c] = 1.0;
        // Forward substitution, undoing the row interchanges; skip the leading zeros of b.
        int first = -1;
        for (int i = 0; i < n; ++i) {
            const int ip = indx[i];
            double sum = b[ip];
            b[ip] = b[i];
            if (first >= 0) {
                for (int j = first; j < i; ++j)
                    sum -= lu[i][j] * b[j];
            } else if (sum != 0.0) {
                first = i;
            }
            b[i] = sum;
        }
        for (int i = n - 1; i >= 0; --i) {
            double sum = b[i];
            for (int j = i + 1; j < n; ++j)
                sum -= lu[i][j] * b[j];
            b[i] = sum / lu[i][i];
        }
        for (int i = 0; i < n; ++i)
            ainv[i][c] = b[i];
    }
    return 1;
}

void Covariance(const LMMatrix& jac, int n, int m, double ssr, std::vector<double>& stdDev, int observations)
{
    stdDev.assign(n, kNaN);
    if (observations < 0)
        observations = m;
    if (observations <= n)
        return; // no degrees of freedom left

    // The parameters whose slopes are known; the others keep NaN.
    std::vector<int> known;
    for (int k = 0; k < n; ++k) {
        bool finite = true;
        for (int i = 0; i < m && finite; ++i)
            finite = std::isfinite(jac[k][i]);
        if (finite)
            known.push_back(k);
    }
    const int nk = int(known.size());
    if (nk == 0)
        return;

    std::vector<std::vector<double>> normal(nk, std::vector<double>(nk, 0.0));
    for (int k = 0; k < nk; ++k)
        for (int l = 0; l <= k; ++l) {
            const double s = lmkernels::dot(jac[known[k]].data(), jac[known[l]].data(), m);
            normal[k][l] = s;
            normal[l][k] = s;
        }

    std::vector<std::vector<double>> inverse;
    if (InvertMatrix(normal, inverse, nk) == 0)
        return;
    // Every parameter was fitted, so all n take their degree of freedom.
    const double variance = ssr / double(observations - n);
    for (int k = 0; k < nk; ++k) {
        const double c = variance * inverse[k][k];
        if (c >= 0.0 && std::isfinite(c))
            stdDev[known[k]] = std::sqrt(c);
    }
}

double GoodnessOfFitQ(double chi2, int n, int m)
{
    if (m <= n)
        return kNaN;
    return GammaQ((m - n) * 0.5, chi2 * 0.5);
}

double GammaQ(double a, double x)
{
    if (!(a > 0.0) || std::isnan(x))
        return kNaN;
    if (x <= 0.0)
        return 1.0; // chi-square 0; below 0 the series part is 0 as well
    if (std::isinf(x))
        return 0.0;
    double gln;
    if (x < a + 1.0)
        return 1.0 - GammaSeries(a, x, gln);
    return GammaContFrac(a, x, gln);
}

double GammaSeries(double a, double x, double& gln)
{
    gln = GammaLn(a);
    if (x <= 0.0)
        return 0.0; // P(a, 0) = 0; below 0 it has no value
    if (!std::isfinite(x) || !(a > 0.0))
        return kNaN;
    double ap = a;
    double del = 1.0 / a;
    double sum = del;
    for (int i = 0; i < kMaxTerms; ++i) {
        ap += 1.0;
        del *= x / ap;
        sum += del;
        // Once the terms fall, they fall at least geometrically by r = x / (ap + 1): the rest of
        // the series is below del r / (1 - r). Near x = a, r is close to 1, so a small last term
        // alone says nothing.
        if (ap + 1.0 > x) {
            const double r = x / (ap + 1.0);
            if (del * r / (1.0 - r) < sum * kRelAccuracy)
                return sum * std::exp(a * std::log(x) - x - gln);
        }
    }
    return kNaN;
}

double GammaContFrac(double a, double x, double& gln)
{
    gln = GammaLn(a);
    if (!std::isfinite(x) || !(x > 0.0) || !(a > 0.0))
        return kNaN;
    // Modified Lentz evaluation of the continued fraction.
    double b = x + 1.0 - a;
    double c = 1.0 / kTiny;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i <= kMaxTerms; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        if (std::fabs(d) < kTiny)
            d = kTiny;
        c = b + an / c;
        if (std::fabs(c) < kTiny)
            c = kTiny;
        d = 1.0 / d;
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1.0) < kRelAccuracy)
            return std::exp(a * std::log(x) - x - gln) * h;
    }
    return kNaN;
}

double GammaLn(double x)
{
    // Six-term Lanczos series with gamma = 5.
    static constexpr double c[6] = {76.1800917294715, -86.5053203294168, 24.0140982408309,
                                    -1.23173957245015, 0.00120865097386618, -5.395239384953E-6};
    double tmp = x + 5.5;
    tmp -= (x + 0.5) * std::log(tmp);
    double ser = 1.00000000019001;
    for (int j = 0; j < 6; ++j)
        ser += c[j] / (x + j + 1);
    return std::log(2.506628274631 * ser / x) - tmp;
}
