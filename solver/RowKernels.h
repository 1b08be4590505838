#pragma once
// The passes over all rows of a point, written so that they vectorise; each
// is compiled for processors with and without AVX2 and FMA, and the loader
// picks the one that runs here. Where the processor has AVX-512 (read once at
// start-up), the passes over many rows run a third, wide form instead.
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

// The same without scales, of two sets of weights at once: g[f] = sum_r
// Pa[f][r] c[r] and h[f] = sum_r Pa[f][r] d[r].
void columnSums2(const double (*Pa)[kRowsPadded], int nf, int na, const double* c, const double* d, double* g,
                 double* h);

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

// Passes that read a value per row from a small table of nTable values by
// each row's index in it (the rows' classes of activity coefficients):
// out[r] = base[r] - table[idx[r]];
void subtractByIndex(const double* base, const double* table, int nTable, const uint16_t* idx, double* out, int n);
// out[r] = v[r] * table[idx[r]];
void multiplyByIndex(const double* v, const double* table, int nTable, const uint16_t* idx, double* out, int n);
// out[r] = table[idx[r]].
void gatherByIndex(const double* table, int nTable, const uint16_t* idx, double* out, int n);
// out[r] = (a[r] - b[r] + coef[0][r] table[idx[0][r]] + ... + coef[nk-1][r] table[idx[nk-1][r]]) / d,
// the terms added in that order, each product rounded on its own (as written,
// without fused multiply-adds): the same value as the scalar sum.
void gatheredRowSums(const double* a, const double* b, int nk, const double (*coef)[kMaxRows],
                     const uint16_t (*idx)[kMaxRows], const double* table, int nTable, double d, double* out, int n);
// out[r] = c[r] * clsG[idx[r]], where clsG holds the gamma of each of nCls
// classes and clsLn its ln gamma, lnG[r] the row's own ln gamma; true when
// every row has its class's ln gamma and every row of a class with one
// (not 0) has its gamma and out[r] normal numbers (finite, neither 0 nor
// subnormal).
bool classProducts(const double* c, const double* lnG, const double* clsG, const double* clsLn, int nCls,
                   const uint16_t* idx, double* out, int n);

// sum_r w[r] c[r] over the rows with w[r] != 0 (the others add nothing,
// whatever c[r]), for n a multiple of four; with out, out[r] = that term (0
// for the others).
double maskedDot(const double* w, const double* c, int n, double* out = nullptr);

} // namespace eqz
