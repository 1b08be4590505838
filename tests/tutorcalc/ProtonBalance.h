#pragma once
// Independent reference for the calculators' chemistry: the proton balance of weak acids,
// strong acid or base and water (ideal solution, Kw = 1E-14) solved by bisection, and the
// exact lg concentrations of an acid's forms. Shares no code with the library or the solver.
#include <cmath>
#include <vector>

namespace reference {

constexpr double Kw = 1e-14;

// A weak acid by its pKa values; either a closed system with total T (mol/l) or, with
// `open`, one whose fully protonated form is held at concentration T.
struct Acid {
    std::vector<double> pKa;
    double T = 0;
    bool open = false;
};

// Relative amounts tau_j = 10^(j pH - (pKa_1 + ... + pKa_j)) of the forms, j = 0..n.
inline std::vector<double> formShares(const std::vector<double>& pKa, double pH)
{
    std::vector<double> tau{1.0};
    double sum = 0;
    for (std::size_t j = 1; j <= pKa.size(); ++j) {
        sum += pKa[j - 1];
        tau.push_back(std::pow(10.0, double(j) * pH - sum));
    }
    return tau;
}

// Protons the acid has given off, per litre, at the given pH.
inline double protonsGivenOff(const Acid& acid, double pH)
{
    const std::vector<double> tau = formShares(acid.pKa, pH);
    double weighted = 0, total = 0;
    for (std::size_t j = 0; j < tau.size(); ++j) {
        weighted += double(j) * tau[j];
        total += tau[j];
    }
    return acid.open ? acid.T * weighted : acid.T * weighted / total;
}

// pH at which [H+] - [OH-] - (protons given off by the acids) equals TH, the total of H+
// counted from the fully protonated acids (mol/l). The left side falls as the pH rises.
inline double pHFromProtonBalance(double TH, const std::vector<Acid>& acids)
{
    auto excess = [&](double pH) {
        double f = std::pow(10.0, -pH) - Kw / std::pow(10.0, -pH);
        for (const Acid& a : acids)
            f -= protonsGivenOff(a, pH);
        return f - TH;
    };
    double lo = -3, hi = 17; // excess(lo) > 0 > excess(hi)
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (excess(mid) > 0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// Exact lg concentration of the form with j protons removed of a closed acid of lg total L.
inline double exactLine(double L, const std::vector<double>& pKa, int j, double pH)
{
    const std::vector<double> tau = formShares(pKa, pH);
    double total = 0;
    for (double t : tau)
        total += t;
    return L + std::log10(tau[std::size_t(j)] / total);
}

} // namespace reference
