#pragma once
// The canonical order of the chemical matrix, which every calculation starts from:
// component rows, the other species of solution and surfaces, Donnan species, solids,
// empty rows; each group in the order it stood. Every cell of every row travels with it.

// Sorts the six matrix grids of the input window into that order through the scratch
// grid of SortGrids, records each surface's component row in SurfCompNo, and counts
// NoSolids and NoSurf from the phases.
void SortChemMx();
