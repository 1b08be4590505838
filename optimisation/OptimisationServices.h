#pragma once
// The optimisation windows: the results of a fit and the information on its codes.
#include "core/Windows.h"
#include "optimisation/OptInfo.h"
#include "optimisation/OptResult.h"

// The cell texts of the optimisation results grids (loading the window when needed): the
// residual grid OptResultMSFlex and the model grid OptModelMSFlex.
QString optResultCell(int row, int col);
TextTable optResultTable();
TextTable optModelTable();
