#pragma once
// The irregular values of a column (the components' grid and the surfaces') are one run from
// point 1 with no empty point between two values. What the grid shows is what F9 checks and
// calculates and what a save writes: each of them reads a column's run here (irregularRun), down
// to its first empty point.
// - An empty point holds nothing or blanks only, typed, pasted or read from a file.
// - A run holds at most MaxIrrValues values (core/Shared.h): the MaxIrrPoints rows of its grid
//   end in an empty point. Typed beyond it, a value is refused with irregularLimitMessage; a paste
//   that would reach it with irregularPasteMessage.
// - Open makes every column one run: the values move up in their order, the empty points left
//   out (4,"-3","","-5","-6" opens as -3, -5, -6; 4,"","-4","-5","-6" as -4, -5, -6).
// - A point emptied inside the run, by any road (an editor emptied or left holding blanks, a
//   paste), closes the gap: the values below move up one point each, in their order (-3 -4 -5 -6
//   with point 2 emptied: -3 -5 -6). Point 1 emptied in its editor keeps its value.
// - The editor goes with the value the user chose: a click on a value below an emptied point
//   opens the editor on that value where it moved (the grid follows it, FlexGrid::cellsMovedUp),
//   and Enter from the emptied point goes on to the value that followed it, now at that point.
// - An editor takes a value only on the run or right after its end; one typed further down is
//   refused (the components' with a message, the surfaces' silently) and nothing else changes.
// - Values pasted after an empty point move up to follow the run.
#include "core/Shared.h"

#include <QString>
#include <QStringList>

namespace platform {
class FlexGrid;
}

namespace conditions {

// Nothing, or blanks only.
bool isEmptyPoint(const QString& text);

// The values of `points` in their order, the empty points left out: a column as Open lays it.
QStringList irregularRun(const QStringList& points);

// Column `col`'s run: its texts from point 1 down to its first empty point (all its rows when
// none is empty, one value more than a run holds).
QStringList irregularRun(const platform::FlexGrid& grid, int col);

// Column `col` made one run from row 0: its values in their order, the empty points (blank ones
// emptied) after them. Whether that changed a point.
bool closeIrregularGaps(platform::FlexGrid& grid, int col);

// Whether an editor may take a value at point `row` of column `col`: point 1, or one whose
// point above holds a value.
bool continuesIrregularRun(const platform::FlexGrid& grid, int row, int col);

// What an editor left holding `text` over point `row` of column `col` does there, by the rules
// above; each grid says how it refuses.
enum class IrregularEntry {
    Emptied,     // blanks below point 1: the point is emptied and its gap closed (closeIrregularGap)
    Kept,        // blanks at point 1: the value stays
    AfterAGap,   // a text after an empty point: not taken
    BeyondLimit, // a number at point 999: not taken
    Value,       // a text the grid writes as its number, or drops when it is none
};
IrregularEntry irregularEntry(const platform::FlexGrid& grid, int row, int col, const QString& text);

// Whether leaving `text` over point `row` closes a gap there: a value below point 1 emptied.
// The Enter walk then stays on that point, where the value that followed now stands.
bool closesIrregularGap(const platform::FlexGrid& grid, int row, int col, const QString& text);

// Point `row` of column `col`, just emptied, closes its gap; a click or a move of the grid under
// way to a value below goes on to where that value moved. Called once the editor over the point
// is closed on it empty: given back there (a save, F9), it opens afresh on the value that moved
// up, never with the empty text over it.
void closeIrregularGap(platform::FlexGrid& grid, int row, int col);

// field: "Point 999 of Cu2+"; typed: the value that was not kept.
QString irregularLimitMessage(const QString& field, const QString& typed);
// Shown for a paste that would reach the last row.
QString irregularPasteMessage();

} // namespace conditions
