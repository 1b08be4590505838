#pragma once
// What the results window keeps for computing its columns (its own implementation files).
#include "results/ColumnCalc.h"
#include "results/UserCalcRes.h"

struct UserCalcRes::ColumnContext {
    rescalc::ResultsContext ctx;
};
