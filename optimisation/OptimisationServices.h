#pragma once
// The optimisation windows: the results of a fit and the information on its codes.
#include "core/Windows.h"
#include "optimisation/OptInfo.h"
#include "optimisation/OptResult.h"

// A cell text of the optimisation results window's residual grid OptResultMSFlex (loading the
// window when needed).
QString optResultCell(int row, int col);
