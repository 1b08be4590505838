/*
 * Turns a diagram request into row lists that predominating and predominatingSaturated walk point
 * by point, so the checks on excluded rows, invalid rows and coefficients run once per call. A
 * request stays inactive unless decoding reaches the end. The constructor here only settles how
 * many records add may write.
 */
#include "solver/Predominance.h"

#include <cmath>

namespace eqz {

DiagramRequest readDiagram(const int32_t* diagram, const Problem& P)
{
    DiagramRequest D;
    if (!diagram)
        return D;
    const int code = diagram[0];
    // 41 is base 40 with column 1, 105 is base 60 with formula units and column 15.
    if (code < 41 || code > 105)
        return D;
    int col = diagram[3];
    if (col == 0)
        col = (code - 1) % 10 + 1;
    if (col < 1 || col > P.nComp)
        return D;
    const int rest = code - col; // base + 30 * formula units
    // Example: code 75 with column 5 leaves 70, which is base 40 with formula units; with column
    // 15 it leaves 60, plain base 60.
    switch (rest) {
    case 40: case 50: case 60: D.base = rest; break;
    case 70: case 80: case 90: D.base = rest - 30; D.formulaUnits = true; break;
    default: return D;
    }
    D.col = col - 1;
    auto axis = [&](int32_t v, int& comp, bool& neg) {
        neg = v < 0;
        // widened first: the most negative int32 has no negation in int32
        const long long k = v < 0 ? -static_cast<long long>(v) : v;
        comp = k >= 1 && k <= P.nComp ? static_cast<int>(k) - 1 : -1;
    };
    axis(diagram[1], D.xComp, D.xNeg);
    axis(diagram[2], D.yComp, D.yNeg);
    // excluded and invalid rows never predominate; a row holds the component
    // when its coefficient of it is above 0
    auto usable = [&](int s) { return !P.excluded[s] && !P.invalid[s]; };
    if (D.base != 60)
        for (int s = P.nNonSolid; s < P.nRows; ++s)
            if (usable(s) && (D.base == 40 || P.p[s][D.col] > 0.0))
                D.solids[D.nSolids++] = s;
    for (int s = 0; s < P.nNonSolid; ++s) {
        const double coef = P.p[s][D.col];
        if (usable(s) && coef > 0.0) {
            D.soluble[D.nSoluble] = s;
            D.weight[D.nSoluble++] = D.formulaUnits ? coef : 1.0;
        }
    }
    D.active = true;
    return D;
}

RecordWriter::RecordWriter(double* records, int32_t* count) : out_(records), count_(count)
{
    if (count_) {
        // The caller's count is both capacity and result, so it must be read before it is zeroed.
        // Capacity 0 makes add return before it touches either pointer.
        capacity_ = records && *count_ > 0 ? *count_ : 0;
        *count_ = 0;
    }
}

} // namespace eqz
