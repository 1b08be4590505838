#pragma once
// The input checks and the solver-input build that a calculation runs, and the matrix
// services it calls on the way. Each check shows its own message and returns a negative
// value when it fails (see CalculationRun.h for how the results combine).
//
// Until the checks and the build are written these are placeholders: every check passes
// (returns 0, no irregular points) and the build leaves the solver arrays as they are.
#include <cstdint>

// Matrix editor services.
void commitMatrixEdits();      // Chem_Properties_Grid_Scroll of the input window
void sortChemicalMatrix();     // SortChemMx
void insertComponentNames();   // Insert_Comp_Name of the input window

// Checks.
int16_t TestChemMx();
int16_t TestIonMod();
int16_t TestDonnan();
int16_t TestTemp();
int16_t TestNivå12();
int16_t TestNivå12B();

// Fills the thirteen solver input arrays from the input window (Skapar_EQZ_rader).
void Skapar_EQZ_rader(int16_t points);
