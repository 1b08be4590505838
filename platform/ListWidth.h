#pragma once
// A drop-down list that opens at least as wide as its longest entry, whatever the width of its
// box: a box laid over a narrow grid cell would otherwise cut its entries ("Sur…mp.").
class QComboBox;

namespace platform {

// Keeps `box`'s list wide enough for its entries, whenever they change.
void keepListWideEnough(QComboBox* box);

} // namespace platform
