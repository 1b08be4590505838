#pragma once
// The teaching calculators' own solver arrays, the call and the reading of the result stream.
//
// Every calculation builds a fresh TutorProblem (all thirteen input arrays, zero-filled, then
// the calculator's problem written in) and solves it into buffers of its own, so the main
// problem's arrays, results and predominance records are never touched.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tutorcalc {

// A fixed-shape array addressed (i, j) from 1, first index fastest, so that data() is what
// the solver receives. Out-of-range access throws instead of writing elsewhere.
template <class T>
class SolverArray {
public:
    SolverArray(int extent1, int extent2)
        : m_extent1(extent1), m_extent2(extent2), m_data(std::size_t(extent1) * std::size_t(extent2), T{})
    {
    }
    T& operator()(int i, int j) { return m_data[offset(i, j)]; }
    const T& operator()(int i, int j) const { return m_data[offset(i, j)]; }
    T* data() { return m_data.data(); }
    int extent1() const { return m_extent1; }
    int extent2() const { return m_extent2; }
    bool operator==(const SolverArray&) const = default;

private:
    std::size_t offset(int i, int j) const
    {
        if (i < 1 || i > m_extent1 || j < 1 || j > m_extent2)
            throw std::out_of_range("solver array index");
        return std::size_t(i - 1) + std::size_t(j - 1) * std::size_t(m_extent1);
    }
    int m_extent1;
    int m_extent2;
    std::vector<T> m_data;
};

// The thirteen input arrays in the shapes the solver expects. EQZ_Conc is addressed
// (column, row), EQZ_Species (field, species row).
struct TutorProblem {
    SolverArray<int32_t> intHead{1, 7};
    SolverArray<double> realHead{1, 2};
    SolverArray<int32_t> diagram{1, 4};
    SolverArray<double> backElec{1, 4};
    SolverArray<int32_t> donnan{1, 5};
    SolverArray<int32_t> excluded{1, 301};
    SolverArray<int32_t> surfPairs{2, 302};
    SolverArray<int32_t> output{2, 700};
    SolverArray<int32_t> points{1, 2};
    SolverArray<int32_t> varKind{1, 20};
    SolverArray<double> conc{21, 1020};
    SolverArray<double> species{41, 301};
    SolverArray<double> ionPar{3, 300};
    bool operator==(const TutorProblem&) const = default;

    int requests() const { return output(1, 1); }
    int pointCount() const { return points(1, 1) * (points(1, 2) > 0 ? points(1, 2) : 1); }
};

// A problem with nothing in it but what every calculator problem shares: one phase, no
// solids, surfaces, activity model, background electrolyte, excluded rows or diagram,
// 25 °C and the dielectric constant of water.
TutorProblem emptyTutorProblem();

// The solver's raw output for one call, in buffers sized to the problem.
struct SolverOutput {
    std::vector<double> stream;  // the main result stream
    std::vector<double> logB;    // constants per point
};

// Calls the solver once. The stream is filled with NaN before the call, so that values the
// solver did not deliver read as missing rather than as 0.
SolverOutput solveTutorProblem(TutorProblem& problem);

// The state of one point as the stream reports it.
enum class PointStatus {
    Ok,
    Unstable,            // flagged "Err.1": the values follow and are kept
    TooManyCombinations, // "Err.2": no values
    NoCombination,       // "Err.3": no values
    Missing,             // the stream ended before the point
};

struct StreamPoint {
    PointStatus status = PointStatus::Missing;
    std::vector<double> values;  // one per request; NaN where there is no value
};

// Reads the stream point by point as the results table does: -99990 ahead of a point's
// values, -99991 or -99992 in place of them.
std::vector<StreamPoint> readResultStream(const std::vector<double>& stream, int points, int requests);

// The text a point's value shows instead of a number: "Err.2", "Err.3" or "NaN"; empty when
// the value is a number.
std::string markerText(const StreamPoint& point, int request);

} // namespace tutorcalc
