#pragma once
// What a fit reads of the input window and the shared results, copied into the fitting
// engine's plain inputs (optimisation/FitProblem.h).
#include "optimisation/FitProblem.h"

// Finds the fitted parameters from the input window's marks. On a refusal it shows the
// message and the input window again and returns false; the run then ends.
bool OptimVariablesFromInput(OptVariables& vars);

// The marks OptimVariables reads: usages of rows 1 .. NoSpecies + NoSolids, each surface's
// model, Opt_surf_combo and entered capacitances, and NoOfPoints.
OptVarProblem optVarProblemFromInput();

// The comparison's fixed inputs: the column settings, the measured data and include marks of
// the optimisation tab, the coefficients (PQR, reloaded) and the phases of the matrix.
SSRProblem ssrProblemFromInput();

// CalcRes as the comparison reads it: numbers, and "NaN", "Err.2", "Err.3" as markers.
void calcTableFromCalcRes(CalcTable& table);
