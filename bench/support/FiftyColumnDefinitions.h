#pragma once
// Definitions of all 50 result columns over a large problem: concentrations, logarithms,
// activities, totals and fractions of the species and components in turn.
#include "core/Shared.h"

inline void defineFiftyColumns(int components, int rows)
{
    clearColDef();
    const int contents[] = {0, 1, 2, 3, 4, 5, 6, 9, 10, 22};
    for (int c = 1; c <= MaxResCols; ++c) {
        const int content = contents[(c - 1) % 10];
        const bool component = content == 5 || content == 6 || content == 9 || content == 10 || content == 22;
        ColDef(c, ColSpec) = CellValue(component ? 1 + (c % components) : 1 + (c * 7) % rows);
        ColDef(c, ColContent) = CellValue(content);
        ColDef(c, ColChoice) = CellValue(content == 9 || content == 10 || content == 22 ? 1 + (c % components) : -1);
    }
}
