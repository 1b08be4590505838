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

#include <functional>

// The steps a calculation takes from the matrix editor, the checks and the build, as the
// run calls them. Replaceable, so that the run's own order and rules can be exercised
// with checks that pass or fail on purpose.
struct CalculationSteps {
    std::function<void()> commitMatrixEdits = ::commitMatrixEdits;
    std::function<void()> sortChemicalMatrix = ::sortChemicalMatrix;
    std::function<void()> insertComponentNames = ::insertComponentNames;
    std::function<int16_t()> testChemMx = TestChemMx;
    std::function<int16_t()> testIonMod = TestIonMod;
    std::function<int16_t()> testDonnan = TestDonnan;
    std::function<int16_t()> testTemp = TestTemp;
    std::function<int16_t()> testComponents = TestNivå12;
    std::function<int16_t()> testSurfaces = TestNivå12B;
    std::function<void(int16_t)> buildSolverInput = Skapar_EQZ_rader;
};
// The steps in force.
CalculationSteps& calculationSteps();
