#pragma once
// A problem written straight into the solver's input arrays, for runs through the
// solver before (and apart from) the build from the input window.
#include "core/Shared.h"

#include <vector>

struct Species {
    double logK;
    std::vector<double> coefficients;
};

// A problem of components with constant totals (kind 2) or a burette (kind 5).
struct HandProblem {
    std::vector<int> kinds;
    std::vector<double> totals;   // EQZ_Conc row 1 of each component column (M)
    std::vector<double> burette;  // row 5 (M), kind 5 only
    std::vector<double> steps;    // row 4, kinds 3, 6 and 10 only
    std::vector<Species> rows;    // components first, identity coefficients; solids last
    int solids = 0;
    double v0 = 0, vt = 0;        // litres
    int points = 1;
};

inline void writeSolverInput(const HandProblem& pr)
{
    const int nc = int(pr.kinds.size());
    const int n = int(pr.rows.size());
    EQZ_IntHead(1, 1) = nc;
    EQZ_IntHead(1, 2) = 1;
    EQZ_IntHead(1, 4) = n - pr.solids;
    EQZ_IntHead(1, 5) = pr.solids;
    EQZ_IntHead(1, 6) = 0;
    EQZ_IntHead(1, 7) = 0;
    EQZ_RealHead(1, 1) = 298.15;
    EQZ_RealHead(1, 2) = 78.54;
    for (int i = 1; i <= 4; ++i)
        EQZ_Diagram(1, i) = 0;
    EQZ_BackElec(1, 1) = 1e98;
    EQZ_BackElec(1, 2) = 1;
    EQZ_BackElec(1, 3) = 1e98;
    EQZ_BackElec(1, 4) = -1;
    EQZ_Excluded(1, 1) = 0;
    EQZ_SurfPairs.fill(0);
    int k = 1;
    auto request = [&k](int code, int index) {
        ++k;
        EQZ_Output(1, k) = code;
        EQZ_Output(2, k) = index;
    };
    request(0, 0);
    for (int j = 1; j <= nc; ++j)
        request(7, j);
    for (int j = 1; j <= nc; ++j)
        request(9, j);
    for (int s = 1; s <= n; ++s)
        request(1, s);
    for (int s = 1; s <= n; ++s)
        request(3, s);
    EQZ_Output(1, 1) = k - 1;
    EQZ_Points(1, 1) = pr.points;
    EQZ_Points(1, 2) = 0;
    for (int j = 1; j <= nc; ++j) {
        EQZ_VarKind(1, j) = pr.kinds[size_t(j - 1)];
        // Column 1 + j of the table is the first index: (1 + j, row).
        EQZ_Conc(1 + j, 1) = pr.totals[size_t(j - 1)];
        EQZ_Conc(1 + j, 4) = pr.steps.empty() ? 0 : pr.steps[size_t(j - 1)];
        EQZ_Conc(1 + j, 5) = pr.burette.empty() ? 0 : pr.burette[size_t(j - 1)];
    }
    EQZ_Conc(1, 1) = pr.v0;
    EQZ_Conc(1, 4) = pr.vt;
    for (int s = 1; s <= n; ++s) {
        const Species& sp = pr.rows[size_t(s - 1)];
        EQZ_Species(1, s) = sp.logK;
        for (int j = 1; j <= nc; ++j)
            EQZ_Species(1 + j, s) = sp.coefficients[size_t(j - 1)];
    }
    NoOfPoints = int16_t(pr.points);
}
