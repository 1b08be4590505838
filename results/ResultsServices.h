#pragma once
// The results window, the Column-Contents commands and the windows around them.
#include "core/Windows.h"
#include "results/ErrorMessages.h"
#include "results/SummedColumnDialogs.h"
#include "results/UserCalcRes.h"

// LoadPQR over the matrix as it stands now (its rows recounted first).
void loadCoefficientsFromMatrix();

// Fill one column per matrix row that contains the component chosen in the results
// window, from its current column on.
void FillFiAllSpec();
void FillFiAllSpecS();
void FillConcAllSpec();
void FillLogConcAllSpec();
void FillActAllSpec();
