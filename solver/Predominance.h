#pragma once
// Predominance-diagram records: which matrix rows of the diagram component
// predominate at a point, and the records the diagram is drawn from.
#include "solver/EqzModel.h"

#include <cmath>
#include <cstdint>

namespace eqz {

// The diagram request of EQZ_Diagram, decoded.
struct DiagramRequest {
    bool active = false;
    int base = 60;             // 60 soluble rows only, 50 with its solids, 40 with every solid
    bool formulaUnits = false; // weigh [x] by the coefficient of the diagram component
    int col = -1;              // coefficient column of the diagram component, 0-based
    int xComp = -1, yComp = -1; // component positions of the axes, 0-based; -1 names none
    bool xNeg = false, yNeg = false;
    // The rows that may predominate, taken from the problem once per call:
    // the solids that are listed when present, and the soluble rows holding
    // the component (ascending) with the weight of their [x].
    int nSolids = 0;
    int solids[kMaxSolids];
    int nSoluble = 0;
    int soluble[kMaxRows];
    double weight[kMaxRows]; // the coefficient with formula units, else 1
};

// Reads the four elements of EQZ_Diagram. Element 4, when it names a column,
// settles which column element 1 means (codes 71-75 are otherwise ambiguous);
// when it is 0, element 1 decodes as base + 30 * formula units + column with
// the column taken from its last digit (1-10). Anything that does not decode
// leaves the request inactive.
DiagramRequest readDiagram(const int32_t* diagram, const Problem& P);

// The matrix rows (0-based, ascending) that predominate at a point whose
// per-row concentrations are conc ([x]; for a solid its amount, 0 when absent).
// Returns their number (0 when no row holds the component). Inline, without
// branches on the amounts: a diagram's points take it one after another.
inline int predominating(const DiagramRequest& D, const double* conc, int* rows)
{
    // present solids, listed in matrix order
    int n = 0;
    for (int k = 0; k < D.nSolids; ++k) {
        rows[n] = D.solids[k];
        n += conc[D.solids[k]] > 0.0;
    }
    if (n > 0 || D.nSoluble == 0)
        return n;
    // the soluble row holding the most of the component; strict comparison
    // keeps the lower row on a tie, and a NaN amount never wins over the first
    int best = D.soluble[0];
    double most = D.weight[0] * conc[best];
    most = std::isnan(most) ? -HUGE_VAL : most;
    for (int k = 1; k < D.nSoluble; ++k) {
        const double m = D.weight[k] * conc[D.soluble[k]];
        const bool more = m > most;
        best = more ? D.soluble[k] : best;
        most = more ? m : most;
    }
    rows[0] = best;
    return 1;
}

// The rows that predominate at a point where a solid made only of
// fixed-activity columns has a ratio of 1 or more (see
// Solver::fixedSaturated): flagged where some such ratio is above 1, an
// ordinary result where each is at most 1, and so exactly 1 at the solids
// listed here. The solids of the request whose ratio is 1 or more there,
// those of `saturated` (bit i = matrix row firstSolid + i) and those present
// in the solution without the supersaturated ones (conc, as for
// predominating); else the predominating soluble row of that solution.
// Without a solution (conc null), only the saturated solids: 0 when there
// are none. "1 or more" and "above 1" are read with the phase search's own
// tolerance on ln of the ratio, 1e-9: a ratio that is 1 up to rounding
// (pH 8 and log {Cu+2} -8 held with CuO(s) of log K -8) is both saturated
// and not supersaturated, an ordinary point whose record lists the solid.
inline int predominatingSaturated(const DiagramRequest& D, int firstSolid, uint32_t saturated, const double* conc,
                                  int* rows)
{
    int n = 0;
    for (int k = 0; k < D.nSolids; ++k) {
        const int s = D.solids[k];
        if ((saturated >> (s - firstSolid) & 1) || (conc && conc[s] > 0.0))
            rows[n++] = s;
    }
    if (n > 0 || !conc)
        return n;
    return predominating(D, conc, rows);
}

// Writes records into DomDiaRes (50 values per record) up to the capacity the
// caller passed in NoDomPoints, and keeps NoDomPoints at the number written.
class RecordWriter {
public:
    static constexpr int kRecordSize = 50;
    RecordWriter(double* records, int32_t* count);
    // x and y as the axes define them (already signed); rows 0-based
    void add(double x, double y, int n, const int* rows)
    {
        if (full())
            return;
        if (n > kRecordSize - 3)
            n = kRecordSize - 3;
        double* r = out_ + static_cast<long long>(written_) * kRecordSize;
        r[0] = x;
        r[1] = y;
        r[2] = n;
        for (int i = 0; i < n; ++i)
            r[3 + i] = rows[i] + 1;
        *count_ = ++written_;
    }
    bool full() const { return written_ >= capacity_; }

private:
    double* out_;
    int32_t* count_;
    int32_t capacity_ = 0;
    int32_t written_ = 0;
};

} // namespace eqz
