#pragma once
// What the entry point NEWDLLEQZ shares with the problem reader
// (ProblemReader.cpp) and the answers (PointAnswers.cpp): the call's
// arrays, the problem's layout, each point's conditions and answers, and the
// plan of a call's answers.
#include "solver/EqzModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace eqz::entry {

constexpr int kConcRows = 1020;
constexpr int kConcCols = 21;
constexpr int kSpecRows = 41;
constexpr int kMaxRequests = 699;
constexpr int kCompPadded = (kMaxComp + 3) / 4 * 4;

// The arrays of one call, with bounds-checked reads of the fixed shapes.
struct Args {
    const int32_t* intHead;
    const double* realHead;
    const double* backElec;
    const int32_t* donnan;
    const int32_t* excluded;
    const int32_t* output;
    const int32_t* points;
    const int32_t* varKind;
    const double* conc;
    const double* species;
    const double* ionPar;

    // EQZ_Conc(col, row), 1-based; NaN outside the table
    double concAt(int col, int row) const
    {
        if (col < 1 || col > kConcCols || row < 1 || row > kConcRows)
            return kNaN;
        return conc[(col - 1) + (row - 1) * kConcCols];
    }
};

struct Layout {
    bool valid = false;
    int nComp = 0, nRows = 0, nNonSolid = 0, nBulk = 0, nSolids = 0, nSurf = 0;
    int kind[kMaxComp] = {};
    int surfKind[kMaxSurf] = {};
    int lastTitrationKind = 0; // kind (4 or 5) of the last titrated component, 0 if none
    // EQZ_Conc rows 1, 4 and 5 of the volume column, each component's and each surface's
    double V0 = 0.0, Vstep = 0.0;
    double r1[kMaxComp] = {}, r4[kMaxComp] = {}, r5[kMaxComp] = {};
    double sr1[kMaxSurf] = {}, sr4[kMaxSurf] = {}, sr5[kMaxSurf] = {};
};

// Reads the call's arrays into P and L; false when they do not describe a
// problem the solver takes.
bool readProblem(const Args& a, Layout& L, Problem& P);

// Per-point conditions from the variation kinds.
struct PointConditions {
    double V = 0.0;
    double solidConc[kMaxSurf] = {};
    // each component's varied quantity as its kind states it: Tc, log|Tc| or log{a}
    double axis[kMaxComp] = {};
    // the last 10^e of each component: a group's points share it
    double powExp[kMaxComp], powVal[kMaxComp] = {};
    PointConditions() { std::fill(powExp, powExp + kMaxComp, kNaN); }
    double pow10(int k, double e)
    {
        if (!(powExp[k] == e)) {
            powExp[k] = e;
            powVal[k] = std::pow(10.0, e);
        }
        return powVal[k];
    }
};

// The input of point p (point i of group g) and its conditions; false when
// the point cannot be computed.
bool pointInput(const Args& a, const Layout& L, const Problem& P, long long p, int i, int g, PointInput& in,
                PointConditions& pc);

// Answers of one point, computed from a solution.
struct PointAnswers {
    double conc[kMaxRows], act[kMaxRows], logB[kMaxRows];
    double Tf[kMaxComp], Tc[kMaxComp];
    double I = 0.0;
    double psi[kMaxSurf][4] = {}; // plane potentials in mV (planes 0, 1, 2, diffuse layer)
    bool elec[kMaxSurf] = {};
    double IDonnan = 0.0, lambda = 1.0;
    // logB holds the constants at these ln gamma (they stay put without activity
    // coefficients, and along a series at constant ionic strength)
    bool logBValid = false;
    bool logBGammaOne = false; // ... all 0
    double logBLnGam[kMaxRows];
};

// What the answers of a call need, fixed for the call: its valid rows by
// phase, each column's terms of the balances and which answers are asked for.
struct AnswerPlan {
    bool act = false; // some request asks for an activity
    int nBulk = 0, nOther = 0, nInvalid = 0;
    int bulk[kMaxRows];  // valid bulk rows, class by class (below)
    int other[kMaxRows]; // valid surface, Donnan and solid rows, ascending
    int invalid[kMaxRows];
    uint32_t cols[kMaxRows]; // bit j: the row holds column j
    // bulk rows with the same charge and ion parameters have the same gamma: a
    // point computes it once per class (and reuses it only for a row of the
    // same ln gamma, so a class that does not hold costs an exponential, never
    // a wrong value)
    int nGamCls = 0;
    int gamCls[kMaxRows];
    int clsStart[kMaxRows + 1]; // bulk[clsStart[k] .. clsStart[k + 1]) is class k
    // the classes hold enough rows for a pass per class to cost less than
    // the rows' own tests
    bool actByClass = false;
    // no valid bulk row is excluded: all are in the balances at a point
    // without zero columns
    bool bulkBalanced = false;
    bool bulkFirst = false; // the valid bulk rows are rows 0 .. nBulk - 1
    // The terms of the balance of each column: the dissolved rows (those of
    // Tf) ascending, up to fluidEnd, then the surface and solid rows
    // ascending, so that one pass sums Tf on its way to Tc.
    int termStart[kMaxComp + 1];
    int fluidEnd[kMaxComp];
    bool anySplit = false; // some column has surface or solid rows
    // Where it costs less than the terms one by one, the sums run over the
    // rows with the columns side by side, four at a time: each row's
    // coefficients of the terms of Tf (0 for the rows that are not
    // dissolved), then the coefficients of the surface and solid rows, which
    // Tc adds on.
    bool dense = false;
    int nChunks = 0;
    int nOnTop = 0;
    int onTopRow[kMaxRows];
    alignas(32) double fluidDense[kMaxRows][kCompPadded];
    alignas(32) double onTopDense[kMaxRows][kCompPadded];
    int termRow[kMaxRows * kMaxComp];
    double termCoef[kMaxRows * kMaxComp];
    // each row's coefficients by slot (slot k: its k-th non-zero coefficient,
    // columns ascending, and that column; past its last, -0 on column
    // kMaxComp, which adds nothing to any sum), so that the constants of all
    // rows are one pass with their terms in column order
    int nLogBSlots = 0;
    alignas(32) double logBCoef[kMaxComp][kMaxRows];
    alignas(32) uint16_t logBCol[kMaxComp][kMaxRows];
    // the class of each bulk row by row number, for the rows 0 .. nBulk - 1
    // where they are the bulk rows (bulkFirst)
    alignas(32) uint16_t gamClsOf[kMaxRows];
};

// The plan of a call's answers (wantAct: some request asks for an activity).
void planAnswers(const Problem& P, bool wantAct, AnswerPlan& plan);

// A point's answers from its solution; false where the reported
// concentrations do not meet the prescribed totals.
bool computeAnswers(const Problem& P, const AnswerPlan& plan, const Solver& S, const PointInput& in,
                    const PointState& st, bool wantLogB, PointAnswers& ans);

// log10 of a concentration: -inf for 0, NaN for a negative one
inline double logConc(double c)
{
    if (c == 0.0)
        return -kInf;
    return c > 0.0 ? std::log10(c) : kNaN;
}

// Answer `code` (index idx) of a point, as the request list numbers them.
double answer(const Problem& P, const Layout& L, const PointAnswers& ans, const PointConditions& pc, int code,
              int idx, bool haveAnswers);

// The kind of a request, as decodeRuns groups them.
enum class Op : uint8_t { Other, Conc, LogConc, Act, Tf, Tc };

// Markers are reserved: no answer may equal one by accident.
inline double safeValue(double v)
{
    if (v >= -99992.0 && v <= -99990.0 && (v == -99990.0 || v == -99991.0 || v == -99992.0))
        return std::nextafter(v, 0.0);
    return v;
}

// The requests as runs: consecutive requests of one kind over consecutive
// rows or columns, copied straight from the answers.
struct Run {
    Op op = Op::Other;
    int first = 0; // row or column of the first answer, 0-based
    int n = 1;
    int req = 0; // index of the first request
};

std::vector<Run> decodeRuns(const Problem& P, bool valid, const int32_t* output, int d);

// A run of answers copied straight from the point's answers: n values from
// src to the point's output at offset at. With whole, the run is copied in
// whole blocks of four: the values past its end that this reads lie in the
// same answer array, and those it writes in the point's output before a
// later run or computed answer overwrites them.
struct CopyRun {
    const double* src;
    int at;
    int n;
    bool whole;
};

// Copies the runs into out in order; returns whether some value lies in the
// markers' range (the caller then moves it off).
bool copyRuns(double* out, const CopyRun* runs, int nRuns);

} // namespace eqz::entry
