#pragma once
// The one rule for "this matrix row holds data", which the sort, the row count, the checks
// and the solver input all follow: a row holds data when its name, its log B or any of its
// coefficients is filled in. A half-entered row (a name and a second coefficient, say) is
// then sorted, counted and calculated as the species it is, never mistaken for the end of
// the matrix or carried behind the solids.
#include "platform/FlexGrid.h"

namespace matrix {

inline bool rowHoldsData(const platform::FlexGrid& mxGrid, const platform::FlexGrid& pqrGrid, int gridRow)
{
    if (!mxGrid.textMatrix(gridRow, 1).isEmpty() || !mxGrid.textMatrix(gridRow, 2).isEmpty())
        return true;
    for (int c = 0; c < pqrGrid.cols(); ++c)
        if (!pqrGrid.textMatrix(gridRow, c).isEmpty())
            return true;
    return false;
}

} // namespace matrix
