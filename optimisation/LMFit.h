#pragma once
// Nonlinear least squares: a Levenberg-Marquardt minimiser with a trust region, column
// pivoting and internal scaling, followed by the covariance of the fitted parameters, and
// the goodness of fit of a chi-square. No Qt, no state between calls.
//
// Vectors are 0-based: element k - 1 holds parameter (or residual) k. A Jacobian is a list
// of columns, one per parameter: J[k][i] = d f_i / d x_k. The linear algebra works on that
// layout in place, so a column is contiguous. Pivot lists hold 0-based column numbers.
#include <vector>

// The model being fitted.
struct LMFunc {
    virtual ~LMFunc() = default;
    // Residuals f(x), m values.
    virtual std::vector<double> F(const std::vector<double>& x) = 0;
    // Jacobian, n columns of m values: JF(x)[k][i] = d f_i / d x_k.
    virtual std::vector<std::vector<double>> JF(const std::vector<double>& x) = 0;
    // How many of the m residuals are observations, for the degrees of freedom of the
    // standard deviations; below 0 (the default): all m.
    virtual int Observations() const { return -1; }
    // Whether the model refused the point of the latest F: its residuals then only say so and
    // are no values of the model (no step is taken to it, no slope is formed from it).
    virtual bool Rejected() const { return false; }
};

using LMMatrix = std::vector<std::vector<double>>; // [column][row]

// Minimises |f(x)|^2 from the start x. info: -1 refused input (or a start the model cannot
// evaluate or rejects), 2-8 the stopping rule that ended the run (see LMFit.cpp). fvec:
// residuals at the returned x. stdDev: standard deviations of the parameters over func's
// observations, NaN where none can be given (every one with info -1).
// deltaG, deltaF, deltaX: the last gradient cosine, |relative reduction| and relative step
// bound (deltaX is NaN while the scaled parameter norm is 0). maxIts <= 0: no limit.
void LMFit(LMFunc& func, int n, int m, std::vector<double>& x, double epsG, double epsF, double epsX,
           int maxIts, int& info, std::vector<double>& fvec, std::vector<double>& stdDev,
           double& deltaG, double& deltaF, double& deltaX, bool useJF);

// Forward-difference Jacobian with the absolute step 2E-8: n + 1 evaluations of F, the first
// at x, the last at x with its last element raised by the step. Where the model rejects the
// raised point, the column is taken backwards, from x with the element lowered by the step;
// where it rejects that too, the column cannot be formed and holds NaN.
LMMatrix NumJacobian(LMFunc& func, const std::vector<double>& x, int n, int m);

// b when a >= b, else a.
double MinDbl(double a, double b);
// a when a > b, else b.
double MaxDbl(double a, double b);
int MinShort(int a, int b);

// Householder QR of the m x n matrix a (columns a[0..n-1]) in place, with column pivoting
// when pivot is set: afterwards the strict upper triangle holds R, the lower trapezoid the
// Householder vectors; rdiag the diagonal of R, acnorm the column norms before, ipvt the
// column order. wa (n) is scratch.
void QRFactor(int m, int n, LMMatrix& a, bool pivot, std::vector<int>& ipvt, std::vector<double>& rdiag,
              std::vector<double>& acnorm, std::vector<double>& wa);

// Given R (upper triangle of r, diagonal included) and ipvt from QRFactor, the diagonal d and
// qtb = first n components of Q^T b: x solves A x = b, D x = 0 in the least-squares sense.
// Leaves S^T in the strict lower triangle of r and the diagonal of S in sdiag.
void QRSolve(int n, LMMatrix& r, const std::vector<int>& ipvt, const std::vector<double>& d,
             const std::vector<double>& qtb, std::vector<double>& x, std::vector<double>& sdiag,
             std::vector<double>& wa);

// The Levenberg-Marquardt parameter par (in and out) for the step bound delta, and in x the
// step for it (the caller negates it). At most ten QRSolve calls.
void LMParameter(int n, LMMatrix& r, const std::vector<int>& ipvt, const std::vector<double>& diag,
                 const std::vector<double>& qtb, double delta, double& par, std::vector<double>& x,
                 std::vector<double>& sdiag, std::vector<double>& wa1, std::vector<double>& wa2);

// Inverse of the n x n matrix a (a[row][col]) by Crout LU with implicit partial pivoting.
// 1 when ainv is filled; 0 when a row of a is entirely 0 (ainv untouched).
int InvertMatrix(const std::vector<std::vector<double>>& a, std::vector<std::vector<double>>& ainv, int n);

// Standard deviations from C = s^2 (J^T J)^-1, s^2 = ssr / (observations - n), for the
// Jacobian jac (m rows) as LMFit lays it out; observations below 0: all m. NaN for every
// parameter when observations <= n or J^T J cannot be inverted, and for a parameter whose
// variance comes out negative or not finite. A column that is not all finite (a slope that
// could not be formed) gives its parameter NaN; the others come from the remaining columns.
void Covariance(const LMMatrix& jac, int n, int m, double ssr, std::vector<double>& stdDev, int observations = -1);

// Probability that a chi-square at least chi2 arises by chance with m - n degrees of
// freedom: GammaQ((m - n) / 2, chi2 / 2). NaN when m <= n; 1 when chi2 is 0.
double GoodnessOfFitQ(double chi2, int n, int m);
// Regularised upper incomplete gamma function Q(a, x) = Gamma(a, x) / Gamma(a).
double GammaQ(double a, double x);
// Both run until they converge, however many terms that takes (hundreds for the largest fits);
// NaN only where they could never converge (x no number or infinite).
// P(a, x) by its series; gln receives ln Gamma(a).
double GammaSeries(double a, double x, double& gln);
// Q(a, x) by its continued fraction; gln receives ln Gamma(a).
double GammaContFrac(double a, double x, double& gln);
// ln Gamma(x) for x > 0.
double GammaLn(double x);
