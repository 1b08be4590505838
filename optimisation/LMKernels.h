#pragma once
// Inner products for the minimiser's long columns. Four running sums let the compiler keep
// several multiply-adds in flight; the order of summation is ours to choose.
namespace lmkernels {

inline double dot(const double* a, const double* b, int n)
{
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    for (; i < n; ++i)
        s0 += a[i] * b[i];
    return (s0 + s1) + (s2 + s3);
}

// y := y - t x
inline void axpy(double t, const double* x, double* y, int n)
{
    for (int i = 0; i < n; ++i)
        y[i] -= t * x[i];
}

} // namespace lmkernels
