#pragma once
// The one rule for "this matrix row holds data", which the sort, the row count, the checks
// and the solver input all follow: a row holds data when its name is filled in, or its log B
// or any of its coefficients holds something other than 0. A half-entered row (a name and a
// second coefficient, say) is then sorted, counted and calculated as the species it is, never
// mistaken for the end of the matrix or carried behind the solids; and a row whose name was
// cleared is empty again although the matrix check filled its empty numbers with "0".
#include "matrix/MatrixLayout.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"

#include <functional>
#include <vector>

namespace matrix {

// A number cell that holds nothing: empty, or 0 in any form ("0", "-0", "0.0").
inline bool holdsNothing(const QString& cell)
{
    if (cell.isEmpty() || cell == QLatin1String("0"))
        return true;
    const auto value = platform::parseNumber(cell);
    return value && *value == 0.0;
}

// The rule over a row's texts: its name, its log B and its coefficients (coefficient(i) for
// i = 0 .. coefficients - 1).
template <class Coefficient>
inline bool rowHoldsData(const QString& name, const QString& logB, int coefficients, Coefficient coefficient)
{
    if (!name.isEmpty() || !holdsNothing(logB))
        return true;
    for (int c = 0; c < coefficients; ++c)
        if (!holdsNothing(coefficient(c)))
            return true;
    return false;
}

inline bool rowHoldsData(const platform::FlexGrid& mxGrid, const platform::FlexGrid& pqrGrid, int gridRow)
{
    return rowHoldsData(mxGrid.textMatrix(gridRow, 1), mxGrid.textMatrix(gridRow, 2), pqrGrid.cols(),
                        [&](int c) { return pqrGrid.textMatrix(gridRow, c); });
}

// The matrix as every reader counts it: matrix row s (1-based) is the s-th row that holds data,
// wherever rows without data (inserted, emptied) stand between them, and the rows without data
// follow in their order. That is the order a sort would make, read without moving a row, so
// that a printout, the results' names or the charges made before the next sort see every row.
class MatrixRows {
public:
    MatrixRows() = default;
    MatrixRows(const platform::FlexGrid& mxGrid, const platform::FlexGrid& pqrGrid)
    {
        std::vector<int> empty;
        for (int r = kFirstMxRow; r <= kLastMxRow; ++r)
            (rowHoldsData(mxGrid, pqrGrid, r) ? m_gridRows : empty).push_back(r);
        m_filled = int(m_gridRows.size());
        m_gridRows.insert(m_gridRows.end(), empty.begin(), empty.end());
    }

    // The rows that hold data.
    int filled() const { return m_filled; }
    // The grid row of matrix row s (1 .. 300); beyond them, the row s + 1 itself.
    int gridRow(int s) const
    {
        return s >= 1 && s <= int(m_gridRows.size()) ? m_gridRows[std::size_t(s - 1)] : s + 1;
    }
    // A grid's texts addressed as if the matrix were sorted: the heading rows as they stand,
    // grid row s + 1 read from matrix row s's grid row.
    std::function<QString(int, int)> texts(const platform::FlexGrid* grid) const
    {
        return [rows = *this, grid](int row, int col) {
            return grid ? grid->textMatrix(row < kFirstMxRow ? row : rows.gridRow(row - 1), col) : QString();
        };
    }

private:
    std::vector<int> m_gridRows; // the rows with data, then those without
    int m_filled = 0;
};

} // namespace matrix

// The input window's matrix rows as every reader counts them (matrix::MatrixRows), the window
// loaded (hidden) when it is not.
matrix::MatrixRows matrixRows();
// Recounts NoSpecies from the matrix grids, every row that holds data counted wherever it stands;
// clears CalcResValid when the count changed.
void CountMxRows();
