/*
 * Defines a RunCalculation that returns at once and changes nothing.
 */
#include "app/CalculationRun.h"

void RunCalculation() {}
