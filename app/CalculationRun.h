#pragma once
// One calculation: commit, sort, check, build the solver input, save, solve, show.
// The body of "C&alculate Equilibrium Composition" (Calc_Eq_Click).
void RunCalculation();
