#pragma once
// The one rule for "this matrix row holds data", which the sort, the row count, the checks
// and the solver input all follow: a row holds data when its name is filled in, or its log B
// or any of its coefficients holds something other than 0. A half-entered row (a name and a
// second coefficient, say) is then sorted, counted and calculated as the species it is, never
// mistaken for the end of the matrix or carried behind the solids; and a row whose name was
// cleared is empty again although the matrix check filled its empty numbers with "0".
#include "platform/FlexGrid.h"
#include "platform/Values.h"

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

} // namespace matrix
