#pragma once
// The two tables the result columns index directly:
// - PQR(j, s): the stoichiometric coefficient in coefficient column j of matrix row s,
//   built from the texts of the coefficient grid (LoadPQR);
// - LogBOut(r, q): the solver's per-point constants, one column per point that has a
//   result: rows 1..N log B of matrix rows 1..N, N + 1 the ionic strength, N + 2 the
//   ionic strength of the Donnan phase, N + 3 lambda (CopyLogBOut).
#include "core/Shared.h"

#include <QString>
#include <functional>

namespace rescalc {

// Text of the coefficient grid at (grid row, grid column); LoadPQR asks for
// (s + 1, j - 1), the cell of matrix row s in coefficient column j.
using GridText = std::function<QString(int gridRow, int gridCol)>;

// Recreates pqr as (1 To noComp, 1 To n), n = NoSpecies + NoSolids, and fills it from
// the grid's texts, each read as a 32-bit real. An empty text, a text that is no
// number or a number beyond single precision gives 0, without a message.
// (The caller recounts the matrix rows first, as it does before every use of PQR.)
void LoadPQR(int noComp, int n, const GridText& coefficientText, FortranArray<float>& pqr);

// The coefficient as the columns read it: 0 outside the table (a row added to or
// removed from the matrix after the calculation never indexes past it).
inline float coefficient(const FortranArray<float>& pqr, int j, int s)
{
    if (!pqr.isAllocated() || j < pqr.lower(1) || j > pqr.upper(1) || s < pqr.lower(2) || s > pqr.upper(2))
        return 0.0f;
    return pqr(j, s);
}

// The component's own coefficient column: the first column 1..noComp holding exactly 1
// in row k; 0 when there is none.
int identityColumn(const FortranArray<float>& pqr, int noComp, int k);

// The results window's copy of the solver's constants.
extern FortranArray<double> LogBOut;

// Recreates logBOut as (1 To n + 4, 1 To noOfPoints + 1), all 0, n = N + 3 values per
// group, and copies the groups from logBRes (first value at index 1), as many as it
// holds: never more than noOfPoints groups and never past its end. A point without a
// result has no group (the readers count those points).
void CopyLogBOut(const FortranArray<double>& logBRes, int n, int noOfPoints, FortranArray<double>& logBOut);

// The same over the shared tables: EQZ_LogBRes into LogBOut with the shared counts.
void CopyLogBOut();

} // namespace rescalc
