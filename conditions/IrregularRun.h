#pragma once
// The irregular values of a column (the components' and the surfaces' grids) are one run from
// point 1 with no empty point between two values: the file and the calculation read a column
// down to its first empty point, so the screen holds no value after one.
// - A point emptied inside the run, by any road (an editor emptied and left, a paste of an empty
//   cell), closes the gap: the values below move up one point each, in their order (-3 -4 -5 -6
//   with point 2 emptied: -3 -5 -6). Point 1 emptied in its editor keeps its value.
// - An editor takes a value only on the run or right after its end; one typed further down is
//   refused (the components' with a message, the surfaces' silently) and nothing else changes.
// - Values pasted after an empty point move up to follow the run.
namespace platform {
class FlexGrid;
}

namespace conditions {

// Column `col` made one run from row 0: its values in their order, the empty points after them.
void closeIrregularGaps(platform::FlexGrid& grid, int col);

// Whether an editor may take a value at point `row` of column `col`: point 1, or one whose
// point above holds a value.
bool continuesIrregularRun(const platform::FlexGrid& grid, int row, int col);

} // namespace conditions
