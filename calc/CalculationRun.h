#pragma once
// One calculation: commit, sort, check, build the solver input, save, solve, show.
#include "core/Shared.h"

#include <cstdint>

// The body of "C&alculate Equilibrium Composition" (Calc_Eq_Click), also run by the
// Calculate buttons of the input window and by the benchmarks. A data grid's editor that holds
// a text its cell refuses refuses the run first: the message once, nothing calculated with the
// value the cell kept, the keys back on that cell (Input_Data::editorValuesTaken). The run
// holds the page the user left and the keys itself, whatever road called it, and gives them
// back as it ends, refused or carried out (KeyboardKept, matrix/InputData.h).
void RunCalculation();

// The first steps of a calculation, shared by the add-in's start: commits the matrix edits,
// hides the input, results and chart windows, selects the matrix tab and sorts the matrix.
void SortMatrixOutOfView();

// Runs the checks; when they pass builds the solver input and saves the problem
// automatically. 1 when ready to calculate, 0 after a failed check (the input window is
// shown again; the page the user left and the keys on the control left there come back as the
// run ends, over the matrix tab that SortMatrixOutOfView selected: RunCalculation holds them
// from before the sort).
CellValue PrepairCalc();

// The checks in their fixed order. Negative: a check failed (its message has been shown);
// otherwise the number of irregular points (0 when nothing varies point by point).
int16_t TestAllInput();

// Hands the point count to the solver-input build.
void MakeEQZRows(int16_t points);

// One ordinary calculation after the input has been built: solve, then show the results.
void CalcEquilibrium();

// The message shown when the results window could not read the results.
QString calculationProblemMessage();
