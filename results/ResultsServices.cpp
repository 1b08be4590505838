/*
 * Defines five fill functions that take no arguments and return at once.
 */
#include "results/ResultsServices.h"

#include "app/MainEQZ.h"
#include "app/Shared.h"

void FillFiAllSpec() {}
void FillFiAllSpecS() {}
void FillConcAllSpec() {}
void FillLogConcAllSpec() {}
void FillActAllSpec() {}
