#pragma once
// The passes over all rows of a point, written so that they vectorise; each
// is compiled for processors with and without AVX2 and FMA, and the loader
// picks the one that runs here.
#include "solver/EqzModel.h"

#include <cstdint>

namespace eqz {

// out = exp(in) over n values (to about a unit in the last place); false when
// one of them is not finite. in and out must not overlap.
bool expAll(const double* in, double* out, int n);

// Over the unknowns f < nf of the column-major coefficients Pa[f][r]:
// g[f] = sum_r Pa[f][r] c[r] and scale[f] = sum_r |Pa[f][r] c[r]| (scale may
// be null: g alone). With every c[r] >= 0 the scale of a column whose
// coefficients have one sign (oneSign[f]; null: none known) is |g[f]|
// exactly, and is taken so.
void columnSums(const double (*Pa)[kRowsPadded], int nf, int na, const double* c, double* g, double* scale,
                const bool* oneSign = nullptr);

// out[r] = base[r] + sum_f Pa[f][r] v[f] (base may be null: 0); returns max |out[r]|.
// Slots in use (may be null) serve instead of Pa where the processor has
// AVX-512: the same sums, bit for bit.
double rowDots(const double (*Pa)[kRowsPadded], int nf, int na, const double* v, const double* base, double* out,
               const RowSlots* slots = nullptr);

// Fills the slots from Pa, and puts them in use where they save work: where
// no row holds more than half of the nf <= 32 unknowns (a slot costs about
// two columns of the dense form).
void fillSlots(RowSlots& slots, const double (*Pa)[kRowsPadded], int nf, int na);

// out[k] = sum over e in [start[k], start[k+1]) of val[e] c[row[e]], for k < n.
void pairSums(int n, const int* start, const uint16_t* row, const double* val, const double* c, double* out);

// em[r] = exp(alpha q[r]) - 1 by its Taylor series (for |alpha q[r]| <= 1e-4,
// where the terms left out are below a unit in the last place); returns
// sum_r c[r] em[r], the change of the sum of the c.
double trialChange(double alpha, const double* q, const double* c, double* em, int n);

// c[r] *= exp(q[r]) by the same series (every |q[r]| <= 1e-4).
void growBy(double* c, const double* q, int n);

// c[r] *= 1 + em[r] when every em[r] lies in (-0.5, 1) (where the product
// keeps its digits); else leaves c alone and returns false.
bool scaleBy(double* c, const double* em, int n);

double sumOf(const double* v, int n);

} // namespace eqz
