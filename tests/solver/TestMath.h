#pragma once
// Independent reference arithmetic for the chemistry tests: plain bisection,
// no shared code with the solver.
#include <cmath>
#include <functional>

namespace eqztest {

// Root of an increasing or decreasing f on [lo, hi] (f changes sign there).
inline double bisect(const std::function<double(double)>& f, double lo, double hi)
{
    double flo = f(lo);
    for (int i = 0; i < 400; ++i) {
        const double mid = 0.5 * (lo + hi);
        const double fm = f(mid);
        if ((fm < 0) == (flo < 0)) {
            lo = mid;
            flo = fm;
        } else {
            hi = mid;
        }
    }
    return 0.5 * (lo + hi);
}

// log10 of the root in h of f(h), searched over 10^loLog .. 10^hiLog.
inline double bisectLog(const std::function<double(double)>& f, double loLog = -16, double hiLog = 2)
{
    return bisect([&](double lh) { return f(std::pow(10.0, lh)); }, loLog, hiLog);
}

} // namespace eqztest
