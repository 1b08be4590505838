#pragma once
// The optimisation windows: the results of a fit and the information on its codes.
#include "core/Windows.h"
#include "optimisation/OptInfo.h"
#include "optimisation/OptResult.h"

// A cell text of the optimisation results window's residual grid OptResultMSFlex (loading the
// window when needed).
QString optResultCell(int row, int col);
// The residual of point p in data column d as the last fit computed it, where it is a number
// (loading the window when needed).
std::optional<double> optResultResidual(int p, int d);
