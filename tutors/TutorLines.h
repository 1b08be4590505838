#pragma once
// The lg C-pH lines of the three calculators' diagrams, from the entries alone (the solver's
// result only places the buffer's pH marker).
#include "tutors/TutorProblems.h"

#include <array>
#include <stdexcept>

namespace tutorcalc {

// A line that does not exist in the set-up, or lg of a total of 0.
constexpr float NotDrawn = -100.0f;
// The pKa of a step an acid does not have.
constexpr double AbsentpKa = 100.0;

// Lines in single precision, addressed (pH row, column) with the columns the window uses.
template <int Rows, int FirstColumn, int LastColumn>
class LineTable {
public:
    static constexpr int rows = Rows;
    static constexpr int firstColumn = FirstColumn;
    static constexpr int lastColumn = LastColumn;

    float& operator()(int row, int column) { return m_values[offset(row, column)]; }
    float operator()(int row, int column) const { return m_values[offset(row, column)]; }
    bool operator==(const LineTable&) const = default;

private:
    static constexpr int columns = LastColumn - FirstColumn + 1;
    static std::size_t offset(int row, int column)
    {
        if (row < 0 || row >= Rows || column < FirstColumn || column > LastColumn)
            throw std::out_of_range("line table index");
        return std::size_t(row) * columns + std::size_t(column - FirstColumn);
    }
    std::array<float, std::size_t(Rows) * columns> m_values{};
};

// Buffer: pH = row / 20 (281 rows); columns 0 H+, 1 OH-, 2 the pH marker (+10 below the
// resulting pH, -10 from it up), 3-6 the forms of A, 7-10 those of B.
using BufferLines = LineTable<281, 0, 10>;
// Acid/base titration: pH = row / 10 (141 rows); columns 0 H+, 1 OH-, 2 the initial strong
// acid or base, 3-6 the species of A, 7-10 those of B.
using AcidBaseLines = LineTable<141, 0, 10>;
// Titration with a gas phase: pH = row / 10; columns 1 H+, 2 OH-, 3 the initial strong acid
// or base, 4-6 the species of A (open system), 8-11 those of B; column 7 is not used.
using GasLines = LineTable<141, 1, 11>;

// Each CalcLogDia returns the lines of `previous` with the columns its set-up writes
// replaced; the columns of an acid that is not chosen keep what `previous` held.
// resultpH is the buffer's calculated pH; NaN (no value) counts as no pH, as before the
// first calculation: the marker column is then -10 in every row.
BufferLines CalcLogDia(const BufferInput& in, double resultpH, BufferLines previous = {});
AcidBaseLines CalcLogDia(const AcidBaseInput& in, AcidBaseLines previous = {});
GasLines CalcLogDia(const GasInput& in, GasLines previous = {});

// The line of the form with `form` (0-3) protons removed of an acid of lg total L and pKa
// values K1 <= K2 <= K3 (AbsentpKa for a missing step) at the given pH: the form's share
// against the one other form that dominates there, so that it lies at or above the exact
// value (equal with one pKa, within lg 2 with two, within lg 3 with three).
double twoTermLine(int form, double L, double K1, double K2, double K3, double pH);

} // namespace tutorcalc
