/*
 * Supplies a StartOptim that returns at once and changes no state.
 */
#include "optimisation/OptimisationServices.h"

void StartOptim() {}
