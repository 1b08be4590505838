#pragma once
// The teaching calculators' problems: the entries of each window as plain values, the
// problem each one writes into its own solver arrays (PrepairTutorMx), and the computation
// behind its Calculate button (set-up, solve, reading the result point by point).
#include "tutors/TutorSolver.h"

#include <array>
#include <string>

namespace tutorcalc {

// ---------------------------------------------------------------------------
// Buffer preparation. Concentrations in mM as the entries hold them; pKa as the scroll
// bars hold them (pKa x 100).
struct BufferInput {
    double strongAcid = 0;                 // H0(0)
    double strongBase = 0;                 // H0(1)
    std::array<double, 4> formsA{};        // B0(0..3): A with 0..3 protons removed
    std::array<double, 4> formsB{};        // C0(0..3)
    bool twoAcids = false;                 // NoAcid(1) ticked
    int pKaCountA = 1;                     // NopKa(0..2): 1, 2 or 3
    int pKaCountB = 1;                     // NopKa(3..5)
    std::array<int, 3> pkaA{476, 1400, 1400}; // pka(0..2)
    std::array<int, 3> pkaB{710, 1400, 1400};  // pka(3..5)
};

// The buffer problem: one point, one request (lg[H+]).
TutorProblem PrepairTutorMx(const BufferInput& in);

// The pH of a buffer calculation: a number, or the marker the point carries instead.
struct BufferResult {
    double pH = 0;      // NaN when the point has no value
    std::string marker; // "Err.2", "Err.3" or "NaN" when there is no number; else empty
};
BufferResult calculateBuffer(const BufferInput& in);

// "Resulting pH: " and the pH to two decimals (halves to even, trailing zeros dropped,
// "." as decimal symbol), or the marker.
std::string pHCaption(const BufferResult& result);
// The number part alone: 4.756 -> "4.76", 7.1 -> "7.1", 7 -> "7".
std::string formatTwoDecimals(double value);

// ---------------------------------------------------------------------------
// Titration windows. Entries as numbers (after the window's validators); pKa and lg K as
// the scroll bars hold them (x 100).
struct AcidBaseInput {
    int acidCount = 1;                      // NoAcid: 0, 1 or 2 weak acids
    int pKaCountA = 1;                      // NopKa(0..2)
    int pKaCountB = 1;                      // NopKa(3..5)
    std::array<int, 3> pkaA{476, 1400, 1400}; // pka(0..2)
    std::array<int, 3> pkaB{710, 1400, 1400}; // pka(3..5)
    int titrationType = 0;                  // TitType: 0 with strong base, 1 with strong acid
    double V0 = 25;                         // start volume, ml
    double H0 = 3;                          // strong acid (type 0) or base (type 1), mM
    double B0 = 10;                         // weak acid A, mM
    double C0 = 1;                          // weak acid B, mM
    double Ht = 25;                         // titrant in the burette, mM
};

struct GasInput {
    bool twoAcids = false;                  // NoAcid(1) ticked: A and B
    int pKaCountA = 2;                      // NopKa(0..1): 1 or 2
    int pKaCountB = 1;                      // NopKa(3..5)
    std::array<int, 2> pkaA{635, 1033};     // pka(0..1)
    std::array<int, 3> pkaB{710, 1400, 1400}; // pka(3..5)
    int lgK = -147;                         // gas equilibrium constant x 100
    int titrationType = 0;
    double V0 = 25;                         // ml
    double H0 = 3;                          // mM
    double B0 = 1;                          // partial pressure of A, bar
    double C0 = 10;                         // weak acid B, mM
    double Ht = 25;                         // mM
};

// The titration problems: 151 points 0.2 ml apart, the requests (0, 0) and (2, 1).
TutorProblem PrepairTutorMx(const AcidBaseInput& in);
TutorProblem PrepairTutorMx(const GasInput& in);

constexpr int TitrationPoints = 151;

// The titration curve: added volume (ml) and pH of every point; NaN in both where the
// point has no value.
struct TitrData {
    std::array<double, TitrationPoints> ml{};
    std::array<double, TitrationPoints> pH{};
    // The number of points that have both values.
    int pointsWithValues() const;
};

TitrData calculateTitration(const AcidBaseInput& in);
TitrData calculateTitration(const GasInput& in);

// The curve as the stream of a titration problem reports it.
TitrData readTitrData(const std::vector<double>& stream);

// An entry as single precision holds it, widened back; beyond the single range it is
// +-infinity (the solver then answers NaN) instead of undefined.
double single(double value);

} // namespace tutorcalc
