#pragma once
// The call of the equilibrium solver and the unpacking of its main result stream.
//
// RunEQZ sizes the three output buffers to the problem in the input arrays (requests x
// points, with room for one instability flag per point; N + 3 constants per point; one
// predominance record per point) and passes those sizes as the capacities. A problem
// whose buffers would exceed MaxSolverValues is refused before the call with a message.
//
// ReadEQZResult turns the stream into CalcRes and records the points flagged "Err.1" in
// Err1Points; the results window marks their row labels when it lays its grid out, so
// unpacking never loads the window (the optimisation unpacks on every evaluation). Its
// callers are the results window's load (results/UserCalcRes.cpp), which is how the answers
// of F9 reach CalcRes, and the fit's solver after each trial (SolverArraysFit).
#include "core/Shared.h"

#include <cstdint>
#include <vector>

// The stream's flag values. "Err.3" has two causes, and the error messages' window names both:
// every phase combination was tried without a consistent one, or a solid whose components are
// all held at fixed activities is supersaturated at them (a ratio above 1 that nothing at the
// point can change, so no amount of the solid is in equilibrium there). Such a point is still
// solved without that solid: the next point of the series starts from that solution, and a
// predominance diagram's record of the point is read from it and lists the solid there.
constexpr double StreamErr1 = -99990;
constexpr double StreamErr2 = -99991;
constexpr double StreamErr3 = -99992;

// The largest number of output values (all three buffers together) a calculation may take.
constexpr std::int64_t MaxSolverValues = 100'000'000;

// Output buffer sizes, in values, for the problem currently in the input arrays.
struct SolverBufferSizes {
    std::int64_t result = 0;      // EQZ_Result
    std::int64_t logB = 0;        // EQZ_LogBRes
    std::int64_t domRecords = 0;  // records of 50 values in DomDiaRes
    std::int64_t total() const { return result + logB + 50 * domRecords; }
};
SolverBufferSizes solverBufferSizes();

// The message shown when a problem is too large for the buffers we allow.
QString tooLargeMessage();

// Calls the solver once. False, after a message, when the problem was too large to run.
bool RunEQZ();

// Unpacks EQZ_Result into CalcRes (NoOfPoints points of d values); returns 1. Returns 0,
// reading nothing, when the output buffers hold no answers to the problem the counts describe
// (no call since the program started or the last problem was opened, or a refused run).
CellValue ReadEQZResult();

// The output buffers hold the answers of the last call of RunEQZ until that is forgotten: a new
// or opened problem has none. Whatever fills the buffers notes the shape of what it wrote
// (RunEQZ does; so does a test that writes them by hand).
void noteSolverOutput(std::int64_t requests, std::int64_t points);
void forgetSolverOutput();
// Whether the buffers hold answers of `requests` values for each of `points` points.
bool solverOutputFits(int requests, int points);

// Points flagged "Err.1" by the last unpacking, in point order.
extern std::vector<int16_t> Err1Points;
