#pragma once
// Paste of spreadsheet text into a grid from an anchor cell.
#include <QString>

namespace platform {

class FlexGrid;

// Writes tab- and line-separated text into the grid from (row, col). CR LF, LF or a lone CR
// ends a line and every line starts at the anchor column; a last line without a line end is
// pasted too (a final line end adds no empty line), and cells beyond the grid are dropped. A
// block whose line count, or whose first line's cell count, does not fit from the anchor is
// refused with the program's message, and nothing changes. Returns whether the text was pasted.
bool pasteTextBlock(FlexGrid& grid, int row, int col, const QString& text);
// The fit test alone: shows the program's message and returns false when the block does not fit.
bool pasteFits(const FlexGrid& grid, int row, int col, const QString& text);
// The number of lines a paste of the text writes.
int pastedLineCount(const QString& text);

} // namespace platform
